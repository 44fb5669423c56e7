// The application shell: texts, start-up, the main menu, About and How-to, the topmost band.
#include <QElapsedTimer>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <sqlite3.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

#include "platform/app_folder.h"
#include "platform/real_services.h"
#include "practice/spgyak.h"
#include "shell/form3.h"
#include "shell/hatter.h"
#include "shell/lang.h"
#include "shell/quizorasp.h"
#include "shell/sobre.h"
#include "support/app_fixture.h"
#include "editor/form1.h"
#include "review/hibatst.h"
#include "exam/sptest.h"
#include "texts/text_table.h"
#include "texts/titles.h"

namespace qz {
namespace {

using testing::Item;
using testing::TestProgram;

QString Utf8(const char* s) { return QString::fromUtf8(s); }

// Texts are numbered as a language base plus an offset, with bases 16, 116, 216 and 316, and every
// base must hold exactly the same set of offsets.
TEST(Texts, EveryBlockHoldsTheSameOffsetsAndTwoRowsLieOutside) {
    std::set<int> ids;
    for (const TextEntry& e : AllTexts()) ids.insert(e.id);
    // The count 306 is four blocks of 76 offsets each (17 + 39 + 4 + 16 = 76, so 304) plus the two
    // rows 416 and 516 checked below. Together with the per-offset checks, this leaves no room for
    // a stray or duplicated identifier.
    EXPECT_EQ(AllTexts().size(), 306u);
    for (int base : {16, 116, 216, 316}) {
        for (int offset = 0; offset < 100; ++offset) {
            // The gaps 17 to 24, 64, 69 to 73 and 90 to 99 hold no text in any block. For example,
            // identifier 16 + 64 = 80 must be absent.
            const bool expected = offset <= 16 || (offset >= 25 && offset <= 63) ||
                                  (offset >= 65 && offset <= 68) || (offset >= 74 && offset <= 89);
            // The set holds each identifier once, so a count of 1 means present. Each offset is
            // checked both ways: wanted texts must exist and the gaps must stay empty.
            EXPECT_EQ(ids.count(base + offset) == 1, expected) << "identifier " << base + offset;
        }
    }
    // Identifiers 416 and 516 sit past the last block, so they are lone rows rather than the start
    // of a fifth block.
    EXPECT_STREQ(LookupText(416), "Pesetas");
    EXPECT_STREQ(LookupText(516), "TRANSLATE: US Dollars");
}

TEST(Texts, OddLettersAndDoubleMarkersAreKeptAsTheyStand) {
    struct Case { int id; const char* text; };
    // Each identifier is written as block base plus offset, so a failing case shows which language
    // and which offset it came from.
    const Case cases[] = {
        {16 + 44, "Ver&bs_&Tenses"},
        {116 + 43, "Ige_&Ser/Estar/&Haber"},
        {316 + 30, "&Ŕ propos de ..."},
        {316 + 34, "&Paramčtres"},
        {216 + 10, "&Último"},
        {16 + 65, "Quizora Espańol"},
        {16 + 79, "This record doesn't exist. Press \"Enter\" or click the \"Next\" button ag"},
        {116 + 1, "KILÉ&P"},
        {216 + 82, "No hay oraciones de este tipo. Elija otro tema."},
    };
    // Both sides go through Utf8 so the comparison is by characters. Odd letters and doubled '&'
    // markers must come back exactly as stored.
    for (const auto& c : cases) EXPECT_EQ(Utf8(LookupText(c.id)), Utf8(c.text)) << c.id;
}

TEST(Texts, TextForAddsOffsetAsSixteenBitNumber) {
    TestProgram t;
    Program& p = *t.program;
    p.globals.LanguageBase = 116;
    // TextFor looks up LanguageBase plus the offset: 116 + 80 = 196, which falls in the 74 to 89
    // range that the block holds. Only the first 25 characters are compared.
    EXPECT_EQ(p.TextFor(80).left(25), Utf8("Ez volt az utolsó rekord."));
    p.globals.LanguageBase = 216;
    // With base 216, offset 0 gives identifier 216, the first row of that block.
    EXPECT_EQ(p.TextFor(0), "&ACEPTAR");
    // 32767 + 1 wraps to -32768, which holds no text.
    p.globals.LanguageBase = 32767;
    // A lookup that finds no entry returns a null QString rather than failing.
    EXPECT_EQ(p.TextFor(1), QString());
}

TEST(Texts, TaskTitlesAndCaptionRule) {
    // TaskCaption puts the product name, four dashes padded by two spaces on each side, and then
    // the task title, as both expected strings show.
    EXPECT_EQ(TaskCaption(*TitleFor(TaskWindow::Practice, 116)), Utf8("Quizora Espańol  ----  Gyakorlás"));
    EXPECT_EQ(TaskCaption(*TitleFor(TaskWindow::FailedItems, 16)), Utf8("Quizora Espańol  ----  Failed items"));
    // TitleFor takes the same language bases as the text table and returns the bare title without
    // the product name.
    EXPECT_EQ(*TitleFor(TaskWindow::FailedItems, 216), Utf8("Soluciones erróneas"));
    EXPECT_EQ(*TitleFor(TaskWindow::Test, 316), "Test");
    // Base 516 yields no title for this task, so callers must check has_value before
    // dereferencing.
    EXPECT_FALSE(TitleFor(TaskWindow::Database, 516).has_value());
}

TEST(AppFolder, ExactlyOneTrailingSeparator) {
    // A path that already ends in a separator is returned unchanged. The root stays "/" and is not
    // doubled.
    EXPECT_EQ(AppFolderFrom("/"), "/");
    EXPECT_EQ(AppFolderFrom("/opt/quizora"), "/opt/quizora/");
    EXPECT_EQ(AppFolderFrom("/opt/quizora/"), "/opt/quizora/");
}

TEST(StartUp, LanguageChoiceSplashAndMainMenu) {
    TestProgram t({Item(1, 10)});
    Program& p = *t.program;
    // Start opens the language choice and the maximised background window before any language is
    // known.
    p.Start();
    ASSERT_TRUE(p.lang().IsLoaded());
    EXPECT_TRUE(p.hatter().IsLoaded());
    EXPECT_TRUE(p.hatter().Window()->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(p.lang().Window()->windowTitle(), Utf8("Quizora  Español"));
    // Two of the language buttons start disabled, so only the others can begin the program.
    EXPECT_FALSE(p.lang().controls().Command3->isEnabled());
    EXPECT_FALSE(p.lang().controls().Command4->isEnabled());

    // Enter presses the button that has the focus.
    p.lang().controls().Command6->setFocus();
    // Command6 is the button that sets base 116, as the next check shows.
    QTest::keyClick(p.lang().controls().Command6, Qt::Key_Return);
    EXPECT_EQ(p.globals.LanguageBase, 116);
    // During the splash, both the language window and the About window show the wait cursor.
    EXPECT_EQ(p.lang().Window()->cursor().shape(), Qt::WaitCursor);
    ASSERT_TRUE(p.sobre().IsLoaded());
    EXPECT_EQ(p.sobre().Window()->cursor().shape(), Qt::WaitCursor);
    EXPECT_EQ(p.sobre().Window()->windowTitle(), Utf8("Névjegy"));
    // When About serves as the splash, its OK button is hidden; when opened from the menu it is
    // shown.
    EXPECT_FALSE(p.sobre().controls().Command1->isVisible());

    // The splash closes on a timer, so the test polls for up to 5 seconds for the main menu to
    // load.
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.Quizorasp().IsLoaded(); }, 5000));
    // Settle lets queued events run, so that the unloads requested on closing have finished before
    // they are checked.
    TestProgram::Settle();
    EXPECT_FALSE(p.sobre().IsLoaded());
    EXPECT_FALSE(p.lang().IsLoaded());
    EXPECT_EQ(p.globals.SplashFlag, 1);
    EXPECT_EQ(p.globals.DatabasePath, QString::fromStdString(t.DatabaseFile()));
    auto& m = p.Quizorasp().controls();
    EXPECT_EQ(p.Quizorasp().Window()->windowTitle(), Utf8("QUIZORA ESPAÑOL"));
    EXPECT_EQ(m.Exi->text(), Utf8("KILÉ&P"));
    EXPECT_TRUE(m.practice->Value());
    EXPECT_FALSE(m.database->isVisible());
    EXPECT_TRUE(m.mnuOnTop->isChecked());
    EXPECT_EQ(p.Quizorasp().Window()->cursor().shape(), Qt::ArrowCursor);
    // Each window that appeared during start-up was asked to be topmost once, in the order it
    // appeared.
    EXPECT_EQ(t.windowManager.calls,
              QStringList({"SetTopmost lang", "SetTopmost sobre", "SetTopmost Quizorasp"}));
    EXPECT_TRUE(m.Data1->IsOpen());
}

