#include "items/task_window.h"

#include <QAction>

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
