// Quizora Español: a desktop trainer for Spanish grammar.
#include <QApplication>
#include <QCommandLineParser>
#include <QStringList>
#include <cstdio>

#include "platform/app_folder.h"
#include "platform/geometry.h"
#include "platform/real_services.h"
#include "shell/program.h"

int main(int argc, char** argv) {
    // The command line is read before any window system is needed, so --help and --version
    // also answer on a console without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    parser.setApplicationDescription("Quizora Español: a desktop trainer for Spanish grammar.");
    const QCommandLineOption help({"h", "help"}, "Displays this help.");
    const QCommandLineOption version({"v", "version"}, "Displays the version.");
    const QCommandLineOption authoring(
        "authoring", "Shows the item editor in the main menu and the Tasks menus, for teachers.");
    const QCommandLineOption bank(
        "bank",
        "Opens the bank in FILE instead of the usual one (beside the program, or your own under "
        "$XDG_DATA_HOME/quizora-espanol/), so a teacher can keep several.",
        "FILE");
    parser.addOptions({help, version, authoring, bank});
    if (!parser.parse(arguments) || !parser.positionalArguments().isEmpty()) {
        const QString what = parser.errorText().isEmpty() ? "Unexpected argument: " +
                                                                parser.positionalArguments().join(' ')
                                                          : parser.errorText();
        std::fprintf(stderr, "quizora: %s\n", qPrintable(what));
        return 2;
    }
    if (parser.isSet(bank) && parser.value(bank).isEmpty()) {
        std::fputs("quizora: --bank needs the name of a bank file\n", stderr);
        return 2;
    }
    if (parser.isSet(help)) {
        // Without an application object Qt cannot name the program itself.
        std::fputs(qPrintable(parser.helpText().replace("<executable_name>", "quizora")), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("Quizora Español %s\n", QUIZORA_VERSION);
        return 0;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName("Quizora Español");
    QApplication::setApplicationVersion(QUIZORA_VERSION);
    qz::InstallFontSubstitutes();
    qz::QtDialogs dialogs;
    qz::QtWindowManager windowManager;
    qz::ClockRandomSource random;
    // END stops at once: no window's unload runs, and nothing but the database was written.
    auto end = [] { QCoreApplication::exit(0); };
    qz::Program program({dialogs, windowManager, random, qz::AppFolder(), end,
                         parser.isSet(authoring), parser.value(bank)});
    // The windows have no close box; the run ends only through END.
    app.setQuitOnLastWindowClosed(false);
    program.Start();
    return app.exec();
}
