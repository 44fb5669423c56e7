// Every judged answer kept, and the items to revisit built from them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "data/answers.h"
#include "data/database.h"
#include "support/fixtures.h"

namespace qz {
namespace {

using testing::Item;
using testing::TempDb;

void Sql(const std::string& path, const std::string& sql) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    char* err = nullptr;
    const int rc = sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, &err);
    sqlite3_close(raw);
    ASSERT_EQ(rc, SQLITE_OK) << (err ? err : "") << " in " << sql;
}

// The first column of every row, as text; "" for Null. Empty when the query fails.
std::vector<std::string> Query(const std::string& path, const std::string& sql) {
    std::vector<std::string> out;
    sqlite3* raw = nullptr;
    sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(raw, sql.c_str(), -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            out.push_back(t ? t : "");
        }
    sqlite3_finalize(st);
    sqlite3_close(raw);
    return out;
}

long Rows(const std::string& path) {
    const auto n = Query(path, "SELECT count(*) FROM answers");
    return n.empty() ? -1 : std::stol(n.front());  // -1: no table
}

Answer At(int serial, bool correct, const std::string& when, AnswerPlace place = AnswerPlace::Test) {
    return Answer{serial, correct, place, when};
}

// Items 1..4; their order (sorrend2) is 4, 3, 2, 1 so that the set's order is visible.
std::vector<ContentItem> FourItems() {
    return {Item(1, 40), Item(2, 30), Item(3, 20), Item(4, 10)};
}

TEST(Answers, ABankWithoutTheTableGainsItAndItsIndexWithTheFirstAnswer) {
    TempDb tmp(FourItems());
    ASSERT_EQ(Rows(tmp.Path()), -1);
    auto db = Database::Open(tmp.Path());
    EXPECT_TRUE(RevisitSerials(*db).empty());
    KeepAnswer(*db, At(2, false, "", AnswerPlace::Practice));
    EXPECT_EQ(Rows(tmp.Path()), 1);
    EXPECT_EQ(Query(tmp.Path(), "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'answers'"),
              std::vector<std::string>{"answers_by_item"});
    EXPECT_EQ(Query(tmp.Path(), "SELECT serial || ' ' || correct || ' ' || place FROM answers"),
              std::vector<std::string>{"2 0 practice"});
    const std::string when = Query(tmp.Path(), "SELECT answered FROM answers").front();
    EXPECT_EQ(when.size(), 24u) << when;  // 2026-12-13T16:20:05.123Z
    EXPECT_EQ(when.back(), 'Z');
    // The bank check takes the bank with the table as well.
    auto again = Database::Open(tmp.Path());
    EXPECT_EQ(RevisitSerials(*again), std::vector<int>{2});
}

