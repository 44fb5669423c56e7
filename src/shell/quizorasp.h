#pragma once
#include <array>

#include "platform/data_link.h"
#include "platform/form.h"

namespace qz {

class Program;

// The main menu: the task choice, the working language, help, the shuffle, END.
class QuizoraspWindow : public Form {
public:
    explicit QuizoraspWindow(Program& program) : Form("Quizorasp"), P(program) {}

    struct Controls {
        Frame3D* Frame3D1 = nullptr;
        Label* activities = nullptr;
        Option3D* practice = nullptr;
        Option3D* test = nullptr;
        Option3D* database = nullptr;
        CommandButton* ok = nullptr;
        CommandButton* Exi = nullptr;
        Label* change = nullptr;
        DataLink* Data1 = nullptr;
        QMenu* mnuhelp = nullptr;
        QMenu* mnuworklang = nullptr;
        std::array<QAction*, 4> worklang = {};
        QAction* mnuhow = nullptr;
        QAction* mnuabout = nullptr;
        QAction* mnuprogress = nullptr;
        QMenu* mnuset = nullptr;
        QAction* mnuOnTop = nullptr;
    };
    Controls& controls() { return c; }

    void language();
    void ok_Click();              // opens the chosen task and leaves the main menu
    void Exi_Click();             // ends the program
    void change_Click();          // gives every item a new place in the order
    void worklang_Click(int i);   // switches the working language
    void mnuhow_Click();          // opens the How-to window
    void mnuabout_Click();        // opens the About window until its OK is pressed
    void mnuprogress_Click();     // opens the progress view in place of the main menu
    void mnuOnTop_Click();        // in or out of the topmost band

    // Shown on the label after a shuffle, in every language.
    static constexpr const char* kShuffledText = "The order of the sentences has been changed.";

protected:
    void Build(FormBuilder& b) override;
    void Form_Load() override;
    void ForgetControls() override { c = {}; }

private:
    void ReportDataProblem(const QString& what);
    Program& P;  // the program object: globals, services, the other windows by kind
    Controls c;
};

}  // namespace qz
