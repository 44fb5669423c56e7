// The item editor: entry points, browsing, New, Delete, topics, search, letters and fonts,
// and what a refused value or write gets.
#include <QApplication>
#include <QClipboard>
#include <QFontDialog>
#include <QFontInfo>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <gtest/gtest.h>
#include <filesystem>
#include <sys/stat.h>

#include "data/content_export.h"
#include "data/database.h"
#include "editor/form1.h"
#include "platform/real_services.h"
#include "practice/spgyak.h"
#include "shell/quizorasp.h"
#include "support/app_fixture.h"
#include "support/window_fixture.h"
#include "exam/sptest.h"

namespace qz {
namespace {

using testing::Item;
using testing::TestProgram;

// Rowid order: 1 (verbs in general), 2 (nouns, kulcs2 "3"), 417 (comparison), 5 (keys 1/5).
std::vector<ContentItem> Items() {
    return {Item(1, 500, 1, "1", "0", "A"), Item(2, 100, 2, "2", "3", "B"),
            Item(417, 301, 1, "a", "2", "C"), Item(5, 50, 3, "1", "5", "D")};
}

struct Row {
    std::string sorszam, sorrend2, szint, mondat, kulcs1, kulcs2;
};

class Editor : public testing::WindowTest<Form1Window, &Program::Form1> {
protected:
    void Open(const std::vector<ContentItem>& items = Items()) {
        OpenFromMainMenu(std::make_unique<TestProgram>(items, true, true), &QuizoraspWindow::Controls::database);
        ASSERT_TRUE(w().IsLoaded());
    }
    void Start() {
        c().Command10->click();
        ASSERT_FALSE(c().Command10->isVisible());
    }
    QString Topic(int offset) { return t->program->TextFor(offset); }
    // What the teacher puts into a box by hand (typing or pasting): replaces its text.
    template <class Box>
    void Put(Box* box, const QString& text) {
        box->setText(text);
        emit box->textEdited(text);
    }
    // A whole item that keeps every rule, typed into the boxes of a new record.
    void TypeGoodItem() {
        Type(c().Text2, "2");
        Type(c().Text3, "Ella _____ en casa.");
        Type(c().Text4, QString::fromUtf8("est'"));
        Type(c().Text5, "es");
        Type(c().Text6, "son");
        Type(c().Text7, "hay");
        Type(c().Text8, QString::fromUtf8("est'"));
        Type(c().Text10, "A");
    }
    // Typed at the end of the box, one key event per character, as a keyboard sends them.
    template <class Box>
    void Type(Box* box, const QString& text) {
        box->setFocus();
        box->end(false);
        for (QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(box, &press);
        }
    }
    // The rows of test1 in rowid order.
    std::vector<Row> Rows() {
        auto rs = Database::Open(t->DatabaseFile(), true)->CreateSnapshot("test1");
        std::vector<Row> rows;
        for (; !rs->Eof(); rs->MoveNext())
            rows.push_back({rs->Text("sorszam"), rs->Text("sorrend2"), rs->Text("szint"), rs->Text("mondat"),
                            rs->Text("kulcs1"), rs->Text("kulcs2")});
        return rows;
    }
};

TEST(EditorEntry, HiddenForLearnersAndOpenWhenAuthoring) {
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

// With no item current the boxes take no typing, so nothing typed there can be lost.
TEST_F(Editor, PastEitherEndTheBoxesTakeNoTyping) {
    Open();
    Start();
    c().Command8->click();
    c().Command7->click();  // past the end: the last item stays in sight
    EXPECT_EQ(c().Text4->text(), "a5");
    for (QWidget* box : std::initializer_list<QWidget*>{c().Text1, c().Text2, c().Text3, c().Text4, c().Text10})
        EXPECT_TRUE(box->property("readOnly").toBool()) << box->objectName().toStdString();
    Type(c().Text4, "buscasX");
    EXPECT_EQ(c().Text4->text(), "a5");
    c().Command3->click();
    EXPECT_FALSE(c().Text4->isReadOnly());
    EXPECT_EQ(c().Text4->text(), "a5");

    c().Command6->click();
    c().Command3->click();  // before the first
    Type(c().Text5, "x");
    EXPECT_EQ(c().Text5->text(), "b1");
    c().Command7->click();
    EXPECT_EQ(c().Text1->text(), "1");
    Type(c().Text5, "x");  // on an item again
    EXPECT_EQ(c().Text5->text(), "b1x");
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Rows()[3].sorszam, "5");
    auto rs = Database::Open(t->DatabaseFile(), true)->CreateSnapshot("test1");
    EXPECT_EQ(rs->Text("b"), "b1");
}

TEST_F(Editor, NewTypedWithSpanishKeysAndATopicIsStored) {
    Open();
    Start();
    t->random.values = {0.1};
    c().Command1->click();
    EXPECT_EQ(c().Text1->text(), "418");
    EXPECT_EQ(c().Text3->text(), "");
    EXPECT_EQ(w().Window()->focusWidget(), c().Text2);
    EXPECT_EQ(w().NewRecordPending, 1);
    EXPECT_EQ(c().Label10->Caption(), "");  // no topic yet, not the previous item's
    TypeGoodItem();
    c().Text3->clear();
    Type(c().Text3, "Ma[ana vamos a Espa[a y a M'laga _____.");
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
    for (const char* refused : {"palabra", "1; DROP TABLE test1", "sorszam = 1) Or (1 = 1"}) {
        t->dialogs.inputAnswers = {QString(refused)};
        c().Command5->click();
    }
    EXPECT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(c().Text1->text(), shown);
    EXPECT_EQ(Rows().size(), 4u);

    // After New, Find next stores the new item before it searches: a topic first.
    t->dialogs.inputAnswers = {QString("sorszam > 400")};
    c().Command5->click();
    c().Command1->click();
    TypeGoodItem();
    c().Command11->click();
    ASSERT_EQ(Boxes().size(), 3u);
    EXPECT_TRUE(Boxes()[2].text.contains("Topic: choose one in the Topics menu.")) << Boxes()[2].text.toStdString();
    EXPECT_EQ(Rows().size(), 4u);
    EXPECT_EQ(w().NewRecordPending, 1);
    c().mnutopicItem[0]->trigger();
    EXPECT_EQ(Rows().size(), 5u);
    EXPECT_EQ(w().NewRecordPending, 0);
    c().Command11->click();
    EXPECT_EQ(Rows().size(), 5u);
}

TEST_F(Editor, AValueThatDoesNotFitIsSaidAndKeptAsTyped) {
    Open();
    Start();
    Type(c().Text2, "x");  // the level box now holds "1x"
    c().Command7->click();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_TRUE(Boxes()[0].text.contains("Level: type 1, 2 or 3.")) << Boxes()[0].text.toStdString();
    EXPECT_EQ(c().Text2->text(), "1x");
    EXPECT_EQ(c().Text1->text(), "1");  // it did not move
    Put(c().Text2, "3");
    Put(c().Text1, "2");  // a serial another item has
    c().Command7->click();
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_TRUE(Boxes()[1].text.contains("Serial number: 2 is already used by another item."))
        << Boxes()[1].text.toStdString();
    EXPECT_EQ(c().Text1->text(), "2");
    Put(c().Text1, "99999");
    c().Command8->click();
    ASSERT_EQ(Boxes().size(), 3u);
    EXPECT_TRUE(Boxes()[2].text.contains("Serial number: type a whole number from 1 to 32767."));
    EXPECT_EQ(Rows()[0].sorszam, "1");
    EXPECT_EQ(Rows()[0].szint, "1");
    Put(c().Text1, "9");
    c().Command7->click();
    EXPECT_EQ(Boxes().size(), 3u);
    EXPECT_EQ(Rows()[0].sorszam, "9");
    EXPECT_EQ(Rows()[0].szint, "3");
}

// Before a record is stored it keeps the rules of the builder and the content checks; a
// refusal names the part in the teacher's words and keeps what was typed.
TEST_F(Editor, ItemsThatBreakTheRulesAreRefusedByName) {
    const QString longChoice = QString("palabra ").repeated(19) + "larga";  // 157 characters
    struct Case {
        const char* name;
        int box;  // 2 level, 3 sentence, 4-7 choices, 8 solution, 10 letter
        QString text;
        const char* says;
    } cases[] = {
        {"level 7", 2, "7", "Level: type 1, 2 or 3."},
        {"level 0", 2, "0", "Level: type 1, 2 or 3."},
        {"level -5", 2, "-5", "Level: type 1, 2 or 3."},
        {"letters for a level", 2, "dos", "Level: type 1, 2 or 3."},
        {"no level", 2, "", "Level: type 1, 2 or 3."},
        {"letter e", 10, "e", "Letter: type one of the capitals A, B, C, D."},
        {"no gap", 3, "Frase sin hueco.", "Sentence: it needs exactly one gap"},
        {"two gaps", 3, "Frase _____ y _____.", "Sentence: it needs exactly one gap"},
        {"line break in a choice", 5, "b1\nb2", "Choice B: it must stay on one line"},
        {"a choice too long for practice", 6, longChoice, "Choice C: the text is too long for the learner windows"},
        {"the same choice twice", 7, "A1", "Choice D: it is the same as choice A."},
        {"an empty choice", 4, "", "Choice A: it must not be empty."},
        {"a solution too long for practice", 8, longChoice, "Solution: the text is too long for the learner windows"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Open();
        Start();
        QWidget* box = w().Window()->findChild<QWidget*>(QString("Text%1").arg(k.box));
        if (auto* line = qobject_cast<QLineEdit*>(box))
            Put(line, k.text);
        else
            Put(c().Text3, k.text);
        c().Command7->click();
        ASSERT_EQ(Boxes().size(), 1u);
        const QString said = Boxes()[0].text;
        EXPECT_TRUE(said.startsWith("This item cannot be stored as it stands:")) << said.toStdString();
        EXPECT_TRUE(said.contains(k.says)) << said.toStdString();
        EXPECT_EQ(Boxes()[0].style, kMsgExclamation);
        EXPECT_EQ(c().Text1->text(), "1");  // it stays, with what was typed
        EXPECT_EQ(box->property(qobject_cast<QLineEdit*>(box) ? "text" : "plainText").toString(), k.text);
        const auto rows = Rows();
        EXPECT_EQ(rows[0].szint, "1");
        EXPECT_EQ(rows[0].mondat, "Frase 1 _____.");
        // Close still leaves, and says that the change was not stored.
        c().Command2->click();
        TestProgram::Settle();
        EXPECT_FALSE(w().IsLoaded());
        ASSERT_EQ(Boxes().size(), 2u);
        EXPECT_TRUE(Boxes()[1].text.contains("Your change to this item was not stored."));
        EXPECT_EQ(Rows()[0].mondat, "Frase 1 _____.");
    }
}

// Blanks around a text are dropped, as the content files drop them.
TEST_F(Editor, BlanksAroundATextAreNotStored) {
    Open();
    Start();
    Put(c().Text4, "  nuevo  ");
    c().Command7->click();
    EXPECT_TRUE(Boxes().empty());
    auto rs = Database::Open(t->DatabaseFile(), true)->CreateSnapshot("test1");
    EXPECT_EQ(rs->Text("a"), "nuevo");
}

TEST_F(Editor, RefusalsSpeakTheWorkingLanguage) {
    t = std::make_unique<TestProgram>(Items(), true, true);
    t->StartToMainMenu(116);  // Magyar
    Menu().controls().database->SetValue(true);
    Menu().ok_Click();
    TestProgram::Settle();
    Start();
    Put(c().Text2, "7");
    Put(c().Text10, "e");
    c().Command7->click();
    ASSERT_EQ(Boxes().size(), 1u);
    const QString said = Boxes()[0].text;
    EXPECT_TRUE(said.contains(QString::fromUtf8("Szint: írja be: 1, 2 vagy 3."))) << said.toStdString();
    EXPECT_TRUE(said.contains(QString::fromUtf8("Betűjel:"))) << said.toStdString();
    EXPECT_FALSE(said.contains("szint \"")) << said.toStdString();
}

TEST_F(Editor, AReadOnlyBankBrowsesAndSearchesAndRefusesWritesByName) {
    t = std::make_unique<TestProgram>(Items(), true, true);
    ASSERT_EQ(::chmod(t->DatabaseFile().c_str(), 0444), 0);
    OpenFromMainMenu(&QuizoraspWindow::Controls::database);
    Start();
    c().Command7->click();
    EXPECT_EQ(c().Text1->text(), "2");
    t->dialogs.inputAnswers = {QString("sorszam = 417")};
    c().Command5->click();
    EXPECT_EQ(c().Text1->text(), "417");
    c().mnutopicItem[3]->trigger();
    c().Command4->click();
    c().Command1->click();
    ASSERT_EQ(Boxes().size(), 3u);
    const QString path = QString::fromStdString(t->DatabaseFile());
    for (const auto& box : Boxes()) {
        EXPECT_TRUE(box.text.contains("is read-only")) << box.text.toStdString();
        EXPECT_EQ(box.text.count(path), 1) << box.text.toStdString();
        EXPECT_FALSE(box.text.contains("record set")) << box.text.toStdString();
    }
    ::chmod(t->DatabaseFile().c_str(), 0644);
    EXPECT_EQ(Rows().size(), 4u);
    EXPECT_EQ(Rows()[2].kulcs1, "a");
}

// A refused write never traps the teacher: the change is dropped and said, and every button
// and menu works afterwards.
TEST_F(Editor, AfterARefusedWriteTheTeacherCanAlwaysLeave) {
    t = std::make_unique<TestProgram>(Items(), true, true);
    ASSERT_EQ(::chmod(t->DatabaseFile().c_str(), 0444), 0);
    OpenFromMainMenu(&QuizoraspWindow::Controls::database);
    Start();
    Type(c().Text4, "x");
    c().Command7->click();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_TRUE(Boxes()[0].text.contains("Your change to this item was not stored.")) << Boxes()[0].text.toStdString();
    EXPECT_EQ(Boxes()[0].style, kMsgStop);
    EXPECT_EQ(c().Text1->text(), "2");  // the move went on
    c().Command3->click();
    EXPECT_EQ(c().Text4->text(), "a1");  // as stored
    for (QPushButton* b : {c().Command6, c().Command3, c().Command7, c().Command8})
        b->click();
    t->dialogs.inputAnswers = {QString("sorszam = 1")};
    c().Command5->click();
    c().Command11->click();
    EXPECT_EQ(Boxes().size(), 2u);  // only Find next's "no such word"
    Type(c().Text2, "3");
    c().Command2->click();  // Close
    TestProgram::Settle();
    EXPECT_FALSE(w().IsLoaded());
    EXPECT_TRUE(Menu().IsLoaded());
    ::chmod(t->DatabaseFile().c_str(), 0644);
    EXPECT_EQ(Rows()[0].szint, "1");
    EXPECT_EQ(Rows()[0].mondat, "Frase 1 _____.");
}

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

TEST_F(Editor, ABankGoneWhileEditingIsSaidAndTheEditorStillLeaves) {
    Open();
    Start();
    Type(c().Text4, "x");
    std::filesystem::remove(t->DatabaseFile());
    // What was typed cannot be stored: said with the file's name, and the window leaves.
    c().mnuPractice->trigger();
    TestProgram::Settle();
    ASSERT_FALSE(Boxes().empty());
    EXPECT_TRUE(Boxes()[0].text.contains(QString::fromStdString(t->DatabaseFile()))) << Boxes()[0].text.toStdString();
    EXPECT_TRUE(Boxes()[0].text.contains("Your change to this item was not stored."));
    EXPECT_FALSE(w().IsLoaded());
}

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

// A new item with a topic that writes kulcs1 only goes through export and rebuild.
TEST_F(Editor, ANewItemSurvivesExportAndRebuild) {
    Open();
    Start();
    c().Command1->click();
    TypeGoodItem();
    c().mnutopicItem[8]->trigger();  // Nouns: kulcs1 only
    ASSERT_TRUE(Boxes().empty()) << Boxes()[0].text.toStdString();
    const Row added = Rows().back();
    EXPECT_EQ(added.kulcs1, "2");
    EXPECT_EQ(added.kulcs2, "0");
    c().Command2->click();
    TestProgram::Settle();

    testing::TempDir out;
    ExportContent(t->DatabaseFile(), out.File("content"));
    const auto items = ReadContentFolder(out.File("content"));
    const auto it = std::find_if(items.begin(), items.end(), [](const ContentItem& i) { return i.sorszam == 418; });
    ASSERT_NE(it, items.end());
    EXPECT_EQ(it->kulcs2, "0");
    EXPECT_EQ(it->a, "está");
    BuildDatabase(out.File("rebuilt.mdb"), items);
}

// New, then a move with nothing typed: there is no item, and nothing is stored.
TEST_F(Editor, ANewItemLeftEmptyIsNotStored) {
    Open();
    Start();
    c().Command1->click();
    c().Command7->click();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Rows().size(), 4u);
    EXPECT_EQ(w().NewRecordPending, 0);
    c().Command1->click();
    c().Command2->click();
    TestProgram::Settle();
    EXPECT_EQ(Rows().size(), 4u);
}

TEST_F(Editor, FindFirstSaysWhyWhileARefusedValueIsPending) {
    Open();
    Start();
    Type(c().Text2, "x");
    c().Command5->click();
    ASSERT_EQ(t->dialogs.calls.size(), 1u);
    EXPECT_EQ(t->dialogs.calls[0].kind, "MsgBox");
    EXPECT_TRUE(t->dialogs.calls[0].text.contains("Level:"));
    EXPECT_EQ(c().Text2->text(), "1x");
}

// The input box cuts a pasted condition at 32,767 characters: that is said, not searched.
TEST_F(Editor, AConditionTooLongForTheInputBoxIsSaid) {
    Open();
    Start();
    t->dialogs.inputAnswers = {QString("sorszam = 2")};
    c().Command5->click();
    t->dialogs.inputAnswers = {QString("a = '") + QString(32767 - 5, 'x')};
    c().Command5->click();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_TRUE(Boxes()[0].text.contains("too long")) << Boxes()[0].text.toStdString();
    EXPECT_EQ(w().SearchCriterion, "sorszam = 2");
    EXPECT_EQ(c().Text1->text(), "2");
}

TEST_F(Editor, TheSentenceWrapsOverSeveralLinesWithoutLineBreaks) {
    Open();
    Start();
    TestProgram::Settle();
    const QString sentence = QString("Cuando era joven _____ ") + QString("muchas veces ").repeated(6) + "al parque.";
    Put(c().Text3, sentence);
    QApplication::processEvents();
    const QTextBlock block = c().Text3->document()->firstBlock();
    ASSERT_TRUE(block.layout());
    EXPECT_GE(block.layout()->lineCount(), 2);
    // Enter does not break the line.
    c().Text3->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(c().Text3, &enter);
    EXPECT_FALSE(c().Text3->text().contains('\n'));
    EXPECT_EQ(c().Text3->text(), sentence);
}

TEST_F(Editor, TabWalksTheItemAsItIsWritten) {
    Open();
    Start();
    QWidget* expected[] = {c().Text2, c().Text3, c().Text4, c().Text5, c().Text6, c().Text7, c().Text8, c().Text10};
    for (std::size_t i = 1; i < std::size(expected); ++i) {
        QWidget* next = expected[i - 1]->nextInFocusChain();
        while (next && !(next->focusPolicy() & Qt::TabFocus)) next = next->nextInFocusChain();
        EXPECT_EQ(next, expected[i]) << expected[i - 1]->objectName().toStdString() << " -> "
                                     << (next ? next->objectName().toStdString() : "none");
    }
}

// The font dialog opens on the focused control's font: OK without a change keeps it.
TEST_F(Editor, TheFontDialogOpensOnTheControlsOwnFont) {
    Open();
    Start();
    c().Text7->setFocus();
    c().mnuFonts->trigger();
    ASSERT_EQ(t->dialogs.calls.back().kind, "ChooseFont");
    QFont offered;
    ASSERT_TRUE(offered.fromString(t->dialogs.calls.back().text));
    EXPECT_EQ(offered, c().Text7->font());

    // The real dialog lists installed families only: it must select the one the font resolved to.
    QFont chosen;
    QTimer::singleShot(0, [&chosen] {
        auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        chosen = dialog->currentFont();
        dialog->accept();
    });
    QtDialogs real;
    const auto font = real.ChooseFont(c().Text7->font());
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(QFontInfo(*font).family(), QFontInfo(c().Text7->font()).family());
    EXPECT_TRUE(font->bold());
    EXPECT_EQ(qRound(font->pointSizeF()), 12);
    EXPECT_EQ(chosen.family(), QFontInfo(c().Text7->font()).family());
}

// The search prompt wraps: the input box and its buttons fit an 800 x 600 screen.
TEST(EditorInputBox, FitsASmallScreenInEveryLanguage) {
    TestProgram t(Items(), true, true);
    for (std::int16_t base : {16, 116, 216, 316}) {
        t.program->globals.LanguageBase = base;
        QSize size;
        QTimer::singleShot(0, [&size] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box) return;
            size = box->frameGeometry().size();
            static_cast<QDialog*>(box)->reject();
        });
        QtDialogs real;
        EXPECT_FALSE(real.InputBox(t.program->TextFor(86), "Database", "sorszam = 1").has_value());
        EXPECT_GT(size.width(), 0);
        EXPECT_LE(size.width(), 800) << base;
        EXPECT_LE(size.height(), 600) << base;
    }
}

