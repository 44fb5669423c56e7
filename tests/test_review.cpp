// The failed-items review: opened from the test's score, walked, browsed, and closed, which
// empties the log.
#include <QTest>
#include <gtest/gtest.h>

#include "data/database.h"
#include "review/hibatst.h"
#include "shell/quizorasp.h"
#include "practice/spgyak.h"
#include "support/app_fixture.h"
#include "support/window_fixture.h"
#include "exam/sptest.h"
#include "texts/own_texts.h"

namespace qz {
namespace {

using testing::Item;
using testing::TestProgram;

// Rowid order 1, 2, 3, 5; right letters A, B, C, D.
std::vector<ContentItem> Items() {
    return {Item(1, 500, 1, "1", "0", "A"), Item(2, 100, 2, "2", "0", "B"),
            Item(3, 300, 1, "1", "2", "C"), Item(5, 50, 3, "8", "0", "D")};
}

class Review : public testing::WindowTest<HibatstWindow, &Program::Hibatst> {
protected:
    // A sequential test from serial 3: 3 answered B, 5 left, 1 right, 2 answered A; then the
    // link under the score. The log holds 3 (B), 5 ("0") and 2 (A).
    void OpenFromTest() {
        OpenFromMainMenu(std::make_unique<TestProgram>(Items()), &QuizoraspWindow::Controls::test);
        auto& tc = test().controls();
        tc.beg[1]->trigger();
        tc.Command3->click();
        for (char answer : {'b', '-', 'a'}) {
            if (answer != '-') test().Form_KeyPress(QChar(answer));
            tc.Command2->click();
        }
        test().Form_KeyPress('a');
        tc.Command5->click();  // Evaluation judges serial 2, on display
        ASSERT_EQ(tc.Label18->Caption(), "1/4");
        ASSERT_TRUE(tc.Label17->isVisible());
        t->windowManager.calls.clear();
        QTest::mouseClick(tc.Label17, Qt::LeftButton);
        TestProgram::Settle();
        ASSERT_TRUE(w().IsLoaded());
    }
    SptestWindow& test() { return t->program->Sptest(); }
    long LogRows() { return Database::Open(t->DatabaseFile(), true)->CreateSnapshot("hiba1")->RecordCount(); }
};

TEST_F(Review, OpensFromTheScoreLinkAboveTheTest) {
    OpenFromTest();
    EXPECT_EQ(w().Window()->windowTitle(), QString::fromUtf8("Quizora Espańol  ----  Failed items"));
    EXPECT_EQ(w().TitleText, t->program->TextFor(66));
    EXPECT_EQ(t->windowManager.calls, QStringList({"ClearTopmost Sptest", "SetTopmost Hibatst"}));
    EXPECT_FALSE(c().mnuOnTop->isChecked());
    EXPECT_TRUE(test().controls().mnuOnTop->isChecked());
    EXPECT_FALSE(test().controls().Frame3D2->isVisible());
    EXPECT_FALSE(test().controls().Label17->isVisible());
    EXPECT_TRUE(test().controls().Command3->isVisible());
    EXPECT_TRUE(c().Command1->isVisible());
    EXPECT_FALSE(c().Label13->isVisible());
}

TEST_F(Review, StartAnswerSolutionAndNextToTheEnd) {
    OpenFromTest();
    c().Command1->click();
    EXPECT_EQ(Sentence(), "Frase 3 _____.");  // the placeholder is skipped
    EXPECT_EQ(c().Label22->Caption(), "1");
    EXPECT_EQ(c().Label30->Caption(), "1");
    EXPECT_EQ(c().Label31->Caption(), "3");
    EXPECT_EQ(c().Label23->Caption(), "B");
    EXPECT_TRUE(c().Label21->isVisible());
    EXPECT_EQ(Focus(), c().Command2);
    EXPECT_EQ(w().Window()->DefaultButton(), c().Command2);

    w().Form_KeyPress('C');  // capitals choose nothing
    EXPECT_FALSE(c().Label17->isVisible() || c().Label18->isVisible());
    w().Form_KeyPress('c');
    EXPECT_TRUE(c().Label17->isVisible());
    EXPECT_FALSE(c().Label18->isVisible());
    w().Form_KeyPress('a');
    EXPECT_FALSE(c().Label17->isVisible());
    EXPECT_TRUE(c().Label18->isVisible());
    EXPECT_EQ(Focus(), c().Command2);  // answering does not move the focus

    c().Command8->click();
    EXPECT_TRUE(c().Label19->isVisible());
    EXPECT_EQ(c().Label19->Caption(), "C");
    EXPECT_EQ(c().Label20->Caption(), "sol3");

    c().Command4->click();
    EXPECT_EQ(Sentence(), "Frase 5 _____.");
    EXPECT_EQ(c().Label23->Caption(), "0");  // left unanswered in the test
    EXPECT_EQ(c().Label22->Caption(), "2");
    EXPECT_EQ(c().Label30->Caption(), "2");
    EXPECT_FALSE(c().Label18->isVisible() || c().Label19->isVisible() || c().Label20->isVisible());
    c().Command4->click();
    EXPECT_EQ(Sentence(), "Frase 2 _____.");
    EXPECT_EQ(c().Label30->Caption(), "3");
    EXPECT_TRUE(Boxes().empty());

    c().Command4->click();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, t->program->TextFor(84));
    EXPECT_EQ(Boxes()[0].style, kMsgInformation);
    EXPECT_EQ(Boxes()[0].title, "Failed items");
    EXPECT_TRUE(c().Command1->isVisible());
    EXPECT_EQ(c().Command1->text(), t->program->TextFor(3));
    EXPECT_FALSE(c().Frame3D1->isVisible() || c().Command2->isVisible() || c().Label13->isVisible());
    EXPECT_TRUE(c().Label31->isVisible());
    EXPECT_EQ(c().Label30->Caption(), "");  // no current item, no position
    EXPECT_EQ(Focus(), c().Command1);

