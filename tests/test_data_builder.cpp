// The item text files as the builder reads them, the database built from them, and the
// quizora-mkdb tool that writes it beside the program.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "data/content.h"
#include "data/database.h"
#include "data/schema.h"
#include "data/recordset.h"
#include "support/fixtures.h"

namespace qz {
namespace {

using testing::Item;
using testing::TempDir;

// Opens in binary mode with truncation so each test sets the exact bytes, including a carriage
// return or a multi-byte character, and no earlier content is left behind.
void Write(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Reads the whole file raw so a database can be compared byte for byte before and after an
// operation that must not touch it.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Collects only the folder's direct entries, not those of subfolders. A set makes the comparison
// ignore listing order, so a test can prove that a failed build left no stray file beside the
// expected ones.
std::set<std::string> Listing(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.insert(e.path().filename().string());
    return names;
}

// Returns the std::runtime_error text, or the marker "<accepted>" when the file reads without
// error. Any other exception type passes through to the test.
std::string ErrorOf(const std::string& path) {
    try {
        ReadContentFile(path);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "<accepted>";
}

// A well-formed line of the twelve fields separated by '|', with sorszam 1 and sorrend2 10. Other
// tests reuse it as a valid neighbour line and as a one-item folder.
const char* kGood = "1 | 10 | 1 | 1 | 0 | Yo _____ español. | soy | es | eres | son | soy | A";

TEST(ContentFile, ReadsItemsSkippingCommentsAndBlanks) {
    TempDir dir;
    const std::string path = dir.File("verbos.txt");
    Write(path,
          "\xEF\xBB\xBF# Ser y estar\n"
          "\n"
          "   # indented comment\n"
          "  3 |  7 | 2 | 1 | 1 |  Ella _____ cansada.  | está | es | esta | son | está | A \r\n"
          "\t\n"
          "4|8|3|a|2|Más _____ que yo.|alto|alta|altos|altas|alto|D\n");
    const auto items = ReadContentFile(path);
    ASSERT_EQ(items.size(), 2u);
    const ContentItem& it = items[0];
    EXPECT_EQ(it.file, path);
    EXPECT_EQ(it.line, 4);
    EXPECT_EQ(it.sorszam, 3);
    EXPECT_EQ(it.sorrend2, 7);
    EXPECT_EQ(it.szint, 2);
    EXPECT_EQ(it.kulcs1, "1");
    EXPECT_EQ(it.kulcs2, "1");
    EXPECT_EQ(it.mondat, "Ella _____ cansada.");
    EXPECT_EQ(it.a, "está");
    EXPECT_EQ(it.b, "es");
    EXPECT_EQ(it.c, "esta");
    EXPECT_EQ(it.d, "son");
    EXPECT_EQ(it.felelet1, "está");
    EXPECT_EQ(it.felelet2, "A");
    EXPECT_EQ(items[1].line, 6);
    EXPECT_EQ(items[1].kulcs1, "a");
    EXPECT_EQ(items[1].felelet2, "D");
}

TEST(ContentFile, AMalformedLineIsNamedByFileAndLine) {
    TempDir dir;
    const std::string path = dir.File("x.txt");
    struct Case {
        const char* line;
        const char* problem;
    } cases[] = {
        {"1 | 10 | 1 | 1 | 0 | Yo _____. | soy | es | eres | son | soy", "expected 12 fields"},
        {"1 | 10 | 1 | 1 | 0 | Yo _____. | soy | es | eres | son | soy | A | B", "expected 12 fields"},
        {"uno | 10 | 1 | 1 | 0 | Yo _____. | soy | es | eres | son | soy | A", "sorszam \"uno\" is not a whole number"},
        {"1 | 1.5 | 1 | 1 | 0 | Yo _____. | soy | es | eres | son | soy | A", "sorrend2 \"1.5\" is not a whole number"},
        {"1 | 10 | | 1 | 0 | Yo _____. | soy | es | eres | son | soy | A", "szint \"\" is not a whole number"},
        {"1 | 10 | 4 | 1 | 0 | Yo _____. | soy | es | eres | son | soy | A", "szint 4 is outside 1..3"},
        {"40000 | 10 | 1 | 1 | 0 | Yo _____. | soy | es | eres | son | soy | A", "sorszam 40000 is outside"},
        {"1 | 3001 | 1 | 1 | 0 | Yo _____. | soy | es | eres | son | soy | A", "sorrend2 3001 is outside"},
        {"1 | 10 | 1 | 12 | 0 | Yo _____. | soy | es | eres | son | soy | A", "kulcs1 \"12\" must be one character"},
        {"1 | 10 | 1 | 1 |  | Yo _____. | soy | es | eres | son | soy | A", "kulcs2 \"\" must be one character"},
        {"1 | 10 | 1 | 1 | 0 | Yo _____. | soy | es | eres | son | soy | a", "felelet2 \"a\" must be one of A, B, C, D"},
        {"1 | 10 | 1 | 1 | 0 | Yo soy. | soy | es | eres | son | soy | A", "mondat has no gap"},
        // The rules the editor and the content checks share.
        {"1 | 10 | 1 | 1 | 0 | Yo _____ y _____. | soy | es | eres | son | soy | A", "mondat must hold one gap"},
        {"1 | 10 | 1 | 1 | 0 | Yo _____. | soy | es | Soy | son | soy | A", "choices A and C are the same"},
    };
    for (const auto& c : cases) {
        Write(path, std::string("# header\n") + kGood + "\n" + c.line + "\n");
        const std::string err = ErrorOf(path);
        // rfind with start position 0 tests for a prefix: the message must begin with "path:3: ".
        EXPECT_EQ(err.rfind(path + ":3: ", 0), 0u) << err;
        EXPECT_NE(err.find(c.problem), std::string::npos) << err;
    }
    // One character may be a non-ASCII letter.
    Write(path, "1 | 10 | 1 | ñ | 0 | Yo _____. | soy | es | eres | son | soy | A\n");
    EXPECT_EQ(ErrorOf(path), "<accepted>");
}

TEST(ContentFile, ASerialOrOrderKeyUsedTwiceNamesBothPlaces) {
    TempDir dir;
    Write(dir.File("a.txt"), std::string(kGood) + "\n");
    Write(dir.File("b.txt"),
          "# b\n2 | 10 | 1 | 1 | 0 | Tú _____. | eres | es | soy | son | eres | A\n");
    // Both files use sorrend2 10 with different sorszam values. a.txt is read before b.txt, so the
    // error names b.txt:2 as the new place and a.txt:1 as the earlier one.
    try {
        ReadContentFolder(dir.Folder());
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  dir.File("b.txt") + ":2: sorrend2 10 is already used at " + dir.File("a.txt") + ":1");
    }
    // Here the repeat is sorszam 1 with a fresh sorrend2 11, inside one file. ReadContentFile
    // alone must catch it.
    Write(dir.File("a.txt"), std::string(kGood) + "\n" +
                                 "1 | 11 | 1 | 1 | 0 | Tú _____. | eres | es | soy | son | eres | A\n");
    EXPECT_NE(ErrorOf(dir.File("a.txt")).find("a.txt:2: sorszam 1 is already used at"),
              std::string::npos);
}

TEST(ContentFile, AFolderIsReadInFileNameOrderAndOnlyItsTextFiles) {
    TempDir dir;
    // b.txt is written before a.txt, so the order of the result can only come from the file names,
    // not from creation order.
    Write(dir.File("b.txt"), "2 | 20 | 1 | 2 | 0 | La _____. | casa | mesa | silla | cama | casa | A\n");
    Write(dir.File("a.txt"), std::string(kGood) + "\n");
    Write(dir.File("notes.md"), "not items\n");
    // A directory whose name ends in .txt must be skipped like notes.md: only regular .txt files
    // are read.
    std::filesystem::create_directory(dir.File("sub.txt"));
    const auto items = ReadContentFolder(dir.Folder());
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].sorszam, 1);
    EXPECT_EQ(items[1].sorszam, 2);
    EXPECT_THROW(ReadContentFolder(dir.File("missing")), std::runtime_error);
}

TEST(Builder, MakesBothTablesWithOnePlaceholderAndRefusesAnExistingFile) {
    TempDir dir;
    const std::string path = dir.File("st_data.mdb");
    // The first item passed has sorszam 2. Finding it as the first record shows that the builder
    // keeps the given order rather than sorting by sorszam.
    BuildDatabase(path, {Item(2, 20, 3, "a", "2", "C"), Item(1, 10)});
    auto db = Database::Open(path);
    auto items = db->CreateSnapshot("test1");
    ASSERT_EQ(items->RecordCount(), 2);
    EXPECT_EQ(items->Field("sorszam"), Value{std::int64_t{2}});  // the files' order is kept
    EXPECT_EQ(items->Field("szint"), Value{std::int64_t{3}});
    EXPECT_EQ(items->Text("kulcs1"), "a");
    EXPECT_EQ(items->Text("felelet2"), "C");
    EXPECT_EQ(items->Text("mondat"), "Frase 2 _____.");
    // hiba1 starts with exactly one record, the placeholder, and has 8 columns.
    EXPECT_EQ(db->OpenDynaset("hiba1")->RecordCount(), 1);
    EXPECT_EQ(db->Columns("hiba1").size(), 8u);
    // Both SetIndex calls must succeed, so the built test1 table carries indexes named sorszam and
    // sorrend.
    auto table = db->OpenTable("test1");
    table->SetIndex("sorszam");
    table->SetIndex("sorrend");
    // Every handle is released first, so the bytes compared below are read while nothing holds the
    // file open.
    db.reset();
    items.reset();
    table.reset();

    const std::string before = ReadBytes(path);
    // Building onto a path that exists must throw, and the existing file must stay byte for byte
    // the same.
    EXPECT_THROW(BuildDatabase(path, {Item(9, 90)}), std::runtime_error);
    EXPECT_TRUE(ReadBytes(path) == before);

    // A failed build leaves nothing behind that could pass for a database.
    const std::string bad = dir.File("bad.mdb");
    // Two items share sorszam 1, so the build fails after it has started. The listing shows that
    // neither bad.mdb nor any companion file of it is left behind.
    EXPECT_THROW(BuildDatabase(bad, {Item(1, 10), Item(1, 11)}), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(bad));
    EXPECT_EQ(Listing(dir.Folder()), (std::set<std::string>{"st_data.mdb"}));
}

TEST(Builder, MoreItemsThanADatabaseHoldsAreRefusedAndNothingIsCreated) {
    TempDir dir;
    std::vector<ContentItem> items;
    // Item(i, i) gives every item a distinct sorszam and sorrend2, so only the count can cause the
    // refusal.
    for (int i = 1; i <= schema::kMaxItems + 1; ++i) items.push_back(Item(i, i));
    try {
        BuildDatabase(dir.File("st_data.mdb"), items);
        FAIL() << "built a database of 1501 items";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("at most 1500"), std::string::npos) << e.what();
    }
    // The refusal comes before anything is written: the folder stays completely empty.
    EXPECT_TRUE(Listing(dir.Folder()).empty());
    // Dropping one item leaves exactly kMaxItems, the largest count that must still build.
    items.pop_back();
    BuildDatabase(dir.File("st_data.mdb"), items);
    EXPECT_EQ(Database::Open(dir.File("st_data.mdb"))->CreateSnapshot("test1")->RecordCount(),
              schema::kMaxItems);
}

