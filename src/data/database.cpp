#include "data/database.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>

#include "data/bank_check.h"
#include "data/db_state.h"
#include "data/recordset_impl.h"
#include "data/row_cache.h"
#include "data/schema.h"

namespace qz {
namespace {

using engine::TablePtr;
using rowcache::FileToken;

std::string OpenProblem(const std::string& path, const std::string& problem) {
    return "Cannot open the database '" + path + "': " + problem;
}

// The DbError for an SQLite result code; `what` says what could not be done.
DbError ErrorFor(int rc, const std::string& path, const std::string& detail,
                 const std::string& what) {
    const int primary = rc & 0xff;
    if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY)
        return DbError(DbError::Code::DuplicateKey, "Duplicate value in index");
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        return DbError(DbError::Code::Locked,
                       "The database '" + path +
                           "' is in use by another program, which has locked it. Try again "
                           "when that program has finished with it.");
    if (rc == SQLITE_READONLY_ROLLBACK)
        return DbError(DbError::Code::ReadOnly,
                       "The database '" + path +
                           "' was left half-written by an interrupted program and cannot be "
                           "repaired while it is read-only");
    if (primary == SQLITE_READONLY || primary == SQLITE_PERM || primary == SQLITE_AUTH)
        return DbError(DbError::Code::ReadOnly,
                       "The database '" + path + "' is read-only: " + detail);
    if (primary == SQLITE_NOTADB)
        return DbError(DbError::Code::NotADatabase,
                       "The file '" + path + "' is not an SQLite database");
    if (primary == SQLITE_CORRUPT)
        return DbError(DbError::Code::NotADatabase,
                       "The database '" + path + "' is damaged: " + detail);
    return DbError(DbError::Code::Engine, "The database '" + path + "' " + what + ": " + detail);
}

long long Nanos(const timespec& t) {
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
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
        if (!began_) return;
        began_ = false;
        // A read-only transaction has nothing to lose: when COMMIT fails, roll back.
        sqlite3* db = s_.owner->Handle();
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK &&
            !sqlite3_get_autocommit(db))
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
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
        rc = sqlite3_bind_text64(st, i, t->data(), t->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    else rc = sqlite3_bind_null(st, i);
    if (rc != SQLITE_OK) s.Fail(rc, "could not be written");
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
        if (own_) s_.Exec("BEGIN IMMEDIATE", "could not be written");
    }
    ~WriteTxn() {
        if (own_ && !sqlite3_get_autocommit(s_.owner->Handle()))
            sqlite3_exec(s_.owner->Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void Commit() {
        if (own_) s_.Exec("COMMIT", "could not be written, and the change was not saved");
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
    {
        ResetOnExit reset{st};
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) t->rows.push_back(RowFrom(st, ncols));
    }
    if (rc != SQLITE_DONE) s.Fail(rc, "cannot be read");

    // The indexes and their columns, as the file defines them.
    sqlite3_stmt* ix = s.Prepare(
        "SELECT il.name, ii.name FROM pragma_index_list(?1) AS il, pragma_index_info(il.name) "
        "AS ii ORDER BY il.seq, il.name, ii.seqno");
    ResetOnExit reset{ix};
    rc = sqlite3_bind_text(ix, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) s.Fail(rc, "cannot be read");
    while ((rc = sqlite3_step(ix)) == SQLITE_ROW) {
        const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(ix, 0));
        const auto* colText = sqlite3_column_text(ix, 1);
        if (!colText) continue;  // an index on an expression: not one the program names
        if (t->indexes.empty() || t->indexes.back().name != name) t->indexes.push_back({name, {}});
        const int c = engine::FindColumn(t->columns, reinterpret_cast<const char*>(colText));
        if (c >= 0) t->indexes.back().columns.push_back(c);
    }
    if (rc != SQLITE_DONE) s.Fail(rc, "cannot be read");
    return t;
}

// ---- the steps of Open -------------------------------------------------------------

std::mutex gKeptMu;
std::set<std::string> gKeptReadOnly;  // real paths

std::string RealPath(const std::string& path) {
    char real[PATH_MAX];
    return ::realpath(path.c_str(), real) ? std::string(real) : path;
}

bool KeptReadOnly(const std::string& canonical) {
    std::lock_guard<std::mutex> lock(gKeptMu);
    return gKeptReadOnly.count(canonical) > 0;
}

// What Open learns about the file before SQLite touches it.
struct FileFacts {
    std::string canonical;
    struct stat st {};
    bool writable = false;  // the file and its folder (where a journal goes) can be written
    bool wal = false;       // the header says write-ahead log
};

FileFacts InspectFile(const std::string& path) {
    FileFacts f;
    if (::stat(path.c_str(), &f.st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            throw DbError(DbError::Code::FileMissing, OpenProblem(path, "the file does not exist"));
        throw DbError(DbError::Code::FileMissing,
                      OpenProblem(path, std::string("the file cannot be reached: ") +
                                            std::strerror(errno)));
    }
    if (!S_ISREG(f.st.st_mode))
        throw DbError(DbError::Code::NotADatabase, OpenProblem(path, "it is not a file"));
    if (f.st.st_size == 0)
        throw DbError(DbError::Code::NotADatabase, OpenProblem(path, "the file is empty"));

    // Look at the file's first bytes ourselves: SQLite would take an odd file for an empty
    // database in some cases, and we must not touch a file that is not ours.
    unsigned char header[100] = {};
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw DbError(DbError::Code::NotADatabase,
                      OpenProblem(path, std::string("the file cannot be read: ") +
                                            std::strerror(errno)));
    const ssize_t n = ::pread(fd, header, sizeof header, 0);
    ::close(fd);
    if (n != static_cast<ssize_t>(sizeof header) ||
        std::memcmp(header, "SQLite format 3", 16) != 0)
        throw DbError(DbError::Code::NotADatabase,
                      OpenProblem(path, "the file is not an SQLite database"));
    f.wal = header[18] == 2 || header[19] == 2;

    char real[PATH_MAX];
    if (!::realpath(path.c_str(), real))
        throw DbError(DbError::Code::FileMissing, OpenProblem(path, std::strerror(errno)));
    f.canonical = real;
    // A file nobody may write is read-only even for the administrator; a folder we cannot
    // write holds no journal, so nothing could be written safely either.
    const std::string folder = std::filesystem::path(f.canonical).parent_path().string();
    f.writable = ::access(f.canonical.c_str(), W_OK) == 0 && (f.st.st_mode & 0222) != 0 &&
                 ::access(folder.c_str(), W_OK) == 0 && !KeptReadOnly(f.canonical);
    return f;
}

// The bank keeps SQLite's rollback journal (DELETE) with synchronous FULL. A write-ahead
// log would need its -wal and -shm files even to read, so it would leave them beside a bank
// that cannot be written (and, made by a reader that cannot write, they refuse every later
// write). With a rollback journal a reader creates nothing, and a writer's journal is gone
// once its transaction ends.
void UseRollbackJournal(sqlite3* db, const std::string& path) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode = DELETE", -1, &st, nullptr);
    std::string mode;
    if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        mode = p ? p : "";
        rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) throw ErrorFor(rc, path, sqlite3_errmsg(db), "cannot be opened");
    if (mode != "delete")
        throw DbError(DbError::Code::Locked,
                      OpenProblem(path, "its write-ahead log cannot be turned off while another "
                                        "program has it open"));
}

