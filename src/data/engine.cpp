/*
 * Matches schema names without regard to ASCII case, orders values and rows for indexes, and keeps
 * each index's row order with the table's data. IndexOrder sorts a copy of the rowid-ordered rows
 * once per index under the table's mutex and hands out that shared result; WithRows copies the
 * schema into a fresh table whose orders start empty.
 */
#include "data/engine.h"

#include <algorithm>

#include "data/collation.h"

namespace qz {
namespace engine {

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k) {
        char x = a[k], y = b[k];
        // Only ASCII capitals fold; any other byte, such as part of a UTF-8 letter, must match
        // exactly.
        if (x >= 'A' && x <= 'Z') x += 32;
        if (y >= 'A' && y <= 'Z') y += 32;
        if (x != y) return false;
    }
    return true;
}

int FindColumn(const std::vector<std::string>& columns, std::string_view name) {
    for (std::size_t c = 0; c < columns.size(); ++c)
        if (SameName(columns[c], name)) return static_cast<int>(c);
    return -1;
}

std::string CanonicalTable(const std::string& name) {
    // Only the schema's own tables can be named: no other text reaches the SQL.
    for (const char* t : {"test1", "hiba1"})
        if (SameName(name, t)) return t;
    throw DbError(DbError::Code::MissingTable, "Unknown table '" + name + "'");
}

int OrderCompare(const Value& a, const Value& b) {
    // Null ranks 0, text 2 and every other kind 1, so CompareValues only sees two values of one
    // rank: Null sorts before 5, and 5 before "a".
    auto rank = [](const Value& v) {
        if (IsNull(v)) return 0;
        if (std::holds_alternative<std::string>(v)) return 2;
        return 1;
    };
    const int ra = rank(a), rb = rank(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    if (ra == 0) return 0;
    return CompareValues(a, b);
}

bool IndexLess(const Row& a, const Row& b, const IndexInfo& ix) {
    static const Value kNull;
    for (int c : ix.columns) {
        // A row shorter than the index's column reads as Null there.
        const Value& x = static_cast<std::size_t>(c) < a.values.size() ? a.values[c] : kNull;
        const Value& y = static_cast<std::size_t>(c) < b.values.size() ? b.values[c] : kNull;
        const int r = OrderCompare(x, y);
        if (r != 0) return r < 0;
    }
    // Rowid breaks ties, so equal keys sort the same way every time.
    return a.rowid < b.rowid;
}

std::shared_ptr<const std::vector<RowPtr>> TableData::IndexOrder(int i) const {
    std::lock_guard<std::mutex> lock(mu_);
    // The slots grow to the index count on first call; a slot stays empty until its index is first
    // asked for.
    if (orders_.size() != indexes.size()) orders_.resize(indexes.size());
    auto& slot = orders_[i];
    if (!slot) {
        auto order = std::make_shared<std::vector<RowPtr>>(rows);
        const IndexInfo& ix = indexes[i];
        std::sort(order->begin(), order->end(),
                  [&ix](const RowPtr& a, const RowPtr& b) { return IndexLess(*a, *b, ix); });
        slot = std::move(order);
    }
    return slot;
}

std::shared_ptr<TableData> TableData::WithRows(std::vector<RowPtr> newRows) const {
    auto t = std::make_shared<TableData>();
    t->name = name;
    t->columns = columns;
    t->affinity = affinity;
    t->indexes = indexes;
    t->rows = std::move(newRows);
    return t;
}

}  // namespace engine

}  // namespace qz
