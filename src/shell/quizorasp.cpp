#include "shell/quizorasp.h"

#include <QTimer>

#include "data/shuffle.h"
#include "shell/program.h"
#include "texts/own_texts.h"

namespace qz {

void QuizoraspWindow::Form_Load() {
    P.CentreOnScreen(*this);
    P.SetTopmost(*this);
    c.mnuOnTop->setChecked(true);
    c.practice->SetValue(true);
    c.database->setVisible(P.Authoring());
    language();
    SetMousePointer(Qt::ArrowCursor);
    P.LanguageChoice().Unload();
    P.globals.DatabasePath = P.Bank().path;
    c.Data1->DatabaseName = P.globals.DatabasePath;
    // A problem with the bank is told once per run, when the main menu is up.
    if (!P.Bank().problem.isEmpty())
        QTimer::singleShot(0, Window(), [this] {
            const QString problem = P.TakeBankProblem();
            if (!problem.isEmpty())
                P.dialogs().MsgBox(problem, kMsgExclamation, Window()->windowTitle());
        });
}

void QuizoraspWindow::language() {
    c.activities->SetCaption(P.TextFor(60));
    c.practice->SetCaption(P.TextFor(31));
    c.test->SetCaption(P.TextFor(32));
    c.database->SetCaption(P.TextFor(33));
    c.change->SetCaption(P.TextFor(74));
    c.ok->SetCaption(P.TextFor(0));
    c.Exi->SetCaption(P.TextFor(1));
    c.mnuhelp->setTitle(P.TextFor(25));
    c.mnuworklang->setTitle(P.TextFor(28));
    c.mnuhow->setText(P.TextFor(29));
    c.mnuabout->setText(P.TextFor(30));
    c.mnuprogress->setText(OwnTextFor(OwnText::ProgressMenu, P.globals.LanguageBase));
}

void QuizoraspWindow::ok_Click() {
    Form* target = nullptr;
    if (c.practice->Value())
        target = &P.Task(TaskWindow::Practice);
    else if (c.test->Value())
        target = &P.Task(TaskWindow::Test);
    else if (c.database->Value())
        target = &P.Task(TaskWindow::Database);
    if (!target) return;  // that task is not part of this build
    target->Show();
    // A task window that could not open its data has already handed back to this window.
    if (target->IsLoaded()) Unload();
}

void QuizoraspWindow::Exi_Click() { P.End(); }

void QuizoraspWindow::ReportDataProblem(const QString& what) {
    P.dialogs().MsgBox(what, kMsgStop, Window()->windowTitle());
}

void QuizoraspWindow::change_Click() {
    DataLink& link = *c.Data1;
    try {
        if (!link.IsOpen()) link.Refresh();
    } catch (const DbError& e) {
        ReportDataProblem(QString::fromStdString(e.what()));
        return;
    }
    try {
        RandomSource& random = P.random();
        const bool shuffled = ShuffleOrder(link.GetRecordset(), [&random] {
            random.Randomize();
            return random.Next();
        });
        if (!shuffled) return;  // no items: nothing to reorder
        link.Refresh();
        c.change->SetCaption(kShuffledText);
    } catch (const DbError& e) {
        // The shuffle has already put the set back as the file holds it; with the file
        // locked, opening it again would only wait for the lock a second time.
        if (e.code() != DbError::Code::Locked) {
            try {
                link.Refresh();
            } catch (const DbError&) {
            }
        }
        ReportDataProblem("The order of the sentences could not be changed; it is as it was "
                          "before.\n\n" + QString::fromStdString(e.what()));
    }
}

void QuizoraspWindow::worklang_Click(int i) {
    static constexpr std::int16_t kBases[] = {16, 116, 316, 216};
    for (QAction* item : c.worklang) item->setChecked(false);
    P.globals.LanguageBase = kBases[i];
    c.worklang[i]->setChecked(true);
    language();
    // The shuffle label may now take more or fewer lines.
    Window()->FitToDesign();
}

void QuizoraspWindow::mnuhow_Click() { P.HowTo().Show(); }

void QuizoraspWindow::mnuabout_Click() {
    P.ShowAbout();
}

void QuizoraspWindow::mnuprogress_Click() {
    Form& progress = P.Task(TaskWindow::Progress);
    progress.Show();
    // A view that could not read the bank has already handed back to this window.
    if (progress.IsLoaded()) Unload();
}

void QuizoraspWindow::mnuOnTop_Click() { P.ToggleOnTop(*this, c.mnuOnTop); }

}  // namespace qz
