#pragma once
// The items as teachers keep them: plain text files in content/, one item per line.
//
//   # a comment line; blank lines are ignored
//   sorszam | sorrend2 | szint | kulcs1 | kulcs2 | mondat | a | b | c | d | felelet1 | felelet2
//
// Fields are separated by "|" and trimmed. The gap in `mondat` is written "_____" (five
// underscores).
#include <string>
#include <vector>

namespace qz {

struct ContentItem {
    std::string file;  // where it was read, for messages
    int line = 0;
    int sorszam = 0;
    int sorrend2 = 0;
    int szint = 0;
    std::string kulcs1, kulcs2;
    std::string mondat, a, b, c, d, felelet1, felelet2;
};

inline constexpr const char* kGap = "_____";

// Reads one file. Throws std::runtime_error "file:line: what is wrong" on a malformed line
// (wrong number of fields, a number that is not a number).
std::vector<ContentItem> ReadContentFile(const std::string& path);
// Every *.txt in the folder, in file-name order.
std::vector<ContentItem> ReadContentFolder(const std::string& folder);

// Writes a new database file with the schema, the items and the one placeholder row of
// hiba1. Refuses (std::runtime_error) when the file exists: it may hold a learner's data;
// and, creating nothing, more than schema::kMaxItems items.
void BuildDatabase(const std::string& path, const std::vector<ContentItem>& items);

}  // namespace qz
