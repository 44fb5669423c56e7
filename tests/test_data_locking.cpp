// Two programs on one bank: a write that meets the other's lock waits for it, and a lock that
// stays is reported with the bank's path while nothing is changed.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "data/database.h"
#include "data/recordset.h"
#include "data/shuffle.h"
#include "support/fixtures.h"

namespace qz {
namespace {

using testing::Item;
using testing::TempDb;

std::vector<std::int64_t> OrderKeys(const std::string& path) {
    std::vector<std::int64_t> keys;
    auto rs = Database::Open(path, true)->CreateSnapshot("test1");
    for (; !rs->Eof(); rs->MoveNext()) keys.push_back(std::get<std::int64_t>(rs->Field("sorrend2")));
    return keys;
}

// The other program, in the middle of a write.
struct OtherWriter {
    sqlite3* db = nullptr;
    explicit OtherWriter(const std::string& path) {
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(db, 5000);
        EXPECT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE; UPDATE test1 SET szint = 2 WHERE sorszam = 1",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    void Commit() { EXPECT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK); }
    ~OtherWriter() { sqlite3_close_v2(db); }
};

bool Shuffle(const std::string& path) {
    auto items = Database::Open(path)->OpenTable("test1");
    double x = 0.9;
    return ShuffleOrder(*items, [&x] { return x -= 0.2; });
}

TEST(Locking, HeldLockIsReportedWithThePathAndChangesNothing) {
    TempDb bank({Item(1, 10), Item(2, 20), Item(3, 30)});
    const auto before = OrderKeys(bank.Path());
    OtherWriter other(bank.Path());
    const auto start = std::chrono::steady_clock::now();
    try {
        Shuffle(bank.Path());
        FAIL() << "the shuffle wrote through another program's lock";
    } catch (const DbError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find(bank.Path()), std::string::npos) << what;
        EXPECT_NE(what.find("locked"), std::string::npos) << what;
    }
    // It waited for the other program before giving up.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    other.Commit();
    EXPECT_EQ(OrderKeys(bank.Path()), before);
    // The other program's write went through whole, and the bank is sound.
    EXPECT_EQ(Database::Open(bank.Path())->CreateSnapshot("test1")->Text("szint"), "2");
}

TEST(Locking, ShortLockIsWaitedFor) {
    TempDb bank({Item(1, 10), Item(2, 20), Item(3, 30)});
    const auto before = OrderKeys(bank.Path());
    OtherWriter other(bank.Path());
    std::thread done([&other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        other.Commit();
    });
    EXPECT_NO_THROW(EXPECT_TRUE(Shuffle(bank.Path())));
    done.join();
    EXPECT_NE(OrderKeys(bank.Path()), before);
}

}  // namespace
}  // namespace qz
