#pragma once
// Gives every item a new random order key (sorrend2) in 1..3000.
#include <functional>

namespace qz {

class Recordset;

// Walks `items` (updatable, over test1) from its first record; for each record draws
// d = int(3000 * draw() + 1) and stores the first free candidate d, d+1, ... (d < 1500) or
// d, d-1, ... (d >= 1500). All in one transaction: any failure other than a taken value
// rolls every key back and throws DbError. Returns false, changing nothing, on an empty set.
// Rows changed by another program since `items` was opened are read again first.
// The caller refreshes its record set afterwards. Refused (DbError InvalidOperation, nothing
// changed): a set of more than schema::kMaxItems items, and a table set whose current index
// follows sorrend2 (its records would move under the walk).
bool ShuffleOrder(Recordset& items, const std::function<double()>& draw);

}  // namespace qz
