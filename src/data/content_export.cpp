/*
 * Exports the items of a bank's test1 table back into the plain-text item format of content/.
 * ReadBank reads every row and refuses any field holding a "|" or a line break. Compose sorts the
 * rows by serial, puts each into the section of its topic, and builds the texts of the three group
 * files plus one file for unmatched topics. ExportContent refuses a folder that already holds any
 * target name, writes each text under a hidden temporary name, and hard-links each into place,
 * undoing every placed file if any step fails.
 */
#include "data/content_export.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "data/catalogue.h"
#include "data/database.h"
#include "data/recordset.h"

namespace qz {
namespace {

namespace fs = std::filesystem;

// Field order of a line in the text files (not the column order of test1).
constexpr std::array<const char*, 12> kLineFields = {
    "sorszam", "sorrend2", "szint", "kulcs1", "kulcs2", "mondat",
    "a",       "b",        "c",     "d",      "felelet1", "felelet2"};

// Index into kExportFiles and kHeaders of the file for items that match no section; it is also the
// count of group files, which are always written.
constexpr std::size_t kOtherFile = 3;

// Ties a topic to one of the three group files and to the comment written above its items; within
// a file, sections come out in this array's order.
struct Section {
    std::size_t file;
    std::size_t topic;  // in catalogue::kTopics, whose keys the section's items carry
    const char* comment;
};

// The groups and sections as content/ keeps them, in file order.
constexpr Section kSections[] = {
    {0, 0, "Verbos en general: conjugación regular e irregular, concordancia"},
    {0, 1, "Ser, estar y haber"},
    {0, 2, "Tiempos verbales"},
    {0, 3, "Modos: indicativo, subjuntivo, imperativo, oraciones con si"},
    {0, 4, "Auxiliares y verbos modales"},
    {0, 5, "Infinitivo, gerundio y participio"},
    {1, 6, "Perífrasis verbales"},
    {1, 7, "Vocabulario verbal"},
    {1, 8, "Sustantivos"},
    {1, 9, "Adjetivos"},
    {1, 10, "Adverbios"},
    {1, 11, "Cantidad"},
    {2, 12, "Conectores y conjunciones"},
    {2, 13, "Pronombres"},
    {2, 14, "Preposiciones"},
    {2, 15, "Comparación"},
    {2, 17, "Orden de las palabras"},
    {2, 16, "Frases hechas"},
};
constexpr std::size_t kSectionCount = std::size(kSections);
// The section count is tied to the topic count at compile time, so a new topic fails the build
// until a section is added here.
static_assert(kSectionCount == catalogue::kTopics.size(), "one section for every topic");

// Indexed like kExportFiles: the first three are written every time, the last only when some
// item's topic matches no section.
constexpr std::array<const char*, 4> kHeaders = {
    "# Verbos: conjugación, ser/estar/haber, tiempos, modos, modales y formas no personales.\n"
    "# Campos: número, orden, nivel, tema, apartado, frase, cuatro opciones, solución, letra.\n",
    "# Perífrasis, vocabulario verbal, sustantivos, adjetivos, adverbios y cantidad\n"
    "# Un ítem por línea, doce campos separados por barras verticales.\n",
    "# Frases: conectores, pronombres, preposiciones, comparación, orden de las palabras y "
    "frases hechas.\n"
    "# Una línea por frase; la letra final es la opción correcta.\n",
    "# Otros temas: ítems cuyo tema no pertenece a ningún grupo.\n"
    "# Campos: número, orden, nivel, tema, apartado, frase, cuatro opciones, solución, letra.\n",
};

struct Line {
    std::array<std::string, 12> fields;  // kLineFields order
    bool numeric = false;                // the serial as a number, for the order in a section
    double serial = 0;
};

// Names the item in error messages; an empty serial gets a phrase instead of an empty name.
std::string SerialName(const Line& l) {
    return l.fields[0].empty() ? std::string("an item without sorszam")
                               : "sorszam " + l.fields[0];
}

// Numeric serials come first, ascending by value, and non-numeric ones follow in text order; equal
// values fall back to text. Example: "10", "x", "2" sort as 2, 10, x, where text order alone would
// put "10" before "2".
bool SerialBefore(const Line& x, const Line& y) {
    if (x.numeric != y.numeric) return x.numeric;
    if (x.numeric && x.serial != y.serial) return x.serial < y.serial;
    return x.fields[0] < y.fields[0];
}

std::vector<Line> ReadBank(const std::string& bankPath) {
    auto db = Database::Open(bankPath, /*readOnly=*/true);
    auto rs = db->CreateSnapshot("test1");
    std::vector<Line> lines;
    lines.reserve(static_cast<std::size_t>(rs->RecordCount()));
    for (; rs->HasCurrent(); rs->MoveNext()) {
        Line l;
        for (std::size_t i = 0; i < kLineFields.size(); ++i) l.fields[i] = rs->Text(kLineFields[i]);
        const std::string& s = l.fields[0];
        // from_chars skips no whitespace and must consume the whole field, so "12" is numeric
        // while " 12" or "12a" is compared as text.
        const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), l.serial);
        l.numeric = !s.empty() && ec == std::errc() && p == s.data() + s.size();
        // One field per "|" and one item per line: anything else would be read back as
        // other items, so it is refused rather than changed.
        for (std::size_t i = 0; i < kLineFields.size(); ++i) {
            const std::string& f = l.fields[i];
            // A "|" is checked before a line break; the first offending field in kLineFields order
            // stops the whole export.
            const char* what = f.find('|') != std::string::npos ? "a \"|\""
                               : f.find_first_of("\r\n") != std::string::npos ? "a line break"
                                                                               : nullptr;
            if (what)
                throw std::runtime_error(bankPath + ": " + SerialName(l) + ": " + kLineFields[i] +
                                         " holds " + what +
                                         ", which the text files cannot hold; change it in the "
                                         "editor and export again");
        }
        lines.push_back(std::move(l));
    }
    return lines;
}

