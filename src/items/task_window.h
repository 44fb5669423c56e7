#pragma once
// What every task window (practice, test, review, editor) does alike: the load's opening
// steps, its title, switching to another window, message boxes, the OnTop item.
#include <QString>

#include <functional>

#include "data/answers.h"
#include "data/db_error.h"
#include "platform/form.h"
#include "texts/titles.h"

class QAction;
class QMenu;

namespace qz {

class Program;

// The Tasks menu of the practice, test and editor windows: the same items in each.
struct TasksMenu {
    QMenu* mnuTasks = nullptr;
    QAction* mnuQuizora = nullptr;   // back to the main menu
    QAction* mnuDatabase = nullptr;  // the item editor: a load enables it for a teacher
    QAction* mnuPractice = nullptr;
    QAction* mnuTest = nullptr;
};

class TaskWindowBase : public Form {
public:
    QString TitleText;  // the window's own name in the working language

    // Writes the window's texts in the working language.
    virtual void language() = 0;

protected:
    TaskWindowBase(QString name, TaskWindow kind, Program& program)
        : Form(std::move(name)), P(program), kind_(kind) {}

    // Centre, then into the topmost band with the OnTop mark when `onTop` is given, then
    // the texts and the title.
    void OpeningSteps(QAction* onTop);
    // Adds the Tasks menu with the editor's item and this window's own greyed.
    void AddTasksMenu(FormBuilder& b, TasksMenu& m, const QString& caption);
    // The Tasks menu's texts in the working language.
    void TasksMenuTexts(TasksMenu& m);
    // TitleText from the working language, and the caption built from it.
    void ApplyTitle();
    // Shows `target` (its load runs) and then unloads this window. A target that cannot
    // open its data hands over to the main menu itself.
    void SwitchTo(Form& target);
    void Message(const QString& text, int style);
    // Puts the focus where Enter presses nothing: used before a focused button hides itself,
    // which would otherwise hand the focus (and the next Enter) to the next button in line.
    void ParkFocus();
    void ToggleOnTop(QAction* item);
    // Keeps one judged answer for the items to revisit. A bank that cannot keep it is said
    // once a run, through `say` when given (else a message box); the window goes on.
    void KeepJudgedAnswer(Database& db, int serial, bool right, AnswerPlace place,
                          const std::function<void(const QString&)>& say = {});

    Program& P;  // the program object: globals, services, the other windows by kind

private:
    TaskWindow kind_;
};

// Runs a handler's steps and stops at the first engine error, keeping what was done.
template <class Steps>
void EndsQuietly(Steps&& steps) {
    try {
        steps();
    } catch (const DbError&) {
    }
}

}  // namespace qz
