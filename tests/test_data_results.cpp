// The learner's test results: kept whole, read back, and added to banks made without them.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include "data/database.h"
#include "data/results.h"
#include "support/fixtures.h"

namespace qz {
namespace {

using testing::Item;
using testing::TempDb;

// Each topic tally reads topic, right, total. The two topics always add up to the whole test: 1 +
// (right − 1) right out of 3 + (items − 3). So Sample(17, 20) gives topic 8 a tally of 16/17,
// which the first test checks.
TestResult Sample(int right, int items) {
    TestResult r;
    r.ended = "2026-12-13T10:00:00";
    r.sentences = 20;
    r.delayMs = 10000;
    r.startPoint = 3;
    r.sequential = false;
    r.right = right;
    r.items = items;
    r.topics = {{2, 1, 3}, {8, right - 1, items - 3}};
    return r;
}

// Asks a separate read-only connection whether the file holds any schema object named results.
// This shows what reached the file, not what the Database object holds. It also matches a view or
// an index of that name, not just a table.
bool HasTable(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE name = 'results'", -1, &st, nullptr);
    const bool found = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return found;
}

// Results are read back through a fresh connection opened with true, the read-only mode. This
// proves both saves were committed to the file.
TEST(Results, AreKeptAndReadBackOldestFirst) {
    TempDb tmp({Item(1, 10)});
    auto db = Database::Open(tmp.Path());
    // An empty table reads as an empty list, not an error.
    EXPECT_TRUE(LoadResults(*db).empty());
    SaveResult(*db, Sample(17, 20));
    TestResult second = Sample(5, 6);
    second.ended = "2026-12-14T09:30:00";
    second.sentences = 0;
    second.sequential = true;
    SaveResult(*db, second);
    const auto all = LoadResults(*Database::Open(tmp.Path(), true));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].right, 17);
    EXPECT_EQ(all[0].items, 20);
    EXPECT_EQ(all[0].delayMs, 10000);
    EXPECT_EQ(all[0].startPoint, 3);
    ASSERT_EQ(all[0].topics.size(), 2u);
    EXPECT_EQ(all[0].topics[1].topic, 8);
    EXPECT_EQ(all[0].topics[1].right, 16);
    EXPECT_EQ(all[0].topics[1].total, 17);
    EXPECT_EQ(all[1].ended, "2026-12-14T09:30:00");
    EXPECT_EQ(all[1].sentences, 0);
    EXPECT_TRUE(all[1].sequential);
}

TEST(Results, ABankMadeWithoutTheTableGainsItWithTheFirstResult) {
    TempDb tmp({Item(1, 10)});
    {
        // The table is dropped past the Database layer, so nothing of ours gets a chance to
        // recreate it before the test looks.
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(tmp.Path().c_str(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw, "DROP TABLE results", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
    }
    ASSERT_FALSE(HasTable(tmp.Path()));
    auto db = Database::Open(tmp.Path());
    EXPECT_TRUE(LoadResults(*db).empty());
    // The first save must create the table. Reading alone at the line before must not.
    SaveResult(*db, Sample(3, 8));
    EXPECT_TRUE(HasTable(tmp.Path()));
    EXPECT_EQ(LoadResults(*db).size(), 1u);
}

TEST(Results, AReadOnlyBankRefusesWithItsPathAndStaysAsItWas) {
    TempDb tmp({Item(1, 10)});
    // The file is made read-only only after creation. Open still succeeds, and the refusal has to
    // come from SaveResult itself.
    ASSERT_EQ(::chmod(tmp.Path().c_str(), 0444), 0);
    auto db = Database::Open(tmp.Path());
    try {
        SaveResult(*db, Sample(3, 8));
        ADD_FAILURE() << "a read-only bank took a result";
    } catch (const DbError& e) {
        EXPECT_NE(std::string(e.what()).find(tmp.Path()), std::string::npos) << e.what();
    }
    // The failed save leaves the same connection usable, with nothing kept.
    EXPECT_TRUE(LoadResults(*db).empty());
    ::chmod(tmp.Path().c_str(), 0644);
}

// Runs SQL through its own connection, as another program would. A failure prints SQLite's
// message. The ASSERT returns from this helper only, not from the test.
void Raw(const std::string& path, const std::string& sql) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(raw);
}

// A results table another tool made of another shape: the bank serves everything else, and
// reading or keeping results says what is wrong, naming the file.
TEST(Results, AResultsTableOfAnotherShapeLeavesTheRestOfTheBankUsable) {
    TempDb tmp({Item(1, 10)});
    Raw(tmp.Path(), "DROP TABLE results; CREATE TABLE results (ended TEXT, score REAL);"
                    "INSERT INTO results VALUES ('2026-01-01', 0.5)");
    auto db = Database::Open(tmp.Path());
    // Other tables are still served: the one item of test1 counts as one record.
    EXPECT_EQ(db->CreateSnapshot("test1")->RecordCount(), 1);
    // Each step string is both the operation to try and the wording the error must contain.
    for (const char* step : {"cannot be read", "cannot be kept"}) {
        try {
            // Converted to std::string because comparing two const char* would compare pointers.
            if (step == std::string("cannot be read")) LoadResults(*db);
            else SaveResult(*db, Sample(3, 8));
            ADD_FAILURE() << "no error: " << step;
        } catch (const DbError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("The test results in the database '" + tmp.Path() + "' " + step),
                      std::string::npos) << what;
            EXPECT_NE(what.find("has no column sentences"), std::string::npos) << what;
        }
    }
    // The failed save must not leave a transaction open behind it.
    EXPECT_FALSE(db->InTransaction());
    // The foreign row is still the only one, so the failed save changed nothing in the table.
    sqlite3* raw = nullptr;
    sqlite3_open(tmp.Path().c_str(), &raw);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(raw, "SELECT count(*) FROM results", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 1);
    sqlite3_finalize(st);
    sqlite3_close(raw);
}

