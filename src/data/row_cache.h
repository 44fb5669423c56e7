#pragma once
// Inside the data layer only: the rows of each bank file as last read, shared by every
// connection of the process, and whether the file passed the open checks in that state.
// An entry is trusted only while the file is exactly as it was when the entry was made.
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/engine.h"

namespace qz::rowcache {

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

    std::uint32_t Counter() const;
    bool operator==(const FileToken& o) const;
};

// `canonical` is the key of every entry (the file's real path).
bool PassedChecks(const std::string& canonical, const FileToken& token);
void MarkChecked(const std::string& canonical, const FileToken& token);
engine::TablePtr Find(const std::string& canonical, const FileToken& token, const std::string& table);
void Keep(const std::string& canonical, const FileToken& token, const std::string& table,
          engine::TablePtr data);
void Forget(const std::string& canonical);

// One row written by us in its own transaction, file state `before` -> `after`. When the
// entry held `before` and the counter moved by exactly our one commit, the entry becomes
// `after` with the row changed as written; otherwise it is dropped. `stored` is the row as
// stored (nullptr for a delete); with `applyValues`, an update is applied to the entry's
// own copy of the row (`columns` = `values`), which may be newer than the writer's.
enum class Op { Update, Insert, Delete };
void AfterOwnWrite(const std::string& canonical, const FileToken& before, const FileToken& after,
                   Op op, const std::string& table, std::int64_t rowid, const RowPtr& stored,
                   bool applyValues, const std::vector<int>& columns,
                   const std::vector<Value>& values);

}  // namespace qz::rowcache
