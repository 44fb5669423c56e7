#include "shell/hatter.h"

namespace qz {

void HatterWindow::Build(FormBuilder& b) {
    FormWindow& w = b.Win();
    w.setWindowTitle(QString::fromUtf8("Q U I Z O R A    E S P A Ñ O L"));
    QPalette pal = w.Client()->palette();
    pal.setColor(QPalette::Window, VbColor(0xC0C0C0));
    w.Client()->setPalette(pal);
    // Behind everything, maximised, and never taking the focus from the windows in front.
    w.setWindowFlag(Qt::WindowStaysOnBottomHint, true);
    w.SetBackground();
}

}  // namespace qz
