// Emptying the failed-items log: the placeholder stays, and the rest goes all at once.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "data/database.h"
#include "data/failed_log.h"
#include "data/recordset.h"
#include "support/fixtures.h"

namespace qz {
namespace {

using testing::TempDb;

// The log's `hiba` column, first row (the placeholder) included.
std::vector<std::string> Guesses(const std::string& path) {
    // Read-only snapshot, so it shows only what has reached the file.
    auto rs = Database::Open(path, true)->CreateSnapshot("hiba1");
    std::vector<std::string> out;
    for (; !rs->Eof(); rs->MoveNext()) out.push_back(rs->Text("hiba"));
    return out;
}

void AddFailures(const std::string& path, int n) {
    auto db = Database::Open(path);
    auto log = db->OpenDynaset("hiba1");
    for (int i = 0; i < n; ++i) {
        log->AddNew();
        // The guesses cycle through 'A' to 'D'; for example, i = 5 gives 'B'.
        log->SetField("hiba", Value(std::string(1, static_cast<char>('A' + i % 4))));
        log->Update();
    }
}

TEST(FailedLog, EmptyingKeepsOnlyThePlaceholder) {
    TempDb tmp({});
    AddFailures(tmp.Path(), 3);
    // A fresh bank holds the placeholder, so 3 added rows make 4.
    ASSERT_EQ(Guesses(tmp.Path()).size(), 4u);
    auto db = Database::Open(tmp.Path());
    auto log = db->OpenDynaset("hiba1");
    EmptyFailedLog(*log);
    EXPECT_EQ(Guesses(tmp.Path()), std::vector<std::string>{"0"});
    EmptyFailedLog(*log);  // the placeholder alone: nothing to do
    EXPECT_EQ(Guesses(tmp.Path()), std::vector<std::string>{"0"});
}

// The controls bound to the log hear of the emptying once, and of every move afterwards.
TEST(FailedLog, WhoWatchesTheMovesIsToldOnceAtTheEnd) {
    // Runs once on a writable bank and once on a read-only one, where emptying throws.
    for (const bool readOnly : {false, true}) {
        TempDb tmp({});
        AddFailures(tmp.Path(), 5);
        auto db = Database::Open(tmp.Path(), readOnly);
        auto log = db->OpenDynaset("hiba1");
        int told = 0;
        // Counts every move notice sent by the recordset.
        log->SetMoveObserver([&] { ++told; });
        if (readOnly) EXPECT_THROW(EmptyFailedLog(*log), DbError);
        else EmptyFailedLog(*log);
        // One notice even when the emptying throws on the read-only bank.
        EXPECT_EQ(told, 1) << readOnly;
        // 6 is the placeholder plus the five kept rows.
        EXPECT_EQ(log->RecordCount(), readOnly ? 6 : 1);
        // MoveFirst is a move of its own and brings the count to 2.
        log->MoveFirst();
        EXPECT_EQ(log->Text("hiba"), "0");
        EXPECT_EQ(told, 2) << readOnly;
    }
}

TEST(FailedLog, ALogWithoutRowsIsLeftAlone) {
    TempDb tmp({});
    auto db = Database::Open(tmp.Path());
    auto log = db->OpenDynaset("hiba1");
    log->MoveFirst();
    log->Delete();  // a hand-edited bank without its placeholder
    // Opened after the delete, so this recordset starts with no rows.
    auto fresh = db->OpenDynaset("hiba1");
    EXPECT_NO_THROW(EmptyFailedLog(*fresh));
    EXPECT_TRUE(Guesses(tmp.Path()).empty());
}

TEST(FailedLog, AReadOnlyBankRefusesAndKeepsEveryRow) {
    TempDb tmp({});
    AddFailures(tmp.Path(), 2);
    auto db = Database::Open(tmp.Path(), true);
    // Opened read-only on a read-only bank, so the first delete is refused.
    auto log = db->OpenDynaset("hiba1", true);
    EXPECT_THROW(EmptyFailedLog(*log), DbError);
    // 3 rows: the placeholder plus the two added.
    EXPECT_EQ(Guesses(tmp.Path()).size(), 3u);
}

TEST(FailedLog, AKillHalfwayLeavesTheLogWhole) {
    TempDb tmp({});
    AddFailures(tmp.Path(), 6);
    const auto before = Guesses(tmp.Path());
    // Only the child empties the log; the parent then reads the file it left behind.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        try {
            auto db = Database::Open(tmp.Path());
            auto log = db->OpenDynaset("hiba1");
            int deleted = 0;
            // The hook runs after each deletion; on the third, SIGKILL ends the process at once,
            // with no destructors or handlers.
            EmptyFailedLog(*log, [&] {
                if (++deleted == 3) raise(SIGKILL);
            });
        } catch (...) {
        }
        // _exit skips cleanup, and status 3 tells this path apart from the kill.
        _exit(3);  // only reached when the kill did not happen
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    // Every row is back, so the three deletions made before the kill never reached the file.
    EXPECT_EQ(Guesses(tmp.Path()), before);
}

}  // namespace
}  // namespace qz
