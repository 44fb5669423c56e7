// The answers the windows keep, and the way back from the progress view into practice.
#include <QChartView>
#include <QProgressBar>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <set>

#include "data/answers.h"
#include "data/catalogue.h"
#include "data/database.h"
#include "data/results.h"
#include "exam/sptest.h"
#include "practice/spgyak.h"
#include "progress/progress.h"
#include "review/hibatst.h"
#include "shell/quizorasp.h"
#include "support/app_fixture.h"
#include "texts/own_texts.h"

namespace qz {
namespace {

using testing::Item;
using testing::TestProgram;

// Serials 1, 2, 3, 5; right letters A, B, C, D; in order of sorrend2: 5, 2, 3, 1. Topics:
// Verbs (1 and 3), Nouns (2), Prepositions (5).
std::vector<ContentItem> Items() {
    return {Item(1, 500, 1, "1", "0", "A"), Item(2, 100, 2, "2", "0", "B"),
            Item(3, 300, 1, "1", "2", "C"), Item(5, 50, 3, "8", "0", "D")};
}

// One row of the answers table. The defaulted == lets EXPECT_EQ compare whole vectors of rows.
struct Row {
    int serial;
    bool correct;
    std::string place;
    bool operator==(const Row&) const = default;
};

// SetUp brings each test to the main menu at the default base.
class Revisit : public ::testing::Test {
protected:
    void SetUp() override {
        t = std::make_unique<TestProgram>(Items());
        t->StartToMainMenu();
    }
    // Every kept answer, in the order written.
    std::vector<Row> Answers() {
        // Reads the table directly through a read-only SQLite connection, in rowid order. A
        // missing answers table yields an empty list; any other prepare error fails the test.
        // sqlite3_finalize also accepts the null statement left by a failed prepare.
        std::vector<Row> out;
        sqlite3* db = nullptr;
        sqlite3_open_v2(t->DatabaseFile().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT serial, correct, place FROM answers ORDER BY rowid", -1, &st, nullptr) !=
            SQLITE_OK) {
            const std::string problem = sqlite3_errmsg(db);
            if (problem != "no such table: answers") ADD_FAILURE() << problem;  // none kept yet
        }
        else
            while (sqlite3_step(st) == SQLITE_ROW)
                out.push_back({sqlite3_column_int(st, 0), sqlite3_column_int(st, 1) != 0,
                               reinterpret_cast<const char*>(sqlite3_column_text(st, 2))});
        sqlite3_finalize(st);
        sqlite3_close(db);
        return out;
    }
    // Takes a pointer to one option of the main menu's Controls, sets it and presses OK, as a user
    // choosing that task would.
    void Open(Option3D* QuizoraspWindow::Controls::*task) {
        (t->program->Quizorasp().controls().*task)->SetValue(true);
        t->program->Quizorasp().ok_Click();
        TestProgram::Settle();
    }
    void OpenProgress() {
        t->program->Quizorasp().controls().mnuprogress->trigger();
        TestProgram::Settle();
        ASSERT_TRUE(progress().IsLoaded());
    }
    SpgyakWindow& practice() { return t->program->Spgyak(); }
    SptestWindow& test() { return t->program->Sptest(); }
    ProgressWindow& progress() { return t->program->Progress(); }
    // A text in whichever language base the program is running, so checks follow the base set at
    // start.
    QString Own(OwnText text) { return OwnTextFor(text, t->program->globals.LanguageBase); }
    // The right letter of the item on display, as the key that chooses it.
    char RightKey(Label* right) { return static_cast<char>(right->Caption().toLower().at(0).toLatin1()); }

