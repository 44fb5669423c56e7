// The item editor: entry points, browsing, New, Delete, topics, search, letters and fonts,
// and what a refused value or write gets.
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>
#include <filesystem>
#include <sys/stat.h>

#include "data/database.h"
#include "editor/form1.h"
#include "practice/spgyak.h"
#include "shell/quizorasp.h"
#include "support/app_fixture.h"
#include "test/sptest.h"

namespace qz {
namespace {

using testing::Item;
using testing::TestProgram;

// Rowid order: 1 (verbs in general), 2 (nouns, kulcs2 "3"), 417 (comparison), 5 (keys 1/5).
std::vector<ContentItem> Items() {
    // Rowid order differs from serial order here: 417 sits third, so moving by rowid and moving by
    // serial give different records. Serial 417 holds sorrend2 301, which the New test draws on
    // purpose, and serial 5 has keys 1/5, which name no topic.
    return {Item(1, 500, 1, "1", "0", "A"), Item(2, 100, 2, "2", "3", "B"),
            Item(417, 301, 1, "a", "2", "C"), Item(5, 50, 3, "1", "5", "D")};
}

// Every column is read as text, so values are compared as strings ("1", not 1).
struct Row {
    std::string sorszam, sorrend2, szint, mondat, kulcs1, kulcs2;
};

// Each test builds its own program through Open, or by hand for the read-only case; the fixture
// owns it in t until teardown.
class Editor : public ::testing::Test {
protected:
    // The two trues build the bank and switch authoring on, which is what makes the main menu's
    // database entry visible. Settle lets the switch from the main menu to the editor happen
    // before the window is checked.
    void Open(const std::vector<ContentItem>& items = Items()) {
        t = std::make_unique<TestProgram>(items, true, true);
        t->StartToMainMenu();
        Menu().controls().database->SetValue(true);
        Menu().ok_Click();
        TestProgram::Settle();
        ASSERT_TRUE(w().IsLoaded());
    }
    // The editor touches no data until Start; its button hides itself once pressed.
    void Start() {
        c().Command10->click();
        ASSERT_FALSE(c().Command10->isVisible());
    }
    QuizoraspWindow& Menu() { return t->program->Quizorasp(); }
    Form1Window& w() { return t->program->Form1(); }
    Form1Window::Controls& c() { return w().controls(); }
    QString Topic(int offset) { return t->program->TextFor(offset); }
    std::vector<RecordingDialogs::Call> Boxes() { return t->dialogs.MsgBoxes(); }
    // Typed at the end of the box, one key event per character, as a keyboard sends them.
    void Type(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->end(false);
        for (QChar ch : text) {
            // The key code is 0, so the box's key handling sees only the character; that is where
            // the Spanish letter mapping works.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(box, &press);
        }
    }
    // The rows of test1 in rowid order.
    std::vector<Row> Rows() {
        // The file is opened afresh, so the rows are the ones written to disk and not the editor's
        // own record set.
        auto rs = Database::Open(t->DatabaseFile(), true)->CreateSnapshot("test1");
        std::vector<Row> rows;
        for (; !rs->Eof(); rs->MoveNext())
            rows.push_back({rs->Text("sorszam"), rs->Text("sorrend2"), rs->Text("szint"), rs->Text("mondat"),
                            rs->Text("kulcs1"), rs->Text("kulcs2")});
        return rows;
    }

