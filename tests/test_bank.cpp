// Which bank a run uses: beside the program, asked for on the command line, or the user's own
// copy of an installed program's template.
#include <QDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "data/database.h"
#include "platform/bank_location.h"
#include "platform/recording_services.h"
#include "shell/lang.h"
#include "shell/program.h"
#include "shell/quizorasp.h"
#include "shell/sobre.h"
#include "support/fixtures.h"

namespace qz {
namespace {

using testing::Item;
using testing::TempDir;

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

unsigned Mode(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

// An installed tree: bin/ for the program, the read-only template in share/, and a home.
struct InstalledTree {
    TempDir dir;
    std::string bin = dir.File("bin/");
    std::string templ = dir.File("share/quizora-espanol/st_data.mdb");
    std::string userFolder = dir.File("home/data/quizora-espanol");
    std::string userBank = userFolder + "/st_data.mdb";

    InstalledTree() {
        std::filesystem::create_directories(bin);
        std::filesystem::create_directories(dir.File("share/quizora-espanol"));
        BuildDatabase(templ, {Item(1, 100), Item(2, 200), Item(3, 300)});
        ::chmod(templ.c_str(), 0444);
    }
    BankChoice Choose(const std::string& explicitBank = {}) const {
        return ChooseBank({Q(bin), Q(explicitBank), Q(userFolder)});
    }
};

TEST(Bank, BesideTheProgramWinsAndNothingElseIsTouched) {
    InstalledTree t;
    BuildDatabase(t.bin + "st_data.mdb", {Item(9, 900)});
    const BankChoice c = t.Choose();
    EXPECT_EQ(c.path, Q(t.bin + "st_data.mdb"));
    EXPECT_TRUE(c.problem.isEmpty());
    EXPECT_FALSE(std::filesystem::exists(t.userFolder));
}

TEST(Bank, NoTemplateAndNoBankMeansTheBankBesideTheProgram) {
    // The build folder before its bank is made: the usual missing-file message names it later.
    TempDir dir;
    const BankChoice c = ChooseBank({Q(dir.Folder()), {}, Q(dir.File("data"))});
    EXPECT_EQ(c.path, Q(dir.File("st_data.mdb")));
    EXPECT_TRUE(c.problem.isEmpty());
    EXPECT_FALSE(std::filesystem::exists(dir.File("data")));
}

TEST(Bank, FirstStartCopiesTheTemplateAndLaterStartsKeepTheCopy) {
    InstalledTree t;
    const std::string templateBytes = Bytes(t.templ);
    const BankChoice first = t.Choose();
    EXPECT_EQ(first.path, Q(t.userBank));
    EXPECT_TRUE(first.problem.isEmpty()) << first.problem.toStdString();
    EXPECT_EQ(Bytes(t.userBank), templateBytes);
    EXPECT_EQ(Mode(t.userBank), 0600u);
    EXPECT_EQ(Mode(t.userFolder), 0700u);

    // The learner's own changes survive the next start, and the template stays as it was.
    std::filesystem::remove(t.userBank);
    BuildDatabase(t.userBank, {Item(7, 700)});
    const std::string mine = Bytes(t.userBank);
    EXPECT_EQ(t.Choose().path, Q(t.userBank));
    EXPECT_EQ(Bytes(t.userBank), mine);
    EXPECT_EQ(Bytes(t.templ), templateBytes);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(t.userFolder), {}), 1);
}

TEST(Bank, DamagedUserBankIsKeptAndTheTemplateIsReadInstead) {
    InstalledTree t;
    std::filesystem::create_directories(t.userFolder);
    for (const std::string content : {std::string("not a bank at all\n"), std::string()}) {
        { std::ofstream(t.userBank, std::ios::binary | std::ios::trunc) << content; }
        const BankChoice c = t.Choose();
        EXPECT_EQ(c.path, Q(t.templ));
        EXPECT_TRUE(c.problem.contains(Q(t.userBank))) << c.problem.toStdString();
        EXPECT_TRUE(c.problem.contains("move")) << c.problem.toStdString();
        EXPECT_EQ(Bytes(t.userBank), content);
    }
}

TEST(Bank, UnusableUserFolderIsNamedAndTheTemplateIsRead) {
    InstalledTree t;
    // A file where the folder should be: it can be neither made nor used, even by root.
    std::filesystem::create_directories(t.dir.File("home"));
    { std::ofstream(t.dir.File("home/data")) << "in the way"; }
    const BankChoice c = t.Choose();
    EXPECT_EQ(c.path, Q(t.templ));
    EXPECT_TRUE(c.problem.contains(Q(t.userFolder))) << c.problem.toStdString();
    // The template opens, for reading only.
    auto db = Database::Open(c.path.toStdString());
    EXPECT_TRUE(db->IsReadOnly());
    EXPECT_EQ(db->CreateSnapshot("test1")->RecordCount(), 3);
}

TEST(Bank, AskedForByNameIsUsedAsGivenWithItsFullPath) {
    InstalledTree t;
    const std::string other = t.dir.File("other/st_data.mdb");
    std::filesystem::create_directories(t.dir.File("other"));
    BuildDatabase(other, {Item(5, 500)});
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(Q(t.dir.Folder()));
    const BankChoice relative = t.Choose("other/../other/st_data.mdb");
    const BankChoice missing = t.Choose("nowhere/st_data.mdb");
    QDir::setCurrent(cwd);
    EXPECT_EQ(relative.path, Q(other));
    EXPECT_TRUE(relative.problem.isEmpty());
    EXPECT_EQ(missing.path, Q(t.dir.File("nowhere/st_data.mdb")));
    EXPECT_TRUE(missing.problem.contains(missing.path)) << missing.problem.toStdString();
    EXPECT_FALSE(std::filesystem::exists(t.userFolder));
    EXPECT_FALSE(std::filesystem::exists(t.dir.File("nowhere")));
}

// The installed program end to end: the user's bank is made, the shuffle writes it, the
// template stays as it was, and a problem is told once.
class InstalledProgram : public ::testing::Test {
protected:
    void SetUp() override {
        savedDataHome_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(tree_.dir.File("home/data")));
    }
    void TearDown() override {
        program_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (savedDataHome_.isNull()) qunsetenv("XDG_DATA_HOME");
        else qputenv("XDG_DATA_HOME", savedDataHome_);
    }
    Program& StartToMainMenu() {
        program_ = std::make_unique<Program>(
            Services{dialogs_, windowManager_, random_, Q(tree_.bin), [] {}});
        program_->Start();
        program_->lang().Command1_Click();
        EXPECT_TRUE(QTest::qWaitFor(
            [this] { return program_->Quizorasp().IsLoaded() && !program_->sobre().IsLoaded(); },
            5000));
        QCoreApplication::processEvents();
        return *program_;
    }

