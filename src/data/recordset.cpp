/*
 * Implements the record set over rows held in memory. Impl keeps the row list, where nullptr marks
 * a row deleted through this set, plus a position (cur, bof, eof) and an edit buffer. Every move
 * runs through Moving, which may save a pending edit first and always calls the observer
 * afterwards. A successful move ends in Land, which takes the new position and drops holes once
 * they outnumber live rows. Edits, inserts and deletes go to the database state's Write and then
 * patch this set's own list in place. Reload reads the table again when the connection's
 * DataVersion() has moved past the set's version.
 */
#include "data/recordset.h"

#include <algorithm>
#include <cmath>

#include "data/condition.h"
#include "data/database.h"
#include "data/db_state.h"
#include "data/recordset_impl.h"
#include "data/sort.h"

namespace qz {
namespace {

using Kind = Recordset::Kind;
using EditMode = Recordset::EditMode;

// Shared by moves, Field, Edit, Store and Delete, so every one of them reports a missing record
// with the same code and text.
[[noreturn]] void NoCurrent() {
    throw DbError(DbError::Code::NoCurrentRecord, "No current record.");
}

[[noreturn]] void Invalid(const std::string& what) {
    throw DbError(DbError::Code::InvalidOperation, what);
}

// Equal only when both hold the same alternative and that alternative compares equal. Store uses
// it to leave out fields that were set to the value they already had.
bool SameValue(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    return a == b;
}

}  // namespace

// ---- Impl --------------------------------------------------------------------------

Recordset::Impl::Impl(std::shared_ptr<Database> database, Kind k, bool readOnlySet,
                      engine::TablePtr data, std::vector<RowPtr> rowList)
    : db(std::move(database)), kind(k), readOnly(readOnlySet), table(std::move(data)),
      rows(std::move(rowList)) {
    // A new set counts every row it is given as live; holes appear only through Delete.
    live = rows.size();
    StandOnFirst();
    // Paired with Unregister in the destructor, so the registration lasts exactly as long as the
    // Impl does.
    db->Internal().Register(this);
}

Recordset::Impl::~Impl() { db->Internal().Unregister(this); }

// A position on a deleted slot (nullptr) is not a current record, even though cur still points
// there.
bool Recordset::Impl::HasCurrent() const {
    return !bof && !eof && cur >= 0 && static_cast<std::size_t>(cur) < rows.size() &&
           rows[cur] != nullptr;
}

void Recordset::Impl::StandOnFirst() {
    // Compacting first guarantees that rows[0] is live when live > 0, so cur = 0 is a readable
    // record.
    Compact();
    if (live == 0) {
        bof = eof = true;
        cur = -1;
    } else {
        bof = eof = false;
        cur = 0;
    }
}

// Drops the rows deleted through this set once the position has left them.
void Recordset::Impl::Compact() {
    // No holes (live equals the size): the list stays as it is.
    if (live == rows.size()) return;
    std::ptrdiff_t newCur = -1;
    std::vector<RowPtr> kept;
    kept.reserve(live);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        // The current row's new index is the count of rows kept before it. For example, rows [A,
        // null, B, null, C] with cur 4 become [A, B, C] with cur 2.
        if (static_cast<std::ptrdiff_t>(k) == cur && rows[k]) newCur = static_cast<std::ptrdiff_t>(kept.size());
        if (rows[k]) kept.push_back(rows[k]);
    }
    rows = std::move(kept);
    // At EOF the position is one past the end, so it follows the new size; at BOF it stays -1.
    if (eof) cur = static_cast<std::ptrdiff_t>(rows.size());
    else if (bof) cur = -1;
    else cur = newCur;
}

// After a move: the deleted rows go only once they outnumber the live ones, so a walk that
// deletes row after row copies the list a few times in all, not once per row.
void Recordset::Impl::CompactIfSparse() {
    // For example, 4 holes among 7 rows with 3 live: 4 > 3, so compact. With 3 holes and 4 live it
    // waits. live never exceeds the size, so the unsigned difference cannot wrap.
    if (rows.size() - live > live) Compact();
}