// Returns the first section whose topic matches the item's keys, or kSectionCount when none does.
std::size_t SectionOf(const Line& l) {
    const int topic = catalogue::TopicOfKeys(l.fields[3], l.fields[4]);
    for (std::size_t s = 0; s < kSectionCount; ++s)
        if (static_cast<int>(kSections[s].topic) == topic) return s;
    return kSectionCount;
}

// Writes the twelve fields joined by " | " in kLineFields order; an empty field leaves two
// separators side by side.
void AppendLine(std::string& out, const Line& l) {
    for (std::size_t i = 0; i < l.fields.size(); ++i) {
        if (i) out += " | ";
        out += l.fields[i];
    }
    out += '\n';
}

// The texts of the four files; an empty last one means no items outside the groups.
std::array<std::string, 4> Compose(std::vector<Line> lines) {
    // The sort is stable, so items whose serial text is identical keep their order in the bank.
    std::stable_sort(lines.begin(), lines.end(), SerialBefore);
    // Holds pointers into `lines`, which is not changed after the sort, so they stay valid until
    // Compose returns.
    std::vector<std::vector<const Line*>> sections(kSectionCount);
    // Items of unknown topics are grouped by their exact kulcs1 and kulcs2 pair; the map writes
    // those groups in key order, each under its own comment.
    std::map<std::pair<std::string, std::string>, std::vector<const Line*>> others;
    for (const Line& l : lines) {
        const std::size_t s = SectionOf(l);
        if (s < kSectionCount)
            sections[s].push_back(&l);
        else
            others[{l.fields[3], l.fields[4]}].push_back(&l);
    }

    std::array<std::string, 4> text;
    // Every section writes its comment even when it has no items, so the group files keep the same
    // outline.
    for (std::size_t f = 0; f < kOtherFile; ++f) text[f] = kHeaders[f];
    for (std::size_t s = 0; s < kSectionCount; ++s) {
        std::string& out = text[kSections[s].file];
        out += std::string("\n# ") + kSections[s].comment + "\n";
        for (const Line* l : sections[s]) AppendLine(out, *l);
    }
    // Without such items text[3] stays empty, and ExportContent writes no file for it.
    if (!others.empty()) {
        std::string& out = text[kOtherFile];
        out = kHeaders[kOtherFile];
        for (const auto& [topic, items] : others) {
            out += "\n# Tema kulcs1 = " + topic.first + ", kulcs2 = " + topic.second + "\n";
            for (const Line* l : items) AppendLine(out, *l);
        }
    }
    return text;
}