    std::unique_ptr<TestProgram> t;
};

TEST(EditorEntry, HiddenForLearnersAndOpenWhenAuthoring) {
    // Learners stop after checking that the Database entries are disabled; only an authoring run
    // goes on into the editor and back out.
    for (bool authoring : {false, true}) {
        TestProgram t(Items(), true, authoring);
        t.StartToMainMenu();
        EXPECT_EQ(t.program->Quizorasp().controls().database->isVisible(), authoring);
        t.program->Quizorasp().ok_Click();
        TestProgram::Settle();
        EXPECT_EQ(t.program->Spgyak().controls().mnuDatabase->isEnabled(), authoring);
        t.program->Spgyak().controls().mnuTest->trigger();
        TestProgram::Settle();
        EXPECT_EQ(t.program->Sptest().controls().mnuDatabase->isEnabled(), authoring);
        if (!authoring) continue;
        t.program->Sptest().controls().mnuDatabase->trigger();
        TestProgram::Settle();
        Form1Window& e = t.program->Form1();
        ASSERT_TRUE(e.IsLoaded());
        EXPECT_FALSE(t.program->Sptest().IsLoaded());
        EXPECT_EQ(e.Window()->windowTitle(), QString::fromUtf8("Quizora Espańol  ----  Database"));
        EXPECT_TRUE(e.controls().mnuOnTop->isChecked());
        EXPECT_FALSE(e.controls().mnuDatabase->isEnabled());
        EXPECT_EQ(e.controls().mnutopicItem[16]->text(), t.program->TextFor(59));
        EXPECT_EQ(e.controls().mnutopicItem[17]->text(), t.program->TextFor(58));
        e.controls().mnuPractice->trigger();  // before Start: no data touched, just leaves
        TestProgram::Settle();
        EXPECT_TRUE(t.program->Spgyak().IsLoaded());
    }
}

// Command8 is Last, Command6 First, Command7 Next and Command3 Previous, all in rowid order. The
// position stops one step beyond either end. Two Nexts past 5 followed by one Previous show 5
// again. Two Previouses from 2 followed by one Next show 1.
TEST_F(Editor, StartBrowsesWithTopicNamesAndStopsPastBothEnds) {
    Open();
    c().mnutopicItem[8]->trigger();  // before Start: nothing is written
    EXPECT_EQ(Rows()[0].kulcs1, "1");
    Start();
    EXPECT_EQ(c().Text1->text(), "1");
    EXPECT_EQ(c().Text3->text(), "Frase 1 _____.");
    EXPECT_EQ(c().Label10->Caption(), Topic(42));
    EXPECT_FALSE(c().Label12->isVisible());
    EXPECT_TRUE(c().Command11->isVisible());

    c().Command8->click();  // the link's own order: 1, 2, 417, 5
    EXPECT_EQ(c().Text1->text(), "5");
    EXPECT_EQ(c().Label10->Caption(), "");  // keys 1/5 name no topic
    c().Command6->click();
    c().Command7->click();
    EXPECT_EQ(c().Text1->text(), "2");
    EXPECT_EQ(c().Label10->Caption(), Topic(50));
    c().Command3->click();
    c().Command3->click();  // before the first: the boxes and label keep their text
    EXPECT_EQ(c().Text1->text(), "1");
    EXPECT_EQ(c().Label10->Caption(), Topic(42));
    c().Command6->click();  // First does nothing before the first record
    c().Command7->click();
    EXPECT_EQ(c().Text1->text(), "1");
    c().Command8->click();
    c().Command7->click();
    c().Command7->click();  // past the end, twice
    c().Command3->click();
    EXPECT_EQ(c().Text1->text(), "5");
    EXPECT_TRUE(Boxes().empty());
}

// Serial 418 is the largest serial, 417, plus one. In the typed sentence "[" becomes ñ and "'"
// becomes á. Choosing topic 15 writes kulcs1 "a" and kulcs2 "2", and also stores the pending item.
TEST_F(Editor, NewTypedWithSpanishKeysAndATopicIsStored) {
    Open();
    Start();
    t->random.values = {0.1};
    c().Command1->click();
    EXPECT_EQ(c().Text1->text(), "418");
    EXPECT_EQ(c().Text3->text(), "");
    EXPECT_EQ(w().Window()->focusWidget(), c().Text2);
    EXPECT_EQ(w().NewRecordPending, 1);
    Type(c().Text2, "2");
    Type(c().Text3, "Ma[ana vamos a Espa[a y a M'laga _____.");
    Type(c().Text4, "en");
    Type(c().Text1, "");  // the serial stays as proposed
    c().mnutopicItem[15]->trigger();
    EXPECT_EQ(w().NewRecordPending, 0);
    EXPECT_EQ(c().Label10->Caption(), Topic(57));
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 5u);
    const Row& added = rows.back();
    EXPECT_EQ(added.sorszam, "418");
    EXPECT_EQ(added.szint, "2");
    EXPECT_EQ(added.mondat, "Mañana vamos a España y a Málaga _____.");
    EXPECT_EQ(added.kulcs1, "a");
    EXPECT_EQ(added.kulcs2, "2");
    // 0.1 draws 301, which serial 417 holds: the next free key is taken.
    EXPECT_EQ(added.sorrend2, "302");
    EXPECT_TRUE(Boxes().empty());
}

// Topic 0 writes 1/0. Topic 8 then changes only kulcs1, so the kulcs2 "0" that topic 0 wrote
// remains.
TEST_F(Editor, TopicsWriteTheirKeysAndKeepAnOpenKulcs2) {
    Open();
    Start();
    c().Command7->click();  // serial 2: nouns with kulcs2 "3"
    ASSERT_EQ(c().Text1->text(), "2");
    c().mnutopicItem[0]->trigger();
    EXPECT_EQ(Rows()[1].kulcs1, "1");
    EXPECT_EQ(Rows()[1].kulcs2, "0");
    c().mnutopicItem[8]->trigger();
    EXPECT_EQ(Rows()[1].kulcs1, "2");
    EXPECT_EQ(Rows()[1].kulcs2, "0");  // nouns keep the kulcs2 the item has
    EXPECT_EQ(c().Label10->Caption(), Topic(50));
    EXPECT_TRUE(c().mnutopicItem[0]->isChecked());  // marks are never moved
}

// After serial 1 is deleted, the rows are 2, 417, 5. Deleting 417 then shows 2, the record before
// it.
TEST_F(Editor, DeleteTakesTheItemShownAndShowsTheOneBefore) {
    Open();
    Start();  // serial order: the record shown is serial 1
    c().Command4->click();
    EXPECT_EQ(Rows().size(), 3u);
    EXPECT_EQ(Rows()[0].sorszam, "2");
    c().Command6->click();  // 2, 417, 5
    c().Command7->click();
    ASSERT_EQ(c().Text1->text(), "417");
    c().Command4->click();
    EXPECT_EQ(c().Text1->text(), "2");
    EXPECT_EQ(c().Label10->Caption(), Topic(50));
    EXPECT_EQ(Rows().size(), 2u);

    c().Command1->click();  // a new item not stored yet is dropped, not another one
    c().Command4->click();
    EXPECT_EQ(Rows().size(), 2u);
    EXPECT_EQ(w().NewRecordPending, 0);
}

// No answer is queued. The resulting criterion is sorszam = 1, and it moves the editor from serial
// 2 to serial 1.
TEST_F(Editor, FindFirstAndNextWithTheNoMatchBeepAndQuietRefusals) {
    Open();
    Start();
    c().Command7->click();
    t->dialogs.inputAnswers = {std::nullopt};  // accepts "sorszam = 1"
    t->dialogs.inputAnswers.clear();
    c().Command5->click();
    ASSERT_EQ(t->dialogs.calls.back().kind, "InputBox");
    EXPECT_EQ(t->dialogs.calls.back().text, t->program->TextFor(86));
    EXPECT_EQ(t->dialogs.calls.back().title, "Database");
    EXPECT_EQ(c().Text1->text(), "1");
    EXPECT_EQ(w().SearchCriterion, "sorszam = 1");
    EXPECT_TRUE(Boxes().empty());

    // kulcs1 '1' matches serials 1 and 5 only. A Find next after 5 beeps first and then shows
    // message 85.
    t->dialogs.inputAnswers = {QString("kulcs1 = '1'")};
    c().Command5->click();
    EXPECT_EQ(c().Text1->text(), "1");
    c().Command11->click();
    EXPECT_EQ(c().Text1->text(), "5");
    EXPECT_EQ(c().Label10->Caption(), "");
    c().Command11->click();  // after the last match
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, t->program->TextFor(85));
    EXPECT_EQ(Boxes()[0].style, kMsgExclamation);
    EXPECT_EQ(t->dialogs.calls[t->dialogs.calls.size() - 2].kind, "Beep");

