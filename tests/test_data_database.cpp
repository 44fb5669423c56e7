// Opening the database file: bad files give a clear DbError and stay as they were; a
// read-only file opens for reading; every change to the file is seen by the next open,
// whoever made it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/database.h"
#include "data/failed_log.h"
#include "data/recordset.h"
#include "data/schema.h"
#include "support/fixtures.h"

namespace qz {
namespace {

using testing::Item;
using testing::TempDb;
using testing::TempDir;
using Code = DbError::Code;

// Reads the whole file as raw bytes, for before-and-after comparisons that must catch any change.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the file's contents outright; trunc drops any longer earlier content.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The names in one folder, not recursive. Comparing two listings shows whether any journal, log or
// other file appeared beside the database.
std::set<std::string> Listing(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.insert(e.path().filename().string());
    return names;
}

// Runs SQL on a plain SQLite connection, bypassing Database, to play another tool. Without
// `create`, a missing file fails the assertion instead of being made. The ASSERT only returns from
// this helper, not from the calling test.
void Raw(const std::string& path, const std::string& sql, bool create = false) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db,
                              SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0), nullptr),
              SQLITE_OK);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "") << " in " << sql;
    sqlite3_free(err);
    sqlite3_close(db);
}

// The first column of the first row of a query, as text, read past our layer.
std::string Scalar(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    std::string out = "<no row>";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

// serial -> mondat as the file holds them, read past our layer.
std::map<std::int64_t, std::string> RawRows(const std::string& path) {
    std::map<std::int64_t, std::string> rows;
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT sorszam, mondat FROM test1", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        rows[sqlite3_column_int64(st, 0)] = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

// The same map read through the program's own snapshot. std::get throws if sorszam does not come
// back as an integer.
std::map<std::int64_t, std::string> OurRows(Database& db) {
    std::map<std::int64_t, std::string> rows;
    auto rs = db.CreateSnapshot("test1");
    while (!rs->Eof()) {
        rows[std::get<std::int64_t>(rs->Field("sorszam"))] = rs->Text("mondat");
        rs->MoveNext();
    }
    return rows;
}

std::string Mondat(const std::string& path, int serial) {
    auto rs = Database::Open(path)->OpenTable("test1");
    rs->SetIndex("sorszam");
    rs->Seek("=", std::int64_t{serial});
    return rs->NoMatch() ? "<none>" : rs->Text("mondat");
}

std::vector<ContentItem> ThreeItems() { return {Item(1, 10), Item(2, 20), Item(3, 30)}; }

// ---- bad files -------------------------------------------------------------------

struct BadFile {
    const char* name;
    Code code;
    // The expected DbError code, checked by the test besides the path and the problem word.
    const char* problem;  // a word the message must hold besides the path
};

// Runs once per BadFile value given to INSTANTIATE_TEST_SUITE_P below.
class BadFileTest : public ::testing::TestWithParam<BadFile> {};

// Makes the file for a case in `dir`; returns its path.
std::string MakeBadFile(const TempDir& dir, const std::string& name) {
    // Every case uses the same file name inside its own temporary folder.
    const std::string path = dir.File("st_data.mdb");
    // For "missing", only the path is returned; nothing is created.
    if (name == "missing") return path;
    if (name == "empty") WriteBytes(path, "");
    if (name == "text") WriteBytes(path, std::string(5000, 'x') + "\nnot a database\n");
    if (name == "folder") std::filesystem::create_directory(path);
    // The 16-byte SQLite header string with its closing NUL, followed by 84 zero bytes: a 100-byte
    // file that is only a database header. The length argument keeps the NUL, which a plain
    // C-string constructor would drop.
    if (name == "header-only") WriteBytes(path, std::string("SQLite format 3\0", 16) + std::string(84, '\0'));
    if (name == "damaged-page" || name == "truncated") {
        std::vector<ContentItem> items;
        for (int i = 1; i <= 300; ++i) items.push_back(Item(i, i));
        BuildDatabase(path, items);
        std::string bytes = ReadBytes(path);
        // "truncated" keeps the first half of the bytes. "damaged-page" fills bytes 4104 to 8191
        // with 0xA5 and leaves the 8 bytes from 4096 as they were.
        if (name == "truncated") bytes.resize(bytes.size() / 2);
        else for (std::size_t k = 4096 + 8; k < 8192; ++k) bytes[k] = static_cast<char>(0xA5);
        WriteBytes(path, bytes);
    }
    if (name == "damaged-index") {
        // One bit of one entry of the index sorrend points it at another row. The page is
        // still well-formed: only comparing the index with the rows finds it.
        std::vector<ContentItem> items;
        for (int i = 1; i <= 300; ++i) items.push_back(Item(i, i));
        BuildDatabase(path, items);
        std::string bytes = ReadBytes(path);
        // The page size is stored big-endian at offsets 16 and 17 of the SQLite header.
        const std::size_t pageSize = (std::uint8_t(bytes[16]) << 8) | std::uint8_t(bytes[17]);
        // rootpage is numbered from 1, so the page's byte offset is (rootpage − 1) × pageSize.
        const std::size_t page = (std::stoul(Scalar(path, "SELECT rootpage FROM sqlite_master "
                                                          "WHERE name = 'sorrend'")) - 1) * pageSize;
        // 0x0A is SQLite's flag for a leaf index b-tree page, whose header is 8 bytes long.
        EXPECT_EQ(bytes[page], 0x0A) << "not an index leaf page";
        // The cell pointer array follows the 8-byte header, with 2 big-endian bytes per entry, so
        // offset 20 is the eleventh cell's pointer.
        const std::size_t cell = page + ((std::uint8_t(bytes[page + 8 + 20]) << 8) |
                                         std::uint8_t(bytes[page + 8 + 21]));
        const std::size_t payload = std::uint8_t(bytes[cell]);  // below 128: one byte
        // The payload starts at cell + 1, so its last byte is at cell + payload. For example, a
        // payload of 4 covers cell + 1 to cell + 4.
        bytes[cell + payload] ^= 0x01;  // the last byte: the low byte of the row's rowid
        WriteBytes(path, bytes);
        // quick_check does not compare index entries with the table rows, so the file passes it.
        // Open's DbError here therefore comes from a deeper check.
        EXPECT_EQ(Scalar(path, "PRAGMA quick_check"), "ok");
    }
    // Builds a variant of schema::kCreateSql by text replacement and fills it with plain rows.
    if (name.rfind("schema-", 0) == 0 || name == "too-many-items") {
        const std::map<std::string, std::pair<std::string, std::string>> edits = {
            {"schema-sorrend-not-unique", {"CREATE UNIQUE INDEX sorrend", "CREATE INDEX sorrend"}},
            {"schema-no-index-sorszam", {"CREATE UNIQUE INDEX sorszam ON test1(sorszam);", ""}},
            {"schema-sorrend-partial", {"ON test1(sorrend2);", "ON test1(sorrend2) WHERE sorrend2 > 5;"}},
            {"schema-sorrend-two-columns", {"ON test1(sorrend2);", "ON test1(sorrend2, sorszam);"}},
            {"schema-no-kulcs2", {"  kulcs1   TEXT,\n  kulcs2   TEXT\n", "  kulcs1   TEXT\n"}},
            {"schema-sorrend2-text", {"sorrend2 INTEGER", "sorrend2 TEXT"}},
            {"schema-hiba1-no-felelet2", {"", ""}},
            {"schema-rowid-column", {"  kulcs2   TEXT\n);", "  kulcs2   TEXT,\n  rowid    INTEGER\n);"}},
            {"schema-without-rowid", {"  kulcs2   TEXT\n);", "  kulcs2   TEXT,\n  PRIMARY KEY (sorszam)\n) WITHOUT ROWID;"}},
            {"schema-hiba1-rowid-column", {"  felelet2 TEXT\n);\n", "  felelet2 TEXT,\n  RowId    TEXT\n);\n"}},
            {"too-many-items", {"", ""}},
        };
        std::string sql(schema::kCreateSql);
        const auto& [from, to] = edits.at(name);
        // Removes hiba1's felelet2 line; rfind takes the last match, which belongs to hiba1. The
        // comma after felelet1 is dropped as well ("  felelet1 TEXT," is 16 characters), so the
        // SQL still parses.
        if (name == "schema-hiba1-no-felelet2") {
            const auto at = sql.rfind("  felelet2 TEXT\n");
            sql.replace(at, std::string("  felelet2 TEXT\n").size(), "");
            sql.replace(sql.rfind("  felelet1 TEXT,"), 16, "  felelet1 TEXT");
        } else if (!from.empty()) {
            const auto at = sql.find(from);
            // Fails the case if the schema text no longer holds the snippet, instead of quietly
            // testing an unchanged schema.
            EXPECT_NE(at, std::string::npos) << from;
            sql.replace(at, from.size(), to);
        }
        // too-many-items needs 1501 rows, one past the limit that the DatabaseLimit test below
        // fills to. The other schema cases need only a few.
        const int rows = name == "too-many-items" ? 1501 : 3;
        // One hiba1 row, so these files differ from a good one only in the edited part.
        sql += "INSERT INTO hiba1 (hiba) VALUES ('0');";
        // A recursive CTE counts 1 to `rows` and inserts each number as both sorszam and sorrend2,
        // which keeps both unique indexes satisfied.
        sql += "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
               std::to_string(rows) + ") INSERT INTO test1 (sorszam, sorrend2, szint) " +
               "SELECT i, i, 1 FROM n;";
        Raw(path, sql, true);
    }
    // 32768 and 40000 both lie above the signed 16-bit range; the expected message names 40000.
    if (name == "serial-beyond-16-bit") BuildDatabase(path, {Item(1, 10), Item(32768, 20), Item(40000, 30)});
    if (name == "serial-below-16-bit") BuildDatabase(path, {Item(-32769, 10), Item(2, 20)});
    // Leaves the file marked for write-ahead logging with a change written through the log, then
    // removes write permission.
    if (name == "wal-read-only") {
        BuildDatabase(path, {Item(1, 10)});
        Raw(path, "PRAGMA journal_mode = WAL; UPDATE test1 SET szint = 2");
        ::chmod(path.c_str(), 0444);
    }
    // SQLite table names ignore case, so "Test1" stands for test1 and leaves hiba1 as the only
    // missing table.
    if (name == "no-tables" || name == "no-hiba1") {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, name == std::string("no-tables") ? "CREATE TABLE other(x)" : "CREATE TABLE Test1(sorszam)",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    return path;
}

// Open must throw, and it must create, change or delete nothing: no file for "missing", no journal
// beside a damaged file, no edit to a read-only one.
TEST_P(BadFileTest, GivesADbErrorNamingThePathAndLeavesTheFileAsItWas) {
    const BadFile& c = GetParam();
    TempDir dir;
    const std::string path = MakeBadFile(dir, c.name);
    // Bytes are compared only when the path is a regular file, which rules out "missing" and
    // "folder".
    const bool isFile = std::filesystem::is_regular_file(path);
    const std::string before = isFile ? ReadBytes(path) : "";
    const auto listing = Listing(dir.Folder());
    try {
        Database::Open(path);
        FAIL() << c.name << " opened";
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), c.code) << e.what();
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
    }
    // A failed open must not create the file or replace the folder.
    EXPECT_EQ(std::filesystem::is_regular_file(path), isFile);
    if (isFile) EXPECT_TRUE(ReadBytes(path) == before) << "the file was changed";
    EXPECT_EQ(Listing(dir.Folder()), listing);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadFileTest,
    ::testing::Values(BadFile{"missing", Code::FileMissing, "does not exist"},
                      BadFile{"empty", Code::NotADatabase, "empty"},
                      BadFile{"text", Code::NotADatabase, "not an SQLite database"},
                      BadFile{"folder", Code::NotADatabase, "not a file"},
                      BadFile{"header-only", Code::NotADatabase, "database"},
                      BadFile{"damaged-page", Code::NotADatabase, "damaged"},
                      BadFile{"truncated", Code::NotADatabase, "damaged"},
                      BadFile{"damaged-index", Code::NotADatabase, "damaged"},
                      BadFile{"no-tables", Code::MissingTable, "test1"},
                      BadFile{"no-hiba1", Code::MissingTable, "hiba1"},
                      BadFile{"schema-sorrend-not-unique", Code::WrongSchema, "unique index sorrend on test1(sorrend2)"},
                      BadFile{"schema-no-index-sorszam", Code::WrongSchema, "unique index sorszam on test1(sorszam)"},
                      BadFile{"schema-sorrend-partial", Code::WrongSchema, "unique index sorrend"},
                      BadFile{"schema-sorrend-two-columns", Code::WrongSchema, "unique index sorrend"},
                      BadFile{"schema-no-kulcs2", Code::WrongSchema, "test1 has no column kulcs2"},
                      BadFile{"schema-sorrend2-text", Code::WrongSchema, "test1.sorrend2 is of type TEXT, not INTEGER"},
                      BadFile{"schema-hiba1-no-felelet2", Code::WrongSchema, "hiba1 has no column felelet2"},
                      BadFile{"schema-rowid-column", Code::WrongSchema, "test1 has a column named rowid"},
                      BadFile{"schema-without-rowid", Code::WrongSchema, "test1 is made WITHOUT ROWID"},
                      BadFile{"schema-hiba1-rowid-column", Code::WrongSchema, "hiba1 has a column named RowId"},
                      BadFile{"too-many-items", Code::WrongSchema, "1501 items"},
                      BadFile{"serial-beyond-16-bit", Code::WrongSchema,
                              "the item with the serial 40000 (\"Frase 40000 _____.\") is out of range: "
                              "serials go up to 32767"},
                      BadFile{"serial-below-16-bit", Code::WrongSchema,
                              "the item with the serial -32769 (\"Frase -32769 _____.\") is out of range: "
                              "serials go down to -32768"},
                      BadFile{"wal-read-only", Code::ReadOnly, "write-ahead log"}),
    [](const auto& info) {
        // gtest parameter names allow only letters, digits and underscores, so hyphens become
        // underscores.
        std::string n = info.param.name;
        std::replace(n.begin(), n.end(), '-', '_');
        return n;
    });

TEST(DatabaseSchema, OtherTablesColumnsAndIndexesBesideTheNeededOnesAreAccepted) {
    TempDb tmp(ThreeItems());
    // An extra table, an extra column in test1 and an extra index on it.
    Raw(tmp.Path(),
        "CREATE TABLE notes (at TEXT, remark TEXT); ALTER TABLE test1 ADD COLUMN note TEXT; "
        "CREATE INDEX byszint ON test1(szint)");
    auto db = Database::Open(tmp.Path());
    EXPECT_EQ(OurRows(*db).size(), 3u);
}

// A bank made with another tool may carry triggers: the program's own writes fire none of
// them, and the triggers themselves stay in the file.
TEST(DatabaseSchema, TriggersInTheBankDoNotFireOnTheProgramsWrites) {
    TempDb tmp(ThreeItems());
    // on_key and on_log would empty hiba1's sentences, delete all of test1 and log to `fired`.
    // keep_log aborts any delete from hiba1.
    Raw(tmp.Path(),
        "INSERT INTO hiba1 (hiba, mondat) VALUES ('B', 'logged');"
        "CREATE TABLE fired (what TEXT);"
        "CREATE TRIGGER on_key AFTER UPDATE OF sorrend2 ON test1 BEGIN "
        "  UPDATE hiba1 SET mondat = 'replaced'; INSERT INTO fired VALUES ('update'); END;"
        "CREATE TRIGGER on_log BEFORE INSERT ON hiba1 BEGIN "
        "  DELETE FROM test1; INSERT INTO fired VALUES ('insert'); END;"
        "CREATE TRIGGER keep_log BEFORE DELETE ON hiba1 BEGIN SELECT RAISE(ABORT, 'kept'); END;");
    {
        auto db = Database::Open(tmp.Path());
        auto items = db->OpenDynaset("test1");
        items->Edit();
        items->SetField("sorrend2", std::int64_t{11});
        items->Update();
        auto log = db->OpenDynaset("hiba1");
        log->AddNew();
        log->SetField("hiba", Value(std::string("C")));
        log->Update();
        // Empties the failure log even though keep_log aborts deletes from hiba1.
        EmptyFailedLog(*log);
    }
    // An empty `fired` shows that no trigger ran during the update, the insert or the emptying.
    EXPECT_EQ(Scalar(tmp.Path(), "SELECT count(*) FROM fired"), "0");
    EXPECT_EQ(Scalar(tmp.Path(), "SELECT count(*) FROM test1"), "3");
    EXPECT_EQ(Scalar(tmp.Path(), "SELECT sorrend2 FROM test1 WHERE sorszam = 1"), "11");
    // Afterwards hiba1 holds exactly one row, with hiba '0'. The 'B' and 'C' rows are gone, even
    // though keep_log would have blocked their deletion.
    EXPECT_EQ(Scalar(tmp.Path(), "SELECT count(*) || ' ' || min(hiba) FROM hiba1"), "1 0");
    EXPECT_EQ(Scalar(tmp.Path(), "SELECT count(*) FROM sqlite_master WHERE type = 'trigger'"), "3");
}

// ---- journal: nothing beside a file that cannot be written --------------------------

TEST(DatabaseJournal, AWalBankIsRefusedWhileReadOnlyAndTurnedToTheJournalOnceWritable) {
    TempDb tmp(ThreeItems());
    // Switches the bank to WAL journaling and writes through the log, as another tool might.
    Raw(tmp.Path(), "PRAGMA journal_mode = WAL; UPDATE test1 SET szint = 2 WHERE sorszam = 1");
    const auto listing = Listing(tmp.Folder());
    ASSERT_EQ(::chmod(tmp.Path().c_str(), 0444), 0);
    EXPECT_THROW(Database::Open(tmp.Path()), DbError);
    // The second argument asks for a read-only open. It fails too, because reading a WAL file
    // needs files beside it that a read-only file cannot get.
    EXPECT_THROW(Database::Open(tmp.Path(), true), DbError);
    EXPECT_EQ(Listing(tmp.Folder()), listing);

    ASSERT_EQ(::chmod(tmp.Path().c_str(), 0644), 0);
    {
        auto db = Database::Open(tmp.Path());
        EXPECT_FALSE(db->IsReadOnly());
        auto rs = db->OpenDynaset("test1");
        rs->Edit();
        rs->SetField("mondat", std::string("written"));
        rs->Update();
        // Even while writing, no -wal or -shm file appears.
        EXPECT_EQ(Listing(tmp.Folder()), listing);
    }
    EXPECT_EQ(Mondat(tmp.Path(), 1), "written");
    // After the write the file reports the delete (rollback) journal mode, so it no longer needs a
    // log beside it.
    EXPECT_EQ(Scalar(tmp.Path(), "PRAGMA journal_mode"), "delete");
    EXPECT_EQ(Listing(tmp.Folder()), listing);
}

TEST(DatabaseJournal, AReadOnlyBankLeavesNothingBesideItAndWorksOnceWritableAgain) {
    TempDb tmp(ThreeItems());
    const auto listing = Listing(tmp.Folder());
    ASSERT_EQ(::chmod(tmp.Path().c_str(), 0444), 0);
    {
        // Open without the read-only flag still falls back to reading when the file cannot be
        // written.
        auto db = Database::Open(tmp.Path());
        ASSERT_TRUE(db->IsReadOnly());
        EXPECT_EQ(OurRows(*db).size(), 3u);
        EXPECT_EQ(Listing(tmp.Folder()), listing);
    }
    ASSERT_EQ(::chmod(tmp.Path().c_str(), 0644), 0);
    auto db = Database::Open(tmp.Path());
    EXPECT_FALSE(db->IsReadOnly());
    auto log = db->OpenDynaset("hiba1");
    log->AddNew();
    log->SetField("hiba", std::string("B"));
    log->Update();
    // The row added here, plus the one the built bank already holds in hiba1.
    EXPECT_EQ(log->RecordCount(), 2);
    EXPECT_EQ(Listing(tmp.Folder()), listing);
}

// ---- the most items a bank holds ---------------------------------------------------

TEST(DatabaseLimit, TheItemAfterTheMostABankHoldsIsRefusedUnwritten) {
    std::vector<ContentItem> items;
    // One item short of schema::kMaxItems.
    for (int i = 1; i <= schema::kMaxItems - 1; ++i) items.push_back(Item(i, i));
    TempDb tmp(items);
    auto db = Database::Open(tmp.Path());
    auto rs = db->OpenTable("test1");
    // Gives each new row the same sorszam and sorrend2, so neither unique index refuses it.
    auto add = [&](int serial) {
        rs->AddNew();
        rs->SetField("sorszam", std::int64_t{serial});
        rs->SetField("sorrend2", std::int64_t{serial});
        rs->Update();
    };
    add(schema::kMaxItems);  // the last one that fits
    try {
        add(schema::kMaxItems + 1);
        FAIL() << "a database took more than the most it may hold";
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), Code::InvalidOperation);
        // The refusal message must name 1500.
        EXPECT_NE(std::string(e.what()).find("1500"), std::string::npos) << e.what();
    }
    // The count stays at kMaxItems, so the refused row was not written.
    EXPECT_EQ(Scalar(tmp.Path(), "SELECT count(*) FROM test1"), std::to_string(schema::kMaxItems));
}

