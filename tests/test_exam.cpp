// The test window: its two modes, the settings, judging, the failed-items log and the score.
#include <QTest>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include "data/database.h"
#include "data/results.h"
#include "data/score.h"
#include "practice/spgyak.h"
#include "shell/quizorasp.h"
#include "support/app_fixture.h"
#include "support/window_fixture.h"
#include "exam/sptest.h"
#include "texts/own_texts.h"

namespace qz {
namespace {

using testing::Item;
using testing::TestProgram;

// Serials 1, 2, 3, 5 (a gap at 4), in this rowid order; right letters A, B, C, D.
std::vector<ContentItem> Items() {
    return {Item(1, 500, 1, "1", "0", "A"), Item(2, 100, 2, "2", "0", "B"),
            Item(3, 300, 1, "1", "2", "C"), Item(5, 50, 3, "8", "0", "D")};
}

struct LogRow {
    std::string hiba, mondat, a, felelet1, felelet2;
};

class TestWindow : public testing::WindowTest<SptestWindow, &Program::Sptest> {
protected:
    void Open(const std::vector<ContentItem>& items = Items(), bool makeDatabase = true) {
        OpenFromMainMenu(std::make_unique<TestProgram>(items, makeDatabase), &QuizoraspWindow::Controls::test);
    }
    QuizoraspWindow& Quizorasp() { return Menu(); }
    Globals& g() { return t->program->globals; }
    int Beeps() {
        return static_cast<int>(std::count_if(t->dialogs.calls.begin(), t->dialogs.calls.end(),
                                              [](const auto& call) { return call.kind == "Beep"; }));
    }
    // The log after its placeholder row.
    std::vector<LogRow> Log() {
        auto rs = Database::Open(t->DatabaseFile(), true)->CreateSnapshot("hiba1");
        std::vector<LogRow> rows;
        for (rs->MoveFirst(), rs->MoveNext(); !rs->Eof(); rs->MoveNext())
            rows.push_back({rs->Text("hiba"), rs->Text("mondat"), rs->Text("a"), rs->Text("felelet1"),
                            rs->Text("felelet2")});
        return rows;
    }