    t->dialogs.inputAnswers = {QString("a = 'nada'")};
    c().Command5->click();
    EXPECT_EQ(Boxes().size(), 2u);
    // Refused by the parser, or trying SQL: no message, the item shown stays.
    const QString shown = c().Text1->text();
    // The rows are counted to show that none of these criteria reached the table.
    for (const char* refused : {"palabra", "1; DROP TABLE test1", "sorszam = 1) Or (1 = 1"}) {
        t->dialogs.inputAnswers = {QString(refused)};
        c().Command5->click();
    }
    EXPECT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(c().Text1->text(), shown);
    EXPECT_EQ(Rows().size(), 4u);

    // After New, Find next stores the new item before it searches.
    t->dialogs.inputAnswers = {QString("sorszam > 400")};
    c().Command5->click();
    c().Command1->click();
    Type(c().Text2, "1");
    c().Command11->click();
    EXPECT_EQ(Rows().size(), 5u);
    EXPECT_EQ(w().NewRecordPending, 0);
}

// A value that does not fit is refused with a box that names the column. The typed text stays in
// its box, and the editor does not move.
TEST_F(Editor, AValueThatDoesNotFitIsSaidAndKeptAsTyped) {
    Open();
    Start();
    Type(c().Text2, "x");  // the level box now holds "1x"
    c().Command7->click();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_TRUE(Boxes()[0].text.contains("szint"));
    EXPECT_EQ(c().Text2->text(), "1x");
    EXPECT_EQ(c().Text1->text(), "1");  // it did not move
    // The test emits textEdited by hand because setText does not emit it.
    c().Text2->setText("3");
    c().Text2->textEdited("3");
    Type(c().Text1, "7");  // serial "17"... then a taken one
    c().Text1->setText("2");
    c().Text1->textEdited("2");
    c().Command7->click();
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_TRUE(Boxes()[1].text.contains("Duplicate value in index"));
    EXPECT_EQ(c().Text1->text(), "2");
    // This serial is refused on Last as well. Afterwards row 0 still holds serial 1 with level 1,
    // so neither the serial nor the level 3 typed before was written.
    c().Text1->setText("99999");
    c().Text1->textEdited("99999");
    c().Command8->click();
    EXPECT_EQ(Boxes().size(), 3u);
    EXPECT_EQ(Rows()[0].sorszam, "1");
    EXPECT_EQ(Rows()[0].szint, "1");
    // Serial 9 is accepted, and that write stores the pending level 3 together with it.
    c().Text1->setText("9");
    c().Text1->textEdited("9");
    c().Command7->click();
    EXPECT_EQ(Boxes().size(), 3u);
    EXPECT_EQ(Rows()[0].sorszam, "9");
    EXPECT_EQ(Rows()[0].szint, "3");
}