// ---- read-only -------------------------------------------------------------------

// ---- a file locked by another program ----------------------------------------------

TEST(DatabaseLock, MeetingAnotherProgramsLockSaysSoNamingTheFile) {
    TempDb tmp(ThreeItems());
    // The exact text a user sees, the same for opening and for writing.
    const std::string said =
        "The database '" + tmp.Path() +
        "' is in use by another program, which has locked it. Try again when that program "
        "has finished with it.";
    // Opened before the lock is taken, to show that an existing connection meets it too.
    auto before = Database::Open(tmp.Path());
    auto table = before->OpenTable("test1");
    {
        // Another process holds an exclusive lock on the file for as long as `other` lives.
        testing::OtherProgramLock other(tmp.Path(), "BEGIN EXCLUSIVE");
        ASSERT_TRUE(other.Holding());
        for (bool readOnly : {false, true}) {
            try {
                // The third argument bounds the wait for the lock, so each attempt fails quickly
                // instead of blocking the test.
                Database::Open(tmp.Path(), readOnly, 50);
                ADD_FAILURE() << "opened a locked file";
            } catch (const DbError& e) {
                EXPECT_EQ(e.code(), Code::Locked);
                EXPECT_EQ(std::string(e.what()), said);
            }
        }
        // A connection opened before meets the lock on its next read or write.
        before->SetLockWait(50);
        try {
            table->Edit();
            table->SetField("mondat", std::string("x"));
            table->Update();
            ADD_FAILURE() << "wrote to a locked file";
        } catch (const DbError& e) {
            EXPECT_EQ(e.code(), Code::Locked);
            EXPECT_EQ(std::string(e.what()), said);
        }
        // Drops the edit that failed, leaving the record set with no pending change before the
        // lock is released.
        table->CancelUpdate();
    }
    // The lock gone, all is as before and open again.
    EXPECT_EQ(RawRows(tmp.Path())[1], "Frase 1 _____.");
    EXPECT_EQ(OurRows(*Database::Open(tmp.Path(), false, 50)).size(), 3u);
}

