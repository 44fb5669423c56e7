#include "items/task_window.h"

#include <QAction>
#include <QMenu>

#include "shell/program.h"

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

void TaskWindowBase::ParkFocus() {
    if (Window()) Window()->Client()->setFocus();
}

void TaskWindowBase::ToggleOnTop(QAction* item) { P.ToggleOnTop(*this, item); }

}  // namespace qz