TEST_F(Editor, TheHelpLineShowsItsLettersWhole) {
    Open();
    Start();
    c().Command12->click();
    EXPECT_LE(c().Label12->sizeHint().height(), c().Label12->height());
    EXPECT_LE(c().Label12->geometry().bottom(), w().Window()->Client()->height());
}

// After Delete with no item left to stand on, nothing of the deleted item stays in sight.
TEST_F(Editor, DeleteWithNoItemLeftShowsNone) {
    Open({Item(1, 500, 1, "2", "0", "A"), Item(2, 100, 2, "2", "3", "B")});
    Start();
    c().Command6->click();
    c().Command4->click();  // the first: the cursor goes before it
    EXPECT_EQ(c().Text1->text(), "");
    EXPECT_EQ(c().Text3->text(), "");
    EXPECT_EQ(c().Label10->Caption(), "");
    EXPECT_TRUE(c().Text4->isReadOnly());
    c().Command7->click();
    EXPECT_EQ(c().Text1->text(), "2");
    EXPECT_EQ(c().Label10->Caption(), Topic(50));
    c().Command4->click();  // the last one
    EXPECT_EQ(Rows().size(), 0u);
    EXPECT_EQ(c().Text1->text(), "");
    EXPECT_EQ(c().Text4->text(), "");
    EXPECT_EQ(c().Label10->Caption(), "");
    EXPECT_TRUE(Boxes().empty());
}

}  // namespace
}  // namespace qz