TEST(Builder, TheShippedItemsBuild) {
    // QUIZORA_CONTENT_DIR is a compile-time definition. The test skips instead of failing while
    // that folder has no .txt file.
    const std::string folder = QUIZORA_CONTENT_DIR;
    bool any = false;
    if (std::filesystem::is_directory(folder))
        for (const auto& e : std::filesystem::directory_iterator(folder))
            any = any || e.path().extension() == ".txt";
    if (!any) GTEST_SKIP() << "no item files in " << folder << " yet";
    const auto items = ReadContentFolder(folder);
    EXPECT_FALSE(items.empty());
    TempDir dir;
    BuildDatabase(dir.File("st_data.mdb"), items);
    // Every item read must become one record of test1.
    EXPECT_EQ(Database::Open(dir.File("st_data.mdb"))->CreateSnapshot("test1")->RecordCount(),
              static_cast<long>(items.size()));
}

// ---- the quizora-mkdb tool -----------------------------------------------------------

std::string Tool() {
    // readlink does not add a terminating NUL. The zeroed buffer and the size minus one keep the
    // path terminated.
    char self[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return {};
    // The tool is built at the top of the build folder; the tests one folder below.
    const auto tool = std::filesystem::path(self).parent_path().parent_path() / "quizora-mkdb";
    // An empty result means the tool is absent, and each tool test then skips.
    return std::filesystem::exists(tool) ? tool.string() : std::string();
}

struct ToolRun {
    // The tool's exit code, or -1 when popen failed or the process did not exit normally.
    int status;
    // stdout and stderr together, in the order the tool wrote them.
    std::string out;
};

ToolRun RunTool(const std::string& args) {
    // 2>&1 merges the tool's error output into the captured text, so the tests can check error
    // messages as well.
    const std::string cmd = Tool() + " " + args + " 2>&1";
    ToolRun r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) r.out += buf;
    const int st = pclose(p);
    // A run ended by a signal has no exit code and is reported as -1.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

TEST(MkdbTool, BuildsOnlyWhenAbsentAndNeverOverwrites) {
    if (Tool().empty()) GTEST_SKIP() << "quizora-mkdb is not beside the tests";
    TempDir dir;
    const std::string content = dir.File("content");
    std::filesystem::create_directory(content);
    Write(content + "/a.txt", std::string(kGood) + "\n");
    const std::string db = dir.File("st_data.mdb");

    // The first run with --if-absent finds no file, so it builds one with the single item.
    ToolRun r = RunTool("--if-absent " + content + " " + db);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(Database::Open(db)->CreateSnapshot("test1")->RecordCount(), 1);

    // The learner's file stays as it is, with or without --if-absent.
    {
        // Adding a hiba1 record stands for the learner's own data. The file must survive both runs
        // below unchanged.
        auto rs = Database::Open(db)->OpenDynaset("hiba1");
        rs->AddNew();
        rs->SetField("hiba", std::string("B"));
        rs->Update();
    }
    const std::string learner = ReadBytes(db);
    // New content is added so that a rebuild would produce a different file; unchanged bytes then
    // prove that no rebuild happened.
    Write(content + "/b.txt", "2 | 20 | 1 | 2 | 0 | La _____. | casa | mesa | silla | cama | casa | A\n");
    r = RunTool("--if-absent " + content + " " + db);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("kept"), std::string::npos) << r.out;
    // Without --if-absent an existing file is an error: exit code 1 and a message naming the path.
    r = RunTool(content + " " + db);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find(db), std::string::npos) << r.out;
    EXPECT_TRUE(ReadBytes(db) == learner);
    EXPECT_EQ(Listing(dir.Folder()), (std::set<std::string>{"content", "st_data.mdb"}));
}

