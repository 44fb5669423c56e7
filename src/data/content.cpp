/*
 * Reads content files of '|'-separated lines into ContentItem records, checks each line and the
 * uniqueness of sorszam and sorrend2, and writes the items into a new SQLite database.
 * ReadContentFolder reads every .txt file of a folder in file name order through ReadContentFile,
 * then checks uniqueness again across all files. BuildDatabase creates the file exclusively, and
 * WriteAll then creates the schema and inserts the items and the hiba1 placeholder row in one
 * transaction. Problems are thrown as std::runtime_error naming the file, and the line where one
 * is known; a failed build removes the file it created.
 */
#include "data/content.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

#include "data/item_rules.h"
#include "data/schema.h"

namespace qz {
namespace {

// Fields per line, in the order sorszam, sorrend2, szint, kulcs1, kulcs2, mondat, a, b, c, d,
// felelet1, felelet2.
constexpr std::size_t kFieldCount = 12;

// A text of only whitespace gives an empty string.
std::string Trim(std::string_view s) {
    const char* ws = " \t\r\n\v\f";
    const auto b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(ws);
    return std::string(s.substr(b, e - b + 1));
}

[[noreturn]] void Fail(const std::string& file, int line, const std::string& what) {
    throw std::runtime_error(file + ":" + std::to_string(line) + ": " + what);
}

// Reads a whole number in lo..hi. from_chars takes no + sign, and p != end refuses trailing text:
// 12x is not a whole number, 99999 for sorszam is outside 1..32767, and a value beyond int is
// reported as not a whole number.
int Number(const std::string& text, const char* name, int lo, int hi, const std::string& file,
           int line) {
    int v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || p != end)
        Fail(file, line, std::string(name) + " \"" + text + "\" is not a whole number");
    if (v < lo || v > hi)
        Fail(file, line, std::string(name) + " " + text + " is outside " + std::to_string(lo) +
                             ".." + std::to_string(hi));
    return v;
}

// Serials and order keys must be unique in the file; say where the first one was.
void CheckUnique(const std::vector<ContentItem>& items) {
    // Each map keeps the first item with a key, and a failed emplace points at it; serial and
    // order key are checked independently, and the later item is the one that fails.
    std::map<int, const ContentItem*> serials, orders;
    for (const auto& it : items) {
        auto [s, newSerial] = serials.emplace(it.sorszam, &it);
        if (!newSerial)
            Fail(it.file, it.line,
                 "sorszam " + std::to_string(it.sorszam) + " is already used at " +
                     s->second->file + ":" + std::to_string(s->second->line));
        auto [o, newOrder] = orders.emplace(it.sorrend2, &it);
        if (!newOrder)
            Fail(it.file, it.line,
                 "sorrend2 " + std::to_string(it.sorrend2) + " is already used at " +
                     o->second->file + ":" + std::to_string(o->second->line));
    }
}

// Finalizes the statement when the scope ends, including when a bind or step throws; finalizing a
// null statement does nothing.
struct Stmt {
    sqlite3_stmt* s = nullptr;
    ~Stmt() { sqlite3_finalize(s); }
};

void Check(sqlite3* db, int rc, const std::string& path, const char* what) {
    // Step results SQLITE_ROW and SQLITE_DONE pass too, so the same check serves exec, prepare,
    // bind and step.
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(path + ": " + what + ": " + sqlite3_errmsg(db));
}

void BindText(sqlite3* db, sqlite3_stmt* st, int i, const std::string& s, const std::string& path) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the string need not outlive the bind.
    Check(db, sqlite3_bind_text64(st, i, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8), path,
          "bind");
}

void WriteAll(sqlite3* db, const std::string& path, const std::vector<ContentItem>& items) {
    // Everything runs in one transaction; a throw leaves it uncommitted, and BuildDatabase then
    // deletes the file.
    Check(db, sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), path, "begin");
    Check(db, sqlite3_exec(db, std::string(schema::kCreateSql).c_str(), nullptr, nullptr, nullptr),
          path, "schema");
    Check(db, sqlite3_exec(db, std::string(schema::kCreateResultsSql).c_str(), nullptr, nullptr, nullptr),
          path, "results table");
    {
        Stmt ins;
        Check(db,
              sqlite3_prepare_v2(db,
                                 "INSERT INTO test1 (sorszam, sorrend2, szint, mondat, a, b, c, d, "
                                 "felelet1, felelet2, kulcs1, kulcs2) "
                                 "VALUES (?,?,?,?,?,?,?,?,?,?,?,?)",
                                 -1, &ins.s, nullptr),
              path, "prepare");
        for (const auto& it : items) {
            sqlite3_reset(ins.s);  // its code repeats the last step's, checked below
            Check(db, sqlite3_bind_int(ins.s, 1, it.sorszam), path, "bind");
            Check(db, sqlite3_bind_int(ins.s, 2, it.sorrend2), path, "bind");
            Check(db, sqlite3_bind_int(ins.s, 3, it.szint), path, "bind");
            // Parameters 4 to 12 follow the column list of the INSERT, which differs from the
            // order of the fields in the file.
            int k = 4;
            for (const std::string* text : {&it.mondat, &it.a, &it.b, &it.c, &it.d, &it.felelet1,
                                            &it.felelet2, &it.kulcs1, &it.kulcs2})
                BindText(db, ins.s, k++, *text, path);
            const int rc = sqlite3_step(ins.s);
            if (rc != SQLITE_DONE) {
                // Items read from a file name their file and line; others name their sorszam.
                const std::string where =
                    it.file.empty() ? std::string("item ") + std::to_string(it.sorszam)
                                    : it.file + ":" + std::to_string(it.line);
                throw std::runtime_error(where + ": " + sqlite3_errmsg(db));
            }
        }
    }
    // The failed-items log starts with its one permanent placeholder row: the review skips
    // the first record and the clean-up keeps it.
    Check(db,
          sqlite3_exec(db,
                       "INSERT INTO hiba1 (hiba, mondat, a, b, c, d, felelet1, felelet2) "
                       "VALUES ('0', '', '', '', '', '', '', '')",
                       nullptr, nullptr, nullptr),
          path, "placeholder");
    Check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), path, "commit");
}

}  // namespace

