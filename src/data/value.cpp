/*
 * Turns values into text and compares numbers of either kind.
 */
#include "data/value.h"

#include <charconv>

namespace qz {

std::string ToText(const Value& v) {
    if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&v)) {
        // Shortest form that reads back the same; whole numbers print bare ("2", not "2.0").
        char buf[64];
        auto res = std::to_chars(buf, buf + sizeof buf, *d);
        return std::string(buf, res.ptr);
    }
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    // Any other alternative gives empty text.
    return {};
}

int CompareNumbers(const Number& a, const Number& b) {
    if (a.isInt && b.isInt) return a.i < b.i ? -1 : (a.i > b.i ? 1 : 0);
    // Mixed pairs are compared as long double; a NaN is neither less nor greater than anything, so
    // it compares as equal (0).
    const long double x = a.isInt ? static_cast<long double>(a.i) : a.d;
    const long double y = b.isInt ? static_cast<long double>(b.i) : b.d;
    return x < y ? -1 : (x > y ? 1 : 0);
}

}  // namespace qz
