// The order-key shuffle: the stepping rule at its edges, one transaction for the whole walk,
// and nothing changed by any failure, a read-only file or a kill half-way.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "data/database.h"
#include "data/recordset.h"
#include "data/shuffle.h"
#include "support/fault_vfs.h"
#include "support/fixtures.h"

namespace qz {
namespace {

using testing::Item;
using testing::TempDb;
using Keys = std::vector<std::int64_t>;

// The order keys in the table's own order, read past our layer.
Keys FileKeys(const std::string& path) {
    Keys keys;
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT sorrend2 FROM test1 ORDER BY rowid", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) keys.push_back(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return keys;
}

Keys SetKeys(Recordset& rs) {
    Keys keys;
    rs.MoveFirst();
    while (!rs.Eof()) {
        keys.push_back(std::get<std::int64_t>(rs.Field("sorrend2")));
        rs.MoveNext();
    }
    return keys;
}

std::vector<ContentItem> ItemsWithKeys(const Keys& keys) {
    std::vector<ContentItem> items;
    for (std::size_t i = 0; i < keys.size(); ++i)
        items.push_back(Item(static_cast<int>(i + 1), static_cast<int>(keys[i])));
    return items;
}

// A draw function giving u such that int(3000 * u + 1) is each wanted value in turn.
struct Script {
    Keys drawn;
    std::size_t used = 0;
    std::function<double()> Fn() {
        return [this] {
            if (used >= drawn.size()) {
                ADD_FAILURE() << "drawn more often than there are records";
                return 0.0;
            }
            return (static_cast<double>(drawn[used++]) - 0.5) / 3000.0;
        };
    }
};

struct Scenario {
    const char* name;
    Keys before, drawn, after;
};

TEST(Shuffle, StepsAwayFromATakenValueAsTheRuleSays) {
    const Scenario cases[] = {
        {"1499 taken goes up", {10, 1499}, {1499, 7}, {1500, 7}},
        {"1500 taken goes down", {10, 1500}, {1500, 7}, {1499, 7}},
        {"1 taken goes up", {10, 1}, {1, 7}, {2, 7}},
        {"3000 taken goes down", {10, 3000}, {3000, 7}, {2999, 7}},
        {"own old value accepted", {42, 43}, {42, 43}, {42, 43}},
        {"steps over several", {10, 1499, 1500}, {1499, 1499, 7}, {1501, 1499, 7}},
        {"new values count as taken", {10, 20}, {2000, 2000}, {2000, 1999}},
        {"ends of the range", {10, 20}, {1, 3000}, {1, 3000}},
    };
    for (const auto& c : cases) {
        TempDb tmp(ItemsWithKeys(c.before));
        auto db = Database::Open(tmp.Path());
        auto rs = db->OpenDynaset("test1");
        Script script{c.drawn};
        EXPECT_TRUE(ShuffleOrder(*rs, script.Fn())) << c.name;
        EXPECT_EQ(script.used, c.before.size()) << c.name << ": one draw per record";
        EXPECT_EQ(FileKeys(tmp.Path()), c.after) << c.name;
        EXPECT_EQ(SetKeys(*rs), c.after) << c.name;
        EXPECT_FALSE(db->InTransaction());
    }
}

TEST(Shuffle, FifteenHundredRecordsStayWithinTheRange) {
    // The last record draws an end of the range after the other 1499 have taken every value
    // on its side: it must step 1499 times and still land inside 1..3000.
    Keys low, high, up, down;
    for (int i = 1; i <= 1500; ++i) {
        low.push_back(i);          // old keys 1..1500
        high.push_back(1500 + i);  // old keys 1501..3000
    }
    for (int i = 1; i <= 1499; ++i) {
        up.push_back(i);           // 1..1499, all free over 1501..3000
        down.push_back(3001 - i);  // 3000..1502, all free over 1..1500
    }
    up.push_back(1);
    down.push_back(3000);
    const Scenario cases[] = {{"the last draws 1", high, up, {}},
                              {"the last draws 3000", low, down, {}}};
    const std::int64_t landing[] = {1500, 1501};
    for (int n = 0; n < 2; ++n) {
        const auto& c = cases[n];
        TempDb tmp(ItemsWithKeys(c.before));
        auto rs = Database::Open(tmp.Path())->OpenDynaset("test1");
        Script script{c.drawn};
        EXPECT_TRUE(ShuffleOrder(*rs, script.Fn())) << c.name;
        const Keys keys = FileKeys(tmp.Path());
        ASSERT_EQ(keys.size(), 1500u);
        EXPECT_EQ(keys.back(), landing[n]) << c.name;
        EXPECT_EQ(std::set<std::int64_t>(keys.begin(), keys.end()).size(), 1500u);
        for (auto k : keys) ASSERT_TRUE(k >= 1 && k <= 3000) << c.name << ": " << k;
    }
}

// The stepping rule applied to plain numbers: each record in turn, its own old key free.
Keys ByTheRule(Keys keys, const Keys& drawn) {
    std::map<std::int64_t, int> held;
    for (auto k : keys) ++held[k];
    for (std::size_t i = 0; i < keys.size(); ++i) {
        --held[keys[i]];
        const std::int64_t step = drawn[i] < 1500 ? 1 : -1;
        std::int64_t candidate = drawn[i];
        while (held[candidate] > 0) candidate += step;
        keys[i] = candidate;
        ++held[candidate];
    }
    return keys;
}

// Keys that fill 1..1500 (a bank numbered in order) make most candidates collide; keys
// outside the range or of a row whose key is no number never count as taken.
TEST(Shuffle, CrowdedKeysEndAsTheRuleSays) {
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> any(1, 3000);
    Keys inOrder, drawn;
    for (int i = 1; i <= 1500; ++i) inOrder.push_back(i);
    for (int i = 0; i < 1500; ++i) drawn.push_back(any(rng));
    const Keys odd = {3500, 1499, -4, 1500, 2};
    const Scenario cases[] = {
        {"keys 1..1500", inOrder, drawn, ByTheRule(inOrder, drawn)},
        {"keys out of range", odd, {3000, 1499, 1500, 1500, 1}, {3000, 1499, 1498, 1500, 1}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(ByTheRule(c.before, c.drawn), c.after) << c.name;
        TempDb tmp(ItemsWithKeys(c.before));
        auto rs = Database::Open(tmp.Path())->OpenDynaset("test1");
        Script script{c.drawn};
        EXPECT_TRUE(ShuffleOrder(*rs, script.Fn())) << c.name;
        EXPECT_EQ(FileKeys(tmp.Path()), c.after) << c.name;
        EXPECT_EQ(SetKeys(*rs), c.after) << c.name;
    }
}

// Another program's change, made through its own connection as the sqlite3 tool would.
void OutsideChange(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST(Shuffle, RowsChangedByAnotherProgramSinceTheSetWasOpenedAreReadFirst) {
    struct Change {
        const char* name;
        const char* sql;
        Keys drawn, after;
    } cases[] = {
        {"an item deleted", "DELETE FROM test1 WHERE sorszam = 2", {5, 6}, {5, 6}},
        {"an item added", "INSERT INTO test1 (sorszam, sorrend2, szint) VALUES (4, 40, 1)",
         {5, 6, 7, 8}, {5, 6, 7, 8}},
        {"every row written anew",
         "CREATE TEMP TABLE t AS SELECT * FROM test1; DELETE FROM test1; "
         "INSERT INTO test1 SELECT * FROM t",
         {5, 6, 7}, {5, 6, 7}},
        {"every item deleted", "DELETE FROM test1", {}, {}},
    };
    for (const auto& c : cases) {
        TempDb tmp(ItemsWithKeys({10, 20, 30}));
        auto db = Database::Open(tmp.Path());
        auto rs = db->OpenDynaset("test1");  // as the main menu opens it at load
        OutsideChange(tmp.Path(), c.sql);
        Script script{c.drawn};
        EXPECT_EQ(ShuffleOrder(*rs, script.Fn()), !c.after.empty()) << c.name;
        EXPECT_EQ(script.used, c.drawn.size()) << c.name;
        EXPECT_EQ(FileKeys(tmp.Path()), c.after) << c.name;
        EXPECT_EQ(rs->RecordCount(), static_cast<long>(c.after.size())) << c.name;
        if (!c.after.empty()) EXPECT_EQ(SetKeys(*rs), c.after) << c.name;
        EXPECT_FALSE(db->InTransaction());
    }
}

TEST(Shuffle, ALockHeldByAnotherProgramStopsItBeforeAnyWriteAndSaysSo) {
    for (const char* lock : {"BEGIN EXCLUSIVE", "BEGIN IMMEDIATE; UPDATE hiba1 SET hiba = 'B'"}) {
        const Keys before = {10, 20, 30};
        TempDb tmp(ItemsWithKeys(before));
        auto db = Database::Open(tmp.Path());
        auto rs = db->OpenDynaset("test1");
        {
            testing::OtherProgramLock other(tmp.Path(), lock);
            ASSERT_TRUE(other.Holding()) << lock;
            db->SetLockWait(100);
            Script script{{5, 6, 7}};
            try {
                ShuffleOrder(*rs, script.Fn());
                ADD_FAILURE() << "no error with " << lock;
            } catch (const DbError& e) {
                EXPECT_EQ(e.code(), DbError::Code::Locked) << e.what();
                const std::string what = e.what();
                EXPECT_NE(what.find("'" + tmp.Path() + "' is in use by another program, which "
                                                       "has locked it"),
                          std::string::npos)
                    << what;
            }
            EXPECT_EQ(script.used, 0u) << lock;
            EXPECT_FALSE(db->InTransaction());
        }
        EXPECT_EQ(FileKeys(tmp.Path()), before);
        // Once the other program has finished, the same set shuffles.
        Script script{{5, 6, 7}};
        EXPECT_TRUE(ShuffleOrder(*rs, script.Fn()));
        EXPECT_EQ(FileKeys(tmp.Path()), (Keys{5, 6, 7}));
    }
}

TEST(Shuffle, AfterwardsThePracticeOrderFollowsTheNewKeys) {
    TempDb tmp(ItemsWithKeys({100, 200, 300, 400}));
    auto db = Database::Open(tmp.Path());
    auto rs = db->OpenDynaset("test1");
    Script script{{2500, 40, 1200, 7}};
    ASSERT_TRUE(ShuffleOrder(*rs, script.Fn()));
    auto all = Database::Open(tmp.Path())->CreateSnapshot("test1");
    all->Sort = "sorrend2";
    auto practice = all->CreateSnapshot();
    std::vector<std::int64_t> serials;
    while (!practice->Eof()) {
        serials.push_back(std::get<std::int64_t>(practice->Field("sorszam")));
        practice->MoveNext();
    }
    EXPECT_EQ(serials, (std::vector<std::int64_t>{4, 2, 3, 1}));
}

TEST(Shuffle, AnEmptyTableIsLeftAlone) {
    TempDb tmp({});
    auto db = Database::Open(tmp.Path());
    auto rs = db->OpenDynaset("test1");
    Script script{{}};
    EXPECT_FALSE(ShuffleOrder(*rs, script.Fn()));
    EXPECT_EQ(script.used, 0u);
    EXPECT_FALSE(db->InTransaction());
    EXPECT_TRUE(rs->Bof() && rs->Eof());
}

TEST(Shuffle, AReadOnlyDatabaseRollsBackAndThrows) {
    const Keys before = {10, 20, 30};
    TempDb tmp(ItemsWithKeys(before));
    auto db = Database::Open(tmp.Path(), true);
    auto rs = db->OpenDynaset("test1");
    Script script{{5, 6, 7}};
    try {
        ShuffleOrder(*rs, script.Fn());
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), DbError::Code::ReadOnly);
    }
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(FileKeys(tmp.Path()), before);
}

TEST(Shuffle, AFailureHalfWayLeavesEveryKeyAsItWas) {
    const Keys before = {10, 20, 30, 40};
    TempDb tmp(ItemsWithKeys(before));
    auto db = Database::Open(tmp.Path());
    auto rs = db->OpenDynaset("test1");
    // The third draw is out of [0, 1): the value would leave 1..3000.
    Keys drawn = {5, 6, 3001, 8};
    Script script{drawn};
    try {
        ShuffleOrder(*rs, script.Fn());
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_NE(std::string(e.what()).find("3001"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(FileKeys(tmp.Path()), before);
    // The record set shows the file again, not the keys written before the failure.
    EXPECT_EQ(SetKeys(*rs), before);
}

TEST(Shuffle, MoreItemsThanTheBankMayHoldAreRefusedUntouched) {
    // The bank opened with 1500 items; another program has added three since.
    Keys before;
    for (int k = 1; k <= 1500; ++k) before.push_back(k);
    TempDb tmp(ItemsWithKeys(before));
    auto db = Database::Open(tmp.Path());
    auto rs = db->OpenDynaset("test1");
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(tmp.Path().c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw,
                           "INSERT INTO test1 (sorszam, sorrend2) VALUES (2001, 2001), "
                           "(2002, 2002), (2003, 2003)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    for (int k = 2001; k <= 2003; ++k) before.push_back(k);
    try {
        ShuffleOrder(*rs, [] { return 0.5; });
        FAIL() << "shuffled 1503 items";
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), DbError::Code::InvalidOperation);
        EXPECT_NE(std::string(e.what()).find("1503 items"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(FileKeys(tmp.Path()), before);
}

TEST(Shuffle, ATableSetOrderedByTheKeyIsRefusedAndOneOrderedBySerialIsWalkedWhole) {
    const Keys before = {50, 40, 30, 20, 10};
    TempDb tmp(ItemsWithKeys(before));
    auto db = Database::Open(tmp.Path());
    auto byKey = db->OpenTable("test1");
    byKey->SetIndex("sorrend");
    EXPECT_THROW(ShuffleOrder(*byKey, [] { return 0.9; }), DbError);
    EXPECT_EQ(FileKeys(tmp.Path()), before);

    // Serial order does not follow the key: every record is visited once, in that order.
    auto bySerial = db->OpenTable("test1");
    bySerial->SetIndex("sorszam");
    Script script{{100, 200, 300, 400, 500}};
    ASSERT_TRUE(ShuffleOrder(*bySerial, script.Fn()));
    EXPECT_EQ(script.used, 5u);
    EXPECT_EQ(FileKeys(tmp.Path()), (Keys{100, 200, 300, 400, 500}));
}

// ---- killed at a chosen moment ------------------------------------------------------

std::vector<ContentItem> FullBank() {
    Keys keys;
    for (int i = 1; i <= 1500; ++i) keys.push_back(2 * i);
    return ItemsWithKeys(keys);
}

// The same draws in every run, so a run that is not killed shows what the new keys are.
std::function<double()> SeededDraw(int killAt) {
    auto rng = std::make_shared<std::mt19937>(11);
    auto calls = std::make_shared<int>(0);
    return [rng, calls, killAt] {
        if (++*calls == killAt) raise(SIGKILL);
        return std::uniform_real_distribution<double>(0.0, 1.0)(*rng);
    };
}

struct KillPoint {
    const char* name;
    int atDraw;             // the draw for this record kills
    int atFileWriteOf100;   // kills at this per cent of the commit's writes to the file
    bool afterJournalGone;  // kills once the commit is complete
    bool keysNew;
};

class ShuffleKilled : public ::testing::TestWithParam<KillPoint> {};

TEST_P(ShuffleKilled, TheNextOpenFindsTheBankIntactWithKeysAllOldOrAllNew) {
    const KillPoint& k = GetParam();
    const Keys before = FileKeys(TempDb(FullBank()).Path());  // a bank's keys as built

    // An undisturbed run on a copy: the new keys, and how often the commit writes the file.
    TempDb dry(FullBank());
    testing::SetFaults({});
    ASSERT_TRUE(ShuffleOrder(*Database::Open(dry.Path())->OpenDynaset("test1"), SeededDraw(0)));
    const int writes = testing::FileWritesSeen();
    const Keys after = FileKeys(dry.Path());
    ASSERT_NE(after, before);
    ASSERT_GT(writes, 2);

    TempDb tmp(FullBank());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        testing::FaultPlan plan;
        plan.killAtFileWrite = k.atFileWriteOf100 ? std::max(1, writes * k.atFileWriteOf100 / 100) : 0;
        plan.killAfterJournalGone = k.afterJournalGone;
        testing::SetFaults(plan);
        try {
            ShuffleOrder(*Database::Open(tmp.Path())->OpenDynaset("test1"), SeededDraw(k.atDraw));
        } catch (...) {
        }
        _exit(3);  // only reached when the kill did not happen
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    testing::SetFaults({});

    // Open checks the whole file (indexes against rows) and rolls back a half-done commit.
    auto db = Database::Open(tmp.Path());
    const Keys seen = SetKeys(*db->OpenDynaset("test1"));
    EXPECT_EQ(seen, k.keysNew ? after : before);
    EXPECT_EQ(std::set<std::int64_t>(seen.begin(), seen.end()).size(), seen.size());
    EXPECT_EQ(FileKeys(tmp.Path()), seen);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, ShuffleKilled,
    ::testing::Values(KillPoint{"BeforeTheFirstWrite", 1, 0, false, false},
                      KillPoint{"HalfWayThroughTheItems", 750, 0, false, false},
                      KillPoint{"AtTheCommitsFirstWriteToTheFile", 0, 1, false, false},
                      KillPoint{"HalfWayThroughTheCommitsWrites", 0, 50, false, false},
                      KillPoint{"AtTheCommitsLastWriteToTheFile", 0, 100, false, false},
                      KillPoint{"OnceTheCommitIsComplete", 0, 0, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the file cannot be written at the commit --------------------------------------

TEST(Shuffle, AWriteFailureAtTheCommitSaysItCouldNotBeWrittenAndKeepsTheOldKeys) {
    const Keys before = {10, 20, 30, 40};
    TempDb tmp(ItemsWithKeys(before));
    {
        testing::SetFaults({});  // the connection must go through the faulty layer
        auto db = Database::Open(tmp.Path());
        auto rs = db->OpenDynaset("test1");
        testing::FaultPlan plan;
        plan.failFileWrites = true;
        testing::SetFaults(plan);
        Script script{{100, 200, 300, 400}};
        try {
            ShuffleOrder(*rs, script.Fn());
            ADD_FAILURE() << "the commit succeeded";
        } catch (const DbError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("could not be written"), std::string::npos) << what;
            EXPECT_EQ(what.find("cannot be read"), std::string::npos) << what;
            EXPECT_NE(what.find(tmp.Path()), std::string::npos) << what;
        }
        testing::SetFaults({});
    }
    EXPECT_EQ(SetKeys(*Database::Open(tmp.Path())->OpenDynaset("test1")), before);
}

}  // namespace
}  // namespace qz
