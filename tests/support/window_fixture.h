#pragma once
// What the window tests do alike: a program at the main menu, a task opened from it, keys
// sent where the learner's keys go, the message boxes said.
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "shell/quizorasp.h"
#include "support/app_fixture.h"

namespace qz::testing {

// `Get` is the program's accessor of the window under test.
template <class W, W& (Program::*Get)()>
class WindowTest : public ::testing::Test {
protected:
    // Starts `program` to the main menu, marks `task` there and presses OK.
    void OpenFromMainMenu(std::unique_ptr<TestProgram> program,
                          Option3D* QuizoraspWindow::Controls::*task) {
        t = std::move(program);
        OpenFromMainMenu(task);
    }
    // The same for the program `t` already holds, its bank prepared by the test.
    void OpenFromMainMenu(Option3D* QuizoraspWindow::Controls::*task) {
        t->StartToMainMenu();
        (Menu().controls().*task)->SetValue(true);
        Menu().ok_Click();
        TestProgram::Settle();
    }
    QuizoraspWindow& Menu() { return t->program->Quizorasp(); }
    W& w() { return (t->program.get()->*Get)(); }
    typename W::Controls& c() { return w().controls(); }
    QString Sentence() { return c().Label13->Caption(); }  // for the item windows
    // Keys go where the learner's keys go: to the control that has the focus.
    QWidget* Focus() { return w().Window()->focusWidget() ? w().Window()->focusWidget() : w().Window(); }
    void Key(char key) { QTest::keyClick(Focus(), key); }
    void Enter() { QTest::keyClick(Focus(), Qt::Key_Return); }
    std::vector<RecordingDialogs::Call> Boxes() { return t->dialogs.MsgBoxes(); }

    std::unique_ptr<TestProgram> t;
};

}  // namespace qz::testing