void WriteFile(const std::string& path, const std::string& text) {
    // O_EXCL makes creation fail when the path exists; the caller removes any stale temporary name
    // first.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error(path + ": cannot be created: " + std::strerror(errno));
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // An interrupted write is retried; a write that returns zero is reported as EIO so the
        // loop cannot spin.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int err = n < 0 ? errno : EIO;
            ::close(fd);
            throw std::runtime_error(path + ": cannot be written: " + std::strerror(err));
        }
        done += static_cast<std::size_t>(n);
    }
    // The data reaches the disk before the file is linked into place; errno is saved because close
    // may overwrite it.
    const int synced = ::fsync(fd);
    const int err = errno;
    const int closed = ::close(fd);
    if (synced != 0 || closed != 0)
        throw std::runtime_error(path + ": cannot be written: " +
                                 std::strerror(synced != 0 ? err : errno));
}

}  // namespace

ExportSummary ExportContent(const std::string& bankPath, const std::string& folder) {
    std::vector<Line> lines = ReadBank(bankPath);
    const std::size_t count = lines.size();
    const std::array<std::string, 4> text = Compose(std::move(lines));

    const fs::path dir(folder);
    std::error_code ec;
    // The teacher exports into an empty or new folder and moves the files from there; an
    // existing file may hold work not yet in any bank.
    for (const char* name : kExportFiles) {
        // symlink_status also sees a dangling link. Any result other than not_found, including a
        // failed lookup, refuses the export.
        if (fs::symlink_status(dir / name, ec).type() != fs::file_type::not_found)
            throw std::runtime_error((dir / name).string() +
                                     ": exists already; it is not overwritten (export into an "
                                     "empty or new folder)");
    }
    // Creating a folder that already exists is no error; is_directory then catches a path that
    // names a plain file.
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir))
        throw std::runtime_error(folder + ": cannot be made a folder" +
                                 (ec ? ": " + ec.message() : std::string()));

    // Every file complete under a temporary name first, then all put in place; on any
    // failure the folder is left as it was.
    struct Pending {
        std::string tmp, target;
        bool placed = false;
    };
    std::vector<Pending> pending;
    ExportSummary summary;
    summary.items = count;
    try {
        for (std::size_t f = 0; f < text.size(); ++f) {
            if (text[f].empty()) continue;
            // The temporary name is hidden by its leading dot and made unique per process by the
            // pid.
            Pending p{(dir / ("." + std::string(kExportFiles[f]) + ".exporting-" +
                              std::to_string(::getpid())))
                          .string(),
                      (dir / kExportFiles[f]).string()};
            ::unlink(p.tmp.c_str());
            // The entry is recorded before writing so that the catch below also removes a
            // half-written temporary file.
            pending.push_back(p);
            WriteFile(p.tmp, text[f]);
            summary.files.push_back(kExportFiles[f]);
        }
        // link() refuses an existing target, so a file that appeared meanwhile is kept.
        for (Pending& p : pending) {
            // link() fails with EEXIST instead of replacing a target that appeared after the check
            // above.
            if (::link(p.tmp.c_str(), p.target.c_str()) != 0) {
                const int err = errno;
                throw std::runtime_error(p.target + (err == EEXIST
                                                         ? std::string(": exists already; it is "
                                                                       "not overwritten")
                                                         : ": cannot be written: " +
                                                               std::string(std::strerror(err))));
            }
            // Only targets this call linked are marked, so the rollback never removes a file it
            // did not place.
            p.placed = true;
        }
    } catch (...) {
        // Every temporary name and every placed target is removed before the exception is
        // rethrown.
        for (const Pending& p : pending) {
            ::unlink(p.tmp.c_str());
            if (p.placed) ::unlink(p.target.c_str());
        }
        throw;
    }
    // On success the targets stay as hard links to the same data, so removing the temporary names
    // loses nothing.
    for (const Pending& p : pending) ::unlink(p.tmp.c_str());
    return summary;
}

}  // namespace qz