TEST(MainMenu, WorkingLanguageRelabelsAtOnce) {
    TestProgram t({Item(1, 10)});
    // Passing 16 enters the main menu with base 16, which the next check shows as the first
    // working-language item.
    t.StartToMainMenu(16);
    auto& m = t.program->Quizorasp().controls();
    EXPECT_TRUE(m.worklang[0]->isChecked());
    // Choosing a working language changes LanguageBase and relabels the open menu at once, without
    // reopening it.
    m.worklang[2]->trigger();  // Français
    EXPECT_EQ(t.program->globals.LanguageBase, 316);
    EXPECT_EQ(m.Exi->text(), "&QUITTER");
    EXPECT_EQ(m.mnuabout->text(), Utf8("&Ŕ propos de ..."));
    // The title does not follow the working language; it reads the same under base 116 at start
    // and under 316 here.
    EXPECT_EQ(t.program->Quizorasp().Window()->windowTitle(), Utf8("QUIZORA ESPAÑOL"));
    // The four working-language items behave as one exclusive group: exactly the chosen one stays
    // checked.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(m.worklang[i]->isChecked(), i == 2) << i;

    // A window opened later speaks the new language.
    m.ok->click();
    TestProgram::Settle();
    ASSERT_TRUE(t.program->Spgyak().IsLoaded());
    EXPECT_FALSE(t.program->Quizorasp().IsLoaded());
    EXPECT_EQ(t.program->Spgyak().Window()->windowTitle(), Utf8("Quizora Espańol  ----  Exercice"));
}