TEST(DatabaseReadOnly, AFileNobodyMayWriteOpensForReadingOnly) {
    TempDb tmp(ThreeItems());
    ASSERT_EQ(::chmod(tmp.Path().c_str(), 0444), 0);
    const std::string before = ReadBytes(tmp.Path());
    const auto listing = Listing(tmp.Folder());
    // Open without the read-only flag, on a file that cannot be written.
    auto db = Database::Open(tmp.Path());
    EXPECT_TRUE(db->IsReadOnly());
    auto rs = db->OpenDynaset("test1");
    EXPECT_EQ(rs->RecordCount(), 3);
    EXPECT_EQ(rs->Text("mondat"), "Frase 1 _____.");
    try {
        rs->Edit();
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), Code::ReadOnly);
    }
    auto log = db->OpenDynaset("hiba1");
    EXPECT_THROW(log->AddNew(), DbError);
    // Releases the connection before its record sets, so the check also covers record sets that
    // outlive their Database.
    db.reset();
    rs.reset();
    log.reset();
    EXPECT_TRUE(ReadBytes(tmp.Path()) == before);
    EXPECT_EQ(Listing(tmp.Folder()), listing);
}

TEST(DatabaseReadOnly, WritesBelowTheRecordSetAreRefusedToo) {
    TempDb tmp(ThreeItems());
    // A read-only open of a file that could be written.
    auto db = Database::Open(tmp.Path(), true);
    // A read-only connection cannot start writing even through a transaction.
    db->BeginTrans();
    auto rs = db->OpenDynaset("test1");
    EXPECT_THROW(rs->Edit(), DbError);
    // Rolls back the empty transaction; the raw read then confirms that the table still has its 3
    // rows.
    db->Rollback();
    EXPECT_EQ(RawRows(tmp.Path()).size(), 3u);
}