    std::unique_ptr<TestProgram> t;
};

// The road a learner takes: a test answered "a" throughout, the progress view, practice on
// the items to revisit, each answered right, and the progress view again.
TEST_F(Revisit, ATestsWrongAnswersComeBackInPracticeUntilAnsweredRight) {
    Open(&QuizoraspWindow::Controls::test);
    auto& tc = test().controls();
    tc.mnuNumeroItem[0]->trigger();  // 20 sentences
    // The random values fix which items the twenty sentences draw. Items repeat, so wrong collects
    // distinct serials.
    t->random.values = {0.0, 0.2, 0.6, 0.5, 0.9};
    tc.Command3->click();
    for (int i = 0; i < 20; ++i) {
        test().Form_KeyPress('a');
        tc.Command4->click();
    }
    ASSERT_TRUE(tc.Label18->isVisible());
    // One row per judged item, right ones included; the wrong ones are the log's rows.
    const auto kept = Answers();
    EXPECT_TRUE(t->dialogs.MsgBoxes().empty());
    ASSERT_EQ(kept.size(), 20u);
    std::set<int> wrong;
    int right = 0;
    for (const Row& r : kept) {
        EXPECT_EQ(r.place, "test");
        // Every sentence is answered 'a', and serial 1 is the only item whose right letter is A.
        EXPECT_EQ(r.correct, r.serial == 1) << r.serial;  // "a" is right for serial 1 only
        if (r.correct) ++right;
        else wrong.insert(r.serial);
    }
    EXPECT_EQ(tc.Label18->Caption(), QString("%1/20").arg(right));
    // The log holds one row more than the wrong answers, its placeholder.
    EXPECT_EQ(Database::Open(t->DatabaseFile(), true)->CreateSnapshot("hiba1")->RecordCount(), 1 + 20 - right);
    ASSERT_FALSE(wrong.empty());

    tc.Command6->click();  // Close
    TestProgram::Settle();
    OpenProgress();
    auto& pc = progress().controls();
    // The count is of distinct wrong serials, not of wrong answers.
    EXPECT_EQ(pc.Label2->Caption(), Own(OwnText::RevisitCount).arg(wrong.size()));
    EXPECT_TRUE(pc.Command2->isEnabled());
    EXPECT_EQ(pc.Command2->text(), Own(OwnText::RevisitButton));

    // The revisit button opens practice on the revisit set in order, with no topic chosen, and
    // unloads the progress view.
    pc.Command2->click();
    TestProgram::Settle();
    ASSERT_TRUE(practice().IsLoaded());
    EXPECT_FALSE(progress().IsLoaded());
    auto& c = practice().controls();
    EXPECT_EQ(c.Label21->Caption(), "To revisit");
    EXPECT_TRUE(c.Label21->isVisible());
    EXPECT_EQ(practice().SequentialMode, 1);
    EXPECT_EQ(practice().ItemSet->RecordCount(), static_cast<long>(wrong.size()));
    EXPECT_EQ(c.Label31->Caption(), QString::number(wrong.size()));
    for (QAction* topic : c.mnuTopicItem) EXPECT_FALSE(topic->isChecked());

    c.Command3->click();  // Start
    std::set<int> shown;
    // Each revisit item is answered with its right letter. After every one is shown, no serial
    // remains to revisit, so a right answer in practice clears an item.
    for (std::size_t i = 0; i < wrong.size(); ++i) {
        shown.insert(c.Label26->Caption().toInt());
        practice().Form_KeyPress(QChar(RightKey(c.Label10)));
        EXPECT_TRUE(c.Label19->isVisible());
        c.Command2->click();  // Next, in order
    }
    EXPECT_EQ(shown, wrong);
    EXPECT_TRUE(RevisitSerials(*Database::Open(t->DatabaseFile(), true)).empty());

    // Back in the progress view the count is 0, and the button is disabled with its own text.
    c.Command6->click();
    TestProgram::Settle();
    OpenProgress();
    EXPECT_EQ(pc.Label2->Caption(), Own(OwnText::RevisitCount).arg(0));
    EXPECT_FALSE(progress().controls().Command2->isEnabled());
    EXPECT_EQ(progress().controls().Command2->text(), Own(OwnText::NothingToRevisit));
}

// Only the first key on each item is kept: 'b' on serial 5 is kept as wrong, 'd' after it is not.
// On serial 1 the 'a' is kept as right, the 'c' is not.
TEST_F(Revisit, PracticeKeepsTheFirstChoiceOnEachItemShown) {
    Open(&QuizoraspWindow::Controls::practice);
    auto& c = practice().controls();
    c.Command3->click();  // random mode; the first item is serial 5 (right: D)
    ASSERT_EQ(c.Label26->Caption(), "5");
    practice().Form_KeyPress('b');
    practice().Form_KeyPress('d');  // exploring: not kept
    EXPECT_EQ(Answers(), (std::vector<Row>{{5, false, "practice"}}));
    t->random.values = {0.0};  // serial 1 (right: A)
    c.Command10->click();
    ASSERT_EQ(c.Label26->Caption(), "1");
    practice().Form_KeyPress('a');
    practice().Form_KeyPress('c');
    EXPECT_EQ(Answers(), (std::vector<Row>{{5, false, "practice"}, {1, true, "practice"}}));
    EXPECT_TRUE(t->dialogs.MsgBoxes().empty());
}

TEST_F(Revisit, AReadOnlyBankKeepsNoAnswerAndSaysSoOnce) {
    // A read-only database: two answers are tried, yet one box names the file, nothing is written,
    // and practice carries on.
    Database::KeepReadOnly(t->DatabaseFile());
    Open(&QuizoraspWindow::Controls::practice);
    auto& c = practice().controls();
    c.Command3->click();
    practice().Form_KeyPress('b');
    t->random.values = {0.0};
    c.Command10->click();
    practice().Form_KeyPress('b');
    const auto boxes = t->dialogs.MsgBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains(QString::fromStdString(t->DatabaseFile()))) << boxes[0].text.toStdString();
    EXPECT_TRUE(boxes[0].text.startsWith("Your answers cannot be kept")) << boxes[0].text.toStdString();
    EXPECT_TRUE(Answers().empty());
    EXPECT_TRUE(c.Label20->isVisible());  // the practice itself goes on
}

TEST_F(Revisit, TheReviewKeepsItsAnswersForTheLoggedItems) {
    Open(&QuizoraspWindow::Controls::test);
    auto& tc = test().controls();
    tc.beg[0]->trigger();  // in order
    tc.Command3->click();
    const int first = tc.Command2->isVisible() ? 0 : -1;
    ASSERT_EQ(first, 0);
    const QString sentence = tc.Label13->Caption();
    // Picks a letter that is surely wrong: 'b' when the right one is 'a', else 'a'.
    test().Form_KeyPress(RightKey(tc.Label10) == 'a' ? 'b' : 'a');  // wrong
    tc.Command5->click();  // Evaluation
    const auto afterTest = Answers();
    ASSERT_EQ(afterTest.size(), 1u);
    ASSERT_FALSE(afterTest[0].correct);
    QTest::mouseClick(tc.Label17, Qt::LeftButton);  // to the review
    TestProgram::Settle();
    HibatstWindow& review = t->program->Hibatst();
    ASSERT_TRUE(review.IsLoaded());
    auto& rc = review.controls();
    rc.Command1->click();  // Start
    ASSERT_EQ(rc.Label13->Caption(), sentence);
    // The review keeps its first choice on the logged item with place "review", and the later 'a'
    // is not kept. The right answer also clears the item from the revisit set.
    review.Form_KeyPress(QChar(RightKey(rc.Label10)));
    review.Form_KeyPress('a');  // exploring
    const auto kept = Answers();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[1], (Row{afterTest[0].serial, true, "review"}));
    EXPECT_TRUE(RevisitSerials(*Database::Open(t->DatabaseFile(), true)).empty());
}