// Under the name of the results a view or an index could never take a result: refused.
TEST(Results, AViewOrIndexNamedResultsIsRefusedAtOpenWithItsFile) {
    // SQLite names are case-insensitive, so the index called Results takes the name results.
    const struct {
        const char* sql;
        const char* problem;
    } cases[] = {
        {"DROP TABLE results; CREATE VIEW results AS SELECT * FROM test1",
         "the name results, under which the program keeps the test results, belongs to a view"},
        {"DROP TABLE results; CREATE INDEX Results ON test1(szint)", "belongs to an index"},
    };
    for (const auto& c : cases) {
        TempDb tmp({Item(1, 10)});
        Raw(tmp.Path(), c.sql);
        try {
            // The refusal comes at Open, before any read or save is tried.
            Database::Open(tmp.Path());
            ADD_FAILURE() << "opened: " << c.sql;
        } catch (const DbError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(tmp.Path()), std::string::npos) << what;
            EXPECT_NE(what.find(c.problem), std::string::npos) << what;
        }
    }
}

// Rows no test can have left are not read, so the view's sums per topic cannot overflow;
// the readable rows around them are.
TEST(Results, RowsOutOfRangeAreLeftOut) {
    // Rows are given as ended, sentences, delayMs, startPoint, sequential, right, items, topics.
    // Each row b to e has one value no test produces: b an item count past 32 bits, c 40000 items,
    // d 9 right out of 8, e a third field of 2^32. Only a, f and g survive.
    TempDb tmp({Item(1, 10)});
    Raw(tmp.Path(),
        "INSERT INTO results VALUES ('a', 20, 0, -1, 0, 5, 20, '2:5/20');"
        "INSERT INTO results VALUES ('b', 20, 0, -1, 0, 1, 4294967297, '2:1/1');"  // int wraps to 1
        "INSERT INTO results VALUES ('c', 20, 0, -1, 0, 5, 40000, '2:5/40000');"
        "INSERT INTO results VALUES ('d', 20, 0, -1, 0, 9, 8, '');"
        "INSERT INTO results VALUES ('e', 20, 4294967296, -1, 0, 1, 2, '');"
        "INSERT INTO results VALUES ('f', 20, 0, -1, 0, 2, 3, "
        "  '2:2147483647/2147483647;3:1/2;4:9999999999/9999999999;5:1/4;18:1/1;-1:0/1');"
        "INSERT INTO results VALUES ('g', 20, 0, -1, 0, 0, 1, '7:0/1')");
    const auto all = LoadResults(*Database::Open(tmp.Path(), true));
    std::string kept;
    for (const auto& r : all) kept += r.ended;
    EXPECT_EQ(kept, "afg");
    ASSERT_EQ(all.size(), 3u);
    ASSERT_EQ(all[1].topics.size(), 1u);  // only 3:1/2 is possible in a test of 3 items
    EXPECT_EQ(all[1].topics[0].topic, 3);
    EXPECT_EQ(all[2].topics.size(), 1u);
}

TEST(Results, PastTheMostThatCanBeSummedOnlyTheNewestAreRead) {
    TempDb tmp({Item(1, 10)});
    // Inserts 65537 rows, with %06d keeping the ended values in sorting order. Only 65535 come
    // back, so the two oldest (000001, 000002) are left out. Their totals sum to 65535 × 32767 =
    // 2147385345, which is within 2147483647.
    Raw(tmp.Path(),
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 65537) "
        "INSERT INTO results SELECT printf('%06d', i), 20, 0, -1, 0, 20, 32767, '0:32767/32767' FROM n");
    const auto all = LoadResults(*Database::Open(tmp.Path(), true));
    ASSERT_EQ(all.size(), 65535u);
    EXPECT_EQ(all.front().ended, "000003");
    EXPECT_EQ(all.back().ended, "065537");
    long long sum = 0;
    for (const auto& r : all) sum += r.topics.at(0).total;
    EXPECT_LE(sum, 2147483647LL);
}

TEST(Results, TopicsColumnRoundTripsAndSkipsWhatItCannotRead) {
    const std::vector<TopicTally> topics = {{0, 2, 4}, {17, 0, 1}};
    const auto back = DecodeTopics(EncodeTopics(topics));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].topic, 17);
    EXPECT_EQ(back[1].total, 1);
    // From left to right: 3:1/2 is kept; x has no numbers; 4:5/2 has more right than its total;
    // 5:1/1junk has trailing text; 6:0/0 is kept, so a zero total is accepted.
    const auto mixed = DecodeTopics("3:1/2;x;4:5/2;5:1/1junk;6:0/0");
    ASSERT_EQ(mixed.size(), 2u);
    EXPECT_EQ(mixed[0].topic, 3);
    EXPECT_EQ(mixed[1].topic, 6);
}

}  // namespace
}  // namespace qz
