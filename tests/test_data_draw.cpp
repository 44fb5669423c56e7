// The random draw of practice and test, and the catalogue's topic lookup, as tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <variant>
#include <string>
#include <vector>

#include "data/catalogue.h"
#include "data/database.h"
#include "data/draw.h"
#include "data/recordset.h"
#include "support/fixtures.h"

namespace qz {
namespace {

using testing::Item;
using testing::TempDb;

// Serials 1, 2, 3 and 5: the gap at 4 is drawn over.
class DrawTest : public ::testing::Test {
protected:
    TempDb tmp{{Item(1, 100), Item(2, 200), Item(3, 300), Item(5, 500)}};
    std::shared_ptr<Database> db = Database::Open(tmp.Path());
    std::shared_ptr<Recordset> table = [this] {
        auto rs = db->OpenTable("test1");
        rs->SetIndex("sorszam");
        return rs;
    }();

    // Hands out `draws` in turn (the last one again when they run out) and counts the calls.
    std::function<double()> Source(std::vector<double> draws) {
        return [this, draws] {
            const double r = draws[std::min(calls, draws.size() - 1)];
            ++calls;
            return r;
        };
    }
    std::size_t calls = 0;
};

TEST_F(DrawTest, DrawsOverGapsAndStandsOnTheDrawnRow) {
    struct Case {
        const char* what;
        int largest;
        std::vector<double> draws;
        DrawPrecision precision;
        int serial;
        std::size_t calls;
    };
    const Case cases[] = {
        {"the lowest draw", 5, {0.0}, DrawPrecision::Double, 1, 1},
        {"the highest draw", 5, {0.99}, DrawPrecision::Double, 5, 1},
        {"a gap is drawn again", 5, {0.6, 0.4}, DrawPrecision::Double, 3, 2},
        {"past the last serial", 9, {0.95, 0.95, 0.1}, DrawPrecision::Double, 1, 3},
        // 0.99999999 rounds to 1.0f: single precision reaches one serial higher, past the gap.
        {"double precision", 4, {0.99999999, 0.0}, DrawPrecision::Double, 1, 2},
        {"single precision", 4, {0.99999999}, DrawPrecision::Single, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calls = 0;
        EXPECT_EQ(DrawBySerial(*table, c.largest, Source(c.draws), c.precision), c.serial);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(std::get<std::int64_t>(table->Field("sorszam")), c.serial);
    }
}

TEST_F(DrawTest, GivesUpWithZeroAfterTheLastMiss) {
    struct Case {
        const char* what;
        int largest;
        int maxDraws;
        std::size_t calls;
    };
    // Serial 4 is the gap; 7 is past the table: neither is ever found.
    const Case cases[] = {
        {"the program's limit", 4, kMaxSerialDraws, static_cast<std::size_t>(kMaxSerialDraws)},
        {"a limit of three", 7, 3, 3},
        {"no serial in range", 0, kMaxSerialDraws, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calls = 0;
        EXPECT_EQ(DrawBySerial(*table, c.largest, Source({0.99}), DrawPrecision::Double, c.maxDraws), 0);
        EXPECT_EQ(calls, c.calls);
    }
}

TEST(Catalogue, TopicOfKeysNamesTheFirstTopicTheKeysMatch) {
    struct Case {
        std::string kulcs1, kulcs2;
        int topic;
    };
    const Case cases[] = {
        {"1", "0", 0},    // verbs in general are written with "0"
        {"1", "1", 1},
        {"1", "8", 5},    // not in number order
        {"1", "7", 7},
        {"1", "5", -1},   // no such verb group
        {"2", "5", 8},    // an open kulcs2 takes any
        {"2", "", 8},
        {"9", "1", 16},
        {"a", "2", 15},
        {"a", "1", 17},
        {"a", "3", -1},
        {"", "", -1},
        {"z", "0", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kulcs1 + "/" + c.kulcs2);
        EXPECT_EQ(catalogue::TopicOfKeys(c.kulcs1, c.kulcs2), c.topic);
    }
    // Every topic's own written keys lead back to it.
    for (std::size_t i = 0; i < catalogue::kTopics.size(); ++i) {
        const catalogue::Topic& t = catalogue::kTopics[i];
        EXPECT_EQ(catalogue::TopicOfKeys(t.kulcs1, t.kulcs2 ? t.kulcs2 : "x"), static_cast<int>(i)) << i;
    }
}

}  // namespace
}  // namespace qz
