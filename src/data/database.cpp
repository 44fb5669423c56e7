#include "data/database.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>

#include "data/condition.h"
#include "data/db_state.h"
#include "data/recordset_impl.h"
#include "data/schema.h"

namespace qz {
namespace engine {

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k) {
        char x = a[k], y = b[k];
        if (x >= 'A' && x <= 'Z') x += 32;
        if (y >= 'A' && y <= 'Z') y += 32;
        if (x != y) return false;
    }
    return true;
}

std::string CanonicalTable(const std::string& name) {
    // Only the schema's own tables can be named: no other text reaches the SQL.
    for (const char* t : {"test1", "hiba1"})
        if (SameName(name, t)) return t;
    throw DbError(DbError::Code::MissingTable, "Unknown table '" + name + "'");
}

int OrderCompare(const Value& a, const Value& b) {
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
        const Value& x = static_cast<std::size_t>(c) < a.values.size() ? a.values[c] : kNull;
        const Value& y = static_cast<std::size_t>(c) < b.values.size() ? b.values[c] : kNull;
        const int r = OrderCompare(x, y);
        if (r != 0) return r < 0;
    }
    return a.rowid < b.rowid;
}

std::shared_ptr<const std::vector<RowPtr>> TableData::IndexOrder(int i) const {
    std::lock_guard<std::mutex> lock(mu_);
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

namespace {

using engine::TablePtr;

// What identifies one state of the file: it changes with every commit by anyone (the
// header's change counter is bumped by each writing transaction) and when the file is
// replaced. Read under a shared lock, so no writer can commit in between.
struct FileToken {
    bool valid = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    long long mtimeNs = 0, ctimeNs = 0;
    unsigned char header[100] = {};

    std::uint32_t Counter() const {
        return (std::uint32_t(header[24]) << 24) | (std::uint32_t(header[25]) << 16) |
               (std::uint32_t(header[26]) << 8) | std::uint32_t(header[27]);
    }
    bool operator==(const FileToken& o) const {
        return valid && o.valid && dev == o.dev && ino == o.ino && size == o.size &&
               mtimeNs == o.mtimeNs && ctimeNs == o.ctimeNs &&
               std::memcmp(header, o.header, sizeof header) == 0;
    }
};

struct FileEntry {
    FileToken token;
    bool checked = false;  // the file passed the open checks in this state
    std::map<std::string, TablePtr> tables;
};

std::mutex gCacheMu;
std::map<std::string, FileEntry> gCache;  // by canonical path
constexpr std::size_t kMaxCachedFiles = 16;

long long Nanos(const timespec& t) { return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec; }

std::string OpenProblem(const std::string& path, const std::string& problem) {
    return "Cannot open the database '" + path + "': " + problem;
}

// Holds a read transaction (and so SQLite's shared lock) while the token and rows are read.
class ReadTxn {
public:
    explicit ReadTxn(Database::State& s) : s_(s) {
        if (s_.inTxn) {
            Touch();
            return;
        }
        s_.Exec("BEGIN", "cannot be read");
        began_ = true;
        try {
            Touch();
        } catch (...) {
            End();
            throw;
        }
    }
    ~ReadTxn() { End(); }

private:
    void Touch() {
        // Reading the schema cookie takes the shared lock (and rolls back a hot journal).
        sqlite3_stmt* st = s_.Prepare("PRAGMA schema_version");
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        if (rc != SQLITE_ROW) s_.Fail(rc, "cannot be read");
    }
    void End() {
        if (began_) {
            sqlite3_exec(s_.owner->Handle(), "COMMIT", nullptr, nullptr, nullptr);
            if (!sqlite3_get_autocommit(s_.owner->Handle()))
                sqlite3_exec(s_.owner->Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
            began_ = false;
        }
    }
    Database::State& s_;
    bool began_ = false;
};

FileToken ReadToken(Database::State& s) {
    FileToken t;
    if (!s.cacheable) return t;
    sqlite3_file* fp = nullptr;
    if (sqlite3_file_control(s.owner->Handle(), "main", SQLITE_FCNTL_FILE_POINTER, &fp) !=
            SQLITE_OK ||
        !fp || !fp->pMethods)
        return t;
    if (fp->pMethods->xRead(fp, t.header, sizeof t.header, 0) != SQLITE_OK) return t;
    // A WAL file changes without touching the header counter: never cache it.
    if (t.header[18] == 2 || t.header[19] == 2) return t;
    struct stat st {};
    if (::stat(s.canonical.c_str(), &st) != 0) return t;
    if (st.st_dev != s.dev || st.st_ino != s.ino) {
        s.cacheable = false;  // the path now names another file than the one we have open
        return t;
    }
    t.dev = st.st_dev;
    t.ino = st.st_ino;
    t.size = st.st_size;
    t.mtimeNs = Nanos(st.st_mtim);
    t.ctimeNs = Nanos(st.st_ctim);
    t.valid = true;
    return t;
}

Value ColumnValue(sqlite3_stmt* st, int i) {
    switch (sqlite3_column_type(st, i)) {
        case SQLITE_INTEGER: return static_cast<std::int64_t>(sqlite3_column_int64(st, i));
        case SQLITE_FLOAT: return sqlite3_column_double(st, i);
        case SQLITE_NULL: return Value{};
        default: {
            const auto* p = static_cast<const char*>(sqlite3_column_blob(st, i));
            return std::string(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(st, i)));
        }
    }
}

// Reads a row from a statement whose first column is the rowid.
RowPtr RowFrom(sqlite3_stmt* st, int ncols) {
    auto row = std::make_shared<Row>();
    row->rowid = sqlite3_column_int64(st, 0);
    row->values.reserve(ncols);
    for (int i = 1; i <= ncols; ++i) row->values.push_back(ColumnValue(st, i));
    return row;
}

std::string Quote(const std::string& name) {
    std::string q = "\"";
    for (char c : name) {
        if (c == '"') q += "\"\"";
        else q += c;
    }
    return q + "\"";
}

void Bind(Database::State& s, sqlite3_stmt* st, int i, const Value& v) {
    int rc = SQLITE_OK;
    if (const auto* n = std::get_if<std::int64_t>(&v)) rc = sqlite3_bind_int64(st, i, *n);
    else if (const auto* d = std::get_if<double>(&v)) rc = sqlite3_bind_double(st, i, *d);
    else if (const auto* t = std::get_if<std::string>(&v))
        rc = sqlite3_bind_text(st, i, t->data(), static_cast<int>(t->size()), SQLITE_TRANSIENT);
    else rc = sqlite3_bind_null(st, i);
    if (rc != SQLITE_OK) s.Fail(rc, "cannot be written");
}

// SQLite's rules for a column's affinity from its declared type.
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

// True when the file stores `v` in a column of this affinity exactly as given, so the
// stored row is known without reading it back.
bool StoredAsGiven(const Value& v, char affinity) {
    if (IsNull(v) || affinity == 'b') return true;
    if (std::holds_alternative<std::int64_t>(v)) return affinity == 'i' || affinity == 'n';
    if (std::holds_alternative<double>(v)) return affinity == 'r';
    return affinity == 't';
}

// Ends an autocommit write transaction that did not reach its COMMIT.
class WriteTxn {
public:
    WriteTxn(Database::State& s, bool own) : s_(s), own_(own) {
        if (own_) s_.Exec("BEGIN IMMEDIATE", "cannot be written");
    }
    ~WriteTxn() {
        if (own_ && !sqlite3_get_autocommit(s_.owner->Handle()))
            sqlite3_exec(s_.owner->Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void Commit() {
        if (own_) s_.Exec("COMMIT", "cannot be written");
    }

private:
    Database::State& s_;
    bool own_;
};

struct ResetOnExit {
    sqlite3_stmt* st;
    ~ResetOnExit() {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
};

TablePtr ReadTableFromFile(Database::State& s, const std::string& table) {
    auto t = std::make_shared<engine::TableData>();
    t->name = table;
    sqlite3_stmt* st = s.Prepare("SELECT rowid, * FROM " + Quote(table) + " ORDER BY rowid");
    const int ncols = sqlite3_column_count(st) - 1;
    for (int i = 1; i <= ncols; ++i) {
        t->columns.emplace_back(sqlite3_column_name(st, i));
        t->affinity.push_back(Affinity(sqlite3_column_decltype(st, i)));
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) t->rows.push_back(RowFrom(st, ncols));
    sqlite3_reset(st);
    if (rc != SQLITE_DONE) s.Fail(rc, "cannot be read");

    // The indexes and their columns, as the file defines them.
    sqlite3_stmt* ix = s.Prepare(
        "SELECT il.name, ii.name FROM pragma_index_list(?1) AS il, pragma_index_info(il.name) "
        "AS ii ORDER BY il.seq, il.name, ii.seqno");
    sqlite3_bind_text(ix, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    while ((rc = sqlite3_step(ix)) == SQLITE_ROW) {
        const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(ix, 0));
        const auto* colText = sqlite3_column_text(ix, 1);
        if (!colText) continue;  // an index on an expression: not one the program names
        const std::string col = reinterpret_cast<const char*>(colText);
        if (t->indexes.empty() || t->indexes.back().name != name) t->indexes.push_back({name, {}});
        for (std::size_t c = 0; c < t->columns.size(); ++c)
            if (engine::SameName(t->columns[c], col))
                t->indexes.back().columns.push_back(static_cast<int>(c));
    }
    sqlite3_reset(ix);
    sqlite3_clear_bindings(ix);
    if (rc != SQLITE_DONE) s.Fail(rc, "cannot be read");
    return t;
}

void StoreEntry(const std::string& key, FileEntry entry) {
    if (gCache.size() >= kMaxCachedFiles && !gCache.count(key)) gCache.clear();
    gCache[key] = std::move(entry);
}

}  // namespace

// ---- Database::State ---------------------------------------------------------------

Database::State::~State() {
    for (auto& [sql, st] : stmts) sqlite3_finalize(st);
}

sqlite3_stmt* Database::State::Prepare(const std::string& sql) {
    auto it = stmts.find(sql);
    if (it != stmts.end()) return it->second;
    sqlite3_stmt* st = nullptr;
    const int rc = sqlite3_prepare_v3(owner->Handle(), sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT,
                                      &st, nullptr);
    if (rc != SQLITE_OK) Fail(rc, "cannot be read");
    stmts.emplace(sql, st);
    return st;
}

void Database::State::Exec(const char* sql, const char* what) {
    const int rc = sqlite3_exec(owner->Handle(), sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) Fail(rc, what);
}

void Database::State::Fail(int rc, const std::string& what) const {
    const std::string& path = owner->Path();
    const std::string detail = sqlite3_errmsg(owner->Handle());
    const int primary = rc & 0xff;
    if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY)
        throw DbError(DbError::Code::DuplicateKey, "Duplicate value in index");
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        throw DbError(DbError::Code::Locked,
                      "The database '" + path +
                          "' is in use by another program, which has locked it. Try again "
                          "when that program has finished with it.");
    if (rc == SQLITE_READONLY_ROLLBACK)
        throw DbError(DbError::Code::ReadOnly,
                      "The database '" + path +
                          "' was left half-written by an interrupted program and cannot be "
                          "repaired while it is read-only");
    if (primary == SQLITE_READONLY || primary == SQLITE_PERM || primary == SQLITE_AUTH)
        throw DbError(DbError::Code::ReadOnly,
                      "The database '" + path + "' is read-only: " + detail);
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        throw DbError(DbError::Code::Engine,
                      "The database '" + path + "' " + what +
                          ": another program (a second Quizora Español, perhaps) kept it locked "
                          "for more than five seconds; try again when that program is done");
    if (primary == SQLITE_NOTADB)
        throw DbError(DbError::Code::NotADatabase,
                      "The file '" + path + "' is not an SQLite database");
    if (primary == SQLITE_CORRUPT)
        throw DbError(DbError::Code::NotADatabase,
                      "The database '" + path + "' is damaged: " + detail);
    throw DbError(DbError::Code::Engine, "The database '" + path + "' " + what + ": " + detail);
}

void Database::State::Unregister(Recordset::Impl* set) {
    sets.erase(std::remove(sets.begin(), sets.end(), set), sets.end());
}

std::int64_t Database::State::DataVersion() {
    sqlite3_stmt* st = Prepare("PRAGMA data_version");
    const int rc = sqlite3_step(st);
    const std::int64_t v = rc == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
    sqlite3_reset(st);
    if (rc != SQLITE_ROW) Fail(rc, "cannot be read");
    return v;
}

TablePtr Database::State::LoadTable(const std::string& table, std::int64_t* version) {
    // Our own uncommitted writes are not in the file's committed state: read them directly.
    if (inTxn || !cacheable) {
        ReadTxn txn(*this);
        if (version) *version = DataVersion();
        return ReadTableFromFile(*this, table);
    }
    ReadTxn txn(*this);
    if (version) *version = DataVersion();
    const FileToken token = ReadToken(*this);
    if (token.valid) {
        std::lock_guard<std::mutex> lock(gCacheMu);
        auto it = gCache.find(canonical);
        if (it != gCache.end() && it->second.token == token) {
            auto t = it->second.tables.find(table);
            if (t != it->second.tables.end()) return t->second;
        }
    }
    TablePtr data = ReadTableFromFile(*this, table);
    if (token.valid) {
        std::lock_guard<std::mutex> lock(gCacheMu);
        auto it = gCache.find(canonical);
        if (it == gCache.end() || !(it->second.token == token)) {
            FileEntry e;
            e.token = token;
            StoreEntry(canonical, std::move(e));
            it = gCache.find(canonical);
        }
        it->second.tables[table] = data;
    }
    return data;
}

RowPtr Database::State::Write(WriteOp op, const engine::TableData& table, const Row* old,
                              const std::vector<int>& columns, const std::vector<Value>& values,
                              bool* duplicate) {
    if (owner->IsReadOnly())
        throw DbError(DbError::Code::ReadOnly,
                      "The database '" + owner->Path() + "' is open for reading only");
    const std::int64_t rowid = old ? old->rowid : 0;
    // An update whose values the file keeps as given needs no reading back.
    bool known = op == WriteOp::Update;
    for (std::size_t k = 0; k < columns.size() && known; ++k)
        known = StoredAsGiven(values[k], table.affinity[columns[k]]);
    std::string sql;
    if (op == WriteOp::Update) {
        sql = "UPDATE " + Quote(table.name) + " SET ";
        for (std::size_t k = 0; k < columns.size(); ++k)
            sql += (k ? ", " : "") + Quote(table.columns[columns[k]]) + " = ?" +
                   std::to_string(k + 1);
        sql += " WHERE rowid = ?" + std::to_string(columns.size() + 1);
        if (!known) sql += " RETURNING rowid, *";
    } else if (op == WriteOp::Insert) {
        sql = "INSERT INTO " + Quote(table.name);
        if (columns.empty()) {
            sql += " DEFAULT VALUES";
        } else {
            std::string names, marks;
            for (std::size_t k = 0; k < columns.size(); ++k) {
                names += (k ? ", " : "") + Quote(table.columns[columns[k]]);
                marks += (k ? ", ?" : "?") + std::to_string(k + 1);
            }
            sql += " (" + names + ") VALUES (" + marks + ")";
        }
        sql += " RETURNING rowid, *";
    } else {
        sql = "DELETE FROM " + Quote(table.name) + " WHERE rowid = ?1";
    }

    const bool autocommit = !inTxn;
    WriteTxn txn(*this, autocommit);
    FileToken before;
    if (autocommit) before = ReadToken(*this);

    RowPtr stored;
    {
        sqlite3_stmt* st = Prepare(sql);
        ResetOnExit reset{st};
        for (std::size_t k = 0; k < values.size(); ++k)
            Bind(*this, st, static_cast<int>(k + 1), values[k]);
        if (op == WriteOp::Update) sqlite3_bind_int64(st, static_cast<int>(columns.size() + 1), rowid);
        if (op == WriteOp::Delete) sqlite3_bind_int64(st, 1, rowid);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            stored = RowFrom(st, static_cast<int>(table.columns.size()));
        if (duplicate && (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY)) {
            *duplicate = true;
            return nullptr;
        }
        if (rc != SQLITE_DONE) Fail(rc, "cannot be written");
        if (sqlite3_changes(owner->Handle()) == 0)
            throw DbError(DbError::Code::NoCurrentRecord,
                          "Record is deleted.");  // gone from the file meanwhile
    }
    if (known) {
        auto row = std::make_shared<Row>(*old);
        for (std::size_t k = 0; k < columns.size(); ++k) row->values[columns[k]] = values[k];
        stored = std::move(row);
    }
    txn.Commit();
    if (!autocommit) {
        txnWrote = true;
        return stored;
    }

    // Keep the shared cache in step: when it held the file as it was just before our write,
    // and nobody wrote after us, it becomes the file as it is now.
    FileToken after;
    try {
        ReadTxn txn(*this);
        after = ReadToken(*this);
    } catch (const DbError&) {
    }
    std::lock_guard<std::mutex> lock(gCacheMu);
    auto it = gCache.find(canonical);
    if (it == gCache.end()) return stored;
    FileEntry& e = it->second;
    const bool ours = before.valid && after.valid && e.token == before &&
                      after.dev == before.dev && after.ino == before.ino &&
                      after.Counter() == before.Counter() + 1;
    if (!ours) {
        gCache.erase(it);
        return stored;
    }
    e.token = after;
    auto t = e.tables.find(table.name);
    if (t != e.tables.end()) {
        std::vector<RowPtr> rows = t->second->rows;
        auto pos = std::lower_bound(rows.begin(), rows.end(), rowid,
                                    [](const RowPtr& r, std::int64_t id) { return r->rowid < id; });
        if (op == WriteOp::Insert) {
            pos = std::lower_bound(rows.begin(), rows.end(), stored->rowid,
                                   [](const RowPtr& r, std::int64_t id) { return r->rowid < id; });
            rows.insert(pos, stored);
        } else if (pos != rows.end() && (*pos)->rowid == rowid) {
            if (op == WriteOp::Update && known) {
                // The cache's own row is the file's row before our write (our record set's
                // copy may be older): apply our changes to it.
                auto row = std::make_shared<Row>(**pos);
                for (std::size_t k = 0; k < columns.size(); ++k)
                    row->values[columns[k]] = values[k];
                *pos = std::move(row);
            } else if (op == WriteOp::Update) {
                *pos = stored;
            } else {
                rows.erase(pos);
            }
        } else {
            e.tables.erase(t);  // not as we thought: read it again next time
            return stored;
        }
        t->second = t->second->WithRows(std::move(rows));
    }
    return stored;
}

// ---- Database ----------------------------------------------------------------------

Database::Database(std::string path, sqlite3* db, bool readOnly)
    : path_(std::move(path)), db_(db), readOnly_(readOnly), state_(std::make_unique<State>()) {
    state_->owner = this;
}

Database::~Database() {
    if (state_) {
        if (state_->inTxn && !sqlite3_get_autocommit(db_))
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        state_.reset();  // finalizes the statements before the connection closes
    }
    sqlite3_close_v2(db_);
}

std::shared_ptr<Database> Database::Open(const std::string& path, bool readOnly,
                                         int lockWaitMs) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            throw DbError(DbError::Code::FileMissing, OpenProblem(path, "the file does not exist"));
        throw DbError(DbError::Code::FileMissing,
                      OpenProblem(path, std::string("the file cannot be reached: ") +
                                            std::strerror(errno)));
    }
    if (!S_ISREG(st.st_mode))
        throw DbError(DbError::Code::NotADatabase, OpenProblem(path, "it is not a file"));
    if (st.st_size == 0)
        throw DbError(DbError::Code::NotADatabase, OpenProblem(path, "the file is empty"));
    {
        // Look at the file's first bytes ourselves: SQLite would take an odd file for an
        // empty database in some cases, and we must not touch a file that is not ours.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            throw DbError(DbError::Code::NotADatabase,
                          OpenProblem(path, std::string("the file cannot be read: ") +
                                                std::strerror(errno)));
        char magic[16] = {};
        const ssize_t n = ::pread(fd, magic, sizeof magic, 0);
        ::close(fd);
        if (n != static_cast<ssize_t>(sizeof magic) ||
            std::memcmp(magic, "SQLite format 3", sizeof magic) != 0)
            throw DbError(DbError::Code::NotADatabase,
                          OpenProblem(path, "the file is not an SQLite database"));
    }

    char real[PATH_MAX];
    if (!::realpath(path.c_str(), real))
        throw DbError(DbError::Code::FileMissing, OpenProblem(path, std::strerror(errno)));
    const std::string canonical = real;

    // A file nobody may write is read-only even for the administrator; a folder we cannot
    // write holds no journal, so nothing could be written safely either.
    const std::string folder = std::filesystem::path(canonical).parent_path().string();
    const bool ro = readOnly || ::access(canonical.c_str(), W_OK) != 0 ||
                    (st.st_mode & 0222) == 0 || ::access(folder.c_str(), W_OK) != 0;

    // A write interrupted by a crash leaves a journal that SQLite rolls back on the next
    // read, which a read-only connection cannot do. When only the caller asked for reading,
    // let a short read-write connection repair the file first.
    if (readOnly) {
        std::error_code ec;
        const std::string journal = canonical + "-journal";
        const bool writable = ::access(canonical.c_str(), W_OK) == 0 && (st.st_mode & 0222) != 0 &&
                              ::access(folder.c_str(), W_OK) == 0;
        if (writable && std::filesystem::file_size(journal, ec) > 0 && !ec) {
            sqlite3* repair = nullptr;
            if (sqlite3_open_v2(canonical.c_str(), &repair, SQLITE_OPEN_READWRITE, nullptr) ==
                SQLITE_OK) {
                sqlite3_busy_timeout(repair, lockWaitMs);
                sqlite3_exec(repair, "PRAGMA schema_version", nullptr, nullptr, nullptr);
            }
            sqlite3_close_v2(repair);
        }
    }

    sqlite3* handle = nullptr;
    const int flags = ro ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    const int rc = sqlite3_open_v2(canonical.c_str(), &handle, flags, nullptr);
    if (rc != SQLITE_OK) {
        const std::string msg = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc);
        sqlite3_close_v2(handle);
        throw DbError(DbError::Code::NotADatabase, OpenProblem(path, msg));
    }
    std::shared_ptr<Database> db(new Database(path, handle, ro));
    sqlite3_extended_result_codes(handle, 1);
    sqlite3_busy_timeout(handle, lockWaitMs);
    State& s = *db->state_;
    s.canonical = canonical;
    s.dev = st.st_dev;
    s.ino = st.st_ino;

    try {
        ReadTxn txn(s);
        const FileToken token = ReadToken(s);
        if (token.valid) {
            std::lock_guard<std::mutex> lock(gCacheMu);
            auto it = gCache.find(canonical);
            if (it != gCache.end() && it->second.token == token && it->second.checked) return db;
        }
        // First time in this state of the file: check it through before anyone relies on it.
        sqlite3_stmt* check = s.Prepare("PRAGMA quick_check(1)");
        int qrc = sqlite3_step(check);
        std::string verdict = qrc == SQLITE_ROW
                                  ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0))
                                  : "";
        sqlite3_reset(check);
        if (qrc != SQLITE_ROW) s.Fail(qrc, "cannot be read");
        std::replace(verdict.begin(), verdict.end(), '\n', ' ');
        if (verdict != "ok")
            throw DbError(DbError::Code::NotADatabase,
                          OpenProblem(path, "the file is damaged (" + verdict + ")"));
        sqlite3_stmt* tables = s.Prepare(
            "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?1 "
            "COLLATE NOCASE");
        for (const char* name : {"test1", "hiba1"}) {
            sqlite3_bind_text(tables, 1, name, -1, SQLITE_STATIC);
            const int trc = sqlite3_step(tables);
            const bool found = trc == SQLITE_ROW && sqlite3_column_int(tables, 0) > 0;
            sqlite3_reset(tables);
            if (trc != SQLITE_ROW) s.Fail(trc, "cannot be read");
            if (!found)
                throw DbError(DbError::Code::MissingTable,
                              OpenProblem(path, std::string("it has no table ") + name));
        }
        if (token.valid) {
            std::lock_guard<std::mutex> lock(gCacheMu);
            auto it = gCache.find(canonical);
            if (it != gCache.end() && it->second.token == token) {
                it->second.checked = true;
            } else {
                FileEntry e;
                e.token = token;
                e.checked = true;
                StoreEntry(canonical, std::move(e));
            }
        }
    } catch (const DbError& e) {
        // Name the path in every message the caller may show.
        const std::string what = e.what();
        if (what.find(path) != std::string::npos) throw;
        throw DbError(e.code(), OpenProblem(path, what));
    }
    return db;
}

