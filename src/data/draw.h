#pragma once
// The random item of practice and test: a serial drawn in 1..largest and sought on the
// table's "sorszam" index, drawn again over gaps in the serials.
#include <functional>

namespace qz {

class Recordset;

enum class DrawPrecision { Double, Single };

// After this many misses in a row the table holds no serial in range at all.
inline constexpr int kMaxSerialDraws = 100000;

// `table` is a table record set with its index set to "sorszam"; `draw` re-seeds and gives
// a number in [0, 1). On a hit the table stands on the drawn row and the serial is returned;
// after `maxDraws` misses it gives up with 0 and the table's position is unspecified.
// Engine errors (DbError) pass through.
int DrawBySerial(Recordset& table, int largest, const std::function<double()>& draw,
                 DrawPrecision precision, int maxDraws = kMaxSerialDraws);

// The `sorszam` of the table's last row in its current index; DbError on an empty table.
int LastSerial(Recordset& table);

}  // namespace qz