TEST(MainMenu, EnterPressesOkAndEndStopsWithoutUnloading) {
    TestProgram t({Item(1, 10)});
    t.StartToMainMenu();
    // SetValue selects the test option, so OK opens the test window instead of practice.
    t.program->Quizorasp().controls().test->SetValue(true);
    t.program->Quizorasp().controls().ok->click();
    TestProgram::Settle();
    EXPECT_TRUE(t.program->Sptest().IsLoaded());
    EXPECT_FALSE(t.program->Quizorasp().IsLoaded());
    // Command6 in a task window closes it and brings the main menu back.
    t.program->Sptest().Command6_Click();
    TestProgram::Settle();
    ASSERT_TRUE(t.program->Quizorasp().IsLoaded());

    auto& m = t.program->Quizorasp().controls();
    m.practice->SetValue(true);
    // Focus on an option button: Enter goes to the default button.
    m.practice->setFocus();
    // The key goes to the option button, yet the window's default button receives it and opens the
    // chosen task.
    QTest::keyClick(m.practice, Qt::Key_Return);
    TestProgram::Settle();
    EXPECT_TRUE(t.program->Spgyak().IsLoaded());

    t.program->Spgyak().Command6_Click();
    TestProgram::Settle();
    ASSERT_TRUE(t.program->Quizorasp().IsLoaded());
    // The option chosen before leaving is still selected when the menu returns.
    EXPECT_TRUE(t.program->Quizorasp().controls().practice->Value());
    // Exi hands over to the program's end routine, which the fixture counts instead of quitting,
    // so the menu stays loaded.
    t.program->Quizorasp().controls().Exi->click();
    EXPECT_EQ(t.endCalls, 1);
    EXPECT_TRUE(t.program->Quizorasp().IsLoaded());
}

// Every item of a window's menus, submenus walked, without the submenus themselves.
void CollectItems(const QList<QAction*>& actions, QList<QAction*>& out) {
    for (QAction* a : actions) {
        // An action that owns a menu is only the submenu's entry, so the walk descends into it
        // instead of collecting it. Separators are skipped.
        if (a->menu())
            CollectItems(a->menu()->actions(), out);
        else if (!a->isSeparator())
            out << a;
    }
}

