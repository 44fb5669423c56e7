/*
 * Keeps and reads the history of answers in the answers table, next to the items in test1.
 * KeepAnswer appends one judged answer, creating the table on first use. RevisitSerials lists the
 * items whose latest answer was wrong, and FindItemSerial maps an item's shown texts back to its
 * serial. SerialFilter turns such serials into a condition string. Every reader and writer first
 * checks the table through UsableAnswersTable; a missing table means nothing written yet.
 */
#include "data/answers.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "data/bank_check.h"
#include "data/db_state.h"
#include "data/schema.h"

namespace qz {

namespace {

// The answers table as the program needs it: false when there is none yet. A foreign one
// is a DbError naming the file, saying what could not be done.
bool UsableAnswersTable(Database& db, const std::string& what) {
    try {
        return CheckAnswersTable(db.Internal());
    } catch (const DbError& e) {
        // Only a foreign table's error gets the file name and the action added; other errors pass
        // up unchanged.
        if (e.code() != DbError::Code::WrongSchema) throw;
        throw DbError(e.code(), "The history of answers in the database '" + db.Path() + "' " + what +
                                    ": " + e.what());
    }
}

}  // namespace

const char* PlaceName(AnswerPlace place) {
    switch (place) {
        case AnswerPlace::Test: return "test";
        case AnswerPlace::Review: return "review";
        // Practice, and any value outside the three, gives "practice".
        case AnswerPlace::Practice: break;
    }
    return "practice";
}

std::string AnswerTimeNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(now);
    // Only the milliseconds within the current second; the seconds come from secs.
    const long long ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&secs, &utc);
    char out[64];
    std::snprintf(out, sizeof out, "%04d-%02d-%02dT%02d:%02d:%02d.%03lldZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, ms);
    return out;
}

void KeepAnswer(Database& db, const Answer& a) {
    Database::State& s = db.Internal();
    if (db.IsReadOnly())
        throw DbError(DbError::Code::ReadOnly,
                      "The database '" + db.Path() + "' is read-only: answers are not kept");
    // Checked before anything is written, so a refusal leaves the caller's transaction as it was.
    const bool had = UsableAnswersTable(db, "cannot be kept");
    // A transaction is opened, and later committed or rolled back, only when the caller has none,
    // so a caller's open transaction is never ended here.
    const bool own = !db.InTransaction();
    if (own) db.BeginTrans();
    try {
        // Created inside the same transaction, so a failed insert rolls the new table back too
        // when the transaction is this function's own.
        if (!had) s.Exec(std::string(schema::kCreateAnswersSql).c_str(), "cannot be written");
        sqlite3_stmt* st =
            s.Prepare("INSERT INTO answers (serial, answered, correct, place) VALUES (?, ?, ?, ?)");
        sqlite3_reset(st);
        const std::string when = a.answered.empty() ? AnswerTimeNow() : a.answered;
        // Each bind runs only while the previous steps succeeded, so rc holds the first failure,
        // or SQLITE_DONE once the row is in.
        int rc = sqlite3_bind_int(st, 1, a.serial);
        if (rc == SQLITE_OK) rc = sqlite3_bind_text(st, 2, when.c_str(), -1, SQLITE_TRANSIENT);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(st, 3, a.correct ? 1 : 0);
        if (rc == SQLITE_OK) rc = sqlite3_bind_text(st, 4, PlaceName(a.place), -1, SQLITE_STATIC);
        if (rc == SQLITE_OK) rc = sqlite3_step(st);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        if (rc != SQLITE_DONE) s.Fail(rc, "cannot be written");
        if (own) db.CommitTrans();
    } catch (...) {
        // The InTransaction check covers a transaction that is already gone.
        if (own && db.InTransaction()) db.Rollback();
        throw;
    }
}

std::vector<int> RevisitSerials(Database& db) {
    Database::State& s = db.Internal();
    std::vector<int> out;
    // No answers table means no answers, so nothing to revisit.
    if (!UsableAnswersTable(db, "cannot be read")) return out;
    // One index seek per item (at most 1,500), whatever the number of answers; items that
    // are gone have no row in test1 and so no say.
    sqlite3_stmt* st = s.Prepare(
        "SELECT t.sorszam FROM test1 AS t WHERE (SELECT a.correct FROM answers AS a "
        "WHERE a.serial = t.sorszam ORDER BY a.answered DESC, a.rowid DESC LIMIT 1) = 0 "
        "ORDER BY t.sorrend2, t.sorszam");
    sqlite3_reset(st);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) out.push_back(sqlite3_column_int(st, 0));
    sqlite3_reset(st);
    if (rc != SQLITE_DONE) s.Fail(rc, "cannot be read");
    return out;
}

int FindItemSerial(Database& db, const std::string& sentence, const std::string& a, const std::string& b,
                   const std::string& c, const std::string& d) {
    Database::State& s = db.Internal();
    sqlite3_stmt* st = s.Prepare(
        "SELECT sorszam FROM test1 WHERE ifnull(mondat, '') = ?1 AND ifnull(a, '') = ?2 AND "
        "ifnull(b, '') = ?3 AND ifnull(c, '') = ?4 AND ifnull(d, '') = ?5 AND typeof(sorszam) = "
        "'integer' ORDER BY sorszam LIMIT 1");
    sqlite3_reset(st);
    int rc = SQLITE_OK;
    int column = 1;
    for (const std::string* text : {&sentence, &a, &b, &c, &d}) {
        // The windows put one blank in front of an item's texts.
        const std::size_t skip = !text->empty() && text->front() == ' ' ? 1 : 0;
        if (rc == SQLITE_OK)
            rc = sqlite3_bind_text(st, column++, text->c_str() + skip, static_cast<int>(text->size() - skip),
                                   SQLITE_TRANSIENT);
    }
    // 0 is the answer when no item matches.
    int serial = 0;
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        serial = sqlite3_column_int(st, 0);
        rc = SQLITE_DONE;
    }
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc != SQLITE_DONE) s.Fail(rc, "cannot be read");
    return serial;
}

std::string SerialFilter(const std::vector<int>& serials) {
    // No row satisfies both parts, so an empty list selects nothing rather than everything. {3, 7}
    // gives "sorszam In (3, 7)".
    if (serials.empty()) return "sorszam Is Null And sorszam Is Not Null";
    std::string out = "sorszam In (";
    for (std::size_t i = 0; i < serials.size(); ++i) {
        if (i) out += ", ";
        out += std::to_string(serials[i]);
    }
    return out + ")";
}

}  // namespace qz