    c().Command1->click();  // Restart
    EXPECT_EQ(Sentence(), "Frase 3 _____.");
    EXPECT_EQ(c().Label22->Caption(), "1");
}

TEST_F(Review, BrowsingStopsAtTheFirstItemAndLeavesTheRunningNumber) {
    OpenFromTest();
    c().Command1->click();
    c().Command3->click();  // Previous on the first failed item: never the placeholder
    EXPECT_EQ(Sentence(), "Frase 3 _____.");
    EXPECT_EQ(c().Label30->Caption(), "1");
    c().Command8->click();  // the solution follows the browsing
    c().Command7->click();
    EXPECT_EQ(Sentence(), "Frase 2 _____.");
    EXPECT_EQ(c().Label20->Caption(), "sol2");
    EXPECT_EQ(c().Label30->Caption(), "3");
    EXPECT_EQ(c().Label22->Caption(), "1");
    c().Command3->click();
    EXPECT_EQ(c().Label30->Caption(), "2");
    w().Form_KeyPress('a');
    EXPECT_TRUE(c().Label18->isVisible());
    // Enter after a browse button presses First, which has the focus.
    EXPECT_EQ(Focus(), c().Command2);
    QTest::keyClick(Focus(), Qt::Key_Return);
    EXPECT_EQ(Sentence(), "Frase 3 _____.");
    EXPECT_FALSE(c().Label18->isVisible());

    c().Command7->click();
    c().Command5->click();  // past the last item: the box empties, the item stays
    EXPECT_EQ(c().Label30->Caption(), "");
    c().Command4->click();  // the end at once
    EXPECT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(t->program->globals.DisplayNumber, 1);
}

TEST_F(Review, CloseEmptiesTheLogAndPutsTheTestOnTopAgain) {
    OpenFromTest();
    ASSERT_EQ(LogRows(), 4);
    c().Command1->click();
    t->windowManager.calls.clear();
    c().Command6->click();
    TestProgram::Settle();
    EXPECT_FALSE(w().IsLoaded());
    EXPECT_EQ(LogRows(), 1);
    EXPECT_EQ(t->windowManager.calls, QStringList({"SetTopmost Sptest"}));
    EXPECT_TRUE(test().controls().mnuOnTop->isChecked());

    // A new test's review shows that test's failures alone; the test's own Close empties it.
    auto& tc = test().controls();
    t->random.values = std::deque<double>(10, 0.2);  // serial 2, right letter B
    tc.Command3->click();
    test().Form_KeyPress('a');
    tc.Command4->click();
    tc.Command5->click();
    QTest::mouseClick(tc.Label17, Qt::LeftButton);
    c().Command1->click();
    EXPECT_EQ(c().Label31->Caption(), "2");
    EXPECT_EQ(Sentence(), " Frase 2 _____.");  // drawn at random: as shown, with its blank
    tc.Command6->click();
    TestProgram::Settle();
    EXPECT_FALSE(w().IsLoaded());
    EXPECT_EQ(LogRows(), 1);
}

// A log with nothing to review, with its placeholder alone or without even that: Start says
// so and the window stays as it was; Close deletes nothing.
TEST_F(Review, StartWithNothingInTheLogSaysSo) {
    for (const bool placeholder : {true, false}) {
        t = std::make_unique<TestProgram>(Items());
        if (!placeholder) {
            auto db = Database::Open(t->DatabaseFile());
            auto log = db->OpenDynaset("hiba1");
            log->Delete();
        }
        t->StartToMainMenu(216);
        w().Show();
        c().Command1->click();
        ASSERT_EQ(Boxes().size(), 1u) << placeholder;
        EXPECT_EQ(Boxes()[0].text, OwnTextFor(OwnText::NothingToReview, 216));
        EXPECT_EQ(Boxes()[0].style, kMsgInformation);
        EXPECT_TRUE(c().Command1->isVisible());
        EXPECT_FALSE(c().Frame3D1->isVisible() || c().Label13->isVisible() || c().Label31->isVisible());
        c().Command6->click();
        TestProgram::Settle();
        EXPECT_FALSE(w().IsLoaded());
        EXPECT_EQ(LogRows(), placeholder ? 1 : 0);
        EXPECT_EQ(Boxes().size(), 1u);
    }
}

// The review hidden, not unloaded, by the practice's Tasks > Test: the next test's failures
// join the log, and the review's Start reads it as it stands, and Close empties it all.
TEST_F(Review, StartReadsTheLogAsItStandsAfterTheWindowWasHidden) {
    OpenFromTest();  // three failures
    test().controls().mnuPractice->trigger();
    TestProgram::Settle();
    t->program->Spgyak().controls().mnuTest->trigger();
    TestProgram::Settle();
    ASSERT_TRUE(w().IsLoaded());
    ASSERT_FALSE(w().Window()->isVisible());
    auto& tc = test().controls();
    t->random.values = std::deque<double>(10, 0.2);  // serial 2
    tc.Command3->click();
    tc.Command4->click();
    tc.Command4->click();
    tc.Command5->click();  // three unanswered
    ASSERT_TRUE(tc.Label17->isVisible());
    QTest::mouseClick(tc.Label17, Qt::LeftButton);
    TestProgram::Settle();
    c().Command1->click();
    EXPECT_EQ(c().Label31->Caption(), "6");
    EXPECT_EQ(Sentence(), "Frase 3 _____.");
    c().Command7->click();
    EXPECT_EQ(Sentence(), " Frase 2 _____.");
    EXPECT_EQ(c().Label30->Caption(), "6");
    c().Command6->click();
    TestProgram::Settle();
    EXPECT_EQ(LogRows(), 1);
}

// A log that had lost its placeholder: the test restored it, so the review shows every
// failure and Close empties them all.
TEST_F(Review, EveryFailureIsReviewedWhenThePlaceholderWasMissing) {
    t = std::make_unique<TestProgram>(Items());
    {
        auto db = Database::Open(t->DatabaseFile());
        db->OpenDynaset("hiba1")->Delete();
    }
    t->StartToMainMenu();
    t->program->Quizorasp().controls().test->SetValue(true);
    t->program->Quizorasp().ok_Click();
    TestProgram::Settle();
    auto& tc = test().controls();
    t->random.values = std::deque<double>(10, 0.2);  // serial 2
    tc.Command3->click();
    tc.Command4->click();
    tc.Command5->click();
    QTest::mouseClick(tc.Label17, Qt::LeftButton);
    TestProgram::Settle();
    c().Command1->click();
    EXPECT_EQ(c().Label31->Caption(), "2");
    EXPECT_EQ(c().Label30->Caption(), "1");
    EXPECT_EQ(Sentence(), " Frase 2 _____.");
    c().Command6->click();
    TestProgram::Settle();
    EXPECT_EQ(LogRows(), 1);
}

}  // namespace
}  // namespace qz
