#pragma once
// The selections that the item windows offer: levels, topics, starting points. One table,
// read by practice, test, the editor and the content checks.
#include <array>

namespace qz::catalogue {

struct Level {
    const char* condition;
    const char* caption;  // shown in the level box
};

struct Topic {
    const char* condition;
    int textOffset;  // the topic's name in the working language
};

inline constexpr std::array<Level, 4> kLevels = {{
    {"Szint = 1", "1"},
    {"Szint = 2", "2"},
    {"Szint = 3", "3"},
    {"szint >= 1", "1-3"},
}};

// Item 16 is captioned with text 59 and item 17 with text 58, not in offset order.
inline constexpr std::array<Topic, 18> kTopics = {{
    {"kulcs1 = '1'", 42},
    {"kulcs1 = '1' And kulcs2 = '1'", 43},
    {"kulcs1 = '1' And kulcs2 = '2'", 44},
    {"kulcs1 = '1' And kulcs2 = '3'", 45},
    {"kulcs1 = '1' And kulcs2 = '4'", 46},
    {"kulcs1 = '1' And kulcs2 = '8'", 47},
    {"kulcs1 = '1' And kulcs2 = '6'", 48},
    {"kulcs1 = '1' And kulcs2 = '7'", 49},
    {"kulcs1 = '2'", 50},
    {"kulcs1 = '3'", 51},
    {"kulcs1 = '4'", 52},
    {"kulcs1 = '5'", 53},
    {"kulcs1 = '6'", 54},
    {"kulcs1 = '7'", 55},
    {"kulcs1 = '8'", 56},
    {"kulcs1 = 'a' And kulcs2 = '2'", 57},
    {"kulcs1 = '9'", 59},
    {"kulcs1 = 'a' And kulcs2 = '1'", 58},
}};

// Bands of the order key: up by 280 as far as 2240, then 2500 and 2750.
inline constexpr std::array<const char*, 11> kStartingPoints = {
    "sorrend2 > 0",    "sorrend2 > 280",  "sorrend2 > 560",  "sorrend2 > 840",
    "sorrend2 > 1120", "sorrend2 > 1400", "sorrend2 > 1680", "sorrend2 > 1960",
    "sorrend2 > 2240", "sorrend2 > 2500", "sorrend2 > 2750",
};

// The hidden selection behind the practice's "Level:" label.
inline constexpr const char* kSpecialSet = "kulcs2 = '9'";

}  // namespace qz::catalogue
