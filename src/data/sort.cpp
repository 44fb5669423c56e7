/*
 * Parses a sort string into column keys and reorders rows by them. ParseSort resolves each name to
 * its column index, so SortRows works on indexes only. SortRows sorts a list of row positions,
 * with the position as the last tie-breaker, which makes std::sort stable here, then moves the
 * rows into that order. A single whole-number key takes a plain integer path; anything else is
 * first turned into SortCells.
 */
#include "data/sort.h"

#include <algorithm>
#include <cstdint>

#include "data/condition.h"
#include "data/db_error.h"
#include "data/engine.h"

namespace qz {
namespace {

// One sort key of one row, taken out once so the sort compares plain data.
struct SortCell {
    int rank = 0;  // Null, number, text: the order of OrderCompare
    Number number;
    std::string text;  // TextSortKey
};

SortCell CellOf(const Value& v) {
    SortCell c;
    if (const auto* n = std::get_if<std::int64_t>(&v)) {
        c.rank = 1;
        c.number = {true, *n, 0};
    } else if (const auto* x = std::get_if<double>(&v)) {
        c.rank = 1;
        c.number = {false, 0, *x};
    } else if (const auto* t = std::get_if<std::string>(&v)) {
        c.rank = 2;
        c.text = TextSortKey(*t);
    }
    // Any other value keeps rank 0, sorting first and equal to every other such value.
    return c;
}

int CompareCells(const SortCell& a, const SortCell& b) {
    if (a.rank != b.rank) return a.rank < b.rank ? -1 : 1;
    // Whole numbers and doubles share rank 1 and are compared with each other by CompareNumbers.
    if (a.rank == 1) return CompareNumbers(a.number, b.number);
    if (a.rank == 2) return a.text.compare(b.text) < 0 ? -1 : (a.text == b.text ? 0 : 1);
    return 0;
}

}  // namespace

std::vector<SortKey> ParseSort(std::string_view text, const std::vector<std::string>& columns,
                               const std::string& table) {
    std::vector<SortKey> keys;
    std::size_t i = 0;
    // Reported positions count from 1: a bad word at index 4 is reported as position 5.
    auto fail = [&](std::size_t at, const std::string& expected) {
        throw DbError(DbError::Code::Syntax, "Syntax error in sort at position " +
                                                 std::to_string(at + 1) + ": expected " +
                                                 expected);
    };
    auto skipSpace = [&]() {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    };
    for (;;) {
        skipSpace();
        std::string name;
        if (i < text.size() && text[i] == '[') {
            const auto close = text.find(']', i + 1);
            // A bracketed name may hold spaces or commas; it ends at the first ].
            if (close == std::string::npos) fail(i, "a closing ]");
            name = std::string(text.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            const std::size_t start = i;
            while (i < text.size() && text[i] != ',' && text[i] != ' ' && text[i] != '\t') ++i;
            name = std::string(text.substr(start, i - start));
            // Empty text, a leading comma or a trailing one, as in "a,", all arrive here with no
            // name.
            if (name.empty()) fail(start, "a field name");
        }
        const int column = engine::FindColumn(columns, name);
        if (column < 0)
            throw DbError(DbError::Code::UnknownField,
                          "Unknown field name: '" + name + "' (table " + table + ")");
        SortKey key{column, false};
        skipSpace();
        // Anything left before the next comma must be one direction word; "a desc x" takes desc
        // and then fails at x, expecting ','.
        if (i < text.size() && text[i] != ',') {
            const std::size_t start = i;
            while (i < text.size() && text[i] != ',' && text[i] != ' ' && text[i] != '\t') ++i;
            const std::string_view word(text.data() + start, i - start);
            if (engine::SameName(word, "desc")) key.desc = true;
            else if (!engine::SameName(word, "asc")) fail(start, "ASC, DESC or ','");
            skipSpace();
        }
        keys.push_back(key);
        if (i >= text.size()) break;
        if (text[i] != ',') fail(i, "','");
        ++i;
    }
    return keys;
}

// Stable: rows with equal keys keep the order of the source set.
void SortRows(std::vector<RowPtr>& rows, const std::vector<SortKey>& keys) {
    const std::size_t n = rows.size();
    std::vector<std::uint32_t> order(n);
    for (std::size_t k = 0; k < n; ++k) order[k] = static_cast<std::uint32_t>(k);
    static const Value kNull;
    auto valueOf = [&](std::size_t r, int col) -> const Value& {
        const auto& vals = rows[r]->values;
        return static_cast<std::size_t>(col) < vals.size() ? vals[col] : kNull;
    };
    // The fast path needs exactly one key and a whole number in it for every row; a missing column
    // reads as Null and turns it off. With no keys the comparator falls through to positions, so
    // the order stays as it was.
    bool wholeNumbers = keys.size() == 1;
    for (std::size_t r = 0; r < n && wholeNumbers; ++r)
        wholeNumbers = std::holds_alternative<std::int64_t>(valueOf(r, keys[0].column));
    if (wholeNumbers) {
        // The program's own sort (one whole-number key): plain integers, ties by position.
        std::vector<std::int64_t> key(n);
        for (std::size_t r = 0; r < n; ++r) key[r] = std::get<std::int64_t>(valueOf(r, keys[0].column));
        const bool desc = keys[0].desc;
        std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            if (key[a] != key[b]) return desc ? key[a] > key[b] : key[a] < key[b];
            return a < b;
        });
    } else {
        std::vector<SortCell> cells(n * keys.size());
        for (std::size_t r = 0; r < n; ++r)
            for (std::size_t k = 0; k < keys.size(); ++k)
                cells[r * keys.size() + k] = CellOf(valueOf(r, keys[k].column));
        std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            for (std::size_t k = 0; k < keys.size(); ++k) {
                const int c = CompareCells(cells[a * keys.size() + k], cells[b * keys.size() + k]);
                if (c != 0) return keys[k].desc ? c > 0 : c < 0;
            }
            return a < b;
        });
    }
    std::vector<RowPtr> sorted;
    sorted.reserve(n);
    // Each row pointer is moved exactly once, since order is a permutation of 0..n-1.
    for (auto k : order) sorted.push_back(std::move(rows[k]));
    rows = std::move(sorted);
}


}  // namespace qz
