/*
 * Keeps one process-wide entry per canonical file path: the FileToken of the file state it
 * describes, whether that state passed the open checks, and the tables read from it by name, all
 * guarded by gMu. PassedChecks and Find answer only when the stored token equals the caller's,
 * while MarkChecked and Keep first replace an entry of another state with a fresh one.
 * AfterOwnWrite carries an entry across one commit of our own, so a single written row does not
 * cost a full reread.
 */
#include "data/row_cache.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

namespace qz::rowcache {
namespace {

struct FileEntry {
    FileToken token;
    bool checked = false;  // the file passed the open checks in this state
    std::map<std::string, engine::TablePtr> tables;
};

std::mutex gMu;
std::map<std::string, FileEntry> gFiles;  // by canonical path
// At most this many paths are kept; a new path beyond them clears every entry instead of choosing
// one to evict.
constexpr std::size_t kMaxFiles = 16;

// The entry for `token`, made afresh (dropping an older state) when asked to.
FileEntry* EntryFor(const std::string& canonical, const FileToken& token, bool make) {
    auto it = gFiles.find(canonical);
    if (it != gFiles.end() && it->second.token == token) return &it->second;
    if (!make) return nullptr;
    if (gFiles.size() >= kMaxFiles && it == gFiles.end()) gFiles.clear();
    FileEntry& e = gFiles[canonical];
    // Reset, so the checked flag and tables of an older file state never carry over to the new
    // token.
    e = FileEntry{};
    e.token = token;
    return &e;
}

bool ByRowid(const RowPtr& r, std::int64_t id) { return r->rowid < id; }

}  // namespace

std::uint32_t FileToken::Counter() const {
    // Bytes 24..27 of the SQLite header, read big-endian, are the file change counter.
    return (std::uint32_t(header[24]) << 24) | (std::uint32_t(header[25]) << 16) |
           (std::uint32_t(header[26]) << 8) | std::uint32_t(header[27]);
}

bool FileToken::operator==(const FileToken& o) const {
    // An invalid token never equals anything, itself included, so a state that could not be read
    // never matches an entry.
    return valid && o.valid && dev == o.dev && ino == o.ino && size == o.size &&
           mtimeNs == o.mtimeNs && ctimeNs == o.ctimeNs &&
           std::memcmp(header, o.header, sizeof header) == 0;
}

bool PassedChecks(const std::string& canonical, const FileToken& token) {
    if (!token.valid) return false;
    std::lock_guard<std::mutex> lock(gMu);
    const FileEntry* e = EntryFor(canonical, token, false);
    return e && e->checked;
}

void MarkChecked(const std::string& canonical, const FileToken& token) {
    if (!token.valid) return;
    std::lock_guard<std::mutex> lock(gMu);
    EntryFor(canonical, token, true)->checked = true;
}

engine::TablePtr Find(const std::string& canonical, const FileToken& token,
                      const std::string& table) {
    if (!token.valid) return nullptr;
    std::lock_guard<std::mutex> lock(gMu);
    const FileEntry* e = EntryFor(canonical, token, false);
    if (!e) return nullptr;
    auto t = e->tables.find(table);
    return t == e->tables.end() ? nullptr : t->second;
}

void Keep(const std::string& canonical, const FileToken& token, const std::string& table,
          engine::TablePtr data) {
    if (!token.valid) return;
    std::lock_guard<std::mutex> lock(gMu);
    EntryFor(canonical, token, true)->tables[table] = std::move(data);
}

void Forget(const std::string& canonical) {
    std::lock_guard<std::mutex> lock(gMu);
    gFiles.erase(canonical);
}

void AfterOwnWrite(const std::string& canonical, const FileToken& before, const FileToken& after,
                   Op op, const std::string& table, std::int64_t rowid, const RowPtr& stored,
                   bool applyValues, const std::vector<int>& columns,
                   const std::vector<Value>& values) {
    std::lock_guard<std::mutex> lock(gMu);
    auto it = gFiles.find(canonical);
    if (it == gFiles.end()) return;
    FileEntry& e = it->second;
    // Ours only if the entry still held `before`, the file is the same device and inode, and the
    // counter moved by exactly one, e.g. 41 to 42; a move to 43 means another commit came between,
    // and the entry is dropped.
    const bool ours = before.valid && after.valid && e.token == before &&
                      after.dev == before.dev && after.ino == before.ino &&
                      after.Counter() == before.Counter() + 1;
    if (!ours) {
        gFiles.erase(it);
        return;
    }
    // The token advances even when this table is not cached, so the entry's other tables stay
    // usable.
    e.token = after;
    auto t = e.tables.find(table);
    if (t == e.tables.end()) return;
    // Works on a copy of the row pointers and builds a new table from it, so a table already
    // handed out by Find is left as it was.
    std::vector<RowPtr> rows = t->second->rows;
    if (op == Op::Insert) {
        // Rows are kept in rowid order; lower_bound puts the new row in its place.
        rows.insert(std::lower_bound(rows.begin(), rows.end(), stored->rowid, ByRowid), stored);
    } else {
        auto pos = std::lower_bound(rows.begin(), rows.end(), rowid, ByRowid);
        if (pos == rows.end() || (*pos)->rowid != rowid) {
            e.tables.erase(t);  // not as we thought: read it again next time
            return;
        }
        if (op == Op::Delete) {
            rows.erase(pos);
        } else if (applyValues) {
            // The entry's own row is the file's row before our write (the writer's copy
            // may be older): apply our changes to it.
            auto row = std::make_shared<Row>(**pos);
            // The changes go to a fresh Row, so the one shared with older tables stays unchanged.
            for (std::size_t k = 0; k < columns.size(); ++k) row->values[columns[k]] = values[k];
            *pos = std::move(row);
        } else {
            *pos = stored;
        }
    }
    t->second = t->second->WithRows(std::move(rows));
}

}  // namespace qz::rowcache