    InstalledTree tree_;
    RecordingDialogs dialogs_;
    RecordingWindowManager windowManager_;
    ScriptedRandom random_;
    std::unique_ptr<Program> program_;
    QByteArray savedDataHome_;
};

std::vector<std::int64_t> OrderKeys(const std::string& path) {
    std::vector<std::int64_t> keys;
    auto items = Database::Open(path, true)->CreateSnapshot("test1");
    for (items->MoveFirst(); !items->Eof(); items->MoveNext())
        keys.push_back(std::get<std::int64_t>(items->Field("sorrend2")));
    return keys;
}

TEST_F(InstalledProgram, ShuffleWritesTheUsersBankAndNotTheTemplate) {
    const std::string templateBytes = Bytes(tree_.templ);
    Program& p = StartToMainMenu();
    EXPECT_EQ(p.globals.DatabasePath, Q(tree_.userBank));
    const auto before = OrderKeys(tree_.userBank);
    random_.values = {0.9, 0.5, 0.1};
    p.Quizorasp().change_Click();
    EXPECT_TRUE(dialogs_.MsgBoxes().empty());
    EXPECT_NE(OrderKeys(tree_.userBank), before);
    EXPECT_EQ(Bytes(tree_.templ), templateBytes);
}

TEST_F(InstalledProgram, DamagedBankIsToldOnceAndTheItemsStillShow) {
    std::filesystem::create_directories(tree_.userFolder);
    { std::ofstream(tree_.userBank) << "damaged"; }
    Program& p = StartToMainMenu();
    ASSERT_EQ(dialogs_.MsgBoxes().size(), 1u);
    EXPECT_TRUE(dialogs_.MsgBoxes()[0].text.contains(Q(tree_.userBank)));
    EXPECT_EQ(p.globals.DatabasePath, Q(tree_.templ));
    EXPECT_TRUE(p.Quizorasp().controls().Data1->IsOpen());
    // Back at the main menu later: not told again.
    p.Quizorasp().Unload();
    p.Quizorasp().Show();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs_.MsgBoxes().size(), 1u);
    EXPECT_EQ(Bytes(tree_.userBank), "damaged");
}

TEST_F(InstalledProgram, TheTemplateStaysAsInstalledEvenWhenItsModeAllowsWriting) {
    ::chmod(tree_.templ.c_str(), 0644);
    std::filesystem::create_directories(tree_.userFolder);
    { std::ofstream(tree_.userBank) << "damaged"; }
    const std::string templateBytes = Bytes(tree_.templ);
    Program& p = StartToMainMenu();
    ASSERT_EQ(p.globals.DatabasePath, Q(tree_.templ));
    ASSERT_EQ(dialogs_.MsgBoxes().size(), 1u);  // the damaged bank
    EXPECT_TRUE(Database::Open(tree_.templ)->IsReadOnly());
    random_.values = {0.9, 0.5, 0.1};
    p.Quizorasp().change_Click();
    ASSERT_EQ(dialogs_.MsgBoxes().size(), 2u);
    const QString told = dialogs_.MsgBoxes()[1].text;
    EXPECT_TRUE(told.contains("could not be changed") && told.contains(Q(tree_.templ) + "' is read-only"))
        << told.toStdString();
    EXPECT_EQ(Bytes(tree_.templ), templateBytes);
}

}  // namespace
}  // namespace qz
