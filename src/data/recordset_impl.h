#pragma once
// Inside the data layer only: the state of one record set.
#include <functional>
#include <memory>
#include <vector>

#include "data/database.h"
#include "data/engine.h"
#include "data/recordset.h"

namespace qz {

struct Recordset::Impl {
    Impl(std::shared_ptr<Database> database, Kind k, bool readOnlySet, engine::TablePtr data,
         std::vector<RowPtr> rowList);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    std::shared_ptr<Database> db;
    Kind kind;
    bool readOnly;
    engine::TablePtr table;
    std::vector<RowPtr> rows;  // nullptr: a row deleted through this set
    std::size_t live = 0;

    // Position: on rows[cur] unless bof or eof.
    std::ptrdiff_t cur = -1;
    bool bof = true, eof = true;
    bool noMatch = false;

    std::string indexName;
    int index = -1;

    EditMode mode = EditMode::None;
    std::vector<Value> buffer;  // the fields set since Edit/AddNew (where `changed`)
    std::vector<bool> changed;

    bool saveOnMove = false;
    std::function<void()> observer;
    bool wroteInTxn = false;
    std::int64_t version = -1;  // the connection's DataVersion() when the rows were read
    bool ownRows = false;  // rows differ from what the file held when the set was made

    bool HasCurrent() const;
    void StandOnFirst();
    void Compact();
    void CompactIfSparse();
    int FieldOrThrow(const std::string& name) const;
    // Update; `duplicate` as in Database::State::Write.
    void Store(bool* duplicate);
    // Rows read again from the file after a rolled-back transaction.
    void Reload();
};

}  // namespace qz