// The bank is made read-only before the editor opens. The topic, Delete and New are each refused
// with a box that names the file.
TEST_F(Editor, AReadOnlyBankBrowsesAndSearchesAndRefusesWritesByName) {
    t = std::make_unique<TestProgram>(Items(), true, true);
    ASSERT_EQ(::chmod(t->DatabaseFile().c_str(), 0444), 0);
    t->StartToMainMenu();
    Menu().controls().database->SetValue(true);
    Menu().ok_Click();
    TestProgram::Settle();
    Start();
    c().Command7->click();
    EXPECT_EQ(c().Text1->text(), "2");
    t->dialogs.inputAnswers = {QString("sorszam = 417")};
    c().Command5->click();
    EXPECT_EQ(c().Text1->text(), "417");
    c().mnutopicItem[3]->trigger();
    c().Command4->click();
    c().Command1->click();
    ASSERT_GE(Boxes().size(), 2u);
    for (const auto& box : Boxes())
        EXPECT_TRUE(box.text.contains(QString::fromStdString(t->DatabaseFile()))) << box.text.toStdString();
    ::chmod(t->DatabaseFile().c_str(), 0644);
    // Once write access is back, the rows are checked: there are still four, and serial 417 (third
    // in rowid order) keeps kulcs1 "a".
    EXPECT_EQ(Rows().size(), 4u);
    EXPECT_EQ(Rows()[2].kulcs1, "a");
}

// The mapping works on typed keys in the text boxes only. The serial box keeps "'". Characters
// without a mapping, such as Z, ü, the space and 9, pass through, and pasted text is not mapped.
TEST_F(Editor, SpanishKeysInTheTextBoxesOnlyAndTheHelpLine) {
    Open();
    Start();
    Type(c().Text3, "'");
    EXPECT_TRUE(c().Text3->text().endsWith(QString::fromUtf8("á")));
    Type(c().Text1, "'");
    EXPECT_TRUE(c().Text1->text().endsWith("'"));
    c().Text7->clear();
    Type(c().Text7, "@#[;`/\\");
    EXPECT_EQ(c().Text7->text(), QString::fromUtf8("¡¿ñéíúó"));
    c().Text4->clear();
    Type(c().Text4, QString::fromUtf8("Zü 9"));
    EXPECT_EQ(c().Text4->text(), QString::fromUtf8("Zü 9"));
    QApplication::clipboard()->setText("l'eau");
    c().Text4->clear();
    c().Text4->paste();
    EXPECT_EQ(c().Text4->text(), "l'eau");

    // The length is counted in QString characters after UTF-8 decoding, so each accented letter
    // counts once.
    EXPECT_EQ(QString::fromUtf8(Form1Window::kHelpLine).size(), 82);
    c().Command12->click();
    EXPECT_TRUE(c().Label12->isVisible());
    EXPECT_EQ(c().Label12->Caption(), QString::fromUtf8(Form1Window::kHelpLine));
    c().Command12->click();
    EXPECT_FALSE(c().Label12->isVisible());
}

