#include "items/task_window.h"

#include <QAction>
#include <QMenu>

#include "data/database.h"
#include "shell/program.h"
#include "texts/own_texts.h"

namespace qz {

void TaskWindowBase::OpeningSteps(QAction* onTop) {
    P.CentreOnScreen(*this);
    if (onTop) {
        P.SetTopmost(*this);
        onTop->setChecked(true);
    }
    language();
}

void TaskWindowBase::AddTasksMenu(FormBuilder& b, TasksMenu& m, const QString& caption) {
    m.mnuTasks = b.AddMenu("mnuTasks", caption);
    m.mnuQuizora = b.AddItem(m.mnuTasks, "mnuQuizora", "&Quizora");
    m.mnuDatabase = b.AddItem(m.mnuTasks, "mnuDatabase", "&Database");
    m.mnuDatabase->setEnabled(false);
    m.mnuPractice = b.AddItem(m.mnuTasks, "mnuPractice", "&Practice");
    m.mnuPractice->setEnabled(kind_ != TaskWindow::Practice);
    m.mnuTest = b.AddItem(m.mnuTasks, "mnuTest", "&Test");
    m.mnuTest->setEnabled(kind_ != TaskWindow::Test);
}

void TaskWindowBase::TasksMenuTexts(TasksMenu& m) {
    m.mnuTasks->setTitle(P.TextFor(26));
    m.mnuPractice->setText(P.TextFor(31));
    m.mnuTest->setText(P.TextFor(32));
    m.mnuDatabase->setText(P.TextFor(33));
}

void TaskWindowBase::ApplyTitle() {
    if (auto title = TitleFor(kind_, P.globals.LanguageBase)) TitleText = *title;
    Window()->setWindowTitle(TaskCaption(TitleText));
}

void TaskWindowBase::SwitchTo(Form& target) {
    target.Show();
    Unload();
}

void TaskWindowBase::Message(const QString& text, int style) {
    P.dialogs().MsgBox(text, style, TitleText);
}

void TaskWindowBase::KeepJudgedAnswer(Database& db, int serial, bool right, AnswerPlace place,
                                      const std::function<void(const QString&)>& say) {
    if (serial <= 0) return;  // no item of the bank on display
    try {
        KeepAnswer(db, Answer{serial, right, place, ""});
    } catch (const DbError& e) {
        if (P.HistoryProblemReported) return;
        P.HistoryProblemReported = true;
        const QString text = OwnTextFor(OwnText::HistoryNotKept, P.globals.LanguageBase)
                                 .arg(P.globals.DatabasePath, QString::fromStdString(e.what()));
        if (say)
            say(text);
        else
            Message(text, kMsgExclamation);
    }
}

void TaskWindowBase::ParkFocus() {
    if (Window()) Window()->Client()->setFocus();
}

void TaskWindowBase::ToggleOnTop(QAction* item) { P.ToggleOnTop(*this, item); }

}  // namespace qz
