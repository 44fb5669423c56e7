// Quizora Español: a desktop trainer for Spanish grammar.
#include <QApplication>
#include <QCommandLineParser>
#include <QStringList>
#include <cstdio>
#include <cstdlib>

#include "platform/app_folder.h"
#include "platform/geometry.h"
#include "platform/real_services.h"
#include "shell/program.h"

namespace {

// While the application object opens the display: Qt's own complaints are replaced by one
// line, and a display that cannot be opened ends the run with an error, not an abort.
void OpeningDisplay(QtMsgType type, const QMessageLogContext&, const QString&) {
    if (type != QtFatalMsg) return;
    std::fputs("quizora: no display could be opened; run it in a graphical session "
               "(or set DISPLAY)\n",
               stderr);
    std::_Exit(1);
}

void AddOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription("Quizora Español: a desktop trainer for Spanish grammar.");
    // "-platform" is one option, not the letters p, l, a, t, f, o, r, m.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions({
        {{"h", "help"}, "Displays this help."},
        {{"v", "version"}, "Displays the version."},
        {"authoring", "Shows the item editor in the main menu and the Tasks menus, for teachers."},
        {"bank",
         "Opens the bank in FILE instead of the usual one (beside the program, or your own under "
         "$XDG_DATA_HOME/quizora-espanol/), so a teacher can keep several.",
         "FILE"},
    });
}

// The argument as typed that gave the unknown option `name`.
QString Typed(const QStringList& arguments, const QString& name) {
    for (const QString& a : arguments.mid(1)) {
        QString bare = a;
        while (bare.startsWith('-')) bare.remove(0, 1);
        if (bare.section('=', 0, 0) == name && a.startsWith('-')) return a.section('=', 0, 0);
    }
    return "-" + name;
}

// 0 to go on; otherwise the exit code, after saying what is wrong.
int Refused(const QCommandLineParser& parser, const QStringList& arguments, bool parsed) {
    if (!parsed) {
        if (!parser.unknownOptionNames().isEmpty()) {
            std::fprintf(stderr, "quizora: unknown option %s; see quizora --help\n",
                         qPrintable(Typed(arguments, parser.unknownOptionNames().first())));
        } else {
            std::fprintf(stderr, "quizora: %s; see quizora --help\n", qPrintable(parser.errorText()));
        }
        return 2;
    }
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "quizora: unexpected argument %s; see quizora --help\n",
                     qPrintable(parser.positionalArguments().first()));
        return 2;
    }
    if (parser.isSet("bank") && parser.value("bank").isEmpty()) {
        std::fputs("quizora: --bank needs the name of a bank file\n", stderr);
        return 2;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QStringList raw;
    for (int i = 0; i < argc; ++i) raw << QString::fromLocal8Bit(argv[i]);
    // Help and version answer before any display is opened, also on a console without one,
    // and whatever options for Qt stand beside them.
    for (const QString& a : raw.mid(1)) {
        if (a == "--") break;
        if (a == "-h" || a == "--help" || a == "-help") {
            QCommandLineParser parser;
            AddOptions(parser);
            // Without an application object Qt cannot name the program itself.
            std::fputs(qPrintable(parser.helpText().replace("<executable_name>", "quizora")), stdout);
            return 0;
        }
        if (a == "-v" || a == "--version" || a == "-version") {
            std::printf("Quizora Español %s\n", QUIZORA_VERSION);
            return 0;
        }
    }

    const QtMessageHandler before = qInstallMessageHandler(OpeningDisplay);
    QApplication app(argc, argv);
    qInstallMessageHandler(before);
    QApplication::setApplicationName("Quizora Español");
    QApplication::setApplicationVersion(QUIZORA_VERSION);

    // The application object has taken the options it knows (-platform, -style, ...).
    QCommandLineParser parser;
    AddOptions(parser);
    const QStringList arguments = QApplication::arguments();
    const bool parsed = parser.parse(arguments);
    if (const int code = Refused(parser, arguments, parsed)) return code;

    qz::InstallFontSubstitutes();
    qz::QtDialogs dialogs;
    qz::QtWindowManager windowManager;
    qz::ClockRandomSource random;
    // END stops at once: no window's unload runs, and nothing but the database was written.
    auto end = [] { QCoreApplication::exit(0); };
    qz::Program program({dialogs, windowManager, random, qz::AppFolder(), end,
                         parser.isSet("authoring"), parser.value("bank")});
    // The windows have no close box; the run ends only through END.
    app.setQuitOnLastWindowClosed(false);
    program.Start();
    return app.exec();
}
