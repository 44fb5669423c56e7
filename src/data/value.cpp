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
    return {};
}

}  // namespace qz
