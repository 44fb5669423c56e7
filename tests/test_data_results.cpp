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

TEST(Results, AreKeptAndReadBackOldestFirst) {
    TempDb tmp({Item(1, 10)});
    auto db = Database::Open(tmp.Path());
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
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(tmp.Path().c_str(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw, "DROP TABLE results", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
    }
    ASSERT_FALSE(HasTable(tmp.Path()));
    auto db = Database::Open(tmp.Path());
    EXPECT_TRUE(LoadResults(*db).empty());
    SaveResult(*db, Sample(3, 8));
    EXPECT_TRUE(HasTable(tmp.Path()));
    EXPECT_EQ(LoadResults(*db).size(), 1u);
}

TEST(Results, AReadOnlyBankRefusesWithItsPathAndStaysAsItWas) {
    TempDb tmp({Item(1, 10)});
    ASSERT_EQ(::chmod(tmp.Path().c_str(), 0444), 0);
    auto db = Database::Open(tmp.Path());
    try {
        SaveResult(*db, Sample(3, 8));
        ADD_FAILURE() << "a read-only bank took a result";
    } catch (const DbError& e) {
        EXPECT_NE(std::string(e.what()).find(tmp.Path()), std::string::npos) << e.what();
    }
    EXPECT_TRUE(LoadResults(*db).empty());
    ::chmod(tmp.Path().c_str(), 0644);
}

TEST(Results, AResultsTableOfAnotherShapeIsRefusedAtOpenWithItsFile) {
    TempDb tmp({Item(1, 10)});
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(tmp.Path().c_str(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw, "DROP TABLE results; CREATE TABLE results (ended TEXT, score REAL)", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(raw);
    }
    try {
        Database::Open(tmp.Path());
        ADD_FAILURE() << "a results table without its columns was accepted";
    } catch (const DbError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find(tmp.Path()), std::string::npos) << what;
        EXPECT_NE(what.find("results"), std::string::npos) << what;
    }
}

TEST(Results, TopicsColumnRoundTripsAndSkipsWhatItCannotRead) {
    const std::vector<TopicTally> topics = {{0, 2, 4}, {17, 0, 1}};
    const auto back = DecodeTopics(EncodeTopics(topics));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].topic, 17);
    EXPECT_EQ(back[1].total, 1);
    const auto mixed = DecodeTopics("3:1/2;x;4:5/2;5:1/1junk;6:0/0");
    ASSERT_EQ(mixed.size(), 2u);
    EXPECT_EQ(mixed[0].topic, 3);
    EXPECT_EQ(mixed[1].topic, 6);
}

}  // namespace
}  // namespace qz
