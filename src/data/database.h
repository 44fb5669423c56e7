#pragma once
// Plain C++ access to st_data.mdb (an SQLite file). No Qt here.
#include <memory>
#include <string>
#include <vector>

#include "data/db_error.h"
#include "data/recordset.h"

struct sqlite3;

namespace qz {

class Database : public std::enable_shared_from_this<Database> {
public:
    // How long an operation waits for another program's lock on the file before it fails
    // with DbError Locked, whose message names the file.
    static constexpr int kLockWaitMs = 5000;

    // Opens an existing file shared for reading and writing (read-only when asked, or when
    // the file itself is read-only). Never creates a file. Throws DbError naming the path
    // and the problem: FileMissing, NotADatabase (empty, damaged, not SQLite), MissingTable
    // (no test1 or no hiba1), Locked. `lockWaitMs` is the wait for locks until SetLockWait.
    static std::shared_ptr<Database> Open(const std::string& path, bool readOnly = false,
                                          int lockWaitMs = kLockWaitMs);
    // From now on every Open of this file in this process is read-only, whatever is asked
    // and whatever the file's mode allows: for a file that must never change (the template
    // the user's bank is made from).
    static void KeepReadOnly(const std::string& path);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::string& Path() const { return path_; }
    bool IsReadOnly() const { return readOnly_; }
    void SetLockWait(int ms);

    // A static copy of all rows of the table, in the table's own (rowid) order.
    std::unique_ptr<Recordset> CreateSnapshot(const std::string& table);
    // The table itself: current Index, Seek, updates. No index: rowid order.
    std::unique_ptr<Recordset> OpenTable(const std::string& table);
    // The updatable set a data link opens on its record source, rowid order.
    std::unique_ptr<Recordset> OpenDynaset(const std::string& table, bool readOnly = false);

    // One transaction at a time; a Rollback leaves every row as it was at BeginTrans. On a
    // writable connection it takes the file for writing at once, so that a lock held by
    // another program is met (and waited for) before anything is written.
    // Record sets of this database that wrote inside a rolled-back transaction read their
    // rows again (a set keeps its current record when that record still exists).
    void BeginTrans();
    void CommitTrans();
    void Rollback();
    bool InTransaction() const;

    // Column names of a table as stored (checked without regard to case by callers).
    std::vector<std::string> Columns(const std::string& table);

    sqlite3* Handle() { return db_; }

    // The connection's working state; only the data layer's own files know its members.
    struct State;
    State& Internal() { return *state_; }

private:
    Database(std::string path, sqlite3* db, bool readOnly);
    void ReloadAfterRollback();
    std::string path_;
    sqlite3* db_ = nullptr;
    bool readOnly_ = false;
    std::unique_ptr<State> state_;
};

}  // namespace qz
