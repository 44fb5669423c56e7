#pragma once
// The task windows' own names, chosen by the working language's base (not from the text table).
#include <QString>
#include <cstdint>
#include <optional>

namespace qz {

enum class TaskWindow { Practice, Test, FailedItems, Database, Progress };

// Nothing for a base other than 16, 116, 216 or 316: the window keeps the title it had.
std::optional<QString> TitleFor(TaskWindow window, std::int16_t languageBase);

}  // namespace qz