// A writer killed half-way through writing pages into the file leaves a hot journal.
void CrashWhileWriting(const std::string& path) {
    // The child uses plain SQLite only, so that its killed process affects nothing but the file.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // A tiny page cache makes SQLite write changed pages into the file before COMMIT.
        sqlite3_exec(db, "PRAGMA cache_size = 5; BEGIN; UPDATE test1 SET mondat = 'lost ' || mondat",
                     nullptr, nullptr, nullptr);
        // SIGKILL ends the child at once, with no rollback, close, destructor or atexit handler,
        // which leaves the journal hot.
        raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Checks that the child died from a signal and did not exit normally.
    ASSERT_TRUE(WIFSIGNALED(status));
}

// 1500 items with sentences over 200 bytes each fill far more pages than a 5-page cache holds, so
// the crashed UPDATE has to spill pages into the file.
std::vector<ContentItem> ManyItems() {
    std::vector<ContentItem> items;
    for (int i = 1; i <= 1500; ++i) {
        items.push_back(Item(i, i));
        items.back().mondat = std::string(200, 'x') + " _____.";
    }
    return items;
}

TEST(DatabaseRecovery, AReadOnlyOpenAfterACrashSeesTheFileAsBefore) {
    TempDb tmp(ManyItems());
    const auto before = RawRows(tmp.Path());
    CrashWhileWriting(tmp.Path());
    std::error_code ec;
    ASSERT_GT(std::filesystem::file_size(tmp.Path() + "-journal", ec), 0u) << "no hot journal";
    // A read-only open still rolls the hot journal back: rows match the state before the crash,
    // and the journal is deleted.
    auto db = Database::Open(tmp.Path(), true);
    EXPECT_EQ(OurRows(*db), before);
    EXPECT_FALSE(std::filesystem::exists(tmp.Path() + "-journal"));
}

