#pragma once
#include <QTimer>
#include <array>
#include <map>
#include <memory>

#include "data/draw.h"
#include "data/results.h"
#include "items/answer_frame.h"
#include "items/item_design.h"
#include "items/item_display.h"
#include "items/task_window.h"
#include "platform/data_link.h"

namespace qz {

class Program;
class Recordset;

// The test window: items without feedback, judged at Next, a score at the end, and every
// wrong answer in the failed-items log.
class SptestWindow : public TaskWindowBase {
public:
    explicit SptestWindow(Program& program)
        : TaskWindowBase("Sptest", TaskWindow::Test, program) {}

    struct Controls : TasksMenu, BoxedItemControls {
        CommandButton* Command2 = nullptr;  // Next, sequential mode
        CommandButton* Command3 = nullptr;  // Start, later Restart
        CommandButton* Command4 = nullptr;  // Next, random mode
        CommandButton* Command5 = nullptr;  // Evaluation
        CommandButton* Command6 = nullptr;  // Close
        Label* Label11 = nullptr;  // the point before the sentence
        Label* Label17 = nullptr;  // the link to the failed items
        Label* Label18 = nullptr;  // right answers / items
        Label* Label19 = nullptr;  // "Number of sentences:"
        Label* Label20 = nullptr;  // "Delay:"
        Label* Label21 = nullptr;  // the per cent
        Label* Label22 = nullptr;  // the running number
        Label* Label23 = nullptr;  // the chosen delay
        Label* Label25 = nullptr;  // the chosen number of sentences
        Frame3D* Frame3D2 = nullptr;    // the score
        QTimer* Timer1 = nullptr;
        DataLink* Data1 = nullptr;  // test1, read-only: the sequential mode
        DataLink* Data2 = nullptr;  // hiba1: the failed-items log
        QMenu* mnuSettings = nullptr;
        QMenu* mnuParameters = nullptr;
        QMenu* mnuNumber = nullptr;
        std::array<QAction*, 4> mnuNumeroItem = {};
        QMenu* mnuDelay = nullptr;
        std::array<QAction*, 3> mnuTiempoItem = {};
        QMenu* mnuStart = nullptr;
        std::array<QAction*, 11> beg = {};
        QAction* mnuOnTop = nullptr;
    };
    Controls& controls() { return c; }

    // Members that live for the whole run.
    QString StartCriterion;
    int SequentialMode = 0;
    int DrawnSerial = 0;
    std::int16_t LargestSerial = 0;
    std::unique_ptr<Recordset> ItemTable;  // test1 as a table, index "sorszam": random mode

    void language() override;
    void Command3_Click();  // Start (Restart): the first item appears
    void Command2_Click();  // judges the item and shows the next one in order
    void Command4_Click();  // judges the item and draws the next one at random
    void Command5_Click();  // judges the item on display and ends the test
    void Command6_Click();  // back to the main menu; the review closes too
    void Timer1_Timer();    // the item's time is up: Next, with a beep
    void Option_Click(int letter);  // an answer A..D is chosen, not yet judged
    void Label17_Click();   // opens the failed items beside the test
    void mnuQuizora_Click();
    void mnuPractice_Click();
    void mnuDatabase_Click();
    void mnuOnTop_Click();
    void mnuNumeroItem_Click(int i);  // the number of sentences of the next test
    void mnuTiempoItem_Click(int i);  // the time for each item of the next test
    void beg_Click(int i);            // the next test walks the items from this point
    void Form_KeyPress(QChar key) override;

protected:
    void Build(FormBuilder& b) override;
    void Form_Load() override;
    void Form_Unload() override;
    void ForgetControls() override {
        c = {};
        answers_ = {};
        item_ = {};
    }

private:
    void setf();    // the focus on whichever Next button is shown
    void cont();    // one row on in the sequential set, from the last back to the first
    void indul();   // draws the first random item and shows it
    void keresa();  // the sequential set opened at the chosen starting point
    void judge();   // counts or logs the answer given, then clears it
    void evalu();   // ends the test and shows the score
    void Next();    // judges the item on screen and moves to the next one
    // Opens the item table afresh and draws an item against `largest`.
    bool Draw(int largest, DrawPrecision precision);
    void LogFailure();
    void LogProblem(const DbError& e);  // tells of an unwritable log, once a test
    int SerialOnDisplay() const;        // 0: none
    // Whether an item stands on screen to be judged: the current row of its source.
    bool ItemOnDisplay() const;
    bool LogHasItems() const;
    // A message of the program's own, with the item's delay held while it is open.
    void Say(const QString& text, int style);
    // The topic of the item on display goes into this test's tally.
    void Tally(bool right);
    // Keeps the evaluated test in the bank's results; a bank that cannot take it is said
    // once per run, and the test is not disturbed.
    void KeepResult();

    Controls c;
    AnswerFrame answers_;
    ItemLabels item_;
    bool logProblemShown_ = false;  // one message per test for a log that cannot be written
    int startPoint_ = -1;           // the starting point chosen for the next test
    TestResult running_;            // the set-up of the test under way and its tally
    std::map<int, TopicTally> tally_;
};

}  // namespace qz
