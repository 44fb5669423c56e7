#pragma once
// The selections that the item windows offer: levels, topics, starting points. One table,
// read by practice, test, the editor and the content checks.
#include <array>
#include <string>

namespace qz::catalogue {

struct Level {
    const char* condition;
    const char* caption;  // shown in the level box
};

struct Topic {
    const char* condition;  // what practice and test select
    int textOffset;         // the topic's name in the working language
    const char* kulcs1;     // what the editor writes
    const char* kulcs2;     // nullptr: the editor keeps the item's own
};

inline constexpr std::array<Level, 4> kLevels = {{
    {"Szint = 1", "1"},
    {"Szint = 2", "2"},
    {"Szint = 3", "3"},
    {"szint >= 1", "1-3"},
}};

// Item 16 is captioned with text 59 and item 17 with text 58, not in offset order. Verbs in
// general select every verb but are written with kulcs2 "0".
inline constexpr std::array<Topic, 18> kTopics = {{
    {"kulcs1 = '1'", 42, "1", "0"},
    {"kulcs1 = '1' And kulcs2 = '1'", 43, "1", "1"},
    {"kulcs1 = '1' And kulcs2 = '2'", 44, "1", "2"},
    {"kulcs1 = '1' And kulcs2 = '3'", 45, "1", "3"},
    {"kulcs1 = '1' And kulcs2 = '4'", 46, "1", "4"},
    {"kulcs1 = '1' And kulcs2 = '8'", 47, "1", "8"},
    {"kulcs1 = '1' And kulcs2 = '6'", 48, "1", "6"},
    {"kulcs1 = '1' And kulcs2 = '7'", 49, "1", "7"},
    {"kulcs1 = '2'", 50, "2", nullptr},
    {"kulcs1 = '3'", 51, "3", nullptr},
    {"kulcs1 = '4'", 52, "4", nullptr},
    {"kulcs1 = '5'", 53, "5", nullptr},
    {"kulcs1 = '6'", 54, "6", nullptr},
    {"kulcs1 = '7'", 55, "7", nullptr},
    {"kulcs1 = '8'", 56, "8", nullptr},
    {"kulcs1 = 'a' And kulcs2 = '2'", 57, "a", "2"},
    {"kulcs1 = '9'", 59, "9", nullptr},
    {"kulcs1 = 'a' And kulcs2 = '1'", 58, "a", "1"},
}};

// Bands of the order key: up by 280 as far as 2240, then 2500 and 2750.
inline constexpr std::array<const char*, 11> kStartingPoints = {
    "sorrend2 > 0",    "sorrend2 > 280",  "sorrend2 > 560",  "sorrend2 > 840",
    "sorrend2 > 1120", "sorrend2 > 1400", "sorrend2 > 1680", "sorrend2 > 1960",
    "sorrend2 > 2240", "sorrend2 > 2500", "sorrend2 > 2750",
};

// The hidden selection behind the practice's "Level:" label.
inline constexpr const char* kSpecialSet = "kulcs2 = '9'";

// The topic an item's keys stand for, as the editor names it: the first topic whose written
// keys match (a kulcs2 left open matches any); -1 for none.
int TopicOfKeys(const std::string& kulcs1, const std::string& kulcs2);

}  // namespace qz::catalogue