TEST(DatabaseRecovery, AFileThatCannotBeRepairedSaysSo) {
    TempDb tmp(ManyItems());
    CrashWhileWriting(tmp.Path());
    // With write permission removed, the hot journal can no longer be rolled back into the file.
    ASSERT_EQ(::chmod(tmp.Path().c_str(), 0444), 0);
    const std::string bytes = ReadBytes(tmp.Path());
    try {
        Database::Open(tmp.Path());
        FAIL() << "opened";
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), Code::ReadOnly);
        EXPECT_NE(std::string(e.what()).find("half-written"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(tmp.Path()), std::string::npos) << e.what();
    }
    // The refused open leaves the half-written bytes exactly as the crash left them.
    EXPECT_TRUE(ReadBytes(tmp.Path()) == bytes);
}

// ---- no extra files, no creation --------------------------------------------------

TEST(DatabaseFiles, OpeningReadingAndWritingLeaveNoOtherFiles) {
    TempDb tmp(ThreeItems());
    const auto listing = Listing(tmp.Folder());
    {
        auto db = Database::Open(tmp.Path());
        auto rs = db->OpenDynaset("test1");
        rs->Edit();
        rs->SetField("mondat", std::string("x"));
        rs->Update();
        // A second write inside an explicit transaction. The listing must match before and after
        // both writes.
        db->BeginTrans();
        rs->Edit();
        rs->SetField("mondat", std::string("y"));
        rs->Update();
        db->CommitTrans();
        EXPECT_EQ(Listing(tmp.Folder()), listing);
    }
    EXPECT_EQ(Listing(tmp.Folder()), listing);
    // The committed transaction's value is the one that stays.
    EXPECT_EQ(Mondat(tmp.Path(), 1), "y");
}

