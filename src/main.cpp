// Quizora Español: a desktop trainer for Spanish grammar.
#include <QApplication>

#include "platform/geometry.h"
#include "platform/app_folder.h"
#include "platform/real_services.h"
#include "shell/program.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quizora Español");
    qz::InstallFontSubstitutes();

    qz::QtDialogs dialogs;
    qz::QtWindowManager windowManager;
    qz::ClockRandomSource random;
    // END stops at once: no window's unload runs, and nothing but the database was written.
    auto end = [] { QCoreApplication::exit(0); };
    qz::Program program({dialogs, windowManager, random, qz::AppFolder(), end});
    // The windows have no close box; the run ends only through END.
    app.setQuitOnLastWindowClosed(false);
    program.Start();
    return app.exec();
}
