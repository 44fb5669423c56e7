#pragma once
// Inside the data layer only: a table's rows as read from the file, shared by every record
// set and connection of the process, and the order used by indexes and sorts.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "data/recordset.h"

namespace qz::engine {

struct IndexInfo {
    std::string name;          // as stored
    std::vector<int> columns;  // in key order
};

struct TableData {
    std::string name;                  // the schema's own spelling ("test1", "hiba1")
    std::vector<std::string> columns;  // as stored
    // Each column's type affinity as SQLite derives it from the declared type:
    // 'i' integer, 't' text, 'r' real, 'n' numeric, 'b' none.
    std::vector<char> affinity;
    std::vector<IndexInfo> indexes;
    std::vector<RowPtr> rows;  // rowid order

    // The rows in the order of indexes[i], made on first use and kept with the data.
    std::shared_ptr<const std::vector<RowPtr>> IndexOrder(int i) const;
    // The same data with the rows replaced (index orders are made again on use).
    std::shared_ptr<TableData> WithRows(std::vector<RowPtr> newRows) const;

private:
    mutable std::mutex mu_;
    mutable std::vector<std::shared_ptr<const std::vector<RowPtr>>> orders_;
};
using TablePtr = std::shared_ptr<const TableData>;

// A strict order on values: Null first, then numbers (numerically), then texts (folded as
// conditions fold them). Safe for sorting a column of mixed kinds.
int OrderCompare(const Value& a, const Value& b);
// Index order: the index's columns in turn, then rowid, so no two rows tie.
bool IndexLess(const Row& a, const Row& b, const IndexInfo& ix);

// Names (tables, fields, indexes, keywords) match without regard to ASCII case: the one
// place that says so.
bool SameName(std::string_view a, std::string_view b);
// The position of the field called `name` among `columns`, or -1.
int FindColumn(const std::vector<std::string>& columns, std::string_view name);
// The schema's spelling of a table name given in any case; throws DbError MissingTable.
std::string CanonicalTable(const std::string& name);

}  // namespace qz::engine
