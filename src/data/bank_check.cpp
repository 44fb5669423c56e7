#include "data/bank_check.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "data/db_state.h"
#include "data/schema.h"

namespace qz {
namespace {

[[noreturn]] void Refuse(DbError::Code code, const std::string& problem) {
    throw DbError(code, problem);
}

// Steps a statement that was prepared (and bound) by the caller; rows go to `row`.
template <class F>
void EachRow(Database::State& s, sqlite3_stmt* st, F&& row) {
    struct Reset {
        sqlite3_stmt* st;
        ~Reset() {
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
        }
    } reset{st};
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) row(st);
    if (rc != SQLITE_DONE) s.Fail(rc, "cannot be read");
}

void BindName(Database::State& s, sqlite3_stmt* st, const std::string& name) {
    const int rc = sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) s.Fail(rc, "cannot be read");
}

std::string Text(sqlite3_stmt* st, int i) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    return p ? p : "";
}

// `PRAGMA integrity_check` compares every index with its table's rows (quick_check does
// not): a flipped byte in an index page is found here, before anything is written.
// The history of answers grows to hundreds of thousands of rows, and the check would grow
// with it at every open after an answer: with that table present, every other table (and
// the schema) is checked on its own, and damage among the answers costs the history only.
void CheckIntegrity(Database::State& s) {
    std::string verdict;
    const auto collect = [&](sqlite3_stmt* st) {
        const std::string line = Text(st, 0);
        if (line == "ok") return;
        if (!verdict.empty()) verdict += "; ";
        verdict += line;
    };
    std::vector<std::string> tables;
    EachRow(s, s.Prepare("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                         "AND EXISTS (SELECT 1 FROM sqlite_master WHERE type = 'table' AND "
                         "name = 'answers' COLLATE NOCASE)"),
            [&](sqlite3_stmt* st) { tables.push_back(Text(st, 0)); });
    if (tables.empty()) {
        EachRow(s, s.Prepare("PRAGMA integrity_check(5)"), collect);
    } else {
        tables.push_back("sqlite_schema");
        for (const std::string& t : tables) {
            if (engine::SameName(t, "answers")) continue;
            sqlite3_stmt* st = s.Prepare("SELECT * FROM pragma_integrity_check(?1)");
            BindName(s, st, t);
            EachRow(s, st, collect);
        }
    }
    if (verdict.empty()) verdict = "ok";
    std::replace(verdict.begin(), verdict.end(), '\n', ' ');
    if (verdict != "ok")
        Refuse(DbError::Code::NotADatabase, "the file is damaged (" + verdict + ")");
}

struct Column {
    std::string_view name;
    char affinity;  // as kCreateSql declares it
};

struct UniqueIndex {
    std::string_view name;
    std::string_view column;
};

struct TableRule {
    std::string_view name;
    std::vector<Column> columns;
    std::vector<UniqueIndex> indexes;
    bool optional = false;  // checked only when the bank has it
    bool addressedByRowid = true;  // rows are read and written back by rowid
};

const std::vector<TableRule>& Rules() {
    static const std::vector<TableRule> rules = [] {
        TableRule items{"test1", {}, {{"sorszam", "sorszam"}, {"sorrend", "sorrend2"}}};
        for (auto f : schema::kItemFields) {
            const bool whole = f == "sorszam" || f == "sorrend2" || f == "szint";
            items.columns.push_back({f, whole ? 'i' : 't'});
        }
        TableRule failed{"hiba1", {}, {}};
        for (auto f : schema::kFailedFields) failed.columns.push_back({f, 't'});
        return std::vector<TableRule>{items, failed};
    }();
    return rules;
}

// The test results come with the first result: a bank made before them is valid, and one
// whose table cannot be used still serves everything else. Checked when results are read
// or written, not at open.
const TableRule& ResultsRule() {
    static const TableRule rule = [] {
        TableRule results{"results", {}, {}, true, false};
        for (auto f : schema::kResultFields)
            results.columns.push_back({f, f == "ended" || f == "topics" ? 't' : 'i'});
        return results;
    }();
    return rule;
}

const TableRule& AnswersRule() {
    static const TableRule rule = [] {
        TableRule answers{"answers", {}, {}, true, true};
        for (auto f : schema::kAnswerFields)
            answers.columns.push_back({f, f == "serial" || f == "correct" ? 'i' : 't'});
        return answers;
    }();
    return rule;
}

const char* AffinityName(char a) {
    switch (a) {
        case 'i': return "INTEGER";
        case 't': return "TEXT";
        case 'r': return "REAL";
        case 'n': return "NUMERIC";
        default: return "no type";
    }
}

bool HasTable(Database::State& s, const TableRule& rule) {
    sqlite3_stmt* st = s.Prepare(
        "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE");
    const std::string table(rule.name);
    BindName(s, st, table);
    bool found = false;
    EachRow(s, st, [&](sqlite3_stmt* row) { found = sqlite3_column_int(row, 0) > 0; });
    return found;
}

void CheckTableExists(Database::State& s, const TableRule& rule) {
    if (!rule.optional && !HasTable(s, rule))
        Refuse(DbError::Code::MissingTable, "it has no table " + std::string(rule.name));
}

void CheckTable(Database::State& s, const TableRule& rule) {
    const std::string table(rule.name);
    struct Declared {
        std::string name;
        char affinity;
    };
    std::vector<Declared> declared;
    sqlite3_stmt* info = s.Prepare("SELECT name, type FROM pragma_table_info(?1)");
    BindName(s, info, table);
    EachRow(s, info, [&](sqlite3_stmt* st) {
        const std::string type = Text(st, 1);
        declared.push_back({Text(st, 0), Affinity(type.c_str())});
    });
    if (declared.empty())
        Refuse(DbError::Code::MissingTable, "it has no table " + table);

    std::vector<std::string> names;
    for (const auto& d : declared) names.push_back(d.name);
    // Rows are written back by their row number, spelt rowid in the SQL: a column of that
    // name would take its place, and one write would change every row sharing its value.
    if (rule.addressedByRowid) {
        sqlite3_stmt* kind = s.Prepare(
            "SELECT wr FROM pragma_table_list WHERE schema = 'main' AND name = ?1 COLLATE NOCASE");
        BindName(s, kind, table);
        bool withoutRowid = false;
        EachRow(s, kind, [&](sqlite3_stmt* st) { withoutRowid = sqlite3_column_int(st, 0) != 0; });
        if (withoutRowid)
            Refuse(DbError::Code::WrongSchema,
                   "the table " + table + " is made WITHOUT ROWID, so it lacks the row number the "
                   "program finds each row by");
        const int shadow = engine::FindColumn(names, "rowid");
        if (shadow >= 0)
            Refuse(DbError::Code::WrongSchema,
                   "the table " + table + " has a column named " + names[shadow] +
                       ", which hides the row number the program finds each row by; rename "
                       "that column");
    }
    for (const Column& c : rule.columns) {
        const int at = engine::FindColumn(names, c.name);
        if (at < 0)
            Refuse(DbError::Code::WrongSchema,
                   "the table " + table + " has no column " + std::string(c.name));
        if (declared[at].affinity != c.affinity)
            Refuse(DbError::Code::WrongSchema,
                   "the column " + table + "." + std::string(c.name) + " is of type " +
                       AffinityName(declared[at].affinity) + ", not " +
                       AffinityName(c.affinity));
    }

    // name -> (unique and whole, its columns)
    struct Index {
        std::string name;
        bool usable;
        std::vector<std::string> columns;
    };
    std::vector<Index> indexes;
    sqlite3_stmt* list = s.Prepare("SELECT name, \"unique\", partial FROM pragma_index_list(?1)");
    BindName(s, list, table);
    EachRow(s, list, [&](sqlite3_stmt* st) {
        indexes.push_back({Text(st, 0),
                           sqlite3_column_int(st, 1) == 1 && sqlite3_column_int(st, 2) == 0,
                           {}});
    });
    sqlite3_stmt* cols = s.Prepare("SELECT name FROM pragma_index_info(?1) ORDER BY seqno");
    for (auto& ix : indexes) {
        BindName(s, cols, ix.name);
        EachRow(s, cols, [&](sqlite3_stmt* st) { ix.columns.push_back(Text(st, 0)); });
    }
    for (const UniqueIndex& want : rule.indexes) {
        const std::string what = "a unique index " + std::string(want.name) + " on " + table +
                                 "(" + std::string(want.column) + ")";
        auto it = std::find_if(indexes.begin(), indexes.end(),
                               [&](const Index& ix) { return engine::SameName(ix.name, want.name); });
        // Only an index that covers the whole table and exactly this column keeps the
        // column's values unique.
        const bool right = it != indexes.end() && it->usable && it->columns.size() == 1 &&
                           engine::SameName(it->columns.front(), want.column);
        if (!right) Refuse(DbError::Code::WrongSchema, "it lacks " + what);
    }
}

// The results are kept in a table made with the first result; a view or an index of that
// name would let every test end with a result that cannot be stored.
void CheckResultsName(Database::State& s) {
    sqlite3_stmt* st = s.Prepare(
        "SELECT type, name FROM sqlite_master WHERE type IN ('view', 'index') AND "
        "name = 'results' COLLATE NOCASE");
    EachRow(s, st, [&](sqlite3_stmt* row) {
        Refuse(DbError::Code::WrongSchema,
               "the name " + Text(row, 1) + ", under which the program keeps the test results, "
               "belongs to a" + (Text(row, 0) == "index" ? "n " : " ") + Text(row, 0) +
                   "; remove or rename that " + Text(row, 0));
    });
}

// A serial is read as a 16-bit number where the largest one is looked for: beyond that
// range it would turn negative and random practice would find no item.
void CheckSerials(Database::State& s) {
    sqlite3_stmt* st = s.Prepare(
        "SELECT sorszam, CASE WHEN length(mondat) > 40 THEN substr(mondat, 1, 40) || '…' "
        "ELSE mondat END FROM test1 WHERE typeof(sorszam) IN "
        "('integer', 'real') AND (sorszam > 32767 OR sorszam < -32768) ORDER BY sorszam DESC "
        "LIMIT 1");
    EachRow(s, st, [&](sqlite3_stmt* row) {
        const double serial = sqlite3_column_double(row, 0);
        Refuse(DbError::Code::WrongSchema,
               "the item with the serial " + Text(row, 0) + " (\"" + Text(row, 1) +
                   "\") is out of range: serials go " +
                   (serial > 0 ? "up to 32767" : "down to -32768") +
                   "; give it a serial within that range");
    });
}

void CheckItemCount(Database::State& s) {
    std::int64_t n = 0;
    EachRow(s, s.Prepare("SELECT count(*) FROM test1"),
            [&](sqlite3_stmt* st) { n = sqlite3_column_int64(st, 0); });
    if (n > schema::kMaxItems)
        Refuse(DbError::Code::WrongSchema,
               "it holds " + std::to_string(n) + " items, more than the " +
                   std::to_string(schema::kMaxItems) + " a database may hold");
}

}  // namespace

