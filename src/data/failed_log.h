#pragma once
// The failed-items log (hiba1): its first row is a permanent placeholder, the rows after it
// are the wrong answers of the tests since the last review.
#include <functional>

namespace qz {

class Recordset;

// Deletes every row after the placeholder, all in one transaction: a crash leaves the log
// whole or emptied, never half. A log without rows, or with the placeholder alone, is left
// untouched. On failure everything is rolled back and the DbError passes on.
// `afterDelete` runs after each deleted row (for tests).
void EmptyFailedLog(Recordset& log, const std::function<void()>& afterDelete = {});

}  // namespace qz