TEST(MkdbTool, AContentErrorNamesFileAndLineAndLeavesNoFile) {
    if (Tool().empty()) GTEST_SKIP() << "quizora-mkdb is not beside the tests";
    TempDir dir;
    const std::string content = dir.File("content");
    std::filesystem::create_directory(content);
    Write(content + "/a.txt", std::string(kGood) + "\n\n1 | 11 | 9 | 1 | 0 | x _____ | a | b | c | d | a | A\n");
    const ToolRun r = RunTool("--if-absent " + content + " " + dir.File("st_data.mdb"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find(content + "/a.txt:3: szint 9 is outside 1..3"), std::string::npos) << r.out;
    EXPECT_EQ(Listing(dir.Folder()), (std::set<std::string>{"content"}));
}

TEST(MkdbTool, ExportsABankIntoANewFolderOnly) {
    if (Tool().empty()) GTEST_SKIP() << "quizora-mkdb is not beside the tests";
    TempDir dir;
    const std::string content = dir.File("content");
    std::filesystem::create_directory(content);
    Write(content + "/a.txt", std::string(kGood) + "\n");
    const std::string db = dir.File("st_data.mdb");
    // A plain build first gives the export a database to read.
    ASSERT_EQ(RunTool(content + " " + db).status, 0);

    const std::string out = dir.File("out");
    ToolRun r = RunTool("--export " + db + " " + out);
    EXPECT_EQ(r.status, 0) << r.out;
    // The exported folder must read back as valid content holding the same sentence.
    const auto items = ReadContentFolder(out);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].mondat, "Yo _____ español.");
    const std::string exported = ReadBytes(out + "/10-verbos.txt");

    // Exporting into a folder that already exists must fail with exit code 1 and leave the earlier
    // export untouched.
    r = RunTool("--export " + db + " " + out);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("exists already"), std::string::npos) << r.out;
    EXPECT_TRUE(ReadBytes(out + "/10-verbos.txt") == exported);

    // A missing folder argument is a usage error: exit code 2 with the expected form of the
    // arguments.
    r = RunTool("--export " + db);
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find("--export DB_PATH DIR"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace qz