char Affinity(const char* declared) {
    std::string t = declared ? declared : "";
    for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (t.find("INT") != std::string::npos) return 'i';
    if (t.find("CHAR") != std::string::npos || t.find("CLOB") != std::string::npos ||
        t.find("TEXT") != std::string::npos)
        return 't';
    if (t.empty() || t.find("BLOB") != std::string::npos) return 'b';
    if (t.find("REAL") != std::string::npos || t.find("FLOA") != std::string::npos ||
        t.find("DOUB") != std::string::npos)
        return 'r';
    return 'n';
}

void CheckBank(Database::State& s) {
    CheckIntegrity(s);
    for (const TableRule& rule : Rules()) CheckTableExists(s, rule);
    for (const TableRule& rule : Rules())
        if (!rule.optional || HasTable(s, rule)) CheckTable(s, rule);
    CheckResultsName(s);
    CheckItemCount(s);
    CheckSerials(s);
}

bool CheckAnswersTable(Database::State& s) {
    sqlite3_stmt* st = s.Prepare(
        "SELECT type, name FROM sqlite_master WHERE type IN ('view', 'index') AND "
        "name = 'answers' COLLATE NOCASE");
    EachRow(s, st, [&](sqlite3_stmt* row) {
        Refuse(DbError::Code::WrongSchema, "the name " + Text(row, 1) + " belongs to a" +
                                               (Text(row, 0) == "index" ? "n " : " ") + Text(row, 0) +
                                               ", not to a table of answers");
    });
    if (!HasTable(s, AnswersRule())) return false;
    CheckTable(s, AnswersRule());
    sqlite3_stmt* triggers = s.Prepare(
        "SELECT name FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'answers' COLLATE "
        "NOCASE LIMIT 1");
    EachRow(s, triggers, [&](sqlite3_stmt* row) {
        Refuse(DbError::Code::WrongSchema,
               "the table answers has a trigger (" + Text(row, 0) + ") that the program did not make");
    });
    return true;
}

bool CheckResultsTable(Database::State& s) {
    if (!HasTable(s, ResultsRule())) return false;
    CheckTable(s, ResultsRule());
    return true;
}

}  // namespace qz
