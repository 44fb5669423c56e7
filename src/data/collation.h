#pragma once
// The order of texts and values in conditions, indexes and sorts: letters first (accents and
// case set aside, ñ after n), accents only breaking ties; numbers numerically.
#include <cstddef>
#include <string>
#include <string_view>

#include "data/value.h"

namespace qz {

// Case-folds ASCII and the accented capitals of Spanish, Hungarian and French; accents stay.
std::string FoldCase(std::string_view text);
// <0, 0, >0 comparing folded texts code point by code point (no allocation).
int CompareFolded(std::string_view a, std::string_view b);
// The value as a number when it is one or is a text that holds one.
bool AsNumber(const Value& v, double& out);
// <0, 0, >0 in the order of texts: letters first (accents and case set aside, ñ after n),
// then accents. 0 exactly when CompareFolded says 0.
int CompareText(std::string_view a, std::string_view b);
// A key whose byte order is CompareText's order, with case as the last tie-break.
std::string TextSortKey(std::string_view text);
// Field values compared the way conditions and sorts do: numbers numerically (a text
// holding a number counts as one when the other side is a number), texts by CompareText.
// Not meant for Null (callers decide what Null means).
int CompareValues(const Value& a, const Value& b);

// The steps the condition language shares with the ordering.
namespace collation {

// Decodes one UTF-8 code point at s[i] and advances i. A byte that does not start a valid
// sequence stands for itself (as 0xDC00 + byte), so every input compares totally.
char32_t Decode(std::string_view s, std::size_t& i);
// The small letter of a capital (ASCII and the accented ones the program's languages use).
char32_t Fold(char32_t c);
// "12", "-3", "2.5", ".5" (spaces around allowed); nothing else counts as a number.
bool ParseNumber(std::string_view s, Number& out);
// A number field as it is, a text when it holds a number.
bool ToNum(const Value& v, Number& out);
// Whether the value is stored as a number.
bool IsNumber(const Value& v);

}  // namespace collation
}  // namespace qz