// ---- every change is seen by the next open -----------------------------------------

TEST(DatabaseCache, AWriteThroughAnotherConnectionIsSeen) {
    TempDb tmp(ThreeItems());
    // Opened and used before the other writes, to show that it does not keep serving old rows.
    auto longLived = Database::Open(tmp.Path());
    EXPECT_EQ(Mondat(tmp.Path(), 2), "Frase 2 _____.");
    {
        auto other = Database::Open(tmp.Path());
        auto rs = other->OpenTable("test1");
        rs->SetIndex("sorszam");
        rs->Seek("=", std::int64_t{2});
        rs->Edit();
        rs->SetField("mondat", std::string("changed by another connection"));
        rs->Update();
    }
    // Both a fresh open and the long-lived connection must see the other connection's committed
    // change.
    EXPECT_EQ(Mondat(tmp.Path(), 2), "changed by another connection");
    EXPECT_EQ(OurRows(*longLived)[2], "changed by another connection");
}

TEST(DatabaseCache, AWriteThroughTheSqliteApiIsSeen) {
    TempDb tmp(ThreeItems());
    auto longLived = Database::Open(tmp.Path());
    EXPECT_EQ(OurRows(*longLived).size(), 3u);
    // Each of the raw update, insert and delete below must be visible through the long-lived
    // connection, not just a fresh one.
    Raw(tmp.Path(), "UPDATE test1 SET mondat = 'raw' WHERE sorszam = 3");
    EXPECT_EQ(Mondat(tmp.Path(), 3), "raw");
    EXPECT_EQ(OurRows(*longLived)[3], "raw");
    Raw(tmp.Path(), "INSERT INTO test1 (sorszam, sorrend2, mondat) VALUES (4, 40, 'new')");
    EXPECT_EQ(Mondat(tmp.Path(), 4), "new");
    EXPECT_EQ(OurRows(*longLived).size(), 4u);
    Raw(tmp.Path(), "DELETE FROM hiba1");
    EXPECT_EQ(longLived->OpenDynaset("hiba1")->RecordCount(), 0);
}

