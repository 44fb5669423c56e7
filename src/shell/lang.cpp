#include "shell/lang.h"

#include "shell/program.h"

namespace qz {

void LangWindow::Form_Load() {
    P.CentreOnScreen(*this);
    P.SetTopmost(*this);
    P.Background().Show();
}

void LangWindow::Choose(std::int16_t base) {
    P.globals.LanguageBase = base;
    ki();
}

void LangWindow::ki() {
    SetMousePointer(Qt::WaitCursor);
    P.Splash().Show();
}

// The learner works in English.
void LangWindow::Command1_Click() { Choose(16); }
// The learner works in French.
void LangWindow::Command2_Click() { Choose(316); }
// The learner works in Spanish.
void LangWindow::Command5_Click() { Choose(216); }
// The learner works in Hungarian.
void LangWindow::Command6_Click() { Choose(116); }

}  // namespace qz
