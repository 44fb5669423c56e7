// Export of a bank back into the text files: the round trip over the shipped items, topics
// outside the groups, texts the format cannot hold, and files that must not be overwritten.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "data/content.h"
#include "data/content_export.h"
#include "data/database.h"
#include "data/recordset.h"
#include "data/schema.h"
#include "support/fixtures.h"

namespace qz {
namespace {

using testing::Item;
using testing::TempDb;
using testing::TempDir;
namespace fs = std::filesystem;

// Ties the twelve compared fields into a tuple of references so two items compare with one ==;
// `file` is left out, so items read from different folders can still count as equal.
auto Fields(const ContentItem& i) {
    return std::tie(i.sorszam, i.sorrend2, i.szint, i.kulcs1, i.kulcs2, i.mondat, i.a, i.b, i.c,
                    i.d, i.felelet1, i.felelet2);
}

// Items by serial, with the name of the file each came from.
std::map<int, std::pair<std::string, ContentItem>> BySerial(const std::vector<ContentItem>& items) {
    std::map<int, std::pair<std::string, ContentItem>> m;
    // A later item with the same serial replaces the earlier one, and only the file's base name is
    // kept, so paths from different folders can match.
    for (const auto& it : items) m[it.sorszam] = {fs::path(it.file).filename().string(), it};
    return m;
}

// Pairs items by serial, so the order of either list does not matter; with `sameFiles` each item
// must also come from a file of the same name.
void ExpectSameItems(const std::vector<ContentItem>& want, const std::vector<ContentItem>& got,
                     bool sameFiles) {
    const auto w = BySerial(want), g = BySerial(got);
    // If `want` held a duplicate serial, the map would have collapsed it and this size check
    // fails.
    ASSERT_EQ(w.size(), want.size());
    ASSERT_EQ(g.size(), w.size());
    for (const auto& [serial, item] : w) {
        const auto found = g.find(serial);
        ASSERT_NE(found, g.end()) << "sorszam " << serial;
        EXPECT_TRUE(Fields(found->second.second) == Fields(item.second)) << "sorszam " << serial;
        if (sameFiles) EXPECT_EQ(found->second.first, item.first) << "sorszam " << serial;
    }
}

// Every row of test1 by serial, all columns as stored.
std::map<std::int64_t, std::vector<Value>> Rows(const std::string& bank) {
    // Opened read-only, so it reads the bank as stored on disk.
    auto rs = Database::Open(bank, true)->CreateSnapshot("test1");
    std::map<std::int64_t, std::vector<Value>> rows;
    for (; rs->HasCurrent(); rs->MoveNext()) {
        std::vector<Value> v;
        for (auto name : schema::kItemFields) v.push_back(rs->Field(std::string(name)));
        // The first name in kItemFields is the key and must hold an integer; any other alternative
        // makes std::get throw bad_variant_access.
        rows[std::get<std::int64_t>(v[0])] = v;
    }
    return rows;
}

// With `comments` it keeps only lines starting with '#', otherwise only the others; empty lines
// are dropped either way. Binary mode keeps any '\r' as part of the line.
std::vector<std::string> Lines(const std::string& path, bool comments) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);)
        if (!l.empty() && (l[0] == '#') == comments) out.push_back(l);
    return out;
}