    // Changes the bank as another tool would.
    void Sql(const char* statement) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(t->DatabaseFile().c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, statement, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    // An Enter that the keyboard repeats while the key is held: marked as a repeat, or, as
    // X often sends it, unmarked, as a release and a press at the same instant.
    void HeldEnter(bool marked = true) {
        if (marked) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", true);
            QApplication::sendEvent(Focus(), &press);
            return;
        }
        clock_ += 40;
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r");
        release.setTimestamp(clock_);
        QApplication::sendEvent(Focus(), &release);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        press.setTimestamp(clock_);
        QApplication::sendEvent(Focus(), &press);
    }
    ulong clock_ = 1000000;
    std::size_t StoredResults() { return LoadResults(*Database::Open(t->DatabaseFile(), true)).size(); }
};

TEST_F(TestWindow, LoadsTopmostWithItsTitleInEveryLanguage) {
    const std::pair<std::int16_t, const char*> cases[] = {
        {16, "Test"}, {116, "Teszt"}, {216, "Test"}, {316, "Test"}};
    for (const auto& [base, title] : cases) {
        t = std::make_unique<TestProgram>(Items());
        t->StartToMainMenu(base);
        Quizorasp().controls().test->SetValue(true);
        Quizorasp().ok_Click();
        TestProgram::Settle();
        ASSERT_TRUE(w().IsLoaded()) << base;
        EXPECT_FALSE(Quizorasp().IsLoaded());
        EXPECT_EQ(w().Window()->windowTitle(), QString::fromUtf8("Quizora Espańol  ----  ") + title) << base;
        EXPECT_EQ(c().Command5->text(), t->program->TextFor(11));
        EXPECT_TRUE(t->windowManager.calls.contains("SetTopmost Sptest"));
        EXPECT_TRUE(c().mnuOnTop->isChecked());
        EXPECT_FALSE(c().mnuDatabase->isEnabled());
        EXPECT_FALSE(c().mnuTest->isEnabled());
        EXPECT_TRUE(c().Command3->isVisible());
        EXPECT_FALSE(c().Frame3D1->isVisible());
    }
}

// The road a learner takes: 20 sentences chosen by keyboard, every item answered "a" + Enter.
TEST_F(TestWindow, TwentyItemsAnsweredByKeysEndWithScoreAndOneLogRowPerWrongAnswer) {
    Open();
    c().mnuNumeroItem[0]->trigger();
    EXPECT_TRUE(c().Label19->isVisible());
    EXPECT_EQ(c().Label25->Caption(), "20");
    // Draws: the first against MaxSerial (5), then against LargestSerial; 0.6 hits the gap at 4.
    t->random.values = {0.0, 0.2, 0.6, 0.5, 0.9};
    c().Command3->click();
    EXPECT_EQ(c().Command3->text(), t->program->TextFor(3));
    EXPECT_FALSE(c().mnuSettings->menuAction()->isEnabled());
    EXPECT_TRUE(c().Command4->isVisible());
    EXPECT_FALSE(c().Command2->isVisible());
    EXPECT_EQ(g().MaxSerial, 5);
    EXPECT_EQ(Sentence(), " Frase 1 _____.");
    EXPECT_EQ(c().Label22->Caption(), "1");
    Enter();  // no answer yet: Enter presses nothing, least of all Close
    ASSERT_TRUE(w().IsLoaded());
    EXPECT_EQ(g().ItemNumber, 1);

    Key('A');  // capitals choose nothing
    EXPECT_EQ(c().Label9->Caption(), "0");
    QStringList shown;
    for (int i = 0; i < 20; ++i) {
        shown << Sentence();
        Key('a');
        EXPECT_EQ(Focus(), c().Command4);
        Enter();
    }
    EXPECT_EQ(w().LargestSerial, 5);
    EXPECT_EQ(shown.mid(0, 4), QStringList({" Frase 1 _____.", " Frase 2 _____.", " Frase 3 _____.",
                                            " Frase 5 _____."}));
    // Every draw after the script (0) is serial 1, which "a" answers rightly.
    const int right = static_cast<int>(shown.count(" Frase 1 _____."));
    EXPECT_EQ(c().Label18->Caption(), QString("%1/20").arg(right));
    EXPECT_EQ(c().Label21->Caption(), QString("%1%").arg(RoundHalfEven(right * 5.0)));
    const auto log = Log();
    ASSERT_EQ(log.size(), 20u - right);
    for (const auto& row : log) {
        EXPECT_EQ(row.hiba, "A");
        EXPECT_NE(row.felelet2, "A");
        EXPECT_EQ(row.mondat.front(), ' ');  // as shown, with its blank
        EXPECT_EQ(row.felelet1.substr(0, 3), "sol");
    }
    EXPECT_EQ(log[0].mondat, " Frase 2 _____.");
    EXPECT_EQ(log[0].a, " a2");

    EXPECT_TRUE(c().Frame3D2->isVisible());
    EXPECT_TRUE(c().Label17->isVisible());
    EXPECT_FALSE(c().Command5->isVisible());
    EXPECT_FALSE(c().Label13->isVisible());
    EXPECT_FALSE(c().Label19->isVisible());
    EXPECT_EQ(Focus(), c().Command3);
    EXPECT_TRUE(c().mnuSettings->menuAction()->isEnabled());
    EXPECT_EQ(g().SentenceCount, 0);
    EXPECT_EQ(Beeps(), 1);
    EXPECT_TRUE(c().mnuNumeroItem[0]->isChecked());  // marks are never reset
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(TestWindow, SequentialModeWalksTheLinkFromTheStartingPointAndWraps) {
    Open();
    // The search starts after the refreshed link's first row, as every FindNext does: the
    // first row after it above 280 is serial 3.
    c().beg[1]->trigger();
    EXPECT_EQ(w().SequentialMode, 1);
    c().beg[2]->trigger();  // above 560: none; the next search starts afresh
    c().beg[1]->trigger();
    EXPECT_EQ(Sentence(), "Frase 3 _____.");
    c().mnuNumeroItem[0]->trigger();
    c().Command3->click();
    EXPECT_TRUE(c().Command2->isVisible());
    EXPECT_FALSE(c().Command4->isVisible());
    EXPECT_EQ(Sentence(), "Frase 3 _____.");  // as stored, no blank
    c().Option3D2->click();  // B, wrong
    EXPECT_EQ(Focus(), c().Command2);
    Enter();
    EXPECT_EQ(Sentence(), "Frase 5 _____.");
    EXPECT_EQ(c().Label22->Caption(), "2");
    c().Command2->click();  // nothing chosen: wrong, logged with "0"
    EXPECT_EQ(Sentence(), "Frase 1 _____.");  // the last row is followed by the first
    Key('a');
    c().Command2->click();
    EXPECT_EQ(Sentence(), "Frase 2 _____.");
    EXPECT_EQ(g().CorrectCount, 1);
    EXPECT_EQ(g().ItemNumber, 4);
    const auto log = Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].hiba, "B");
    EXPECT_EQ(log[0].mondat, "Frase 3 _____.");
    EXPECT_EQ(log[0].a, "a3");
    EXPECT_EQ(log[0].felelet1, "sol3");
    EXPECT_EQ(log[0].felelet2, "C");
    EXPECT_EQ(log[1].hiba, "0");
    EXPECT_EQ(log[1].felelet1, "sol5");
}

TEST_F(TestWindow, DelayRunsRandomWithTheTimerAndTheTickJudgesWhatIsMarked) {
    Open();
    c().beg[1]->trigger();  // a starting point together with a delay: the delay wins
    c().mnuTiempoItem[1]->trigger();
    EXPECT_EQ(c().Label23->Caption(), "20 s");
    EXPECT_TRUE(c().Label20->isVisible());
    EXPECT_TRUE(c().mnuTiempoItem[1]->isChecked());
    EXPECT_FALSE(c().mnuTiempoItem[0]->isChecked());
    c().mnuNumeroItem[0]->trigger();
    t->random.values = {0.0};  // every draw: serial 1, right answer A
    c().Command3->click();
    EXPECT_TRUE(c().Command4->isVisible());
    EXPECT_FALSE(c().Command2->isVisible());
    EXPECT_TRUE(c().Timer1->isActive());
    EXPECT_EQ(c().Timer1->interval(), 20000);
    Key('a');
    w().Timer1_Timer();
    EXPECT_EQ(g().CorrectCount, 1);
    EXPECT_EQ(Beeps(), 1);
    EXPECT_TRUE(c().Timer1->isActive());
    EXPECT_TRUE(c().Command5->isVisible() == false);  // a number was chosen
    for (int i = 1; i < 19; ++i) w().Timer1_Timer();  // nothing marked: wrong, logged "0"
    EXPECT_EQ(Beeps(), 19);
    w().Timer1_Timer();  // the last item: the tick's beep and the end's
    EXPECT_EQ(Beeps(), 21);
    EXPECT_FALSE(c().Timer1->isActive());
    EXPECT_EQ(c().Label18->Caption(), "1/20");
    EXPECT_EQ(c().Label21->Caption(), "5%");
    EXPECT_EQ(Log().size(), 19u);
    EXPECT_EQ(Log()[0].hiba, "0");
    EXPECT_EQ(g().DelayMilliseconds, 0);
    EXPECT_FALSE(c().Label23->isVisible());
    EXPECT_EQ(c().Label23->Caption(), "");
}

TEST_F(TestWindow, WithoutANumberEvaluationJudgesTheItemOnDisplayToo) {
    Open();
    t->random.values = {0.0};
    c().Command3->click();
    EXPECT_FALSE(c().Command5->isVisible());
    for (int i = 0; i < 5; ++i) {
        Key('a');
        c().Command4->click();
        EXPECT_TRUE(c().Command5->isVisible());
    }
    c().Command5->click();  // the sixth item, unanswered
    EXPECT_EQ(c().Label18->Caption(), "5/6");
    EXPECT_EQ(c().Label21->Caption(), "83%");
    EXPECT_FALSE(c().Command5->isVisible());
    EXPECT_TRUE(c().Label17->isVisible());
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_EQ(Log()[0].hiba, "0");

    // Restart: the same window, a new test, no number any more.
    c().Command3->click();
    EXPECT_FALSE(c().Frame3D2->isVisible());
    EXPECT_EQ(g().ItemNumber, 1);
    EXPECT_EQ(g().CorrectCount, 0);
}

TEST_F(TestWindow, ScoreRoundsHalvesToEvenAndAnUnroundedHundredHidesTheLink) {
    const std::pair<double, long> rounding[] = {{12.5, 12}, {37.5, 38}, {99.5, 100}, {85.0, 85},
                                                {0.5, 0},   {2.5, 2},   {83.33, 83}, {66.67, 67}};
    for (const auto& [value, expected] : rounding)
        EXPECT_EQ(RoundHalfEven(value), expected) << value;

    Open();
    t->random.values = {0.0};
    const std::tuple<int, int, const char*, const char*, bool> cases[] = {
        {199, 200, "199/200", "100%", true}, {20, 20, "20/20", "100%", false},
        {1, 8, "1/8", "12%", true}};
    for (const auto& [rightCount, items, score, percent, link] : cases) {
        c().Command3->click();
        g().ItemNumber = items;  // as after items-1 Nexts
        g().CorrectCount = rightCount - 1;
        Key('a');
        c().Command4->click();  // shows the Evaluation button, which ends it after one more
        // Below 100 the last answer is the wrong one, logged as every wrong answer is.
        const bool allRight = rightCount == items;
        g().ItemNumber = items;
        g().CorrectCount = allRight ? rightCount - 1 : rightCount;
        Key(allRight ? 'a' : 'b');
        c().Command5->click();
        EXPECT_EQ(c().Label18->Caption(), score);
        EXPECT_EQ(c().Label21->Caption(), percent);
        EXPECT_EQ(c().Label17->isVisible(), link) << score;
    }
}

TEST_F(TestWindow, AReadOnlyBankIsReportedOnceAndTheTestGoesOnToItsScore) {
    t = std::make_unique<TestProgram>(Items());
    ASSERT_EQ(::chmod(t->DatabaseFile().c_str(), 0444), 0);
    OpenFromMainMenu(&QuizoraspWindow::Controls::test);
    ASSERT_TRUE(w().IsLoaded());
    c().mnuNumeroItem[0]->trigger();
    t->random.values = std::deque<double>(30, 0.2);  // serial 2: "a" is wrong every time
    c().Command3->click();
    for (int i = 0; i < 20; ++i) {
        Key('a');
        Enter();
    }
    // One word for the log during the test, one for the answers it could not keep for
    // revisiting (once a run), one for the result it could not keep.
    ASSERT_EQ(Boxes().size(), 3u);
    for (const auto& box : Boxes()) {
        EXPECT_TRUE(box.text.contains(QString::fromStdString(t->DatabaseFile())));
        EXPECT_EQ(box.title, "Test");
    }
    EXPECT_EQ(Boxes()[0].style, kMsgStop);
    EXPECT_TRUE(Boxes()[1].text.startsWith("Your answers cannot be kept")) << Boxes()[1].text.toStdString();
    EXPECT_EQ(c().Label18->Caption(), "0/20");
    EXPECT_TRUE(Log().empty());
    EXPECT_FALSE(c().Label17->isVisible());  // nothing was logged: no review offered

    // The next test says the log's problem again, once; the answers' and the results' not
    // again in this run.
    c().Command3->click();
    Key('a');
    c().Command4->click();
    c().Command5->click();
    EXPECT_EQ(Boxes().size(), 4u);
    EXPECT_EQ(c().Label18->Caption(), "0/2");
    ::chmod(t->DatabaseFile().c_str(), 0644);
}

TEST_F(TestWindow, EveryEvaluatedTestKeepsItsResultWithTheTopicsOfItsItems) {
    Open();
    c().beg[1]->trigger();  // sequential from serial 3: 3, 5, 1
    c().Command3->click();
    Key('c');  // serial 3 (verbs, tenses): right
    c().Command2->click();
    Key('a');  // serial 5 (prepositions... keys 8/0): wrong
    c().Command2->click();
    Key('a');  // serial 1 (verbs in general): right, judged by Evaluation
    c().Command5->click();
    const auto results = LoadResults(*Database::Open(t->DatabaseFile(), true));
    ASSERT_EQ(results.size(), 1u);
    const TestResult& r = results[0];
    EXPECT_EQ(r.right, 2);
    EXPECT_EQ(r.items, 3);
    EXPECT_EQ(c().Label18->Caption(), "2/3");
    EXPECT_EQ(r.sentences, 0);
    EXPECT_TRUE(r.sequential);
    EXPECT_EQ(r.startPoint, 1);
    EXPECT_FALSE(r.ended.empty());
    int right = 0, total = 0;
    for (const TopicTally& tt : r.topics) {
        right += tt.right;
        total += tt.total;
    }
    EXPECT_EQ(right, 2);
    EXPECT_EQ(total, 3);
    ASSERT_EQ(r.topics.size(), 3u);  // topics 0 (1/0), 2 (1/2) and 14 (8)
    EXPECT_EQ(r.topics[0].topic, 0);
    EXPECT_EQ(r.topics[1].topic, 2);
    EXPECT_EQ(r.topics[2].topic, 14);
    EXPECT_EQ(r.topics[2].right, 0);

    // Practice keeps nothing.
    c().mnuPractice->trigger();
    TestProgram::Settle();
    t->program->Spgyak().Command3_Click();
    t->program->Spgyak().Option_Click(0);
    EXPECT_EQ(LoadResults(*Database::Open(t->DatabaseFile(), true)).size(), 1u);
}

TEST_F(TestWindow, MissingBankGoesBackToTheMainMenuWithThePath) {
    Open({}, false);
    EXPECT_FALSE(w().IsLoaded());
    EXPECT_TRUE(Quizorasp().IsLoaded());
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_TRUE(Boxes()[0].text.contains(QString::fromStdString(t->DatabaseFile())));
}

TEST_F(TestWindow, EmptyItemTableStartsQuietlyAndJudgesNothing) {
    Open({});
    c().Command3->click();
    EXPECT_TRUE(c().Command4->isVisible());
    EXPECT_TRUE(c().Frame3D1->isVisible());
    // No item was shown: Next judges, logs and counts nothing, and offers no Evaluation.
    for (int i = 0; i < 3; ++i) {
        Key('a');
        c().Command4->click();
    }
    EXPECT_TRUE(Boxes().empty());
    EXPECT_FALSE(c().Command5->isVisible());
    EXPECT_FALSE(c().Frame3D2->isVisible());
    EXPECT_EQ(g().ItemNumber, 1);
    EXPECT_EQ(g().CorrectCount, 0);
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(StoredResults(), 0u);

    // With a delay, the first tick finds nothing to time and stops.
    c().mnuPractice->trigger();
    TestProgram::Settle();
    t->program->Spgyak().controls().mnuTest->trigger();
    TestProgram::Settle();
    ASSERT_TRUE(w().IsLoaded());
    c().mnuTiempoItem[0]->trigger();
    c().Command3->click();
    ASSERT_TRUE(c().Timer1->isActive());
    const std::size_t boxes = Boxes().size();  // the practice's word on its empty item set
    w().Timer1_Timer();
    EXPECT_FALSE(c().Timer1->isActive());
    EXPECT_EQ(g().ItemNumber, 1);
    EXPECT_EQ(Boxes().size(), boxes);
    c().mnuPractice->trigger();
    TestProgram::Settle();
    EXPECT_FALSE(w().IsLoaded());
    EXPECT_TRUE(t->program->Spgyak().IsLoaded());
}

TEST_F(TestWindow, LeavingEndsTheTestAndForgetsItsSettings) {
    Open();
    c().mnuNumeroItem[2]->trigger();
    c().mnuTiempoItem[2]->trigger();
    c().Command3->click();
    EXPECT_EQ(g().SentenceCount, 40);
    c().Command6->click();
    TestProgram::Settle();
    EXPECT_FALSE(w().IsLoaded());
    EXPECT_TRUE(Quizorasp().IsLoaded());
    EXPECT_EQ(g().SentenceCount, 0);
    EXPECT_EQ(g().DelayMilliseconds, 0);

    // The practice's Tasks > Test opens it again, fresh.
    Quizorasp().controls().practice->SetValue(true);
    Quizorasp().ok_Click();
    TestProgram::Settle();
    t->program->Spgyak().controls().mnuTest->trigger();
    TestProgram::Settle();
    ASSERT_TRUE(w().IsLoaded());
    EXPECT_FALSE(t->program->Spgyak().IsLoaded());
    EXPECT_FALSE(c().Label19->isVisible());
    EXPECT_TRUE(c().mnuSettings->menuAction()->isEnabled());
}

// A bank that cannot take the log: the box that says so holds the item's time, and the item
// gets its full time again after OK; nothing is judged under the box.
TEST_F(TestWindow, TheDelayStandsStillUnderTheProgramsOwnMessage) {
    t = std::make_unique<TestProgram>(Items());
    ASSERT_EQ(::chmod(t->DatabaseFile().c_str(), 0444), 0);
    OpenFromMainMenu(&QuizoraspWindow::Controls::test);
    ASSERT_TRUE(w().IsLoaded());
    c().mnuTiempoItem[0]->trigger();
    t->random.values = std::deque<double>(10, 0.2);  // serial 2: "a" is wrong
    c().Command3->click();
    ASSERT_TRUE(c().Timer1->isActive());
    int boxes = 0;
    bool timerRanUnderTheBox = false;
    t->dialogs.onMsgBox = [&](const RecordingDialogs::Call&) {
        ++boxes;
        timerRanUnderTheBox = timerRanUnderTheBox || c().Timer1->isActive();
        QTest::qWait(50);  // events run under a real box, too
    };
    Key('a');
    c().Command4->click();
    ASSERT_EQ(boxes, 2);  // the log, and the answers kept for revisiting
    EXPECT_FALSE(timerRanUnderTheBox);
    EXPECT_TRUE(c().Timer1->isActive());
    EXPECT_GT(c().Timer1->remainingTime(), 9000);
    EXPECT_EQ(g().ItemNumber, 2);  // only the item answered moved on
    ::chmod(t->DatabaseFile().c_str(), 0644);
}

// A read-only bank that still holds failures of an earlier test: those can be reviewed, so
// the link is offered although this test's could not be added.
TEST_F(TestWindow, AReadOnlyBankOffersTheReviewOfWhatItsLogHolds) {
    t = std::make_unique<TestProgram>(Items());
    Sql("INSERT INTO hiba1 (hiba, mondat, a, b, c, d, felelet1, felelet2) "
        "VALUES ('B', 'Frase 1 _____.', 'a1', 'b1', 'c1', 'd1', 'sol1', 'A')");
    ASSERT_EQ(::chmod(t->DatabaseFile().c_str(), 0444), 0);
    OpenFromMainMenu(&QuizoraspWindow::Controls::test);
    t->random.values = std::deque<double>(10, 0.2);  // serial 2: "a" is wrong
    c().Command3->click();
    Key('a');
    c().Command4->click();
    c().Command5->click();
    EXPECT_EQ(c().Label18->Caption(), "0/2");
    EXPECT_TRUE(c().Label17->isVisible());
    EXPECT_EQ(Log().size(), 1u);
    ::chmod(t->DatabaseFile().c_str(), 0644);
}

// An item without a right letter (made by another tool) is judged against its own empty key
// in random mode, never against the key of the item before it.
TEST_F(TestWindow, AnItemWithoutARightLetterIsJudgedAgainstItsOwnEmptyKey) {
    Open();
    Sql("UPDATE test1 SET felelet2 = NULL WHERE sorszam = 2");
    t->random.values = {0.0, 0.2, 0.0};  // serial 1 (key A), then serial 2 (no key)
    c().Command3->click();
    Key('a');
    c().Command4->click();
    ASSERT_EQ(Sentence(), " Frase 2 _____.");
    EXPECT_EQ(c().Label10->Caption(), "");
    Key('a');
    c().Command4->click();
    EXPECT_EQ(g().CorrectCount, 1);
    EXPECT_EQ(g().ItemNumber, 3);
    const auto log = Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].mondat, " Frase 2 _____.");
    EXPECT_EQ(log[0].hiba, "A");
    EXPECT_EQ(log[0].felelet2, "");
}

