#include "data/failed_log.h"

#include "data/database.h"
#include "data/recordset.h"

namespace qz {

void EmptyFailedLog(Recordset& log, const std::function<void()>& afterDelete) {
    if (log.RecordCount() <= 1) return;
    Database& db = *log.GetDatabase();
    // Whoever watches the moves (the controls bound to the log) hears once, at the end, not
    // for every one of what may be many thousands of rows.
    const std::function<void()> observer = log.MoveObserver();
    log.SetMoveObserver({});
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
        log.SetMoveObserver(observer);
        if (observer) observer();
        throw;
    }
    log.SetMoveObserver(observer);
    if (observer) observer();
}

}  // namespace qz