std::set<std::string> Listing(const std::string& folder) {
    std::set<std::string> names;
    // Names only, sorted by the set, so listings compare without regard to directory order.
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

TEST(Export, TheShippedItemsMakeTheRoundTrip) {
    // The shipped content folder, whose files are both the source and the reference for comment
    // lines.
    const std::string content = QUIZORA_CONTENT_DIR;
    const auto original = ReadContentFolder(content);
    ASSERT_FALSE(original.empty());
    TempDir dir;
    const std::string bank1 = dir.File("one.mdb"), bank2 = dir.File("two.mdb");
    const std::string out = dir.File("export");
    BuildDatabase(bank1, original);

    const ExportSummary done = ExportContent(bank1, out);
    EXPECT_EQ(done.items, original.size());
    // Only the first three files appear, since the shipped items all fall inside the groups.
    EXPECT_EQ(done.files, (std::vector<std::string>{kExportFiles[0], kExportFiles[1], kExportFiles[2]}));
    EXPECT_EQ(Listing(out), (std::set<std::string>{kExportFiles[0], kExportFiles[1], kExportFiles[2]}));

    // Read back: the same items, each in the file it came from, under the same comments.
    const auto again = ReadContentFolder(out);
    ExpectSameItems(original, again, true);
    // The comment lines of each written file must equal those of the shipped file of the same
    // name.
    for (const char* name : {kExportFiles[0], kExportFiles[1], kExportFiles[2]})
        EXPECT_EQ(Lines(out + "/" + name, true), Lines(content + "/" + name, true)) << name;

    // A second bank built from the re-read items must equal the first in every stored column, not
    // only in the fields that Fields compares.
    BuildDatabase(bank2, again);
    EXPECT_EQ(Rows(bank2), Rows(bank1));
}

TEST(Export, EveryItemFindsAFileInSerialOrderAndNullsComeOutEmpty) {
    // Out of serial order in the bank, topics inside and outside the groups.
    TempDb db({Item(7, 70, 1, "2", "0"), Item(5, 50, 2, "2", "9"), Item(3, 30, 1, "1", "8"),
               Item(9, 90, 3, "1", "5"), Item(8, 80, 1, "a", "0"), Item(4, 40, 1, "a", "1"),
               Item(6, 60, 1, "1", "5")});
    {
        // A writable dynaset is needed to store a null in felelet1 of serial 3.
        auto rs = Database::Open(db.Path())->OpenDynaset("test1");
        rs->FindFirst("sorszam = 3");
        ASSERT_FALSE(rs->NoMatch());
        rs->Edit();
        rs->SetField("felelet1", Value{});
        rs->Update();
    }
    // A nested folder that does not exist yet; the export is expected to create it.
    const std::string out = db.File("new/folder");
    const ExportSummary done = ExportContent(db.Path(), out);
    EXPECT_EQ(done.items, 7u);
    EXPECT_EQ(done.files, (std::vector<std::string>(kExportFiles.begin(), kExportFiles.end())));

    auto serials = [&](const char* name) {
        std::vector<int> s;
        // Each item line starts with its serial, which std::stoi reads up to the first non-digit.
        for (const auto& l : Lines(out + "/" + name, false)) s.push_back(std::stoi(l));
        return s;
    };
    EXPECT_EQ(serials(kExportFiles[0]), (std::vector<int>{3}));
    EXPECT_EQ(serials(kExportFiles[1]), (std::vector<int>{5, 7}));
    EXPECT_EQ(serials(kExportFiles[2]), (std::vector<int>{4}));
    // Serials 6 and 9 share the keys "1"/"5" and come first; 8 has "a"/"0".
    EXPECT_EQ(serials(kExportFiles[3]), (std::vector<int>{6, 9, 8}));  // by topic, then serial
    EXPECT_EQ(Lines(out + "/" + kExportFiles[3], true).size(), 4u);  // header and two topics

    auto want = std::vector<ContentItem>{Item(7, 70, 1, "2", "0"), Item(5, 50, 2, "2", "9"),
                                         Item(3, 30, 1, "1", "8"), Item(9, 90, 3, "1", "5"),
                                         Item(8, 80, 1, "a", "0"), Item(4, 40, 1, "a", "1"),
                                         Item(6, 60, 1, "1", "5")};
    // The null written above comes back as an empty answer.
    want[2].felelet1.clear();
    // Files are not compared, since these items come from no file.
    ExpectSameItems(want, ReadContentFolder(out), false);
}

TEST(Export, RefusesWhatItCannotWriteAndLeavesTheFolderAsItWas) {
    struct Case {
        const char* name;
        ContentItem item;
        const char* message;
    };
    std::vector<Case> cases;
    {
        ContentItem bar = Item(12, 10);
        bar.b = "es | son";
        cases.push_back({"bar", bar, "sorszam 12: b holds a \"|\""});
        ContentItem brk = Item(13, 10);
        brk.mondat = "Yo _____\nespañol.";
        cases.push_back({"line break", brk, "sorszam 13: mondat holds a line break"});
    }
    for (const auto& c : cases) {
        // Each case gets a fresh bank with one writable item next to the bad one.
        TempDb db({Item(1, 1), c.item});
        const std::string out = db.File("out");
        fs::create_directory(out);
        // try/catch rather than EXPECT_THROW so the message can be checked.
        try {
            ExportContent(db.Path(), out);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // The folder stays empty, so the texts are checked before any file is written.
        EXPECT_TRUE(Listing(out).empty()) << c.name;
    }

    // Any one of the target files already there: nothing is written or changed.
    TempDb db({Item(1, 1), Item(2, 2, 1, "9", "0")});
    const std::string out = db.File("out");
    fs::create_directory(out);
    const std::string kept = out + "/" + kExportFiles[3];
    // Only the fourth target is present, yet the whole export must refuse.
    std::ofstream(kept) << "# the teacher's own\n";
    try {
        ExportContent(db.Path(), out);
        ADD_FAILURE() << "overwrote";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(kept + ": exists already"), std::string::npos)
            << e.what();
    }
    EXPECT_EQ(Listing(out), (std::set<std::string>{kExportFiles[3]}));
    // The existing file keeps its single line.
    EXPECT_EQ(Lines(kept, true), (std::vector<std::string>{"# the teacher's own"}));

    // A bank that is not there is named, and no folder is made for it.
    EXPECT_THROW(ExportContent(db.File("missing.mdb"), db.File("none")), DbError);
    // The missing bank is found before the output folder would be made.
    EXPECT_FALSE(fs::exists(db.File("none")));
}

}  // namespace
}  // namespace qz
