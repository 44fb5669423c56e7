#pragma once
// Inside the data layer only: what a Database connection keeps besides its handle.
#include <sqlite3.h>
#include <sys/types.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "data/database.h"
#include "data/engine.h"

namespace qz {

struct Database::State {
    Database* owner = nullptr;
    std::string canonical;  // the file's real path: the key of the shared row cache
    dev_t dev = 0;
    ino_t ino = 0;
    bool cacheable = true;  // false when the path stopped naming the file we have open
    bool inTxn = false;
    bool txnWrote = false;
    std::unordered_map<std::string, sqlite3_stmt*> stmts;
    std::vector<Recordset::Impl*> sets;

    ~State();

    sqlite3_stmt* Prepare(const std::string& sql);
    void Exec(const char* sql, const char* what);
    [[noreturn]] void Fail(int rc, const std::string& what) const;

    // The table's rows: from the shared cache when the file is unchanged, else from the file.
    // `version`, when given, receives DataVersion() as of those rows.
    engine::TablePtr LoadTable(const std::string& table, std::int64_t* version = nullptr);
    // Changes whenever another connection (of any program) has committed to the file.
    std::int64_t DataVersion();

    enum class WriteOp { Update, Insert, Delete };
    // One row written through to the file; returns the row as stored (Delete: nullptr).
    // `old` is the row as it was (Update, Delete). Keeps the shared cache in step with our
    // own write. With `duplicate` given, a refusal by a unique index sets it and returns
    // nullptr instead of throwing.
    RowPtr Write(WriteOp op, const engine::TableData& table, const Row* old,
                 const std::vector<int>& columns, const std::vector<Value>& values,
                 bool* duplicate = nullptr);

    void Register(Recordset::Impl* set) { sets.push_back(set); }
    void Unregister(Recordset::Impl* set);
};

}  // namespace qz
