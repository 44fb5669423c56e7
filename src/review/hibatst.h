#pragma once
#include "items/answer_frame.h"
#include "items/item_design.h"
#include "items/item_display.h"
#include "items/task_window.h"
#include "platform/data_link.h"

namespace qz {

class Program;

// The failed-items review: the wrong answers of the test, answered again with an immediate
// mark, with the earlier guess and the solution. Closing it empties the log.
class HibatstWindow : public TaskWindowBase {
public:
    explicit HibatstWindow(Program& program)
        : TaskWindowBase("Hibatst", TaskWindow::FailedItems, program) {}

    struct Controls : BoxedItemControls {
        CommandButton* Command1 = nullptr;  // Start, later Restart
        CommandButton* Command2 = nullptr;  // First
        CommandButton* Command3 = nullptr;  // Previous
        CommandButton* Command4 = nullptr;  // Next failed item
        CommandButton* Command5 = nullptr;  // browse Next
        CommandButton* Command6 = nullptr;  // Close
        CommandButton* Command7 = nullptr;  // Last
        CommandButton* Command8 = nullptr;  // Solution
        Label* Label11 = nullptr;  // the point before the sentence
        Label* Label17 = nullptr;  // green box: right
        Label* Label18 = nullptr;  // red box: wrong
        Label* Label19 = nullptr;  // the right letter, with the solution
        Label* Label20 = nullptr;  // the solution text
        Label* Label21 = nullptr;  // "Your guess was:"
        Label* Label22 = nullptr;  // the running number
        Label* Label23 = nullptr;  // the guess made in the test ("0": none)
        Label* Label30 = nullptr;  // position of the current item
        Label* Label31 = nullptr;  // number of failed items
        Label* Label32 = nullptr;  // "/"
        DataLink* Data1 = nullptr;  // hiba1
        QMenu* mnuset = nullptr;
        QAction* mnuOnTop = nullptr;
    };
    Controls& controls() { return c; }

    long LogSize = 0;  // rows of the log, placeholder included, counted by Start

    void language() override;
    void Command1_Click();  // Start (Restart): the first failed item
    void Command4_Click();  // the next failed item, and the end message after the last
    void Command2_Click();  // browse: the first failed item
    void Command3_Click();  // browse: previous item, never the placeholder
    void Command5_Click();  // browse: next item
    void Command7_Click();  // browse: last item
    void Command8_Click();  // shows the solution
    void Command6_Click();  // empties the log and hands back to the test
    void Option_Click(int letter);  // an answer A..D, marked at once
    void mnuOnTop_Click();
    void Form_KeyPress(QChar key) override;

protected:
    void Build(FormBuilder& b) override;
    void Form_Load() override;
    void Form_Unload() override;
    void ForgetControls() override {
        c = {};
        answers_ = {};
        item_ = {};
    }

private:
    void abso();  // the position of the current row in the counter
    // The common end of every browse button.
    void Browsed();
    // Empties the log; a failure is reported only when asked.
    void ClearLog(bool report);

    Controls c;
    AnswerFrame answers_;
    ItemLabels item_;
    bool answerKept_ = false;  // the item on display has had its answer kept
};

}  // namespace qz