TEST_F(Revisit, AClickOnATopicsBarOpensPracticeOnThatTopic) {
    {
        TestResult r;
        r.ended = "2026-12-13T10:00:00";
        r.sentences = 20;
        r.right = 10;
        r.items = 20;
        // Topic 8 at 1/10 sorts first, so row 0 holds its bar.
        r.topics = {{0, 9, 10}, {8, 1, 10}};  // Verbs 90%, Nouns 10%: Nouns is the weakest
        SaveResult(*Database::Open(t->DatabaseFile()), r);
    }
    OpenProgress();
    auto* table = progress().controls().Table2;
    ASSERT_EQ(table->rowCount(), 2);
    auto* bar = qobject_cast<QProgressBar*>(table->cellWidget(0, 1));
    ASSERT_NE(bar, nullptr);
    // The bar is a cell widget inside the viewport, so its geometry centre is already in viewport
    // coordinates for the click.
    const QPoint centre = bar->geometry().center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    TestProgram::Settle();
    ASSERT_TRUE(practice().IsLoaded());
    auto& c = practice().controls();
    const int nouns = 8;
    // Checks the catalogue first, so the label comparison really uses topic 8's text.
    ASSERT_EQ(catalogue::kTopics[nouns].textOffset, 50);
    EXPECT_EQ(c.Label21->Caption(), t->program->TextFor(50));
    EXPECT_TRUE(c.mnuTopicItem[nouns]->isChecked());
    EXPECT_EQ(practice().ItemSet->RecordCount(), 1);
    EXPECT_EQ(practice().ItemSet->Text("sorszam"), "2");
}

