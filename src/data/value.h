#pragma once
// One field value as the program sees it: Null, a whole number, a real or a text.
#include <cstdint>
#include <string>
#include <variant>

namespace qz {

using Value = std::variant<std::monostate, std::int64_t, double, std::string>;

inline bool IsNull(const Value& v) { return std::holds_alternative<std::monostate>(v); }

// The value as a label would show it: Null is "", numbers without a fraction print bare.
std::string ToText(const Value& v);

// A number as conditions and sorts compare it: whole numbers exactly, reals as reals.
struct Number {
    bool isInt = true;
    std::int64_t i = 0;
    double d = 0;
};
// <0, 0, >0; a whole number against a real compares in long double, which holds both exactly.
int CompareNumbers(const Number& a, const Number& b);

}  // namespace qz