// Only the choices and settings carry a check box; commands such as Tasks > Quizora do not.
TEST(Menus, OnlyItemsThatCarryAMarkAreCheckable) {
    TestProgram t({Item(1, 10)});
    t.StartToMainMenu();
    // Checkable items are named mnuOnTop or a family name followed by an index in parentheses.
    // Both spellings mnuTopicItem and mnutopicItem are accepted as they stand, and Utf8 keeps the
    // accented letter in one name intact.
    const QRegularExpression mark(
        Utf8("^(mnuOnTop|(worklang|mnuNúmeroItem|mnuTiempoItem|mnuNivelItem|mnuTopicItem|mnutopicItem|beg)"
             "\\(\\d+\\))$"));
    struct Expect { Form* window; int marks; QStringList commands; };
    // For each window, every item must be checkable exactly when its name matches the pattern. The
    // number of matching items and the sorted names of the other items must equal the expected
    // values.
    auto check = [&](const Expect& e) {
        QList<QAction*> items;
        CollectItems(e.window->Window()->menuBar()->actions(), items);
        int marks = 0;
        QStringList commands;
        for (QAction* item : items) {
            const bool carriesMark = mark.match(item->objectName()).hasMatch();
            EXPECT_EQ(item->isCheckable(), carriesMark) << item->objectName().toStdString();
            if (carriesMark) ++marks; else commands << item->objectName();
        }
        EXPECT_EQ(marks, e.marks) << e.window->Name().toStdString();
        commands.sort();
        EXPECT_EQ(commands, e.commands);
    };
    // The main menu's 5 checkable items are its 4 working languages plus OnTop.
    check({&t.program->Quizorasp(), 5, {"mnuabout", "mnuhow", "mnuprogress"}});
    t.program->Quizorasp().controls().ok->click();
    TestProgram::Settle();
    ASSERT_TRUE(t.program->Spgyak().IsLoaded());
    // number 4, delay 3, level 4, topic 18, starting point 11, OnTop
    check({&t.program->Spgyak(), 41, {"mnuDatabase", "mnuPractice", "mnuQuizora", "mnuTest"}});
    // The other task windows: number 4, delay 3, starting point 11, OnTop; OnTop; topic 18, OnTop.
    for (Form* w : {static_cast<Form*>(&t.program->Sptest()), static_cast<Form*>(&t.program->Hibatst()),
                    static_cast<Form*>(&t.program->Form1())})
        w->Show();
    // 4 + 3 + 11 + 1 = 19 for the test window. The editor window also reaches 19, as 18 + 1.
    check({&t.program->Sptest(), 19, {"mnuDatabase", "mnuPractice", "mnuQuizora", "mnuTest"}});
    check({&t.program->Hibatst(), 1, {}});
    check({&t.program->Form1(), 19, {"mnuDatabase", "mnuFonts", "mnuPractice", "mnuQuizora", "mnuTest"}});
}

TEST(AboutWindow, OnDemandStaysOpenAnimatesAndShowsTheInformation) {
    TestProgram t({Item(1, 10)});
    // Base 216 is chosen, so the About texts below are expected in that language.
    t.StartToMainMenu(216);
    t.program->Quizorasp().controls().mnuabout->trigger();
    SobreWindow& s = t.program->sobre();
    ASSERT_TRUE(s.IsLoaded());
    auto& c = s.controls();
    EXPECT_TRUE(c.Command1->isVisible());
    EXPECT_FALSE(c.Timer1->isActive());
    // Opened from the menu, About must not carry the splash's wait cursor.
    EXPECT_NE(s.Window()->cursor().shape(), Qt::WaitCursor);
    EXPECT_EQ(s.Window()->windowTitle(), "Acerca de");
    EXPECT_EQ(c.Command1->text(), "&ACEPTAR");
    QTest::qWait(150);  // longer than the splash tick: it must not close by itself
    EXPECT_TRUE(s.IsLoaded());
    EXPECT_TRUE(t.program->Quizorasp().IsLoaded());

    // Frames run 3, 4, 5, 3.
    EXPECT_TRUE(c.Image1->ShowsPictureOf(*c.Image3));
    Picture* expected[] = {c.Image4, c.Image5, c.Image3};
    for (Picture* frame : expected) {
        // Calling the tick handler directly steps the animation one frame at a time without
        // waiting on the timer.
        s.Timer2_Timer();
        EXPECT_TRUE(c.Image1->ShowsPictureOf(*frame));
    }

    // A click on Image2 shows the information box through the fake dialogs, which record it
    // instead of displaying it.
    QTest::mouseClick(c.Image2, Qt::LeftButton);
    ASSERT_EQ(t.dialogs.MsgBoxes().size(), 1u);
    const auto box = t.dialogs.MsgBoxes()[0];
    EXPECT_EQ(box.title, "Mi ez?");
    EXPECT_EQ(box.style, kMsgInformation);
    // The lines are joined by CR LF. Each indentation is checked as exact by requiring n spaces
    // and not n + 1: for example, 6 and not 7 for the second line.
    const QStringList parts = box.text.split("\r\n");
    ASSERT_EQ(parts.size(), 4);
    EXPECT_TRUE(parts[0].endsWith(':'));
    EXPECT_TRUE(parts[1].startsWith(QString(6, ' ')) && !parts[1].startsWith(QString(7, ' ')));
    EXPECT_TRUE(parts[2].startsWith(QString(14, ' ')) && !parts[2].startsWith(QString(15, ' ')));
    EXPECT_TRUE(parts[3].startsWith(QString(15, ' ') + "E-mail: "));

    // OK closes only the About window; the main menu remains.
    c.Command1->click();
    TestProgram::Settle();
    EXPECT_FALSE(s.IsLoaded());
    EXPECT_TRUE(t.program->Quizorasp().IsLoaded());
}

