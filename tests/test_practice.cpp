// The practice window: the exercise, the selection menus, browsing and the record number.
#include <QTest>
#include <gtest/gtest.h>

#include "practice/spgyak.h"
#include "shell/quizorasp.h"
#include "support/app_fixture.h"
#include "support/window_fixture.h"

namespace qz {
namespace {

using testing::Item;
using testing::TestProgram;

// Serials 1, 2, 3, 5 (a gap at 4). In order of sorrend2: 5, 2, 3, 1.
std::vector<ContentItem> Items() {
    return {Item(1, 500, 1, "1", "0", "A"), Item(2, 100, 2, "2", "9", "B"),
            Item(3, 300, 1, "1", "2", "C"), Item(5, 50, 3, "8", "9", "D")};
}

class Practice : public testing::WindowTest<SpgyakWindow, &Program::Spgyak> {
protected:
    void Open(const std::vector<ContentItem>& items = Items()) {
        OpenFromMainMenu(std::make_unique<TestProgram>(items), &QuizoraspWindow::Controls::practice);
        ASSERT_TRUE(w().IsLoaded());
    }
};

TEST_F(Practice, LoadsTopmostInItsLanguageWithTheLevelSetInOrder) {
    Open();
    EXPECT_EQ(w().Window()->windowTitle(), QString::fromUtf8("Quizora Espańol  ----  Practice"));
    EXPECT_TRUE(t->windowManager.calls.contains("SetTopmost Spgyak"));
    EXPECT_TRUE(c().mnuOnTop->isChecked());
    EXPECT_EQ(w().SequentialMode, 0);
    EXPECT_TRUE(c().Command3->isVisible());
    EXPECT_FALSE(c().Label13->isVisible());
    EXPECT_EQ(w().ItemSet->RecordCount(), 4);
    EXPECT_EQ(w().ItemSet->Text("sorszam"), "5");
    EXPECT_EQ(c().mnuTopicItem[16]->text(), "&Idioms");
    EXPECT_EQ(c().mnuTopicItem[17]->text(), "&Word order");
}

TEST_F(Practice, RandomModeAnswerByKeysThenEnterDrawsOverGaps) {
    Open();
    c().Command3->click();
    EXPECT_EQ(t->program->globals.ItemNumber, 1);
    EXPECT_TRUE(c().Command10->isVisible());
    EXPECT_FALSE(c().Command2->isVisible());
    EXPECT_FALSE(c().Command5->isVisible());
    EXPECT_FALSE(c().Label23->isVisible());
    EXPECT_FALSE(c().mnustart->menuAction()->isEnabled());
    EXPECT_TRUE(c().Label24->isVisible());
    // The first item is the smallest order key, also in random mode.
    EXPECT_EQ(Sentence(), " Frase 5 _____.");
    EXPECT_EQ(c().Label14->Caption(), " a5");
    EXPECT_EQ(c().Label10->Caption(), "D");

    Key('B');  // capitals choose nothing
    EXPECT_FALSE(c().Label19->isVisible() || c().Label20->isVisible());
    Key('b');
    EXPECT_EQ(c().Label9->Caption(), "B");
    EXPECT_TRUE(c().Label20->isVisible());
    EXPECT_FALSE(c().Label19->isVisible());
    Key('d');
    EXPECT_TRUE(c().Label19->isVisible());
    EXPECT_FALSE(c().Label20->isVisible());
    EXPECT_EQ(w().Window()->focusWidget(), c().Command10);

    // Draws 4 (a gap), 4 again, then 3.
    t->random.values = {0.65, 0.7, 0.45};
    Enter();
    EXPECT_EQ(w().LargestSerial, 5);
    EXPECT_EQ(t->random.randomizeCount, 3);
    EXPECT_EQ(Sentence(), " Frase 3 _____.");
    EXPECT_EQ(t->program->globals.ItemNumber, 2);
    EXPECT_EQ(c().Label22->Caption(), "2");
    EXPECT_FALSE(c().Label19->isVisible() || c().Label20->isVisible());
    EXPECT_FALSE(c().Option3D2->Value() || c().Option3D4->Value());
    EXPECT_EQ(w().ItemSet->Text("sorszam"), "5");  // the set itself does not move
}

TEST_F(Practice, SequentialWalkRestartsAtTheEndWithoutCountingTheRestart) {
    Open();
    c().mnuNivelItem[3]->trigger();  // "&1-3"
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(c().mnuNivelItem[i]->isChecked());
    c().Command3->click();
    EXPECT_TRUE(c().Command2->isVisible());
    EXPECT_TRUE(c().Command5->isVisible());
    EXPECT_TRUE(c().Label23->isVisible());
    EXPECT_EQ(w().Window()->DefaultButton(), c().Command2);
    // Enter right after Start presses the Next button.
    Enter();
    EXPECT_EQ(Sentence(), " Frase 2 _____.");
    c().Command1->click();  // the solution
    EXPECT_TRUE(c().Label17->isVisible());
    EXPECT_EQ(c().Label17->Caption(), " sol2");
    EXPECT_EQ(c().Label18->Caption(), "B");
    c().Command2->click();
    c().Command2->click();
    EXPECT_EQ(Sentence(), " Frase 1 _____.");
    EXPECT_EQ(c().Label30->Caption(), "4");
    EXPECT_EQ(t->program->globals.ItemNumber, 4);
    EXPECT_TRUE(Boxes().empty());

    c().Command2->click();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, t->program->TextFor(80));
    EXPECT_EQ(Boxes()[0].style, kMsgStop);
    EXPECT_EQ(Boxes()[0].title, "Practice");
    EXPECT_EQ(t->program->globals.ItemNumber, 4);
    EXPECT_EQ(Sentence(), " Frase 5 _____.");
    EXPECT_EQ(c().Label30->Caption(), "1");
    EXPECT_EQ(c().Label31->Caption(), "4");
}

TEST_F(Practice, LevelAndTopicChoicesReplaceEachOther) {
    Open();
    c().mnuNivelItem[1]->trigger();
    EXPECT_EQ(w().SequentialMode, 1);
    EXPECT_EQ(w().ItemSet->RecordCount(), 1);
    EXPECT_EQ(c().Label27->Caption(), "2");
    EXPECT_TRUE(c().Label28->isVisible());
    EXPECT_EQ(c().Label31->Caption(), "1");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(c().mnuNivelItem[i]->isChecked(), i == 1) << i;

    // Topic "Verbs" takes every kulcs1 "1", whatever its kulcs2, and drops the level.
    c().mnuTopicItem[0]->trigger();
    EXPECT_EQ(w().ItemSet->RecordCount(), 2);
    EXPECT_EQ(Sentence(), " Frase 3 _____.");
    EXPECT_EQ(c().Label21->Caption(), "&Verbs");
    EXPECT_FALSE(c().Label28->isVisible());
    EXPECT_TRUE(c().Label29->isVisible());
    EXPECT_EQ(c().Label27->Caption(), "1");  // the item's level, in the hidden label

    // A topic with no items: text 82, the earlier topic name stays, the mark moves.
    c().mnuTopicItem[17]->trigger();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, t->program->TextFor(82));
    EXPECT_EQ(Boxes()[0].style, kMsgExclamation);
    EXPECT_EQ(c().Label21->Caption(), "&Verbs");
    EXPECT_TRUE(w().ItemSet->Eof() && w().ItemSet->Bof());
    c().mnuTopicItem[2]->trigger();
    for (int i = 0; i < 18; ++i) EXPECT_EQ(c().mnuTopicItem[i]->isChecked(), i == 2) << i;
    EXPECT_EQ(Sentence(), " Frase 3 _____.");
}