namespace {

std::unique_ptr<Recordset> MakeSet(std::shared_ptr<Database> db, Recordset::Kind kind,
                                   bool readOnly, const std::string& table) {
    const std::string name = engine::CanonicalTable(table);
    // Only sets that can be read again need to know the state they were read in.
    std::int64_t version = 0;
    const bool fixed = kind == Recordset::Kind::Snapshot;
    auto data = db->Internal().LoadTable(name, fixed ? nullptr : &version);
    auto impl = std::make_unique<Recordset::Impl>(std::move(db), kind, readOnly, data, data->rows);
    impl->version = version;
    return std::make_unique<Recordset>(std::move(impl));
}

}  // namespace

std::unique_ptr<Recordset> Database::CreateSnapshot(const std::string& table) {
    return MakeSet(shared_from_this(), Recordset::Kind::Snapshot, true, table);
}

std::unique_ptr<Recordset> Database::OpenTable(const std::string& table) {
    return MakeSet(shared_from_this(), Recordset::Kind::Table, readOnly_, table);
}

std::unique_ptr<Recordset> Database::OpenDynaset(const std::string& table, bool readOnly) {
    return MakeSet(shared_from_this(), Recordset::Kind::Dynaset, readOnly || readOnly_, table);
}

void Database::SetLockWait(int ms) { sqlite3_busy_timeout(db_, ms); }