int Recordset::Impl::FieldOrThrow(const std::string& name) const {
    // FindColumn answers -1 for an unknown name, which becomes an UnknownField error here.
    if (const int c = engine::FindColumn(table->columns, name); c >= 0) return c;
    throw DbError(DbError::Code::UnknownField,
                  "Unknown field name: '" + name + "' (table " + table->name + ")");
}

void Recordset::Impl::Reload() {
    // The rowid of the current record, or -1 with none, which skips the search below.
    const std::int64_t keep = HasCurrent() ? rows[cur]->rowid : -1;
    // The load is given &version, the field that ReadAgainIfChanged compares with DataVersion().
    table = db->Internal().LoadTable(table->name, &version);
    // A table set with an index takes that index's order again; any other set takes the table's
    // row order.
    if (kind == Kind::Table && index >= 0) rows = *table->IndexOrder(index);
    else rows = table->rows;
    live = rows.size();
    mode = EditMode::None;
    wroteInTxn = false;
    // The list now matches the file again, so SetIndex may use the table's own index order.
    ownRows = false;
    StandOnFirst();
    // The record with the kept rowid becomes current; when it is gone, the position stays on the
    // first record.
    for (std::size_t k = 0; k < rows.size() && keep >= 0; ++k)
        if (rows[k]->rowid == keep) cur = static_cast<std::ptrdiff_t>(k);
}

// ---- Recordset ---------------------------------------------------------------------