TEST_F(Practice, EmptyLevelSaysNoMatchAndStaysUsable) {
    Open({Item(1, 10, 1), Item(2, 20, 1)});
    c().mnuNivelItem[2]->trigger();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, t->program->TextFor(82));
    c().Command3->click();
    c().Command2->click();  // the set is at its end: text 80, no crash
    EXPECT_EQ(Boxes().size(), 2u);
    c().mnuNivelItem[0]->trigger();
    EXPECT_EQ(w().ItemSet->RecordCount(), 2);
}

TEST_F(Practice, StartingPointsSearchOnFromTheCurrentItem) {
    Open();
    c().beg[0]->trigger();  // "&1": every item passes, so it moves one on
    EXPECT_EQ(Sentence(), " Frase 2 _____.");
    EXPECT_EQ(w().SequentialMode, 1);
    EXPECT_FALSE(c().Label30->isVisible());
    EXPECT_TRUE(c().Command2->isVisible());
    c().Command6->click();
    TestProgram::Settle();
    t->program->Quizorasp().ok_Click();
    TestProgram::Settle();
    c().beg[1]->trigger();  // "&51": above 280
    EXPECT_EQ(Sentence(), " Frase 3 _____.");
}

TEST_F(Practice, BrowsingAnnouncesBothEndsAndLeavesTheItemNumber) {
    Open();
    c().mnuNivelItem[3]->trigger();
    c().Command3->click();
    c().Command7->click();  // Previous on the first record
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, t->program->TextFor(78));
    EXPECT_EQ(Boxes()[0].style, kMsgInformation);
    EXPECT_EQ(c().Label30->Caption(), "1");
    EXPECT_EQ(Sentence(), " Frase 5 _____.");
    c().Command8->click();  // back onto the first record
    EXPECT_EQ(Sentence(), " Frase 5 _____.");
    c().Command9->click();
    EXPECT_EQ(c().Label30->Caption(), "4");
    EXPECT_EQ(Sentence(), " Frase 1 _____.");
    c().Command8->click();  // Next on the last record
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[1].text, t->program->TextFor(77));
    EXPECT_EQ(c().Label30->Caption(), "4");
    c().Command5->click();
    EXPECT_EQ(c().Label30->Caption(), "1");
    EXPECT_EQ(Sentence(), " Frase 5 _____.");
    EXPECT_EQ(t->program->globals.ItemNumber, 1);
}