TEST(HowToWindow, FixedHungarianParagraphsAndOk) {
    TestProgram t({Item(1, 10)});
    // Under base 316 the title and paragraphs stay the same, because this window's texts do not
    // follow the working language.
    t.StartToMainMenu(316);
    t.program->Quizorasp().controls().mnuhow->trigger();
    Form3Window& f = t.program->Form3();
    ASSERT_TRUE(f.IsLoaded());
    EXPECT_EQ(f.Window()->windowTitle(), "How to ...");
    const QString first = f.controls().Label1->Caption();
    const QString second = f.controls().Label2->Caption();
    EXPECT_TRUE(first.startsWith(QString(7, ' ')) && first[7] != ' ');
    EXPECT_TRUE(second.startsWith(QString(8, ' ')) && second[8] != ' ');
    // A run of exactly 171 spaces must precede the G, and no longer run may appear anywhere, so
    // the layout spacing is checked exactly.
    EXPECT_TRUE(first.contains(QString(171, ' ') + "G") && !first.contains(QString(172, ' ')));
    EXPECT_TRUE(second.contains(QString(49, ' ') + "T") && !second.contains(QString(50, ' ')));
    // The How-to window is asked to be topmost like the start-up windows.
    EXPECT_TRUE(t.windowManager.calls.contains("SetTopmost Form3"));
    f.controls().Command1->click();
    TestProgram::Settle();
    EXPECT_FALSE(f.IsLoaded());
}