// Before a read-only connection: a write interrupted by a crash leaves a journal that only
// a writer can roll back, and a write-ahead log must be folded back into the file. When the
// file can be written, a short read-write connection does both.
void RepairForReading(const FileFacts& f, const std::string& path, int lockWaitMs) {
    std::error_code ec;
    const auto journal = std::filesystem::file_size(f.canonical + "-journal", ec);
    const bool hotJournal = !ec && journal > 0;
    if (!f.wal && !hotJournal) return;
    if (!f.writable) {
        if (f.wal)
            throw DbError(DbError::Code::ReadOnly,
                          OpenProblem(path, "it keeps a write-ahead log, which cannot be read "
                                            "without writing files beside it, and it is "
                                            "read-only"));
        return;  // a hot journal: SQLite says so when the file is read
    }
    sqlite3* repair = nullptr;
    int rc = sqlite3_open_v2(f.canonical.c_str(), &repair, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_busy_timeout(repair, lockWaitMs);
    try {
        if (rc == SQLITE_OK) UseRollbackJournal(repair, path);
    } catch (...) {
        sqlite3_close_v2(repair);
        throw;
    }
    const std::string msg = repair ? sqlite3_errmsg(repair) : sqlite3_errstr(rc);
    sqlite3_close_v2(repair);
    if (rc != SQLITE_OK) throw ErrorFor(rc, path, msg, "cannot be opened");
}

// A writable connection turns a write-ahead log into the rollback journal as it opens.
sqlite3* Connect(const std::string& canonical, const std::string& path, bool ro, int lockWaitMs) {
    sqlite3* handle = nullptr;
    int rc = sqlite3_open_v2(canonical.c_str(), &handle,
                             ro ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_extended_result_codes(handle, 1);
    if (rc == SQLITE_OK) rc = sqlite3_busy_timeout(handle, lockWaitMs);
    // A bank made with another tool may carry triggers; none of them may add to, undo or
    // redirect the program's own writes (the log's placeholder, the order keys).
    int triggers = 1;
    if (rc == SQLITE_OK)
        rc = sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, &triggers);
    if (rc == SQLITE_OK && triggers != 0) rc = SQLITE_ERROR;
    if (rc != SQLITE_OK) {
        const std::string msg = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc);
        sqlite3_close_v2(handle);
        if ((rc & 0xff) == SQLITE_CANTOPEN)
            throw DbError(DbError::Code::NotADatabase, OpenProblem(path, msg));
        throw ErrorFor(rc, path, msg, "cannot be opened");
    }
    if (!ro) {
        try {
            UseRollbackJournal(handle, path);
        } catch (...) {
            sqlite3_close_v2(handle);
            throw;
        }
    }
    return handle;
}

