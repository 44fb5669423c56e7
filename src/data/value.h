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

}  // namespace qz