TEST_F(Revisit, AForeignHistoryIsNamedAndTheRestOfTheViewStands) {
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(t->DatabaseFile().c_str(), &db), SQLITE_OK);
        // A view named answers, with only a serial column, takes the place of the answers table.
        // The result saved after it still gives the chart something to draw.
        ASSERT_EQ(sqlite3_exec(db, "CREATE VIEW answers AS SELECT 1 AS serial", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        TestResult r;
        r.ended = "2026-12-13T10:00:00";
        r.sentences = 20;
        r.right = 10;
        r.items = 20;
        SaveResult(*Database::Open(t->DatabaseFile()), r);
    }
    OpenProgress();
    auto& pc = progress().controls();
    // The failure is named in Label2, with the file path, instead of a message box. The revisit
    // button is disabled while the chart still shows.
    EXPECT_TRUE(pc.Label2->Caption().contains(QString::fromStdString(t->DatabaseFile())));
    EXPECT_TRUE(pc.Label2->Caption().contains("cannot be read")) << pc.Label2->Caption().toStdString();
    EXPECT_FALSE(pc.Command2->isEnabled());
    EXPECT_TRUE(pc.Chart1->isVisible());
    EXPECT_TRUE(t->dialogs.MsgBoxes().empty());
}

// Per base, one wrong test answer on serial 3 is kept before start. The progress count reads 1,
// and the revisit button opens practice labelled in that language on serial 3 alone.
TEST(RevisitLanguages, ThePracticeLabelIsInTheWorkingLanguage) {
    const std::pair<std::int16_t, const char*> cases[] = {
        {16, "To revisit"}, {116, "Átnézendő"}, {216, "Para repasar"}, {316, "À revoir"}};
    for (const auto& [base, label] : cases) {
        SCOPED_TRACE(label);
        // A stack TestProgram per iteration, with its own database, so each base starts with only
        // that one answer.
        TestProgram t(Items());
        KeepAnswer(*Database::Open(t.DatabaseFile()), Answer{3, false, AnswerPlace::Test, ""});
        t.StartToMainMenu(base);
        t.program->Quizorasp().controls().mnuprogress->trigger();
        TestProgram::Settle();
        auto& pc = t.program->Progress().controls();
        EXPECT_EQ(pc.Label2->Caption(), OwnTextFor(OwnText::RevisitCount, base).arg(1));
        pc.Command2->click();
        TestProgram::Settle();
        ASSERT_TRUE(t.program->Spgyak().IsLoaded());
        EXPECT_EQ(t.program->Spgyak().controls().Label21->Caption(), QString::fromUtf8(label));
        EXPECT_EQ(t.program->Spgyak().ItemSet->Text("sorszam"), "3");
    }
}

}  // namespace
}  // namespace qz
