/*
 * Draws random serials in 1..largest until one is found on the table's current index, and reads
 * the sorszam of the table's last row.
 */
#include "data/draw.h"

#include <cmath>
#include <cstdint>
#include <variant>

#include "data/recordset.h"

namespace qz {

int DrawBySerial(Recordset& table, int largest, const std::function<double()>& draw,
                 DrawPrecision precision, int maxDraws) {
    // With largest below 1 there is no range to draw from, so the table is never sought.
    if (largest < 1) return 0;
    for (int misses = 0; misses < maxDraws; ++misses) {
        const double r = draw();
        // The test's later draws and the practice were always computed in single precision.
        const int serial = precision == DrawPrecision::Single
                               ? static_cast<int>(std::floor(static_cast<float>(largest) *
                                                                 static_cast<float>(r) + 1.0f))
                               : static_cast<int>(std::floor(largest * r + 1.0));
        // The seek uses the index set by the caller; a miss is a gap in the serials, so the loop
        // draws again. Example: largest 40 and r 0.5 give floor(21.0) = 21.
        table.Seek("=", Value(static_cast<std::int64_t>(serial)));
        if (!table.NoMatch()) return serial;
    }
    return 0;
}

int LastSerial(Recordset& table) {
    table.MoveLast();
    const Value v = table.Field("sorszam");
    // Only an integer value counts as a serial; Null or text is a type mismatch.
    if (const auto* n = std::get_if<std::int64_t>(&v)) return static_cast<int>(*n);
    throw DbError(DbError::Code::InvalidOperation, "Type mismatch: sorszam is not a number.");
}

}  // namespace qz
