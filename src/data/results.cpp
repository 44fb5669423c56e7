#include "data/results.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string_view>

#include "data/bank_check.h"
#include "data/catalogue.h"
#include "data/db_state.h"
#include "data/schema.h"

namespace qz {

namespace {

// Beyond these a row cannot come from a test: an open test ends long before 32,767 items.
// With at most kMaxResults rows of at most kMaxItemsPerResult items, the sums over all
// results per topic stay within an int.
constexpr int kMaxItemsPerResult = 32767;
constexpr std::size_t kMaxResults = 65535;
static_assert(static_cast<long long>(kMaxItemsPerResult) * kMaxResults <= 2147483647LL);

// The results table as the program needs it: false when there is none yet. A table of
// another shape is a DbError naming the file, saying what could not be done.
bool UsableResultsTable(Database& db, const std::string& what) {
    try {
        return CheckResultsTable(db.Internal());
    } catch (const DbError& e) {
        if (e.code() != DbError::Code::WrongSchema) throw;
        throw DbError(e.code(), "The test results in the database '" + db.Path() + "' " + what +
                                    ": " + e.what());
    }
}

// A whole number of at most `most`, and nothing else.
bool WholeNumber(std::string_view text, int most, int& out) {
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= 0 && out <= most;
}

std::string Column(sqlite3_stmt* st, int i) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    return text ? text : "";
}

}  // namespace

std::string EncodeTopics(const std::vector<TopicTally>& topics) {
    std::string out;
    for (const TopicTally& t : topics) {
        if (!out.empty()) out += ';';
        out += std::to_string(t.topic) + ':' + std::to_string(t.right) + '/' + std::to_string(t.total);
    }
    return out;
}

std::vector<TopicTally> DecodeTopics(const std::string& text) {
    std::vector<TopicTally> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view part = std::string_view(text).substr(start, end - start);
        const std::size_t colon = part.find(':'), slash = part.find('/');
        TopicTally t;
        if (colon != std::string_view::npos && slash != std::string_view::npos && colon < slash &&
            WholeNumber(part.substr(0, colon), static_cast<int>(catalogue::kTopics.size()) - 1,
                        t.topic) &&
            WholeNumber(part.substr(colon + 1, slash - colon - 1), kMaxItemsPerResult, t.right) &&
            WholeNumber(part.substr(slash + 1), kMaxItemsPerResult, t.total) && t.right <= t.total)
            out.push_back(t);
        start = end + 1;
    }
    return out;
}

void SaveResult(Database& db, const TestResult& r) {
    Database::State& s = db.Internal();
    if (db.IsReadOnly())
        throw DbError(DbError::Code::ReadOnly, "The database '" + db.Path() + "' is read-only");
    db.BeginTrans();
    try {
        UsableResultsTable(db, "cannot be kept");
        s.Exec(std::string(schema::kCreateResultsSql).c_str(), "cannot be written");
        sqlite3_stmt* st = s.Prepare(
            "INSERT INTO results (ended, sentences, delay_ms, start_point, sequential, right_answers, "
            "items, topics) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        sqlite3_reset(st);
        const std::string topics = EncodeTopics(r.topics);
        int rc = sqlite3_bind_text(st, 1, r.ended.c_str(), -1, SQLITE_TRANSIENT);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(st, 2, r.sentences);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(st, 3, r.delayMs);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(st, 4, r.startPoint);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(st, 5, r.sequential ? 1 : 0);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(st, 6, r.right);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(st, 7, r.items);
        if (rc == SQLITE_OK) rc = sqlite3_bind_text(st, 8, topics.c_str(), -1, SQLITE_TRANSIENT);
        if (rc == SQLITE_OK) rc = sqlite3_step(st);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        if (rc != SQLITE_DONE) s.Fail(rc, "cannot be written");
        db.CommitTrans();
    } catch (...) {
        if (db.InTransaction()) db.Rollback();
        throw;
    }
}

std::vector<TestResult> LoadResults(Database& db) {
    Database::State& s = db.Internal();
    std::vector<TestResult> out;
    if (!UsableResultsTable(db, "cannot be read")) return out;
    // Newest first, so that past kMaxResults the oldest are the ones left out.
    sqlite3_stmt* st = s.Prepare(
        "SELECT ended, sentences, delay_ms, start_point, sequential, right_answers, items, topics "
        "FROM results ORDER BY rowid DESC");
    sqlite3_reset(st);
    int rc = SQLITE_DONE;
    while (out.size() < kMaxResults && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        // Read wide and checked before narrowing: a stored number may be any size.
        std::int64_t n[6];
        for (int i = 0; i < 6; ++i) n[i] = sqlite3_column_int64(st, i + 1);
        const bool fits = std::all_of(std::begin(n), std::end(n), [](std::int64_t v) {
            return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
        });
        if (!fits) continue;
        TestResult r;
        r.ended = Column(st, 0);
        r.sentences = static_cast<int>(n[0]);
        r.delayMs = static_cast<int>(n[1]);
        r.startPoint = static_cast<int>(n[2]);
        r.sequential = n[3] != 0;
        r.right = static_cast<int>(n[4]);
        r.items = static_cast<int>(n[5]);
        if (r.items < 1 || r.items > kMaxItemsPerResult || r.right < 0 || r.right > r.items) continue;
        // A topic cannot have had more items than the test.
        for (const TopicTally& t : DecodeTopics(Column(st, 7)))
            if (t.total <= r.items) r.topics.push_back(t);
        out.push_back(std::move(r));
    }
    sqlite3_reset(st);
    if (out.size() < kMaxResults && rc != SQLITE_DONE) s.Fail(rc, "cannot be read");
    std::reverse(out.begin(), out.end());
    return out;
}

}  // namespace qz