TEST(OnTop, ToggleAsksTheWindowManagerAndMovesNothing) {
    TestProgram t({Item(1, 10)});
    t.StartToMainMenu();
    QuizoraspWindow& m = t.program->Quizorasp();
    QWidget* w = m.Window();
    const QRect before = w->geometry();
    const WId id = w->winId();
    // Clearing the record means the comparison below sees only the two toggles.
    t.windowManager.calls.clear();

    // OnTop starts checked, so the first trigger clears topmost and the second sets it again.
    m.controls().mnuOnTop->trigger();
    EXPECT_FALSE(m.controls().mnuOnTop->isChecked());
    // The hint is checked on the native QWindow, where it takes effect, as well as on the widget
    // below.
    EXPECT_FALSE(w->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    m.controls().mnuOnTop->trigger();
    EXPECT_TRUE(m.controls().mnuOnTop->isChecked());
    EXPECT_TRUE(w->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(t.windowManager.calls, QStringList({"ClearTopmost Quizorasp", "SetTopmost Quizorasp"}));
    // Changing window flags on a shown QWidget normally hides it and can recreate its native
    // window. Unchanged geometry, id and visibility show the toggle avoided that.
    EXPECT_EQ(w->geometry(), before);
    EXPECT_EQ(w->winId(), id);
    EXPECT_TRUE(w->isVisible());
}

TEST(OnTop, RealWindowManagerKeepsTheNativeWindow) {
    QWidget w;
    w.setGeometry(50, 60, 200, 100);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const WId id = w.winId();
    const QRect before = w.geometry();
    // The real manager is tried on a bare widget, so its effect is seen without the fake recorder.
    QtWindowManager manager;
    manager.SetTopmost(&w);
    EXPECT_TRUE(w.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    manager.ClearTopmost(&w);
    EXPECT_FALSE(w.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    // Clearing must remove the hint from the widget's flags too, not only from the native window.
    EXPECT_FALSE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w.winId(), id);
    EXPECT_EQ(w.geometry(), before);
    EXPECT_TRUE(w.isVisible());
}

// Where CentreOnScreen must put a window's frame, by its formula in twips.
QPoint CentredFrame(const FormWindow& w) {
    // The screen size comes in twips, while the frame size comes in pixels and is converted before
    // subtracting.
    const QSize screen = ScreenSizeTwips();
    const QSize outer = w.FrameSize();
    auto half = [](int screenTwips, int outerPixels) {
        // Half the leftover space is rounded to the nearest twip and then turned into pixels. For
        // example, a 20000-twip screen and a 4001-twip frame give 15999 / 2 = 7999.5, which rounds
        // to 8000. A frame larger than the screen gives a negative edge.
        return Twips(static_cast<int>(std::lround((screenTwips - PixelsToTwips(outerPixels)) / 2.0f)));
    };
    return {half(screen.width(), outer.width()), half(screen.height(), outer.height())};
}

TEST(CentreOnScreen, TheRealFrameIsCentredNotTheDesign) {
    TestProgram t;
    Program& p = *t.program;
    // A language base must be set before Form3 loads its texts.
    p.globals.LanguageBase = 16;
    p.Form3().Load();
    FormWindow* w = p.Form3().Window();
    // Larger than the screen: negative edges, exactly by the formula.
    const QSize screen = ScreenSizeTwips();
    // The frame exceeds the screen by 3000 twips across and 1000 down, so both halves of the
    // leftover are negative.
    w->setFixedSize(Twips(screen.width() + 3000), Twips(screen.height() + 1000));
    p.CentreOnScreen(p.Form3());
    EXPECT_LT(w->pos().x(), 0);
    EXPECT_LT(w->pos().y(), 0);
    EXPECT_EQ(w->pos(), CentredFrame(*w));
    // A centred window keeps its centre when it is fitted again.
    w->FitToDesign();
    // The fitted size differs from the bare design rectangle, yet the position still follows the
    // formula for the new frame.
    EXPECT_NE(w->size(), TwipsRect(0, 0, w->DesignSize().width(), w->DesignSize().height()).size());
    EXPECT_EQ(w->pos(), CentredFrame(*w));
    // Form3 was loaded by hand, so it is unloaded here to leave the program clean.
    p.Form3().Unload();
}

// The windows came out larger than their design and sat low; each must be centred as it is.
TEST(CentreOnScreen, ShownWindowsSitInTheMiddle) {
    TestProgram t({Item(1, 10)});
    t.StartToMainMenu();
    // Centres are compared with the primary screen in pixels. A tolerance of 1 allows for rounding
    // in the twip formula.
    const QPoint middle = QGuiApplication::primaryScreen()->geometry().center();
    auto check = [&](Form& f) {
        SCOPED_TRACE(f.Name().toStdString());
        FormWindow* w = f.Window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        // The frame, not the client area, is what must sit in the middle.
        const QRect frame(w->pos(), w->FrameSize());
        EXPECT_LE(std::abs(frame.center().x() - middle.x()), 1);
        EXPECT_LE(std::abs(frame.center().y() - middle.y()), 1);
    };
    auto& m = t.program->Quizorasp().controls();
    check(t.program->Quizorasp());
    m.mnuabout->trigger();
    check(t.program->sobre());
    m.mnuhow->trigger();
    check(t.program->Form3());
}

// Under the shuffle label the main menu keeps the margin the other windows keep, in every
// working language, and stays centred as the label changes its number of lines.
TEST(MainMenu, FitsTheShuffleLabelInEveryLanguage) {
    TestProgram t({Item(1, 10)});
    t.StartToMainMenu();
    QuizoraspWindow& q = t.program->Quizorasp();
    auto& m = q.controls();
    // The centre is taken once before any relabelling, so drift across languages adds up and would
    // fail the check.
    const QPoint centre = QRect(q.Window()->pos(), q.Window()->FrameSize()).center();
    std::set<int> heights;
    for (int i = 0; i < 4; ++i) {
        m.worklang[i]->trigger();
        SCOPED_TRACE(m.change->Caption().toStdString());
        // geometry().bottom() is the label's last row, so adding 1 gives the first row below it.
        // The gap from there to the client's bottom edge must equal the fit margin.
        const int below = q.Window()->Client()->height() - (m.change->geometry().bottom() + 1);
        EXPECT_EQ(below, FormWindow::kFitMarginPx);
        // Distinct heights are collected to prove the label really changed its number of lines.
        heights.insert(m.change->height());
        const QPoint now = QRect(q.Window()->pos(), q.Window()->FrameSize()).center();
        EXPECT_LE((now - centre).manhattanLength(), 1);
    }
    EXPECT_GT(heights.size(), 1u);  // the languages do take different numbers of lines
}

// A minimised window chosen again from Help comes back; the background stays maximised.
TEST(WindowState, HelpWindowsComeBackAndTheBackgroundStaysMaximised) {
    TestProgram t({Item(1, 10)});
    t.StartToMainMenu();
    auto& m = t.program->Quizorasp().controls();
    m.mnuhow->trigger();
    m.mnuabout->trigger();
    for (auto [form, item] : {std::pair<Form*, QAction*>{&t.program->Form3(), m.mnuhow},
                              {&t.program->sobre(), m.mnuabout}}) {
        // Each help window is minimised and then chosen again from its menu item, which must
        // restore and show it.
        form->Window()->setWindowState(Qt::WindowMinimized);
        item->trigger();
        EXPECT_FALSE(form->Window()->windowState() & Qt::WindowMinimized) << form->Name().toStdString();
        EXPECT_TRUE(form->Window()->isVisible());
    }
    FormWindow* hatter = t.program->hatter().Window();
    // The background window must keep itself maximised when its state is changed from outside.
    EXPECT_TRUE(hatter->IsBackground());
    hatter->setWindowState(Qt::WindowNoState);
    // The return to maximised may come after queued events, hence the wait with qWaitFor's default
    // timeout.
    EXPECT_TRUE(QTest::qWaitFor([&] { return hatter->windowState() == Qt::WindowMaximized; }));
}

std::vector<int> OrderKeys(const std::string& path) {
    // The keys are read through the program's own database layer, in the order its snapshot of
    // test1 returns them.
    auto db = Database::Open(path);
    auto rs = db->CreateSnapshot("test1");
    std::vector<int> keys;
    // sorrend2 is read as a 64-bit integer and narrowed to int.
    for (; !rs->Eof(); rs->MoveNext()) keys.push_back(static_cast<int>(std::get<std::int64_t>(rs->Field("sorrend2"))));
    return keys;
}

TEST(Shuffle, LabelClickGivesNewOrderAndSaysSo) {
    TestProgram t({Item(1, 100), Item(2, 200), Item(3, 300)});
    t.StartToMainMenu(116);
    // Draws 1500 (taken next: steps down), 1500 again -> 1499, and 1.
    t.random.values = {0.4997, 0.4997, 0.0};
    auto& m = t.program->Quizorasp().controls();
    QTest::mouseClick(m.change, Qt::LeftButton);
    EXPECT_EQ(OrderKeys(t.DatabaseFile()), (std::vector<int>{1500, 1499, 1}));
    // The counter equals the number of rows, three.
    EXPECT_EQ(t.random.randomizeCount, 3);
    // After a shuffle the label shows the fixed shuffled text instead of its language text.
    EXPECT_EQ(m.change->Caption(), QuizoraspWindow::kShuffledText);
    EXPECT_TRUE(t.dialogs.MsgBoxes().empty());
    // The next relabelling brings text 74 back.
    m.worklang[3]->trigger();
    // Changing the working language relabels the menu and replaces the shuffled text with text 74
    // of the new base.
    EXPECT_EQ(m.change->Caption(), t.program->TextFor(74));
}

TEST(Shuffle, EmptyTableLeavesLabelAndTable) {
    TestProgram t;
    t.StartToMainMenu();
    auto& m = t.program->Quizorasp().controls();
    const QString before = m.change->Caption();
    // Calling the handler directly on an empty table shows no message and changes neither the
    // label nor the table.
    t.program->Quizorasp().change_Click();
    EXPECT_EQ(m.change->Caption(), before);
    EXPECT_TRUE(t.dialogs.MsgBoxes().empty());
}

TEST(Shuffle, AChangeByAnotherProgramWhileTheMenuIsOpenDoesNotStopTheFirstClick) {
    TestProgram t({Item(1, 100), Item(2, 200), Item(3, 300)});
    t.StartToMainMenu();
    // The sqlite3 tool, say, deletes an item and writes the others anew.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(t.DatabaseFile().c_str(), &other, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    // The rows are deleted and reinserted, so the table the menu opened on no longer holds the
    // same rows.
    ASSERT_EQ(sqlite3_exec(other,
                           "DELETE FROM test1 WHERE sorszam = 2; CREATE TEMP TABLE t AS SELECT * "
                           "FROM test1; DELETE FROM test1; INSERT INTO test1 SELECT * FROM t",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    t.random.values = {0.0, 0.5};  // 1, then 1501
    auto& m = t.program->Quizorasp().controls();
    QTest::mouseClick(m.change, Qt::LeftButton);
    EXPECT_TRUE(t.dialogs.MsgBoxes().empty());
    EXPECT_EQ(m.change->Caption(), QuizoraspWindow::kShuffledText);
    // Only the two remaining rows get keys. The first click after the outside change sees the
    // current table rather than the one loaded at start.
    EXPECT_EQ(OrderKeys(t.DatabaseFile()), (std::vector<int>{1, 1501}));
}

TEST(LockedBank, TheStartGoesOnAndTheShuffleAndPracticeSayTheFileIsInUse) {
    TestProgram t({Item(1, 100), Item(2, 200)});
    const QString file = QString::fromStdString(t.DatabaseFile());
    {
        // The exclusive transaction is held until this block's scope ends, blocking all other
        // access to the file.
        testing::OtherProgramLock other(t.DatabaseFile(), "BEGIN EXCLUSIVE");
        ASSERT_TRUE(other.Holding());
        QElapsedTimer started;
        started.start();
        t.StartToMainMenu();
        EXPECT_LT(started.elapsed(), 2500);  // not held up by the lock (it was about 5 s)
        EXPECT_TRUE(t.dialogs.MsgBoxes().empty());

        auto& m = t.program->Quizorasp().controls();
        const QString label = m.change->Caption();
        t.random.values = {0.0, 0.5};
        QTest::mouseClick(m.change, Qt::LeftButton);
        // Both the shuffle and the practice each report the lock once, so two boxes are expected.
        t.program->Quizorasp().controls().ok->click();  // practice
        TestProgram::Settle();
        const auto boxes = t.dialogs.MsgBoxes();
        ASSERT_EQ(boxes.size(), 2u);
        for (const auto& box : boxes) {
            // The message names the file in single quotes, followed by the lock wording.
            EXPECT_TRUE(box.text.contains("'" + file + "' is in use by another program, which has "
                                          "locked it"))
                << box.text.toStdString();
            EXPECT_EQ(box.style, kMsgStop);
        }
        // A failed shuffle leaves the label as it was.
        EXPECT_EQ(m.change->Caption(), label);
        EXPECT_TRUE(t.program->Quizorasp().IsLoaded());
        EXPECT_FALSE(t.program->Spgyak().IsLoaded());
    }
    // Once the lock is released, the keys are unchanged, because the locked shuffle wrote nothing.
    EXPECT_EQ(OrderKeys(t.DatabaseFile()), (std::vector<int>{100, 200}));
    // The other program has ended: the next click shuffles.
    t.random.values = {0.0, 0.5};
    QTest::mouseClick(t.program->Quizorasp().controls().change, Qt::LeftButton);
    // No new box: the count stays at the two from the locked attempts.
    EXPECT_EQ(t.dialogs.MsgBoxes().size(), 2u);
    EXPECT_EQ(OrderKeys(t.DatabaseFile()), (std::vector<int>{1, 1501}));
}

std::string FileBytes(const std::string& path) {
    // The whole file is read in binary mode; a file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(BadDatabase, MissingOrDamagedFileIsReportedAndNothingIsWritten) {
    // Missing: the shuffle and the practice say so, the main menu stays usable, no file appears.
    {
        // Passing false leaves the fixture without a database file, as the existence check below
        // confirms.
        TestProgram t({}, false);
        t.StartToMainMenu();
        t.program->Quizorasp().change_Click();
        t.program->Quizorasp().controls().ok->click();
        TestProgram::Settle();
        const auto boxes = t.dialogs.MsgBoxes();
        ASSERT_EQ(boxes.size(), 2u);
        for (const auto& box : boxes) {
            EXPECT_TRUE(box.text.contains(QString::fromStdString(t.DatabaseFile()))) << box.text.toStdString();
            EXPECT_EQ(box.style, kMsgStop);
        }
        EXPECT_TRUE(t.program->Quizorasp().IsLoaded());
        EXPECT_FALSE(t.program->Spgyak().IsLoaded());
        // Reporting the missing file must not create it as a side effect of opening.
        EXPECT_FALSE(std::filesystem::exists(t.DatabaseFile()));
    }
    // Damaged or empty: the same, and the file keeps every byte.
    for (const std::string content : {std::string(), std::string("not a database, just text\n")}) {
        TestProgram t({}, false);
        { std::ofstream(t.DatabaseFile(), std::ios::binary) << content; }
        t.StartToMainMenu();
        t.program->Quizorasp().controls().ok->click();
        TestProgram::Settle();
        // Only practice is attempted here, so one box is expected.
        ASSERT_EQ(t.dialogs.MsgBoxes().size(), 1u);
        EXPECT_TRUE(t.dialogs.MsgBoxes()[0].text.contains(QString::fromStdString(t.DatabaseFile())));
        EXPECT_TRUE(t.program->Quizorasp().IsLoaded());
        // Byte-for-byte equality shows that opening the damaged file wrote nothing to it.
        EXPECT_EQ(FileBytes(t.DatabaseFile()), content);
    }
}

}  // namespace
}  // namespace qz
