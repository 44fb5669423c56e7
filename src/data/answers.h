#pragma once
// Every judged answer, kept in the bank's table `answers`, and what follows from it: the
// items to revisit (those whose latest answer was wrong). Banks made before the table
// existed gain it with their first answer.
#include <string>
#include <vector>

namespace qz {

class Database;

enum class AnswerPlace { Practice, Test, Review };

struct Answer {
    int serial = 0;  // test1.sorszam
    bool correct = false;
    AnswerPlace place = AnswerPlace::Practice;
    std::string answered;  // UTC, "2026-12-13T16:20:05.123Z"; empty: now
};

// Stores one answer. Inside the caller's open transaction it joins it (commit or rollback
// stay the caller's); otherwise it commits in a transaction of its own. Makes the table
// first when the bank has none. Throws DbError, nothing written and the caller's
// transaction left open: ReadOnly for a read-only bank, WrongSchema when the bank's answers
// table is not one the program can use (see CheckAnswersTable), or any engine failure.
void KeepAnswer(Database& db, const Answer& answer);

// The items whose latest answer (by time, then by order of writing) was wrong, as serials
// in the items' order (sorrend2). Answers for items no longer in test1 are left out. None
// when the bank has no answers yet. A foreign answers table is a DbError WrongSchema naming
// the file and saying the history cannot be read.
std::vector<int> RevisitSerials(Database& db);

// The serial of the item with these texts as the windows show them (one blank in front, as
// the failed-items log keeps them), the lowest when several match; 0 when none does (the
// item was changed or deleted since).
int FindItemSerial(Database& db, const std::string& sentence, const std::string& a, const std::string& b,
                   const std::string& c, const std::string& d);

// A practice filter for exactly these serials ("sorszam In (3, 7)"); "sorszam In ()"
// would not parse, so an empty list gives a condition that no item meets.
std::string SerialFilter(const std::vector<int>& serials);

// Now, as `answered` is written.
std::string AnswerTimeNow();

const char* PlaceName(AnswerPlace place);

}  // namespace qz