TEST(DatabaseCache, AWriteByAnotherProcessIsSeen) {
    TempDb tmp(ThreeItems());
    EXPECT_EQ(Mondat(tmp.Path(), 1), "Frase 1 _____.");
    // A separate process writes to the file, so no memory is shared with this one.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(tmp.Path().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db, "UPDATE test1 SET mondat = 'other process' WHERE sorszam = 1",
                              nullptr, nullptr, nullptr);
        sqlite3_close(db);
        // _exit skips the atexit handlers and gtest teardown in the forked child. The exit code
        // tells the parent whether the UPDATE succeeded.
        _exit(rc == SQLITE_OK ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(Mondat(tmp.Path(), 1), "other process");
}

TEST(DatabaseCache, AWriteFromAnOlderRecordSetKeepsOthersChangesToTheRow) {
    TempDb tmp(ThreeItems());
    auto a = Database::Open(tmp.Path());
    auto rs = a->OpenDynaset("test1");  // holds row 1 as it is now
    // Changes row 1 behind the record set's back, after it was opened.
    Raw(tmp.Path(), "UPDATE test1 SET mondat = 'changed meanwhile' WHERE sorszam = 1");
    EXPECT_EQ(Mondat(tmp.Path(), 1), "changed meanwhile");
    // This edit only sets sorrend2. The Update must not write back the mondat the record set held
    // from before the raw change.
    rs->Edit();
    rs->SetField("sorrend2", std::int64_t{11});
    rs->Update();
    EXPECT_EQ(Mondat(tmp.Path(), 1), "changed meanwhile");
    EXPECT_EQ(RawRows(tmp.Path())[1], "changed meanwhile");
}