TEST_F(Practice, CounterIsThePositionOfTheItemShownAfterPassingAnEnd) {
    Open();
    c().mnuNivelItem[3]->trigger();
    c().Command3->click();
    c().Command5->click();
    c().Command7->click();  // past the start: text 78, the first item stays
    c().Command8->click();  // back onto the first item
    EXPECT_EQ(Sentence(), " Frase 5 _____.");
    EXPECT_EQ(c().Label30->Caption(), "1");
    c().Command2->click();
    EXPECT_EQ(c().Label30->Caption(), "2");
    c().Command9->click();
    c().Command8->click();  // past the end: text 77, the last item stays
    c().Command7->click();  // from past the end onto the last item
    EXPECT_EQ(Sentence(), " Frase 1 _____.");
    EXPECT_EQ(c().Label30->Caption(), "4");
    c().Command7->click();
    EXPECT_EQ(Sentence(), " Frase 3 _____.");
    EXPECT_EQ(c().Label30->Caption(), "3");
    EXPECT_EQ(Boxes().size(), 2u);
}

TEST_F(Practice, EnterHeldFromTheMainMenuNeverLeavesTheStartedPractice) {
    t = std::make_unique<TestProgram>(Items());
    t->StartToMainMenu();
    QuizoraspWindow& menu = t->program->Quizorasp();
    menu.Window()->activateWindow();
    // Enter on the main menu opens the practice; from there each further Enter goes to
    // whatever has the focus, as a held key would.
    for (int i = 0; i < 6; ++i) {
        FormWindow* active = menu.IsLoaded() ? menu.Window() : w().Window();
        QWidget* focus = active->focusWidget() ? active->focusWidget() : active;
        QTest::keyClick(focus, Qt::Key_Return);
        TestProgram::Settle();
    }
    ASSERT_TRUE(w().IsLoaded());
    EXPECT_FALSE(menu.IsLoaded());
    EXPECT_FALSE(c().Command3->isVisible());  // started, in random mode
    EXPECT_TRUE(c().Command10->isVisible());
    EXPECT_EQ(t->program->globals.ItemNumber, 1);  // and no Enter pressed Next unasked
    EXPECT_NE(w().Window()->focusWidget(), c().Command6);
}

TEST_F(Practice, RecordNumberFollowsEveryItemOnceRevealed) {
    Open();
    c().mnuNivelItem[3]->trigger();
    c().Command3->click();
    QTest::mouseClick(c().Label24, Qt::LeftButton);
    EXPECT_FALSE(c().Label24->isVisible());
    EXPECT_EQ(c().Label25->Caption(), t->program->TextFor(81));
    EXPECT_TRUE(c().Label26->isVisible());
    EXPECT_EQ(c().Label26->Caption(), "5");
    c().Command2->click();
    EXPECT_EQ(c().Label26->Caption(), "2");
    c().Command9->click();
    EXPECT_EQ(c().Label26->Caption(), "1");
}

TEST_F(Practice, LevelLabelOpensTheHiddenSelection) {
    Open();
    c().mnuNivelItem[0]->trigger();
    QTest::mouseClick(c().Label28, Qt::LeftButton);
    EXPECT_EQ(w().ItemSet->RecordCount(), 2);
    EXPECT_EQ(Sentence(), " Frase 2 _____.");  // the table's own order
    EXPECT_EQ(c().Label27->Caption(), "2");
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(Practice, CloseAndQuizoraGoBackToTheMainMenu) {
    Open();
    c().mnuQuizora->trigger();
    TestProgram::Settle();
    EXPECT_FALSE(w().IsLoaded());
    ASSERT_TRUE(t->program->Quizorasp().IsLoaded());
    EXPECT_TRUE(t->program->Quizorasp().controls().practice->Value());
}

}  // namespace
}  // namespace qz