TEST_F(Editor, FontsGoToTheControlThatHasTheFocus) {
    Open();
    Start();
    QFont chosen("Liberation Sans", 14);
    chosen.setItalic(true);
    // The font goes to whichever widget has the focus, including a button. With an empty answer
    // queue the dialog counts as cancelled.
    c().Text8->setFocus();
    t->dialogs.fontAnswers = {chosen};
    c().mnuFonts->trigger();
    EXPECT_EQ(c().Text8->font().pointSize(), 14);
    EXPECT_TRUE(c().Text8->font().italic());
    EXPECT_FALSE(c().Text7->font().italic());
    c().Command7->setFocus();
    t->dialogs.fontAnswers = {chosen};
    c().mnuFonts->trigger();
    EXPECT_TRUE(c().Command7->font().italic());
    c().Text3->setFocus();
    c().mnuFonts->trigger();  // cancelled: nothing changes
    EXPECT_FALSE(c().Text3->font().italic());
}

// 1500 items fill the bank to its limit. New says so with the number, and leaves nothing pending
// and no row added.
TEST_F(Editor, NewRefusesTheItemPastTheBanksLimit) {
    std::vector<ContentItem> items;
    for (int i = 1; i <= 1500; ++i) items.push_back(Item(i, i));
    Open(items);
    Start();
    c().Command1->click();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_TRUE(Boxes()[0].text.contains("1500"));
    EXPECT_EQ(w().NewRecordPending, 0);
    EXPECT_EQ(Rows().size(), 1500u);
}

// The file is removed under the open editor. Leaving for the practice tries to store the typed
// "x", fails, and keeps the editor open with "a1x".
TEST_F(Editor, ABankGoneWhileEditingIsSaidAndTheMainMenuComesBack) {
    Open();
    Start();
    Type(c().Text4, "x");
    std::filesystem::remove(t->DatabaseFile());
    // What was typed cannot be stored: said with the file's name, and kept on screen.
    c().mnuPractice->trigger();
    TestProgram::Settle();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_TRUE(Boxes()[0].text.contains(QString::fromStdString(t->DatabaseFile())));
    ASSERT_TRUE(w().IsLoaded());
    EXPECT_EQ(c().Text4->text(), "a1x");
    // Nothing typed: the bank that is gone is said, and the main menu comes back.
    c().Text4->setText("a1");
    // The calls are cleared so that Boxes counts only what leaving for the main menu reports.
    w().Command6_Click();  // drops the refused edit by standing where it was
    t->dialogs.calls.clear();
    c().mnuQuizora->trigger();
    TestProgram::Settle();
    ASSERT_FALSE(Boxes().empty());
    EXPECT_TRUE(Boxes()[0].text.contains(QString::fromStdString(t->DatabaseFile())));
    EXPECT_FALSE(w().IsLoaded());
    EXPECT_TRUE(Menu().IsLoaded());
}

// Last goes to serial 5, the last in rowid order. Close stores the appended "x" into column a
// before the main menu returns.
TEST_F(Editor, CloseStoresWhatWasTypedAndGoesBackToTheMainMenu) {
    Open();
    Start();
    c().Command8->click();
    Type(c().Text4, "x");
    c().Command2->click();
    TestProgram::Settle();
    EXPECT_FALSE(w().IsLoaded());
    EXPECT_TRUE(Menu().IsLoaded());
    auto rs = Database::Open(t->DatabaseFile(), true)->CreateSnapshot("test1");
    rs->MoveLast();
    EXPECT_EQ(rs->Text("sorszam"), "5");
    EXPECT_EQ(rs->Text("a"), "a5x");
}

}  // namespace
}  // namespace qz
