#include "data/failed_log.h"

#include "data/database.h"
#include "data/recordset.h"

namespace qz {

void EmptyFailedLog(Recordset& log, const std::function<void()>& afterDelete) {
    if (log.RecordCount() <= 1) return;
    Database& db = *log.GetDatabase();
    db.BeginTrans();
    try {
        log.MoveFirst();
        for (;;) {
            log.MoveNext();
            if (log.Eof()) break;
            log.Delete();
            if (afterDelete) afterDelete();
        }
        db.CommitTrans();
    } catch (...) {
        // The first failure is the one to report; a failing rollback leaves the journal,
        // which the next open rolls back.
        try {
            if (db.InTransaction()) db.Rollback();
        } catch (const DbError&) {
        }
        throw;
    }
}

}  // namespace qz