void Database::BeginTrans() {
    if (state_->inTxn)
        throw DbError(DbError::Code::InvalidOperation, "A transaction is already open");
    // A deferred transaction that reads first could not wait for a writer's lock when it
    // comes to write (SQLite refuses at once to avoid a deadlock): take the write lock now.
    state_->Exec(readOnly_ ? "BEGIN" : "BEGIN IMMEDIATE", "cannot start a transaction");
    state_->inTxn = true;
    state_->txnWrote = false;
}

void Database::CommitTrans() {
    if (!state_->inTxn)
        throw DbError(DbError::Code::InvalidOperation, "CommitTrans without BeginTrans");
    if (!sqlite3_get_autocommit(db_)) {
        const int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            // Still open (busy, say): the caller may roll back. Given up by SQLite: it is as
            // if rolled back, and the record sets must show that.
            if (sqlite3_get_autocommit(db_)) {
                state_->inTxn = false;
                state_->txnWrote = false;
                ReloadAfterRollback();
            }
            state_->Fail(rc, "cannot commit");
        }
    }
    state_->inTxn = false;
    for (auto* set : state_->sets) set->wroteInTxn = false;
    if (state_->txnWrote) {
        std::lock_guard<std::mutex> lock(gCacheMu);
        gCache.erase(state_->canonical);
    }
    state_->txnWrote = false;
}

void Database::Rollback() {
    if (!state_->inTxn)
        throw DbError(DbError::Code::InvalidOperation, "Rollback without BeginTrans");
    state_->inTxn = false;
    state_->txnWrote = false;
    if (!sqlite3_get_autocommit(db_)) {
        const int rc = sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) state_->Fail(rc, "cannot roll back");
    }
    ReloadAfterRollback();
}

void Database::ReloadAfterRollback() {
    // The record sets that wrote show rows that are no longer in the file.
    const auto sets = state_->sets;
    for (auto* set : sets)
        if (set->wroteInTxn) set->Reload();
}

bool Database::InTransaction() const { return state_->inTxn; }

std::vector<std::string> Database::Columns(const std::string& table) {
    return state_->LoadTable(engine::CanonicalTable(table))->columns;
}

}  // namespace qz
