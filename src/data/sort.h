#pragma once
// Inside the data layer only: the sort strings of record sets ("field", "field DESC",
// "[field] ASC, other") and the stable sort of rows by them.
#include <string>
#include <string_view>
#include <vector>

#include "data/recordset.h"

namespace qz {

struct SortKey {
    int column;
    bool desc;
};

// Field names are checked against `columns` without regard to case. Throws DbError Syntax
// ("... at position N: expected ...") or UnknownField (naming `table`).
std::vector<SortKey> ParseSort(std::string_view text, const std::vector<std::string>& columns,
                               const std::string& table);

// Stable: rows with equal keys keep their order. Null first, then numbers, then texts.
void SortRows(std::vector<RowPtr>& rows, const std::vector<SortKey>& keys);

}  // namespace qz
