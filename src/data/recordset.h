#pragma once
// A record set that behaves as the DAO record sets the windows were designed on:
// a current position, BOF/EOF, moves, finds, Seek on an index, Sort/Filter for the next
// snapshot, Edit/AddNew/Update/Delete written through to the file.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/db_error.h"
#include "data/value.h"

namespace qz {

class Database;

// One row held in memory. Rows are immutable and shared, so a snapshot is a cheap static
// copy: an update replaces the row pointer in the set that made it.
struct Row {
    std::int64_t rowid = 0;
    std::vector<Value> values;  // in column order
};
using RowPtr = std::shared_ptr<const Row>;

class Recordset {
public:
    enum class Kind { Snapshot, Table, Dynaset };
    enum class EditMode { None, Edit, AddNew };

    virtual ~Recordset();

    Kind GetKind() const;
    const std::string& TableName() const;
    const std::vector<std::string>& FieldNames() const;  // as stored
    int FieldIndex(const std::string& name) const;        // without regard to case; -1 if none

    // Position. A new set stands on its first record; an empty one has Bof() and Eof()
    // both true. A successful move clears both.
    bool Bof() const;
    bool Eof() const;
    bool HasCurrent() const;  // a readable current record (not BOF/EOF, not deleted)
    void MoveFirst();         // empty set: DbError NoCurrentRecord
    void MoveLast();          // empty set: DbError NoCurrentRecord
    void MoveNext();          // from the last record: Eof() and no current record; again: error
    void MovePrevious();      // from the first record: Bof(); again: error
    long RecordCount() const;       // exact (all rows are held)
    long AbsolutePosition() const;  // zero-based; -1 with no current record

    // Searches: FindFirst from the first record, FindNext from the record after the current
    // one. NoMatch() tells; on no match the position stays where it was.
    void FindFirst(const std::string& condition);
    void FindNext(const std::string& condition);
    void FindLast(const std::string& condition);
    void FindPrevious(const std::string& condition);
    bool NoMatch() const;

    // Table kind only: the current index ("sorszam" or "sorrend"), by the index's name.
    void SetIndex(const std::string& indexName);
    const std::string& Index() const;
    // Seek with "=", "<", "<=", ">", ">=" on the current index; NoMatch() on none, the
    // position then stays.
    void Seek(const std::string& op, const Value& key);

    // Take effect in the next snapshot made from this set.
    std::string Sort;    // "field" or "field1, field2 DESC"
    std::string Filter;  // a condition
    std::unique_ptr<Recordset> CreateSnapshot() const;

    // Field access by name (without regard to case). No current record:
    // DbError NoCurrentRecord "No current record.". Unknown name: DbError UnknownField.
    Value Field(const std::string& name) const;
    std::string Text(const std::string& name) const;  // ToText(Field(name))
    // In edit mode only (Edit or AddNew), else DbError InvalidOperation.
    void SetField(const std::string& name, const Value& value);

    void Edit();          // current record into edit mode
    void AddNew();        // a new blank record in edit mode; the current record stays
    void Update();        // store; a refused update keeps edit mode (DuplicateKey)
    // Update, but a refusal by a unique index answers false (edit mode stays) instead of
    // throwing DuplicateKey; for loops that expect refusals. Other failures still throw.
    bool TryUpdate();
    void CancelUpdate();  // leave edit mode, drop the changes
    EditMode GetEditMode() const;
    void Delete();  // the current record goes; it stays current but unreadable until a move

    // The data link's behaviour: save a pending Edit/AddNew before any move, and tell the
    // bound controls after every move (also after a failed one).
    void SetSaveOnMove(bool on);
    void SetMoveObserver(std::function<void()> observer);
    const std::function<void()>& MoveObserver() const;

    const std::shared_ptr<Database>& GetDatabase() const;

    // A table or dynaset holds the rows as they were when it was opened. When another
    // connection or program has changed the file since, this reads them again (keeping the
    // current record if it is still there, else standing on the first) and says true.
    // A pending Edit/AddNew is dropped then. Snapshots are static and never read again.
    bool ReadAgainIfChanged();

    struct Impl;
    explicit Recordset(std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace qz