TEST(Answers, TheLatestAnswerOfEachItemDecides) {
    struct Case {
        const char* what;
        std::vector<Answer> answers;
        std::vector<int> revisit;  // in the items' order
    };
    const Case cases[] = {
        {"nothing answered", {}, {}},
        {"wrong once", {At(1, false, "2026-01-01T10:00:00.000Z")}, {1}},
        {"right afterwards takes it off",
         {At(1, false, "2026-01-01T10:00:00.000Z"), At(1, true, "2026-01-02T10:00:00.000Z")}, {}},
        {"wrong again puts it back",
         {At(1, false, "2026-01-01T10:00:00.000Z"), At(1, true, "2026-01-02T10:00:00.000Z"),
          At(1, false, "2026-01-03T10:00:00.000Z")},
         {1}},
        {"time decides, not the order of writing",
         {At(1, true, "2026-01-05T10:00:00.000Z"), At(1, false, "2026-01-04T10:00:00.000Z")}, {}},
        {"within the same millisecond the later write decides",
         {At(1, true, "2026-01-05T10:00:00.000Z"), At(1, false, "2026-01-05T10:00:00.000Z")}, {1}},
        {"in the items' order, each item on its own",
         {At(1, false, "2026-01-01T10:00:00.000Z"), At(4, false, "2026-01-01T10:00:01.000Z"),
          At(3, true, "2026-01-01T10:00:02.000Z"), At(2, false, "2026-01-01T10:00:03.000Z")},
         {4, 2, 1}},
        {"an item no longer in the bank is left out",
         {At(99, false, "2026-01-01T10:00:00.000Z"), At(3, false, "2026-01-01T10:00:00.000Z")}, {3}},
        {"every place counts alike",
         {At(2, false, "2026-01-01T10:00:00.000Z", AnswerPlace::Test),
          At(2, true, "2026-01-01T10:01:00.000Z", AnswerPlace::Review),
          At(3, false, "2026-01-01T10:02:00.000Z", AnswerPlace::Practice)},
         {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDb tmp(FourItems());
        auto db = Database::Open(tmp.Path());
        for (const Answer& a : c.answers) KeepAnswer(*db, a);
        EXPECT_EQ(RevisitSerials(*db), c.revisit);
        EXPECT_EQ(Rows(tmp.Path()), c.answers.empty() ? -1 : static_cast<long>(c.answers.size()));
    }
}

TEST(Answers, DeletingAnItemTakesItOffTheList) {
    TempDb tmp(FourItems());
    auto db = Database::Open(tmp.Path());
    KeepAnswer(*db, At(3, false, ""));
    KeepAnswer(*db, At(1, false, ""));
    Sql(tmp.Path(), "DELETE FROM test1 WHERE sorszam = 3");
    EXPECT_EQ(RevisitSerials(*Database::Open(tmp.Path())), std::vector<int>{1});
}

TEST(Answers, JoinTheCallersTransactionOrCommitAlone) {
    TempDb tmp(FourItems());
    auto db = Database::Open(tmp.Path());
    KeepAnswer(*db, At(1, false, ""));  // alone: committed at once
    EXPECT_EQ(Rows(tmp.Path()), 1);

    db->BeginTrans();
    KeepAnswer(*db, At(2, false, ""));
    EXPECT_TRUE(db->InTransaction());  // the commit is the caller's
    db->Rollback();
    EXPECT_EQ(Rows(tmp.Path()), 1);

    db->BeginTrans();
    auto log = db->OpenDynaset("hiba1");
    log->AddNew();
    log->SetField("hiba", std::string("B"));
    log->Update();
    KeepAnswer(*db, At(2, false, ""));
    db->CommitTrans();
    EXPECT_EQ(Rows(tmp.Path()), 2);
    EXPECT_EQ(RevisitSerials(*db), (std::vector<int>{2, 1}));
}

TEST(Answers, TheTableMadeInARolledBackTransactionIsGoneAndComesBack) {
    TempDb tmp(FourItems());
    auto db = Database::Open(tmp.Path());
    db->BeginTrans();
    KeepAnswer(*db, At(1, false, ""));
    db->Rollback();
    EXPECT_EQ(Rows(tmp.Path()), -1);
    EXPECT_TRUE(RevisitSerials(*db).empty());
    KeepAnswer(*db, At(1, false, ""));
    EXPECT_EQ(RevisitSerials(*db), std::vector<int>{1});
}

TEST(Answers, AReadOnlyBankKeepsNoneAndSaysWhy) {
    TempDb tmp(FourItems());
    KeepAnswer(*Database::Open(tmp.Path()), At(1, false, ""));
    auto db = Database::Open(tmp.Path(), true);
    try {
        KeepAnswer(*db, At(2, false, ""));
        ADD_FAILURE() << "kept in a read-only bank";
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), DbError::Code::ReadOnly);
        EXPECT_NE(std::string(e.what()).find(tmp.Path()), std::string::npos) << e.what();
    }
    EXPECT_EQ(Rows(tmp.Path()), 1);
    EXPECT_EQ(RevisitSerials(*db), std::vector<int>{1});  // reading still works
}