Recordset::Recordset(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Recordset::~Recordset() = default;

Recordset::Kind Recordset::GetKind() const { return impl_->kind; }
const std::string& Recordset::TableName() const { return impl_->table->name; }
const std::vector<std::string>& Recordset::FieldNames() const { return impl_->table->columns; }

int Recordset::FieldIndex(const std::string& name) const {
    return engine::FindColumn(impl_->table->columns, name);
}

bool Recordset::Bof() const { return impl_->bof; }
bool Recordset::Eof() const { return impl_->eof; }
bool Recordset::HasCurrent() const { return impl_->HasCurrent(); }
bool Recordset::NoMatch() const { return impl_->noMatch; }
long Recordset::RecordCount() const { return static_cast<long>(impl_->live); }

// Counts the live rows before cur, so holes are skipped: rows [A, null, B] with cur 2 give 1.
long Recordset::AbsolutePosition() const {
    if (!impl_->HasCurrent()) return -1;
    long n = 0;
    for (std::ptrdiff_t k = 0; k < impl_->cur; ++k)
        if (impl_->rows[k]) ++n;
    return n;
}

namespace {

// Every move: save a pending edit first when the set asks for it (the data link), and tell
// the observer afterwards, also when the move failed.
template <class F>
void Moving(Recordset& rs, Recordset::Impl& m, F&& body) {
    // The destructor runs when body throws as well, which is how a failed move still reaches the
    // observer.
    struct Notify {
        Recordset::Impl& m;
        ~Notify() {
            if (m.observer) m.observer();
        }
    } notify{m};
    // The save comes before the move. If Update throws, body never runs, but the observer is still
    // called.
    if (m.saveOnMove && m.mode != EditMode::None) rs.Update();
    body();
}

// Lands on rows[k]: a successful move, which drops an unsaved edit as the engine did.
void Land(Recordset::Impl& m, std::ptrdiff_t k) {
    // Clearing mode here drops an edit that saveOnMove did not store. CompactIfSparse comes after
    // cur is set, so Compact maps the new position.
    m.cur = k;
    m.bof = m.eof = false;
    m.mode = EditMode::None;
    m.CompactIfSparse();
}

}  // namespace

void Recordset::MoveFirst() {
    Impl& m = *impl_;
    Moving(*this, m, [&] {
        for (std::size_t k = 0; k < m.rows.size(); ++k)
            if (m.rows[k]) return Land(m, static_cast<std::ptrdiff_t>(k));
        // No live row at all: both flags are set before the error.
        m.bof = m.eof = true;
        NoCurrent();
    });
}

void Recordset::MoveLast() {
    Impl& m = *impl_;
    Moving(*this, m, [&] {
        for (std::size_t k = m.rows.size(); k-- > 0;)
            if (m.rows[k]) return Land(m, static_cast<std::ptrdiff_t>(k));
        m.bof = m.eof = true;
        NoCurrent();
    });
}

void Recordset::MoveNext() {
    Impl& m = *impl_;
    Moving(*this, m, [&] {
        if (m.eof) NoCurrent();
        // From BOF the scan starts at rows[0].
        const std::ptrdiff_t from = m.bof ? -1 : m.cur;
        for (std::size_t k = static_cast<std::size_t>(from + 1); k < m.rows.size(); ++k)
            if (m.rows[k]) return Land(m, static_cast<std::ptrdiff_t>(k));
        // Past the last live row: EOF, and BOF too only when nothing is live. Compacting happens
        // before cur is placed one past the new end.
        m.mode = EditMode::None;
        m.eof = true;
        m.bof = m.live == 0;
        m.CompactIfSparse();
        m.cur = static_cast<std::ptrdiff_t>(m.rows.size());
    });
}

void Recordset::MovePrevious() {
    Impl& m = *impl_;
    Moving(*this, m, [&] {
        if (m.bof) NoCurrent();
        // From EOF the scan starts at the last slot.
        const std::ptrdiff_t from = m.eof ? static_cast<std::ptrdiff_t>(m.rows.size()) : m.cur;
        for (std::ptrdiff_t k = from - 1; k >= 0; --k)
            if (m.rows[k]) return Land(m, k);
        m.mode = EditMode::None;
        m.bof = true;
        m.eof = m.live == 0;
        m.CompactIfSparse();
        m.cur = -1;
    });
}

namespace {

void Find(Recordset& rs, Recordset::Impl& m, const std::string& condition, bool forward,
          bool fromEnd) {
    Moving(rs, m, [&] {
        // The condition is parsed against this set's columns on every call.
        const Condition c = Condition::Parse(condition, m.table->columns);
        const auto n = static_cast<std::ptrdiff_t>(m.rows.size());
        std::ptrdiff_t k;
        // Start slot: FindFirst and FindLast scan from an end. FindNext starts after cur, or at n
        // from EOF, so nothing is found. For example, with n 5 and cur 2, FindPrevious starts at
        // 1. A deleted current slot still serves as the starting point.
        if (forward) k = fromEnd ? 0 : (m.bof ? 0 : (m.eof ? n : m.cur + 1));
        else k = fromEnd ? n - 1 : (m.eof ? n - 1 : (m.bof ? -1 : m.cur - 1));
        for (; k >= 0 && k < n; k += forward ? 1 : -1) {
            if (m.rows[k] && c.Matches(*m.rows[k])) {
                m.noMatch = false;
                return Land(m, k);
            }
        }
        // With no match, mode is left alone; only a saved edit, through Moving, has changed
        // anything.
        m.noMatch = true;  // the position stays where it was
    });
}

}  // namespace

void Recordset::FindFirst(const std::string& condition) { Find(*this, *impl_, condition, true, true); }
void Recordset::FindNext(const std::string& condition) { Find(*this, *impl_, condition, true, false); }
void Recordset::FindLast(const std::string& condition) { Find(*this, *impl_, condition, false, true); }
void Recordset::FindPrevious(const std::string& condition) {
    Find(*this, *impl_, condition, false, false);
}

void Recordset::SetIndex(const std::string& indexName) {
    Impl& m = *impl_;
    // Both checks run before Moving, so these errors neither save nor notify.
    if (m.kind != Kind::Table) Invalid("Only a table record set has an index");
    int found = -1;
    for (std::size_t i = 0; i < m.table->indexes.size(); ++i)
        if (engine::SameName(m.table->indexes[i].name, indexName)) found = static_cast<int>(i);
    if (found < 0) Invalid("'" + indexName + "' isn't an index in table " + m.table->name);
    Moving(*this, m, [&] {
        m.index = found;
        m.indexName = m.table->indexes[found].name;
        m.mode = EditMode::None;
        // Until this set has written, the table's own order fits. After its writes, its own rows,
        // with their updates and without deleted ones, are sorted instead, because the table's
        // order would bring back what the file held.
        if (!m.ownRows) {
            m.rows = *m.table->IndexOrder(found);
        } else {
            std::vector<RowPtr> kept;
            for (auto& r : m.rows)
                if (r) kept.push_back(r);
            const auto& ix = m.table->indexes[found];
            std::sort(kept.begin(), kept.end(), [&ix](const RowPtr& a, const RowPtr& b) {
                return engine::IndexLess(*a, *b, ix);
            });
            m.rows = std::move(kept);
        }
        // All holes are gone now, so every row is live; the set then stands on the first record.
        m.live = m.rows.size();
        m.StandOnFirst();
    });
}

const std::string& Recordset::Index() const { return impl_->indexName; }

namespace {

enum class SeekHow { Eq, Lt, Le, Gt, Ge };

SeekHow SeekHowOf(const std::string& op) {
    if (op == "=") return SeekHow::Eq;
    if (op == "<") return SeekHow::Lt;
    if (op == "<=") return SeekHow::Le;
    if (op == ">") return SeekHow::Gt;
    if (op == ">=") return SeekHow::Ge;
    // Any other text throws InvalidOperation; Invalid never returns.
    Invalid("Seek with the comparison '" + op + "'");
}

// A key given as text holding a number seeks a number in a column of numbers, and a number
// seeks its text in a column of texts; the first value that is not Null tells which.
Value SeekKey(const std::vector<RowPtr>& rows, int col, const Value& key) {
    // For example, key "42" in a column of numbers becomes the integer 42, and "4.5" becomes 4.5.
    // Key 7 in a column of texts becomes ToText(7). A Null key stays as given, and so does every
    // key when the column holds only Nulls.
    Value k = key;
    const RowPtr* sample = nullptr;
    for (const auto& r : rows)
        if (r && !IsNull(r->values[col])) { sample = &r; break; }
    if (!sample) return k;
    const bool numbers = !std::holds_alternative<std::string>((*sample)->values[col]);
    double d;
    if (numbers && std::holds_alternative<std::string>(k) && AsNumber(k, d)) {
        // Whole only within the 64-bit range: converting anything beyond is undefined.
        constexpr double kTwo63 = 9223372036854775808.0;
        // 2^63 itself lies outside the int64 range, hence the strict less-than.
        if (d >= -kTwo63 && d < kTwo63 && d == std::trunc(d)) k = static_cast<std::int64_t>(d);
        else k = d;
    } else if (!numbers && !IsNull(k) && !std::holds_alternative<std::string>(k)) {
        k = ToText(k);
    }
    return k;
}

// Every row live and in index order: the first column's values ascend, so search by halves.
template <class Cmp>
std::ptrdiff_t SeekByHalves(const std::vector<RowPtr>& rows, SeekHow how, Cmp cmp) {
    const auto n = static_cast<std::ptrdiff_t>(rows.size());
    // lower is the first row not below the key, and upper is the first row above it. For example,
    // keys [1,3,3,5] and key 3 give lo 1 and up 3. The results are: = 1, >= 1, > 3, <= 2, < 0.
    // With key 4, = finds nothing and < gives 2.
    const auto lower = std::partition_point(rows.begin(), rows.end(), [&](const RowPtr& r) { return cmp(r) < 0; });
    const auto upper = std::partition_point(lower, rows.end(), [&](const RowPtr& r) { return cmp(r) == 0; });
    const std::ptrdiff_t lo = lower - rows.begin(), up = upper - rows.begin();
    switch (how) {
        case SeekHow::Eq: return lo < up ? lo : -1;
        case SeekHow::Ge: return lo < n ? lo : -1;
        case SeekHow::Gt: return up < n ? up : -1;
        // up - 1 is -1 when no row is at or below the key, which counts as no match.
        case SeekHow::Le: return up - 1;
        case SeekHow::Lt: return lo - 1;
    }
    return -1;
}

// Deleted rows among them: walked one by one, forwards for =, >= and >, backwards for < and <=.
template <class Cmp>
std::ptrdiff_t SeekByWalk(const std::vector<RowPtr>& rows, SeekHow how, Cmp cmp) {
    const auto n = static_cast<std::ptrdiff_t>(rows.size());
    std::ptrdiff_t hit = -1;
    if (how == SeekHow::Eq || how == SeekHow::Ge || how == SeekHow::Gt) {
        for (std::ptrdiff_t i = 0; i < n && hit < 0; ++i) {
            if (!rows[i]) continue;
            const int c = cmp(rows[i]);
            // Forwards: the first equal row for = and >=. The first row above the key answers >=
            // and >, and it ends = with no match.
            if (c == 0 && how != SeekHow::Gt) hit = i;
            else if (c > 0) {
                if (how != SeekHow::Eq) hit = i;
                break;
            }
        }
    } else {
        for (std::ptrdiff_t i = n - 1; i >= 0 && hit < 0; --i) {
            if (!rows[i]) continue;
            const int c = cmp(rows[i]);
            // Backwards: <= takes the last equal row. Both < and <= take the last row below the
            // key, with equal rows skipped for <.
            if (c == 0 && how == SeekHow::Le) hit = i;
            else if (c < 0) {
                hit = i;
                break;
            }
        }
    }
    return hit;
}

}  // namespace

void Recordset::Seek(const std::string& op, const Value& key) {
    Impl& m = *impl_;
    // These checks, and an unknown operator, throw before Moving, so they neither save nor notify.
    if (m.kind != Kind::Table) Invalid("Seek needs a table record set");
    if (m.index < 0) Invalid("Seek without a current index");
    const SeekHow how = SeekHowOf(op);
    Moving(*this, m, [&] {
        const auto& columns = m.table->indexes[m.index].columns;
        // Only the index's first column is compared; later key columns are not used here.
        const int col = columns.empty() ? -1 : columns.front();
        if (col < 0) Invalid("Seek on an index without columns");
        const Value k = SeekKey(m.rows, col, key);
        auto cmp = [&](const RowPtr& r) { return engine::OrderCompare(r->values[col], k); };
        // The search by halves needs a list without holes; with holes the rows are walked.
        const std::ptrdiff_t hit = m.live == m.rows.size() ? SeekByHalves(m.rows, how, cmp) : SeekByWalk(m.rows, how, cmp);
        if (hit < 0) {
            m.noMatch = true;
            return;
        }
        m.noMatch = false;
        Land(m, hit);
    });
}

// The copy holds the same shared row pointers, skips holes, then applies Filter and Sort. It is
// read-only, of kind Snapshot, and carries this set's version. This set's own position is left
// alone.
std::unique_ptr<Recordset> Recordset::CreateSnapshot() const {
    const Impl& m = *impl_;
    std::vector<RowPtr> out;
    out.reserve(m.live);
    if (!Filter.empty()) {
        const Condition c = Condition::Parse(Filter, m.table->columns);
        for (const auto& r : m.rows)
            if (r && c.Matches(*r)) out.push_back(r);
    } else {
        for (const auto& r : m.rows)
            if (r) out.push_back(r);
    }
    if (!Sort.empty()) SortRows(out, ParseSort(Sort, m.table->columns, m.table->name));
    auto impl = std::make_unique<Impl>(m.db, Kind::Snapshot, true, m.table, std::move(out));
    impl->version = m.version;
    return std::make_unique<Recordset>(std::move(impl));
}

Value Recordset::Field(const std::string& name) const {
    const Impl& m = *impl_;
    const int c = m.FieldOrThrow(name);
    // In AddNew every field reads from the buffer, so a field that was never set reads as an empty
    // Value.
    if (m.mode != EditMode::None) {
        // The edit buffer holds the fields set since Edit/AddNew; the others read as stored.
        if (m.changed[c] || m.mode == EditMode::AddNew || !m.HasCurrent()) return m.buffer[c];
        return m.rows[m.cur]->values[c];
    }
    if (!m.HasCurrent()) {
        // The position is valid but the slot was deleted through this set, so the error names the
        // deletion.
        if (!m.bof && !m.eof && m.cur >= 0 && !m.rows[m.cur])
            throw DbError(DbError::Code::NoCurrentRecord, "Record is deleted.");
        NoCurrent();
    }
    return m.rows[m.cur]->values[c];
}

std::string Recordset::Text(const std::string& name) const { return ToText(Field(name)); }

void Recordset::SetField(const std::string& name, const Value& value) {
    Impl& m = *impl_;
    const int c = m.FieldOrThrow(name);
    if (m.mode == EditMode::None) Invalid("A field can be set only after Edit or AddNew");
    // Neither the value nor write access is checked here; Store and Write decide at Update.
    m.buffer[c] = value;
    m.changed[c] = true;
}

namespace {

void CheckWritable(const Recordset::Impl& m) {
    // A snapshot is refused with InvalidOperation; a read-only table or dynaset set is refused
    // with ReadOnly.
    if (m.kind == Kind::Snapshot) Invalid("A snapshot cannot be changed");
    if (m.readOnly)
        throw DbError(DbError::Code::ReadOnly,
                      "The record set of " + m.table->name + " in '" + m.db->Path() +
                          "' is read-only");
}

}  // namespace

void Recordset::Edit() {
    Impl& m = *impl_;
    CheckWritable(m);
    if (!m.HasCurrent()) NoCurrent();
    // The buffer and its flags are sized to the column count; earlier changes are forgotten.
    m.buffer.assign(m.table->columns.size(), Value{});
    m.changed.assign(m.table->columns.size(), false);
    m.mode = EditMode::Edit;
}

void Recordset::AddNew() {
    Impl& m = *impl_;
    CheckWritable(m);
    // No current record is needed, and the position is left alone.
    m.buffer.assign(m.table->columns.size(), Value{});
    m.changed.assign(m.table->columns.size(), false);
    m.mode = EditMode::AddNew;
}

void Recordset::Update() { impl_->Store(nullptr); }

bool Recordset::TryUpdate() {
    bool duplicate = false;
    // The flag reports a refusal by a unique index; Store then returns without leaving edit mode.
    impl_->Store(&duplicate);
    return !duplicate;
}

void Recordset::Impl::Store(bool* duplicate) {
    Impl& m = *this;
    if (m.mode == EditMode::None) Invalid("Update without AddNew or Edit");
    CheckWritable(m);
    auto& state = m.db->Internal();
    std::vector<int> cols;
    std::vector<Value> vals;
    if (m.mode == EditMode::Edit) {
        if (!m.HasCurrent()) NoCurrent();
        const Row& old = *m.rows[m.cur];
        for (std::size_t c = 0; c < m.buffer.size(); ++c) {
            // Only fields that were set and differ from the stored row are written. A column
            // beyond the row's stored values counts as a change.
            if (m.changed[c] && (c >= old.values.size() || !SameValue(m.buffer[c], old.values[c]))) {
                cols.push_back(static_cast<int>(c));
                vals.push_back(m.buffer[c]);
            }
        }
        // Nothing differs: the set leaves edit mode without a write.
        if (cols.empty()) {
            m.mode = EditMode::None;
            return;
        }
        // A refusal throws (or, asked so, returns) and leaves the set in edit mode.
        RowPtr stored =
            state.Write(Database::State::WriteOp::Update, *m.table, &old, cols, vals, duplicate);
        if (!stored) return;  // refused by a unique index: still in edit mode
        m.mode = EditMode::None;
        // Later, SetIndex sorts these rows instead of taking the table's index order.
        m.ownRows = true;
        if (state.inTxn) m.wroteInTxn = true;
        // Only the pointer is replaced; snapshots that share the old row keep its values.
        m.rows[m.cur] = stored;
        if (m.kind == Kind::Table && m.index >= 0) {
            // A table set keeps its index order: the record moves to its place and stays current.
            // Rows deleted earlier go first: the search by halves needs the list without gaps.
            m.Compact();
            const auto& ix = m.table->indexes[m.index];
            // upper_bound places the record after rows with an equal key. For example, keys
            // [1,4,7] where 1 becomes 5: erasing gives [4,7], the record goes to slot 1, and cur
            // becomes 1.
            m.rows.erase(m.rows.begin() + m.cur);
            auto at = std::upper_bound(m.rows.begin(), m.rows.end(), stored,
                                       [&ix](const RowPtr& a, const RowPtr& b) {
                                           if (!b) return false;
                                           return a && engine::IndexLess(*a, *b, ix);
                                       });
            m.cur = at - m.rows.begin();
            m.rows.insert(at, stored);
        }
        return;
    }

    // Only the fields set since AddNew are passed to Write.
    for (std::size_t c = 0; c < m.buffer.size(); ++c) {
        if (m.changed[c]) {
            cols.push_back(static_cast<int>(c));
            vals.push_back(m.buffer[c]);
        }
    }
    RowPtr stored =
        state.Write(Database::State::WriteOp::Insert, *m.table, nullptr, cols, vals, duplicate);
    if (!stored) return;
    m.mode = EditMode::None;
    m.ownRows = true;
    if (state.inTxn) m.wroteInTxn = true;
    // The record current before AddNew stays current.
    std::ptrdiff_t at = static_cast<std::ptrdiff_t>(m.rows.size());
    if (m.kind == Kind::Table) {
        at = 0;
        const auto n = static_cast<std::ptrdiff_t>(m.rows.size());
        while (at < n) {
            const RowPtr& r = m.rows[at];
            // The scan passes holes and every row that sorts at or before the new one, by the
            // index or else by rowid. For example, rowids [2,5,9] with new rowid 7 give at 2.
            const bool before = !r || (m.index >= 0
                                           ? !engine::IndexLess(*stored, *r, m.table->indexes[m.index])
                                           : r->rowid < stored->rowid);
            if (!before) break;
            ++at;
        }
    }
    m.rows.insert(m.rows.begin() + at, stored);
    ++m.live;
    // For example, cur 3 with the record inserted at slot 1 gives cur 4. At EOF cur stays one past
    // the end; at BOF it stays -1.
    if (m.eof) m.cur = static_cast<std::ptrdiff_t>(m.rows.size());
    else if (!m.bof && at <= m.cur) ++m.cur;
}

void Recordset::CancelUpdate() {
    Impl& m = *impl_;
    if (m.mode == EditMode::None) Invalid("CancelUpdate without AddNew or Edit");
    // The buffer stays as it is; the next Edit or AddNew resets it.
    m.mode = EditMode::None;
}

Recordset::EditMode Recordset::GetEditMode() const { return impl_->mode; }

// Delete does not go through Moving, so it neither saves nor calls the observer.
void Recordset::Delete() {
    Impl& m = *impl_;
    CheckWritable(m);
    if (!m.HasCurrent()) NoCurrent();
    m.mode = EditMode::None;
    auto& state = m.db->Internal();
    state.Write(Database::State::WriteOp::Delete, *m.table, m.rows[m.cur].get(), {}, {});
    if (state.inTxn) m.wroteInTxn = true;
    m.ownRows = true;
    // The slot stays as a hole until Compact drops it after the position has moved away.
    m.rows[m.cur] = nullptr;  // current but unreadable until a move
    --m.live;
}

void Recordset::SetSaveOnMove(bool on) { impl_->saveOnMove = on; }
void Recordset::SetMoveObserver(std::function<void()> observer) {
    impl_->observer = std::move(observer);
}

const std::function<void()>& Recordset::MoveObserver() const { return impl_->observer; }

const std::shared_ptr<Database>& Recordset::GetDatabase() const { return impl_->db; }

bool Recordset::ReadAgainIfChanged() {
    Impl& m = *impl_;
    // Snapshots never read again, and an unchanged version means nothing to read.
    if (m.kind == Kind::Snapshot || m.db->Internal().DataVersion() == m.version) return false;
    m.Reload();
    return true;
}

}  // namespace qz
