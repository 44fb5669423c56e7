#pragma once
#include <array>
#include <memory>
#include <vector>

#include "data/database.h"
#include "items/answer_frame.h"
#include "items/item_display.h"
#include "items/task_window.h"

namespace qz {

class Program;

// The practice window: one item at a time, marked right (green) or wrong (red) at once.
class SpgyakWindow : public TaskWindowBase {
public:
    explicit SpgyakWindow(Program& program)
        : TaskWindowBase("Spgyak", TaskWindow::Practice, program) {}

    struct Controls : TasksMenu {
        CommandButton* Command1 = nullptr;   // Solution
        CommandButton* Command2 = nullptr;   // Next, sequential mode
        CommandButton* Command3 = nullptr;   // Start
        CommandButton* Command5 = nullptr;   // First
        CommandButton* Command6 = nullptr;   // Close
        CommandButton* Command7 = nullptr;   // Previous
        CommandButton* Command8 = nullptr;   // Next, browsing
        CommandButton* Command9 = nullptr;   // Last
        CommandButton* Command10 = nullptr;  // Next, random mode
        Label* Label1 = nullptr;  // letters before the choices
        Label* Label2 = nullptr;
        Label* Label3 = nullptr;
        Label* Label4 = nullptr;
        Label* Label9 = nullptr;   // the chosen letter, never shown
        Label* Label10 = nullptr;  // the right letter, never shown
        Label* Label11 = nullptr;  // the point after the item number
        Label* Label12 = nullptr;  // choice b
        Label* Label13 = nullptr;  // the sentence
        Label* Label14 = nullptr;  // choice a
        Label* Label15 = nullptr;  // choice c
        Label* Label16 = nullptr;  // choice d
        Label* Label17 = nullptr;  // the solution text
        Label* Label18 = nullptr;  // the right letter, shown with the solution
        Label* Label19 = nullptr;  // green box: right
        Label* Label20 = nullptr;  // red box: wrong
        Label* Label21 = nullptr;  // the chosen topic
        Label* Label22 = nullptr;  // the item number
        Label* Label23 = nullptr;  // "Record:"
        Label* Label24 = nullptr;  // invitation to reveal the record number
        Label* Label25 = nullptr;  // "The record number is:"
        Label* Label26 = nullptr;  // the item's serial
        Label* Label27 = nullptr;  // the level
        Label* Label28 = nullptr;  // "Level:"
        Label* Label29 = nullptr;  // "Topic:"
        Label* Label30 = nullptr;  // position in the set
        Label* Label31 = nullptr;  // size of the set
        Label* Label32 = nullptr;  // "/"
        Frame3D* Frame3D1 = nullptr;
        Option3D* Option3D1 = nullptr;  // no choice, never shown
        Option3D* Option3D2 = nullptr;  // A
        Option3D* Option3D3 = nullptr;  // B
        Option3D* Option3D4 = nullptr;  // C
        Option3D* Option3D5 = nullptr;  // D
        Label* Label5 = nullptr;
        Label* Label6 = nullptr;
        Label* Label7 = nullptr;
        Label* Label8 = nullptr;
        QMenu* mnuSettings = nullptr;
        QMenu* mnuParameters = nullptr;
        QMenu* mnuNumber = nullptr;
        std::array<QAction*, 4> mnuNumeroItem = {};
        QMenu* mnuDelay = nullptr;
        std::array<QAction*, 3> mnuTiempoItem = {};
        QMenu* mnuLevel = nullptr;
        std::array<QAction*, 4> mnuNivelItem = {};
        QMenu* mnuTopic = nullptr;
        std::array<QAction*, 18> mnuTopicItem = {};
        QMenu* mnustart = nullptr;
        std::array<QAction*, 11> beg = {};
        QAction* mnuOnTop = nullptr;
    };
    Controls& controls() { return c; }

    // Members that live for the whole run.
    std::unique_ptr<Recordset> ItemSet;
    int SequentialMode = 0;
    QString StartCriterion;
    long SetSize = 0;
    long SetPosition = 0;
    std::int16_t LargestSerial = 0;

    void language() override;
    void Command3_Click();   // Start: the first item appears
    void Option_Click(int letter);  // an answer A..D is chosen and marked at once
    void Command1_Click();   // shows the solution
    void Command2_Click();   // the next item of the set
    void Command10_Click();  // an item drawn at random from the whole table
    void Command6_Click();   // back to the main menu
    void mnuQuizora_Click(); // back to the main menu
    void mnuTest_Click();    // over to the test
    void mnuDatabase_Click();  // over to the item editor (when started for a teacher)
    void mnuOnTop_Click();   // in or out of the topmost band
    void mnuNivelItem_Click(int i);  // practise one level
    void mnuTopicItem_Click(int i);  // practise one topic
    // Practise exactly these items in order, labelled as the items to revisit; otherwise as
    // after a topic choice.
    void ChooseItems(const std::vector<int>& serials);
    void beg_Click(int i);           // start further on in the set
    void Command5_Click();   // browse: first item
    void Command7_Click();   // browse: previous item
    void Command8_Click();   // browse: next item
    void Command9_Click();   // browse: last item
    void Label24_Click();    // reveals the record number
    void Label28_Click();    // the hidden selection of special items
    void Form_KeyPress(QChar key) override;

protected:
    void Build(FormBuilder& b) override;
    void Form_Load() override;
    void ForgetControls() override {
        c = {};
        answers_ = {};
        item_ = {};
    }

private:
    // The item at the source's current row, with its solution, number and level.
    void ShowItem(Recordset& source, bool withLevel = true);
    void oke();     // right or wrong shown for the choice made
    void szam();    // the set's size counted, the counter set to its first item
    void check();   // clears the marks of the Topic menu
    void keresa();  // the set moved to the chosen starting point
    void so();      // the item at the set's current row, marks cleared
    void MakeItemSet(const std::string& condition);
    void OpenDatabase();
    void BackToMainMenu();
    void SelectionStart();
    // A level-free choice of items: the set, the label naming it, the topic to check (-1: none).
    void ChooseSet(const std::string& condition, const QString& label, int topic);
    // The counter shows the position of the item on display.
    void ShowPosition();

    Controls c;
    AnswerFrame answers_;
    ItemLabels item_;
    std::shared_ptr<Database> db_;
    bool answerKept_ = false;  // the item on display has had its answer kept
};

}  // namespace qz