TEST(Answers, AForeignTableCostsTheHistoryOnly) {
    struct Case {
        const char* what;
        const char* sql;
    };
    const Case cases[] = {
        {"a column missing", "CREATE TABLE answers (serial INTEGER, answered TEXT, place TEXT)"},
        {"a column of another type",
         "CREATE TABLE answers (serial TEXT, answered TEXT, correct INTEGER, place TEXT)"},
        {"a view", "CREATE VIEW answers AS SELECT sorszam AS serial, '' AS answered, 0 AS correct, "
                   "'' AS place FROM test1"},
        {"an index", "CREATE INDEX answers ON test1(mondat)"},
        {"without row numbers",
         "CREATE TABLE answers (serial INTEGER PRIMARY KEY, answered TEXT, correct INTEGER, place TEXT) "
         "WITHOUT ROWID"},
        {"a trigger",
         "CREATE TABLE answers (serial INTEGER, answered TEXT, correct INTEGER, place TEXT);"
         "CREATE TRIGGER wipe AFTER INSERT ON answers BEGIN DELETE FROM test1; END"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDb tmp(FourItems());
        Sql(tmp.Path(), c.sql);
        auto db = Database::Open(tmp.Path());  // the bank itself opens
        EXPECT_EQ(db->CreateSnapshot("test1")->RecordCount(), 4);
        try {
            RevisitSerials(*db);
            ADD_FAILURE() << "a foreign table was read";
        } catch (const DbError& e) {
            EXPECT_EQ(e.code(), DbError::Code::WrongSchema);
            const std::string text = e.what();
            EXPECT_NE(text.find(tmp.Path()), std::string::npos) << text;
            EXPECT_NE(text.find("cannot be read"), std::string::npos) << text;
        }
        // Refused before anything is written: the caller's own write goes on.
        db->BeginTrans();
        EXPECT_THROW(KeepAnswer(*db, At(1, false, "")), DbError);
        EXPECT_TRUE(db->InTransaction());
        auto log = db->OpenDynaset("hiba1");
        log->AddNew();
        log->SetField("hiba", std::string("C"));
        log->Update();
        db->CommitTrans();
        EXPECT_EQ(Query(tmp.Path(), "SELECT count(*) FROM test1"), std::vector<std::string>{"4"});
        EXPECT_EQ(Query(tmp.Path(), "SELECT hiba FROM hiba1 WHERE hiba = 'C'"), std::vector<std::string>{"C"});
    }
}

TEST(Answers, ExtraColumnsWithDefaultsAreAccepted) {
    TempDb tmp(FourItems());
    Sql(tmp.Path(), "CREATE TABLE answers (serial INTEGER, answered TEXT, correct INTEGER, place TEXT, "
                    "note TEXT DEFAULT '')");
    auto db = Database::Open(tmp.Path());
    KeepAnswer(*db, At(4, false, ""));
    EXPECT_EQ(RevisitSerials(*db), std::vector<int>{4});
}

TEST(Answers, AKillBeforeTheCommitLeavesNoRow) {
    TempDb tmp(FourItems());
    KeepAnswer(*Database::Open(tmp.Path()), At(1, true, ""));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        try {
            auto db = Database::Open(tmp.Path());
            db->BeginTrans();
            auto log = db->OpenDynaset("hiba1");
            log->AddNew();
            log->SetField("hiba", std::string("D"));
            log->Update();
            KeepAnswer(*db, At(2, false, ""));
            raise(SIGKILL);
        } catch (...) {
        }
        _exit(3);  // only reached when the kill did not happen
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    EXPECT_EQ(Rows(tmp.Path()), 1);
    EXPECT_TRUE(Query(tmp.Path(), "SELECT hiba FROM hiba1 WHERE hiba = 'D'").empty());
    auto db = Database::Open(tmp.Path());
    EXPECT_TRUE(RevisitSerials(*db).empty());
}

TEST(Answers, AnItemIsFoundByItsTextsAsShown) {
    std::vector<ContentItem> items = {Item(5, 1), Item(6, 2), Item(7, 3)};
    items[2].mondat = items[1].mondat;  // same sentence, other choices
    items[2].a = "otra";
    TempDb tmp(items);
    auto db = Database::Open(tmp.Path());
    const auto shown = [](const ContentItem& it, const std::string& prefix) {
        return std::vector<std::string>{prefix + it.mondat, prefix + it.a, prefix + it.b, prefix + it.c,
                                        prefix + it.d};
    };
    ContentItem changed = items[0];
    changed.c = "cambiada";
    struct Case {
        const char* what;
        std::vector<std::string> texts;
        int serial;
    };
    const Case cases[] = {
        {"as shown, one blank in front", shown(items[1], " "), 6},
        {"the choices tell apart two items with one sentence", shown(items[2], " "), 7},
        {"as stored", shown(items[0], ""), 5},
        {"changed since", shown(changed, " "), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FindItemSerial(*db, c.texts[0], c.texts[1], c.texts[2], c.texts[3], c.texts[4]), c.serial);
    }
}

// Overwrites the first page of the named table or index in the file.
void DamageRootPage(const std::string& path, const std::string& name) {
    const long root = std::stol(Query(path, "SELECT rootpage FROM sqlite_master WHERE name = '" + name + "'").front());
    const long pageSize = std::stol(Query(path, "PRAGMA page_size").front());
    std::FILE* f = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    const std::string junk(static_cast<std::size_t>(pageSize), static_cast<char>(0xA5));
    std::fseek(f, (root - 1) * pageSize, SEEK_SET);
    std::fwrite(junk.data(), 1, junk.size(), f);
    std::fclose(f);
}

TEST(Answers, DamageAmongTheAnswersCostsTheHistoryOnly) {
    struct Case {
        const char* damaged;
        bool bankOpens;
    };
    for (const Case c : {Case{"answers", true}, Case{"answers_by_item", true}, Case{"test1", false},
                         Case{"sorrend", false}}) {
        SCOPED_TRACE(c.damaged);
        std::vector<ContentItem> items;
        for (int i = 1; i <= 200; ++i) items.push_back(Item(i, i));
        TempDb tmp(items);
        {
            auto db = Database::Open(tmp.Path());
            db->BeginTrans();
            for (int i = 0; i < 3000; ++i) KeepAnswer(*db, At(1 + i % 200, i % 3 == 0, ""));
            db->CommitTrans();
        }
        DamageRootPage(tmp.Path(), c.damaged);
        if (!c.bankOpens) {
            EXPECT_THROW(Database::Open(tmp.Path()), DbError);
            continue;
        }
        auto db = Database::Open(tmp.Path());
        EXPECT_EQ(db->CreateSnapshot("test1")->RecordCount(), 200);
        try {
            RevisitSerials(*db);
            ADD_FAILURE() << "damaged answers were read";
        } catch (const DbError& e) {
            EXPECT_NE(std::string(e.what()).find(tmp.Path()), std::string::npos) << e.what();
        }
    }
}

TEST(Answers, TheSerialFilterSelectsExactlyThoseItems) {
    TempDb tmp(FourItems());
    auto db = Database::Open(tmp.Path());
    const std::vector<std::vector<int>> sets = {{}, {3}, {4, 1}, {1, 2, 3, 4}};
    for (const auto& serials : sets) {
        auto all = db->CreateSnapshot("test1");
        all->Sort = "sorrend2";
        all->Filter = SerialFilter(serials);
        auto chosen = all->CreateSnapshot();
        std::vector<int> got;
        for (; !chosen->Eof(); chosen->MoveNext())
            got.push_back(static_cast<int>(std::get<std::int64_t>(chosen->Field("sorszam"))));
        std::vector<int> want = serials;
        std::sort(want.begin(), want.end(), std::greater<int>());  // sorrend2 runs against the serials
        EXPECT_EQ(got, want);
    }
}

}  // namespace
}  // namespace qz
