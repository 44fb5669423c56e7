#include "data/shuffle.h"

#include <cstdint>

#include "data/database.h"
#include "data/recordset.h"

namespace qz {

bool ShuffleOrder(Recordset& items, const std::function<double()>& draw) {
    auto db = items.GetDatabase();
    // One transaction: a failure or a kill half-way leaves every order key as it was.
    db->BeginTrans();
    try {
        // The set may have been opened long ago: rows another program has deleted or added
        // since are read afresh first, inside the transaction, so nobody changes them between.
        items.ReadAgainIfChanged();
        if (items.RecordCount() == 0) {
            db->Rollback();
            return false;
        }
        items.MoveFirst();
        while (!items.Eof()) {
            const int drawn = static_cast<int>(3000 * draw() + 1);
            const int step = drawn < 1500 ? 1 : -1;
            int candidate = drawn;
            items.Edit();
            for (;;) {
                // Only a table of more than 1500 items can run out of values on its side.
                if (candidate < 1 || candidate > 3000)
                    throw DbError(DbError::Code::Engine,
                                  "No free order key between 1 and 3000 for the item drawn " +
                                      std::to_string(drawn));
                items.SetField("sorrend2", static_cast<std::int64_t>(candidate));
                if (items.TryUpdate()) break;
                candidate += step;  // taken: try the neighbour, without drawing again
            }
            items.MoveNext();
        }
        db->CommitTrans();
    } catch (...) {
        if (db->InTransaction()) db->Rollback();
        throw;
    }
    return true;
}

}  // namespace qz