// The checks run once per state of the file: a state that passed them is remembered.
void CheckOncePerState(Database::State& s) {
    ReadTxn txn(s);
    const FileToken token = ReadToken(s);
    if (rowcache::PassedChecks(s.canonical, token)) return;
    CheckBank(s);
    rowcache::MarkChecked(s.canonical, token);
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
    throw ErrorFor(rc, owner->Path(), sqlite3_errmsg(owner->Handle()), what);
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
    ReadTxn txn(*this);
    if (version) *version = DataVersion();
    // Our own uncommitted writes are not in the file's committed state: read them directly.
    if (inTxn || !cacheable) return ReadTableFromFile(*this, table);
    const FileToken token = ReadToken(*this);
    if (TablePtr cached = rowcache::Find(canonical, token, table)) return cached;
    TablePtr data = ReadTableFromFile(*this, table);
    rowcache::Keep(canonical, token, table, data);
    return data;
}

// ---- the steps of Write ------------------------------------------------------------

namespace {

std::string WriteSql(Database::State::WriteOp op, const engine::TableData& table,
                     const std::vector<int>& columns, bool readBack) {
    using Op = Database::State::WriteOp;
    std::string sql;
    if (op == Op::Update) {
        sql = "UPDATE " + Quote(table.name) + " SET ";
        for (std::size_t k = 0; k < columns.size(); ++k)
            sql += (k ? ", " : "") + Quote(table.columns[columns[k]]) + " = ?" +
                   std::to_string(k + 1);
        sql += " WHERE rowid = ?" + std::to_string(columns.size() + 1);
        if (readBack) sql += " RETURNING rowid, *";
    } else if (op == Op::Insert) {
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
    return sql;
}

// An item more than the bank may hold is refused before it is written: past that many the
// shuffle cannot keep the order keys within 1..3000.
void RefuseItemBeyondLimit(Database::State& s, const engine::TableData& table) {
    if (table.name != "test1") return;
    sqlite3_stmt* st = s.Prepare("SELECT count(*) FROM test1");
    std::int64_t n = 0;
    int rc;
    {
        ResetOnExit reset{st};
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) n = sqlite3_column_int64(st, 0);
    }
    if (rc != SQLITE_ROW) s.Fail(rc, "cannot be read");
    if (n >= schema::kMaxItems)
        throw DbError(DbError::Code::InvalidOperation,
                      "The database '" + s.owner->Path() + "' holds " + std::to_string(n) +
                          " items, the most it may hold (" + std::to_string(schema::kMaxItems) +
                          "): no item can be added");
}

}  // namespace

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

    const bool autocommit = !inTxn;
    WriteTxn txn(*this, autocommit);
    const FileToken before = autocommit ? ReadToken(*this) : FileToken{};
    if (op == WriteOp::Insert) RefuseItemBeyondLimit(*this, table);

    RowPtr stored;
    {
        sqlite3_stmt* st = Prepare(WriteSql(op, table, columns, !known));
        ResetOnExit reset{st};
        for (std::size_t k = 0; k < values.size(); ++k)
            Bind(*this, st, static_cast<int>(k + 1), values[k]);
        if (op != WriteOp::Insert) {
            const int at = op == WriteOp::Update ? static_cast<int>(columns.size() + 1) : 1;
            if (const int rc = sqlite3_bind_int64(st, at, rowid); rc != SQLITE_OK)
                Fail(rc, "could not be written");
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            stored = RowFrom(st, static_cast<int>(table.columns.size()));
        if (duplicate && (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY)) {
            *duplicate = true;
            return nullptr;
        }
        if (rc != SQLITE_DONE) Fail(rc, "could not be written");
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

    // Keep the shared rows in step with our own write.
    FileToken after;
    try {
        ReadTxn read(*this);
        after = ReadToken(*this);
    } catch (const DbError&) {
    }
    const auto cacheOp = op == WriteOp::Update   ? rowcache::Op::Update
                         : op == WriteOp::Insert ? rowcache::Op::Insert
                                                 : rowcache::Op::Delete;
    rowcache::AfterOwnWrite(canonical, before, after, cacheOp, table.name, rowid, stored, known,
                            columns, values);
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

void Database::KeepReadOnly(const std::string& path) {
    const std::string canonical = RealPath(path);
    std::lock_guard<std::mutex> lock(gKeptMu);
    gKeptReadOnly.insert(canonical);
}

std::shared_ptr<Database> Database::Open(const std::string& path, bool readOnly,
                                         int lockWaitMs) {
    const FileFacts f = InspectFile(path);
    const bool ro = readOnly || !f.writable;
    if (ro) RepairForReading(f, path, lockWaitMs);
    sqlite3* handle = Connect(f.canonical, path, ro, lockWaitMs);

    std::shared_ptr<Database> db(new Database(path, handle, ro));
    State& s = *db->state_;
    s.canonical = f.canonical;
    s.dev = f.st.st_dev;
    s.ino = f.st.st_ino;
    try {
        CheckOncePerState(s);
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

void Database::SetLockWait(int ms) {
    if (const int rc = sqlite3_busy_timeout(db_, ms); rc != SQLITE_OK)
        state_->Fail(rc, "cannot be used");
}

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
            // if rolled back, and the record sets must show that, if the file can be read.
            if (sqlite3_get_autocommit(db_)) {
                state_->inTxn = false;
                state_->txnWrote = false;
                try {
                    ReloadAfterRollback();
                } catch (const DbError&) {
                }
            }
            state_->Fail(rc, "could not be written, and the changes were not saved");
        }
    }
    state_->inTxn = false;
    for (auto* set : state_->sets) set->wroteInTxn = false;
    if (state_->txnWrote) rowcache::Forget(state_->canonical);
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
