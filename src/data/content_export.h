#pragma once
// The way back from a bank to the text files of content/: items changed in the editor are
// written out in the same format, grouped in the same files, so they can be kept with the
// rest of the items and built again.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace qz {

// The files an export writes. The last one takes the items whose topic belongs to none of
// the groups; it is written only when there are such items.
inline constexpr std::array<const char*, 4> kExportFiles = {
    "10-verbos.txt", "20-palabras.txt", "30-frases.txt", "90-otros.txt"};

struct ExportSummary {
    std::size_t items = 0;
    std::vector<std::string> files;  // names written, in kExportFiles order
};

// Reads test1 of the bank (opened read-only) and writes its items into `folder`, which is
// made when absent: one file per topic group with its header comment, one section comment
// per topic, items of a section in serial order, Null fields as empty ones.
// Throws std::runtime_error and writes nothing when the bank cannot be read, when an item
// holds a text the format cannot carry (a "|" or a line break; the message names the
// serial), or when `folder` already holds any of kExportFiles: nothing is overwritten.
// Every file is written under a temporary name and put in place only when complete.
ExportSummary ExportContent(const std::string& bankPath, const std::string& folder);

}  // namespace qz
