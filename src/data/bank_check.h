#pragma once
// Inside the data layer only: what a file must be before the program relies on it.
#include "data/database.h"

namespace qz {

// Runs inside a read transaction on a freshly opened connection. Throws DbError with the
// problem (the caller adds the path): the file is damaged (integrity check, indexes against
// rows included), test1 or hiba1 is missing, a column the program reads or writes is missing
// or of another type, or a column named rowid hides the row number, a unique index the
// program relies on is missing or not unique, test1 holds more than schema::kMaxItems items
// or a serial beyond the 16-bit range, or the name results is taken by a view or an index.
// Other tables and columns are allowed.
void CheckBank(Database::State& s);

// The optional table of test results: false when the bank has none yet; throws DbError
// WrongSchema with the problem when a column is missing or of another type.
bool CheckResultsTable(Database::State& s);

// The optional table of answers: false when the bank has none yet; throws DbError
// WrongSchema with the problem when the name belongs to a view or an index, a column is
// missing or of another type, the table has no row numbers, or triggers act on it (an
// insert could then change other tables). The bank check leaves this table out, so a
// foreign one costs the history only.
bool CheckAnswersTable(Database::State& s);

// SQLite's type affinity of a declared column type: 'i' integer, 't' text, 'r' real,
// 'n' numeric, 'b' none.
char Affinity(const char* declared);

}  // namespace qz
