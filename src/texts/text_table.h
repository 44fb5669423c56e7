#pragma once
#include <cstdint>
#include <span>

namespace qz {

struct TextEntry {
    std::int16_t id;
    const char* text;  // UTF-8
};

// Every text, sorted by identifier.
std::span<const TextEntry> AllTexts();
// The text with this identifier, or nullptr when the table holds none.
const char* LookupText(std::int16_t id);

}  // namespace qz