std::vector<ContentItem> ReadContentFile(const std::string& path) {
    // Binary mode keeps a carriage return at line ends; Trim removes it.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    std::vector<ContentItem> items;
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // The three-byte prefix tested here is removed on the first line only, so it does not
        // stick to sorszam.
        if (lineNo == 1 && raw.rfind("\xEF\xBB\xBF", 0) == 0) raw.erase(0, 3);
        const std::string line = Trim(raw);
        // Blank and # lines are skipped but still counted, so reported line numbers match the
        // file.
        if (line.empty() || line[0] == '#') continue;

        std::vector<std::string> f;
        std::size_t start = 0;
        for (;;) {
            const auto bar = line.find('|', start);
            // Without a further bar, bar is npos and the substring takes the rest of the line:
            // 1|2|3 gives three fields, and a line ending in | gives an empty last field.
            f.push_back(Trim(std::string_view(line).substr(start, bar - start)));
            if (bar == std::string::npos) break;
            start = bar + 1;
        }
        if (f.size() != kFieldCount)
            Fail(path, lineNo,
                 "expected " + std::to_string(kFieldCount) + " fields separated by \"|\", found " +
                     std::to_string(f.size()));

        ContentItem it;
        it.file = path;
        it.line = lineNo;
        it.sorszam = Number(f[0], "sorszam", 1, 32767, path, lineNo);
        it.sorrend2 = Number(f[1], "sorrend2", 1, 3000, path, lineNo);
        it.szint = Number(f[2], "szint", 1, 3, path, lineNo);
        it.kulcs1 = f[3];
        it.kulcs2 = f[4];
        it.mondat = f[5];
        it.a = f[6];
        it.b = f[7];
        it.c = f[8];
        it.d = f[9];
        it.felelet1 = f[10];
        it.felelet2 = f[11];
        // The rules the editor and the content checks apply too.
        const auto problems = CheckItem(it);
        // Only the first problem is reported, and the whole line fails.
        if (!problems.empty()) Fail(path, lineNo, problems.front().message);
        items.push_back(std::move(it));
    }
    // getline stops at the end of the file and on an error alike; bad() tells a read error apart
    // from the end.
    if (in.bad()) throw std::runtime_error(path + ": read error");
    // Unique within this file; ReadContentFolder checks again across files.
    CheckUnique(items);
    return items;
}

std::vector<ContentItem> ReadContentFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) throw std::runtime_error(folder + ": not a folder");
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        // Only regular files whose extension is exactly .txt are read.
        if (e.path().extension() == ".txt" && e.is_regular_file()) files.push_back(e.path());
    }
    // An error opening the folder leaves the iterator at its end, so the loop is skipped and the
    // error surfaces here.
    if (ec) throw std::runtime_error(folder + ": " + ec.message());
    // Sorting by name makes the item order, and which of two duplicates is reported, the same on
    // every run.
    std::sort(files.begin(), files.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
    std::vector<ContentItem> all;
    for (const auto& p : files) {
        auto items = ReadContentFile(p.string());
        all.insert(all.end(), std::make_move_iterator(items.begin()),
                   std::make_move_iterator(items.end()));
    }
    // Each file was checked alone; this finds keys repeated across files.
    CheckUnique(all);
    return all;
}

void BuildDatabase(const std::string& path, const std::vector<ContentItem>& items) {
    // Past this many items the shuffle cannot keep the order keys within 1..3000.
    if (items.size() > static_cast<std::size_t>(schema::kMaxItems))
        throw std::runtime_error(path + ": " + std::to_string(items.size()) +
                                 " items, but a database holds at most " +
                                 std::to_string(schema::kMaxItems) + "; nothing was written");
    // O_EXCL: an existing file may hold a learner's data, and two builders must not share one.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno == EEXIST)
            throw std::runtime_error(path + ": the file exists already; it is not overwritten");
        throw std::runtime_error(path + ": cannot be created: " + std::strerror(errno));
    }
    ::close(fd);

    sqlite3* db = nullptr;
    try {
        // Without SQLITE_OPEN_CREATE this opens only the empty file just made, which SQLite takes
        // as an empty database.
        const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        if (rc != SQLITE_OK)
            throw std::runtime_error(path + ": cannot be opened: " + sqlite3_errstr(rc));
        WriteAll(db, path, items);
        // db is cleared only after a successful close, so when the close fails the handler below
        // closes it with sqlite3_close_v2.
        if (sqlite3_close(db) != SQLITE_OK)
            throw std::runtime_error(path + ": cannot be closed");
        db = nullptr;
    } catch (...) {
        // Any failure after the file was created, WriteAll's included, lands here.
        if (db) sqlite3_close_v2(db);
        // Leave no half-built file behind: it would be taken for the learner's database.
        std::remove(path.c_str());
        // The rollback journal SQLite may have left next to the file is removed as well.
        std::remove((path + "-journal").c_str());
        throw;
    }
}

}  // namespace qz