// Enter held on the last item: its first press ends the test, its repeats must not press
// Restart, which takes the focus then. A fresh press does.
TEST_F(TestWindow, EnterHeldOnTheLastItemLeavesTheScoreOnScreen) {
    for (const bool marked : {true, false}) {
        Open();
        c().mnuNumeroItem[0]->trigger();
        t->random.values = {0.0};  // serial 1 every time: "a" is right
        c().Command3->click();
        for (int i = 0; i < 19; ++i) {
            Key('a');
            Enter();
        }
        ASSERT_EQ(g().ItemNumber, 20);
        Key('a');
        Enter();
        ASSERT_EQ(Focus(), c().Command3);
        for (int i = 0; i < 30; ++i) HeldEnter(marked);
        EXPECT_TRUE(c().Frame3D2->isVisible()) << marked;
        EXPECT_TRUE(c().Command3->isVisible());
        EXPECT_EQ(c().Label18->Caption(), "20/20");
        EXPECT_EQ(StoredResults(), 1u);

        Enter();  // a new press is the learner's: Restart
        EXPECT_FALSE(c().Frame3D2->isVisible());
        EXPECT_FALSE(c().Command3->isVisible());
        EXPECT_EQ(g().ItemNumber, 1);
    }
}

// A held Enter still repeats the button it pressed first: Next, item after item.
TEST_F(TestWindow, EnterHeldOnNextKeepsPressingNext) {
    Open();
    t->random.values = {0.0};
    c().Command3->click();
    Key('a');
    Enter();
    ASSERT_EQ(g().ItemNumber, 2);
    for (int i = 0; i < 3; ++i) HeldEnter();
    EXPECT_EQ(g().ItemNumber, 5);
    for (int i = 0; i < 3; ++i) HeldEnter(false);
    EXPECT_EQ(g().ItemNumber, 8);
}

// A log without its placeholder row (made by another tool) gets it back with the first
// failure, so every failed item can be reviewed.
TEST_F(TestWindow, TheFirstFailureRestoresAMissingPlaceholder) {
    t = std::make_unique<TestProgram>(Items());
    Sql("DELETE FROM hiba1");
    OpenFromMainMenu(&QuizoraspWindow::Controls::test);
    t->random.values = std::deque<double>(10, 0.2);  // serial 2: "a" is wrong
    c().Command3->click();
    Key('a');
    c().Command4->click();
    c().Command4->click();
    EXPECT_TRUE(Boxes().empty());
    auto rs = Database::Open(t->DatabaseFile(), true)->CreateSnapshot("hiba1");
    ASSERT_EQ(rs->RecordCount(), 3);
    rs->MoveFirst();
    EXPECT_EQ(rs->Text("mondat"), "");  // the placeholder first
    const auto log = Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].hiba, "A");
    EXPECT_EQ(log[1].hiba, "0");
}

}  // namespace
}  // namespace qz
