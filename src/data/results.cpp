#include "data/results.h"

#include <cstdio>

#include "data/db_state.h"
#include "data/schema.h"

namespace qz {

namespace {

bool HasResultsTable(Database::State& s) {
    sqlite3_stmt* st = s.Prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'results'");
    sqlite3_reset(st);
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) s.Fail(rc, "cannot be read");
    return rc == SQLITE_ROW;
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
        TopicTally t;
        int used = 0;
        const std::string part = text.substr(start, end - start);
        if (std::sscanf(part.c_str(), "%d:%d/%d%n", &t.topic, &t.right, &t.total, &used) == 3 &&
            used == static_cast<int>(part.size()) && t.topic >= 0 && t.right >= 0 && t.right <= t.total)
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
    if (!HasResultsTable(s)) return out;
    sqlite3_stmt* st = s.Prepare(
        "SELECT ended, sentences, delay_ms, start_point, sequential, right_answers, items, topics "
        "FROM results ORDER BY rowid");
    sqlite3_reset(st);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        TestResult r;
        r.ended = Column(st, 0);
        r.sentences = sqlite3_column_int(st, 1);
        r.delayMs = sqlite3_column_int(st, 2);
        r.startPoint = sqlite3_column_int(st, 3);
        r.sequential = sqlite3_column_int(st, 4) != 0;
        r.right = sqlite3_column_int(st, 5);
        r.items = sqlite3_column_int(st, 6);
        r.topics = DecodeTopics(Column(st, 7));
        if (r.items > 0 && r.right >= 0 && r.right <= r.items) out.push_back(std::move(r));
    }
    sqlite3_reset(st);
    if (rc != SQLITE_DONE) s.Fail(rc, "cannot be read");
    return out;
}

}  // namespace qz