TEST(DatabaseCache, AReplacedFileIsSeen) {
    TempDb tmp(ThreeItems());
    TempDb other({Item(7, 70), Item(8, 80), Item(9, 90)});
    EXPECT_EQ(OurRows(*Database::Open(tmp.Path())).size(), 3u);
    // rename replaces the file at tmp.Path() with another bank, whose serials are 7, 8 and 9.
    std::filesystem::rename(other.Path(), tmp.Path());
    // The new open must read the replacing file, not rows remembered from the first open.
    auto rows = OurRows(*Database::Open(tmp.Path()));
    EXPECT_EQ(rows.count(7), 1u);
    EXPECT_EQ(rows.count(1), 0u);
}

TEST(DatabaseCache, UncommittedWritesStayWithTheirConnection) {
    TempDb tmp(ThreeItems());
    auto a = Database::Open(tmp.Path());
    auto rs = a->OpenDynaset("test1");
    a->BeginTrans();
    rs->Edit();
    rs->SetField("mondat", std::string("pending"));
    rs->Update();
    // The connection that wrote sees its own pending change, while a fresh open still reads the
    // committed sentence.
    EXPECT_EQ(OurRows(*a)[1], "pending");
    EXPECT_EQ(Mondat(tmp.Path(), 1), "Frase 1 _____.");
    a->CommitTrans();
    EXPECT_EQ(Mondat(tmp.Path(), 1), "pending");
}

// Many small changes by every kind of writer, each followed by a read through a fresh open
// and through long-lived connections, compared with what SQLite itself reads.
TEST(DatabaseCache, MixedWritersNeverShowAStaleRow) {
    std::vector<ContentItem> items;
    for (int i = 1; i <= 40; ++i) items.push_back(Item(i, i * 10));
    TempDb tmp(items);
    auto a = Database::Open(tmp.Path());
    auto b = Database::Open(tmp.Path());
    // A fixed seed repeats the same 150 steps on each run, so a failing step can be found again by
    // its number.
    std::mt19937 rng(20240611);
    int nextSerial = 41;
    for (int step = 0; step < 150; ++step) {
        // The row to act on is picked from what SQLite itself holds now, so it always exists.
        const auto rows = RawRows(tmp.Path());
        auto it = rows.begin();
        std::advance(it, rng() % rows.size());
        const std::int64_t serial = it->first;
        const std::string text = "t" + std::to_string(step);
        // Five kinds of writer: a raw update, an edit through long-lived a or b in turn, an add
        // through a fresh connection, a delete through a, and a raw insert.
        switch (rng() % 5) {
            case 0:
                Raw(tmp.Path(), "UPDATE test1 SET mondat = '" + text +
                                    "' WHERE sorszam = " + std::to_string(serial));
                break;
            case 1: {
                auto rs = (step % 2 ? a : b)->OpenTable("test1");
                rs->SetIndex("sorszam");
                rs->Seek("=", serial);
                rs->Edit();
                rs->SetField("mondat", text);
                rs->Update();
                break;
            }
            case 2: {
                auto rs = Database::Open(tmp.Path())->OpenDynaset("test1");
                rs->AddNew();
                // nextSerial is shared with the raw insert and only grows, so no serial is used
                // twice, even after deletes. sorrend2 = serial × 10 stays clear of the first 40
                // items' keys.
                rs->SetField("sorszam", std::int64_t{nextSerial});
                rs->SetField("sorrend2", std::int64_t{nextSerial * 10});
                rs->SetField("mondat", text);
                rs->Update();
                ++nextSerial;
                break;
            }
            case 3: {
                // Deletes only while the table has at least 10 rows, so it never empties.
                if (rows.size() < 10) break;
                auto rs = a->OpenDynaset("test1");
                // FindFirst searches by criteria text; NoMatch would mean the dynaset missed a row
                // that SQLite holds.
                rs->FindFirst("sorszam = " + std::to_string(serial));
                ASSERT_FALSE(rs->NoMatch());
                rs->Delete();
                break;
            }
            case 4:
                Raw(tmp.Path(), "INSERT INTO test1 (sorszam, sorrend2, mondat) VALUES (" +
                                    std::to_string(nextSerial) + ", " +
                                    std::to_string(nextSerial * 10) + ", '" + text + "')");
                ++nextSerial;
                break;
        }
        // Every step compares a fresh open and both long-lived connections with SQLite's own read
        // of the file.
        const auto truth = RawRows(tmp.Path());
        ASSERT_EQ(OurRows(*Database::Open(tmp.Path())), truth) << "step " << step;
        ASSERT_EQ(OurRows(*a), truth) << "step " << step;
        ASSERT_EQ(OurRows(*b), truth) << "step " << step;
    }
}

}  // namespace
}  // namespace qz
