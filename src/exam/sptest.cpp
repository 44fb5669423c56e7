/*
 * Runs a test of items in one of two modes: sequential, walking the current row of Data1 from a
 * chosen starting point, or random, drawing each item from ItemTable. Command3_Click sets up the
 * run and shows the first item. Each Next, from a button or a timer tick, judges the answer: judge
 * counts it or writes it to the failed-items log in Data2, and Tally adds it to the topic tally
 * before the test moves on. When ItemNumber reaches SentenceCount, evalu shows the score and
 * KeepResult saves it. Which Next button is visible, Command2 or Command4, tells every method
 * which mode is running.
 */
#include "exam/sptest.h"

#include <QDateTime>
#include <cmath>

#include "data/catalogue.h"
#include "data/database.h"
#include "data/score.h"
#include "shell/program.h"

namespace qz {

namespace {

// Indexed by the position of the checked item in the number menu, so it must keep the four entries
// of mnuNumeroItem in the same order.
constexpr int kSentenceCounts[] = {20, 30, 40, 50};
// Milliseconds, indexed like mnuTiempoItem; mnuTiempoItem_Click divides by 1000 for its label.
constexpr int kDelays[] = {10000, 20000, 30000};

}  // namespace

void SptestWindow::Form_Load() {
    answers_.Attach({c.Frame3D1, {c.Option3D1, c.Option3D2, c.Option3D3, c.Option3D4}, c.Option3D5,
                     c.Label9, c.Label10});
    item_ = {c.Label13, c.Label14, c.Label12, c.Label15, c.Label16, c.Label10,
             {c.Label1, c.Label2, c.Label3, c.Label4, c.Label11, c.Label22}, c.Label22};
    // Both links open the same bank, so the items and the failed-items log always come from one
    // file.
    c.Data1->DatabaseName = P.globals.DatabasePath;
    c.Data2->DatabaseName = P.globals.DatabasePath;
    OpeningSteps(c.mnuOnTop);
    c.mnuDatabase->setEnabled(P.Authoring());
    item_.Bind(*c.Data1);
    // A bank that cannot be opened sends the learner back to the main menu rather than leaving a
    // window without data.
    try {
        c.Data1->Refresh();
        c.Data2->Refresh();
    } catch (const DbError& e) {
        Message(QString::fromStdString(e.what()), kMsgStop);
        SwitchTo(P.MainMenu());
    }
}

// A count or delay chosen here does not carry over to the next opening of the window.
void SptestWindow::Form_Unload() {
    P.globals.SentenceCount = 0;
    P.globals.DelayMilliseconds = 0;
}

void SptestWindow::language() {
    // Command2 and Command4 share one caption because both are Next, one per mode.
    c.Command2->SetCaption(P.TextFor(5));
    c.Command3->SetCaption(P.TextFor(2));
    c.Command4->SetCaption(P.TextFor(5));
    c.Command5->SetCaption(P.TextFor(11));
    c.Command6->SetCaption(P.TextFor(4));
    TasksMenuTexts(c);
    c.mnuSettings->setTitle(P.TextFor(27));
    c.mnuParameters->setTitle(P.TextFor(34));
    c.mnuNumber->setTitle(P.TextFor(35));
    c.mnuDelay->setTitle(P.TextFor(36));
    c.mnuStart->setTitle(P.TextFor(38));
    c.Label20->SetCaption(P.TextFor(36));
    c.Label19->SetCaption(P.TextFor(35));
    c.Label17->SetCaption(P.TextFor(83));
    ApplyTitle();
}

void SptestWindow::Form_KeyPress(QChar key) { answers_.KeyPress(key); }

// Only records the letter, 'A' plus the option's index, for judge to read later; the focus then
// goes to Next, so Enter moves on.
void SptestWindow::Option_Click(int letter) {
    answers_.Choose(letter);
    setf();
}

void SptestWindow::setf() {
    if (c.Command2->isVisible())
        c.Command2->setFocus();
    else if (c.Command4->isVisible())
        c.Command4->setFocus();
}

void SptestWindow::Command3_Click() {
    // Each test gets its own single message about an unwritable log.
    logProblemShown_ = false;
    tally_.clear();
    running_ = {};
    running_.sentences = P.globals.SentenceCount;
    running_.delayMs = P.globals.DelayMilliseconds;
    // A delay runs the test at random: the starting point then has no effect.
    running_.sequential = SequentialMode == 1 && P.globals.DelayMilliseconds == 0;
    // Only a sequential run has a starting point to record; a random one records -1.
    running_.startPoint = running_.sequential ? startPoint_ : -1;
    EndsQuietly([this] {
        c.mnuSettings->menuAction()->setEnabled(false);
        answers_.SetChosen("0");
        Globals& g = P.globals;
        // ItemNumber counts the items of the run from 1, and DisplayNumber is the running number
        // shown in sequential mode.
        g.ItemNumber = 1;
        g.CorrectCount = 0;
        g.DisplayNumber = 1;
        item_.SetNumber(g.DisplayNumber);
        c.Frame3D1->show();
        c.Frame3D2->hide();
        c.Command3->SetCaption(P.TextFor(3));
        // Start hides itself: the focus must not fall to Close. Enter waits for an answer,
        // which puts the focus on Next.
        ParkFocus();
        c.Command3->hide();
        // Without a delay the mode picks the button: sequential shows Command2, random shows
        // Command4 and locks the starting-point menu.
        if (g.DelayMilliseconds == 0) {
            if (SequentialMode == 1) {
                c.Command2->show();
            } else {
                c.Command4->show();
                c.mnuStart->menuAction()->setEnabled(false);
                c.Label17->hide();
            }
        }
        item_.SetVisible(true);
        c.Label17->hide();
        answers_.Clear();
        // A timed test always uses Command4, even when a starting point was chosen.
        if (g.DelayMilliseconds > 0) {
            c.Command2->hide();
            c.Command4->show();
            c.Timer1->start(g.DelayMilliseconds);
        }
        // Only random mode needs a first draw; in sequential mode keresa has already put Data1 on
        // the starting row.
        if (c.Command4->isVisible()) indul();
    });
}

bool SptestWindow::Draw(int largest, DrawPrecision precision) {
    // The table is reopened on every draw, so each draw reads it fresh.
    ItemTable = c.Data1->GetDatabase().OpenTable("test1");
    ItemTable->SetIndex("sorszam");
    const int last = LastSerial(*ItemTable);  // an empty table stops here
    Globals& g = P.globals;
    // Both are read once per run, when still 0; the later draws' bound is 16-bit.
    if (largest == 0 && precision == DrawPrecision::Double) largest = g.MaxSerial = last;
    if (largest == 0 && precision == DrawPrecision::Single)
        largest = LargestSerial = static_cast<std::int16_t>(last);
    RandomSource& random = P.random();
    // The generator is reseeded before each number it gives.
    DrawnSerial = DrawBySerial(*ItemTable, largest, [&random] {
        random.Randomize();
        return random.Next();
    }, precision);
    // A serial of 0 means nothing was drawn, and callers then show no item.
    return DrawnSerial != 0;
}

void SptestWindow::indul() {
    // If the draw fails, nothing is shown, and the next Next finds no item on display.
    if (!Draw(P.globals.MaxSerial, DrawPrecision::Double)) return;
    answers_.Clear();
    item_.SetNumber(P.globals.ItemNumber);
    item_.ShowRecord(*ItemTable);
}

void SptestWindow::cont() {
    Recordset& rs = c.Data1->GetRecordset();
    rs.MoveNext();
    // The first row follows the last one directly.
    if (rs.Eof()) rs.MoveFirst();
}

void SptestWindow::Command2_Click() { Next(); }
void SptestWindow::Command4_Click() { Next(); }

void SptestWindow::Next() {
    EndsQuietly([this] {
        Globals& g = P.globals;
        // The mode is read from the visible button, the same test used by ItemOnDisplay and
        // LogFailure.
        const bool sequential = c.Command2->isVisible();
        // No item was shown (an empty table): there is nothing to judge, log, count or time.
        if (!ItemOnDisplay()) {
            c.Timer1->stop();
            return;
        }
        // With no sentence count chosen, ItemNumber never equals SentenceCount, so the Evaluation
        // button is the only way to end the test.
        if (c.Command5->isHidden() && g.SentenceCount == 0) c.Command5->show();
        // Restarting an active timer resets its interval.
        if (c.Timer1->isActive()) c.Timer1->start();  // the next item gets the full delay
        judge();
        // Example: with SentenceCount 20, the twentieth judged item ends the test with ItemNumber
        // 20.
        if (g.ItemNumber == g.SentenceCount) {
            P.dialogs().Beep();
            c.Timer1->stop();
            evalu();
            return;
        }
        if (sequential) {
            // cont wraps from the last row back to the first, so a sequential test never runs out
            // of items.
            cont();
            answers_.Clear();
            ++g.DisplayNumber;
            item_.SetNumber(g.DisplayNumber);
            ++g.ItemNumber;
            return;
        }
        // After the first draw, random draws use the 16-bit LargestSerial as their bound.
        if (!Draw(LargestSerial, DrawPrecision::Single)) return;
        answers_.Clear();
        ++g.ItemNumber;
        item_.SetNumber(g.ItemNumber);
        item_.ShowRecord(*ItemTable);
    });
}

void SptestWindow::Timer1_Timer() {
    P.dialogs().Beep();
    // A timed test always shows Command4 (see Command3_Click), so a tick normally takes the random
    // path.
    if (c.Command2->isVisible())
        Command2_Click();
    else
        Command4_Click();
}

bool SptestWindow::ItemOnDisplay() const {
    // An item counts as shown only if its source has a current row; an empty table gives false in
    // both modes.
    if (c.Command2->isVisible()) return c.Data1->IsOpen() && c.Data1->GetRecordset().HasCurrent();
    if (c.Command4->isVisible()) return ItemTable && ItemTable->HasCurrent();
    return false;
}

bool SptestWindow::LogHasItems() const {
    // The placeholder is no item.
    return c.Data2->IsOpen() && c.Data2->GetRecordset().RecordCount() > 1;
}

void SptestWindow::judge() {
    const bool right = answers_.IsRight();
    // Without an open log there is no database: no transaction, and KeepJudgedAnswer is skipped.
    Database* db = c.Data2->IsOpen() ? &c.Data2->GetDatabase() : nullptr;
    // A wrong answer's log row and the answer kept for revisiting go in one transaction: a
    // kill leaves both or neither.
    bool together = !right && db && !db->IsReadOnly() && !db->InTransaction();
    if (together) {
        try {
            db->BeginTrans();
        } catch (const DbError&) {
            together = false;  // each write then meets the problem on its own
        }
    }
    if (right)
        ++P.globals.CorrectCount;
    else
        LogFailure();
    // Called for right and wrong answers alike; its messages go through Say, so the item's timer
    // is held while they are open.
    if (db)
        KeepJudgedAnswer(*db, SerialOnDisplay(), right, AnswerPlace::Test,
                         [this](const QString& text) { Say(text, kMsgExclamation); });
    // If the commit fails, a rollback is tried and its own errors are ignored; the learner hears
    // of the failure through LogProblem.
    if (together) {
        try {
            db->CommitTrans();
        } catch (const DbError& e) {
            try {
                if (db->InTransaction()) db->Rollback();
            } catch (const DbError&) {
            }
            LogProblem(e);
        }
    }
    // Tallied after the answer is logged, while the item's row is still current.
    Tally(right);
    answers_.SetChosen("0");
}

int SptestWindow::SerialOnDisplay() const {
    if (!ItemOnDisplay()) return 0;
    const Recordset* item = c.Command2->isVisible() ? &c.Data1->GetRecordset() : ItemTable.get();
    const Value serial = item->Field("sorszam");
    // A serial that is not an integer value reads as 0, the same as no item.
    return std::holds_alternative<std::int64_t>(serial) ? static_cast<int>(std::get<std::int64_t>(serial)) : 0;
}

void SptestWindow::Tally(bool right) {
    if (!ItemOnDisplay()) return;
    const Recordset* item = c.Command2->isVisible() ? &c.Data1->GetRecordset() : ItemTable.get();
    // A negative topic means the item's keys name no topic, and the item stays out of the tally.
    const int topic = catalogue::TopicOfKeys(item->Text("kulcs1"), item->Text("kulcs2"));
    if (topic < 0) return;
    // The map's key is the topic; example: two items of topic 3, one right, give total 2 and right
    // 1.
    TopicTally& t = tally_[topic];
    t.topic = topic;
    t.total += 1;
    t.right += right ? 1 : 0;
}

void SptestWindow::KeepResult() {
    // The set-up recorded at Start is copied and then completed with the end time, the counts and
    // the topics in ascending topic order.
    TestResult result = running_;
    result.ended = QDateTime::currentDateTime().toString(Qt::ISODate).toStdString();
    result.right = P.globals.CorrectCount;
    result.items = P.globals.ItemNumber;
    for (const auto& [topic, t] : tally_) result.topics.push_back(t);
    try {
        SaveResult(c.Data2->GetDatabase(), result);
    } catch (const DbError& e) {
        // The flag lives on the program, so this message appears at most once per program run, not
        // once per test.
        if (P.ResultsProblemReported) return;
        P.ResultsProblemReported = true;
        Say(QString("This test's result could not be kept for the progress view: the bank\n%1\n"
                        "cannot be written. Your tests go on as before.\n\n%2")
                    .arg(P.globals.DatabasePath, QString::fromStdString(e.what())),
                kMsgExclamation);
    }
}

void SptestWindow::LogFailure() {
    try {
        Recordset& log = c.Data2->GetRecordset();
        // A log without its placeholder (made by another tool) gets it back first: the
        // review skips the first row, which must never be a failed item.
        if (log.RecordCount() == 0) {
            // The placeholder row has hiba "0" and empty text fields.
            log.AddNew();
            try {
                log.SetField("hiba", Value(std::string("0")));
                for (const char* field : {"mondat", "a", "b", "c", "d", "felelet1", "felelet2"})
                    log.SetField(field, Value(std::string()));
                log.Update();
            } catch (const DbError&) {
                // An edit left open would block the next AddNew, so it is cancelled before the
                // error goes on.
                if (log.GetEditMode() != Recordset::EditMode::None) log.CancelUpdate();
                throw;
            }
        }
        log.AddNew();
        try {
            // hiba holds the chosen letter; the other fields copy the sentence and the four
            // answers from the labels.
            log.SetField("hiba", Value(answers_.Chosen().toStdString()));
            log.SetField("mondat", Value(c.Label13->Caption().toStdString()));
            log.SetField("a", Value(c.Label14->Caption().toStdString()));
            log.SetField("b", Value(c.Label12->Caption().toStdString()));
            log.SetField("c", Value(c.Label15->Caption().toStdString()));
            log.SetField("d", Value(c.Label16->Caption().toStdString()));
            // felelet1 comes from the current row of whichever source the mode uses.
            if (c.Command2->isVisible())
                log.SetField("felelet1", c.Data1->GetRecordset().Field("felelet1"));
            else if (c.Command4->isVisible() && ItemTable)
                log.SetField("felelet1", ItemTable->Field("felelet1"));
            log.SetField("felelet2", Value(c.Label10->Caption().toStdString()));
            log.Update();
        } catch (const DbError&) {
            // The row is stored whole or not at all.
            if (log.GetEditMode() != Recordset::EditMode::None) log.CancelUpdate();
            throw;
        }
        // Leaves the log positioned on the new row.
        log.MoveLast();
    } catch (const DbError& e) {
        // Any log error ends here, so a failed write never stops the test.
        LogProblem(e);
    }
}

void SptestWindow::LogProblem(const DbError& e) {
    // The test goes on: the item counts as wrong, and the learner hears of it once.
    if (logProblemShown_) return;
    // The flag is reset at each Start.
    logProblemShown_ = true;
    Say(QString("The failed-items log in\n%1\ncould not be written, so this test's wrong "
                "answers are not kept for review. The test goes on.\n\n%2")
            .arg(P.globals.DatabasePath, QString::fromStdString(e.what())),
        kMsgStop);
}

void SptestWindow::Say(const QString& text, int style) {
    // The item's time stands still while the learner reads the program's own message: a tick
    // under the box would judge items never seen. It starts afresh once the box is closed.
    const bool timing = c.Timer1 && c.Timer1->isActive();
    if (timing) c.Timer1->stop();
    Message(text, style);
    // Timer1 is tested again because ForgetControls resets c to nulls, so it may be gone once the
    // box returns.
    if (timing && c.Timer1) c.Timer1->start();
}

void SptestWindow::evalu() {
    Globals& g = P.globals;
    c.Frame3D1->hide();
    c.Frame3D2->show();
    c.Command3->show();
    c.Command3->setFocus();
    c.Command2->hide();
    c.Command4->hide();
    // Evaluation belongs to a running test: after the end it would judge and log the last
    // item a second time.
    c.Command5->hide();
    item_.SetVisible(false);
    for (Label* l : {c.Label19, c.Label20, c.Label23, c.Label25}) l->hide();
    // The count, the delay and the sequential mode must be chosen again for the next test.
    g.DelayMilliseconds = 0;
    g.SentenceCount = 0;
    SequentialMode = 0;
    c.Label23->SetCaption("");
    c.Label25->SetCaption("");
    g.ScorePercent = PercentOf(g.CorrectCount, g.ItemNumber);
    // Example: 17 right of 20 items shows "17/20", and the percentage is 85.
    c.Label18->SetCaption(QString("%1/%2").arg(g.CorrectCount).arg(g.ItemNumber));
    c.Label21->SetCaption(QString("%1%").arg(RoundHalfEven(g.ScorePercent)));
    // The review is offered only when the log holds failed items: a bank that could not take
    // them (read-only) has nothing to show.
    if (g.ScorePercent != 100.0 && LogHasItems()) c.Label17->show();
    c.mnuSettings->menuAction()->setEnabled(true);
    c.mnuStart->menuAction()->setEnabled(true);
    if (g.ItemNumber > 0) KeepResult();
}

void SptestWindow::Command5_Click() {
    c.Timer1->stop();
    // The item on screen is judged first, so it counts toward the score. The timer is stopped
    // before this, so a tick cannot judge it a second time.
    if (ItemOnDisplay()) judge();
    evalu();
    P.globals.SentenceCount = 0;
    P.globals.DelayMilliseconds = 0;
}

void SptestWindow::Label17_Click() {
    c.Frame3D2->hide();
    c.Label17->hide();
    // The review window takes the topmost place from this one.
    P.Task(TaskWindow::FailedItems).Show();
    P.ClearTopmost(*this);
    P.SetTopmost(P.Task(TaskWindow::FailedItems));
}

void SptestWindow::Command6_Click() {
    P.MainMenu().Show();
    // Closing the test also closes the review opened from Label17.
    P.Task(TaskWindow::FailedItems).Unload();
    Unload();
}

void SptestWindow::mnuQuizora_Click() { SwitchTo(P.MainMenu()); }
void SptestWindow::mnuPractice_Click() { SwitchTo(P.Task(TaskWindow::Practice)); }

void SptestWindow::mnuDatabase_Click() { SwitchTo(P.Task(TaskWindow::Database)); }

void SptestWindow::mnuOnTop_Click() { ToggleOnTop(c.mnuOnTop); }

void SptestWindow::mnuNumeroItem_Click(int i) {
    for (int k = 0; k < 4; ++k) c.mnuNumeroItem[k]->setChecked(k == i);
    // Example: i = 2 sets 40 sentences and shows "40".
    P.globals.SentenceCount = kSentenceCounts[i];
    c.Label25->SetCaption(QString::number(P.globals.SentenceCount));
    c.Label19->show();
    c.Label25->show();
}

void SptestWindow::mnuTiempoItem_Click(int i) {
    for (int k = 0; k < 3; ++k) c.mnuTiempoItem[k]->setChecked(k == i);
    // Example: i = 1 sets 20000 ms and shows "20 s".
    P.globals.DelayMilliseconds = kDelays[i];
    c.Label23->SetCaption(QString("%1 s").arg(kDelays[i] / 1000));
    c.Label20->show();
    c.Label23->show();
}

void SptestWindow::beg_Click(int i) {
    StartCriterion = catalogue::kStartingPoints[i];
    // The index is kept for the result record, and SequentialMode makes the next Start walk the
    // items in order.
    startPoint_ = i;
    keresa();
    SequentialMode = 1;
}

void SptestWindow::keresa() {
    EndsQuietly([this] {
        // The set is refreshed before the search, so FindNext looks for the start criterion on
        // freshly read data.
        c.Data1->Refresh();
        c.Data1->GetRecordset().FindNext(StartCriterion.toStdString());
    });
}

}  // namespace qz
