#pragma once
#include <QObject>
#include <array>
#include <memory>
#include <vector>

#include "data/value.h"
#include "items/task_window.h"
#include "platform/data_link.h"

namespace qz {

class Program;
class Recordset;

// The item editor: browses test1 in bound boxes, adds and deletes items, assigns topics,
// searches, types Spanish letters, sets fonts. It writes the bank.
class Form1Window : public TaskWindowBase {
public:
    explicit Form1Window(Program& program)
        : TaskWindowBase("Form1", TaskWindow::Database, program) {}

    struct Controls {
        CommandButton* Command1 = nullptr;   // New
        CommandButton* Command2 = nullptr;   // Close
        CommandButton* Command3 = nullptr;   // Previous
        CommandButton* Command4 = nullptr;   // Delete
        CommandButton* Command5 = nullptr;   // Find first
        CommandButton* Command6 = nullptr;   // First
        CommandButton* Command7 = nullptr;   // Next
        CommandButton* Command8 = nullptr;   // Last
        CommandButton* Command10 = nullptr;  // Start
        CommandButton* Command11 = nullptr;  // Find next
        CommandButton* Command12 = nullptr;  // Chr: the help line of the letter keys
        Label* Label1 = nullptr;  // letters before the choices
        Label* Label2 = nullptr;
        Label* Label3 = nullptr;
        Label* Label4 = nullptr;
        Label* Label5 = nullptr;   // "Solution:"
        Label* Label6 = nullptr;   // "Level:"
        Label* Label7 = nullptr;   // the point after the serial
        Label* Label10 = nullptr;  // the topic of the item shown
        Label* Label11 = nullptr;  // "Topic:"
        Label* Label12 = nullptr;  // the help line of the letter keys
        TextBox* Text1 = nullptr;   // sorszam
        TextBox* Text2 = nullptr;   // szint
        TextBox* Text3 = nullptr;   // mondat
        TextBox* Text4 = nullptr;   // a
        TextBox* Text5 = nullptr;   // b
        TextBox* Text6 = nullptr;   // c
        TextBox* Text7 = nullptr;   // d
        TextBox* Text8 = nullptr;   // felelet1
        TextBox* Text10 = nullptr;  // felelet2
        DataLink* Data1 = nullptr;  // test1, updatable
        QMenu* mnuTasks = nullptr;
        QAction* mnuQuizora = nullptr;
        QAction* mnuDatabase = nullptr;
        QAction* mnuPractice = nullptr;
        QAction* mnuTest = nullptr;
        QMenu* mnuOptions = nullptr;
        QAction* mnuFonts = nullptr;
        QMenu* mnutopic = nullptr;
        std::array<QAction*, 18> mnutopicItem = {};
        QMenu* mnuset = nullptr;
        QAction* mnuOnTop = nullptr;
    };
    Controls& controls() { return c; }

    // The help line's caption: which key types which letter.
    static const char* const kHelpLine;
    // The letter a key types in the Spanish boxes, or the key itself.
    static QChar SpanishLetter(QChar key);

    // Members that live for the whole run.
    std::unique_ptr<Recordset> EditorTable;  // test1 as a table: serial or order-key order
    std::int16_t NewRecordPending = 0;       // 1 while a record begun by New is not stored
    QString SearchCriterion;

    void language() override;
    void Command10_Click();  // Start: the first item in the boxes
    void Command6_Click();   // First
    void Command3_Click();   // Previous
    void Command7_Click();   // Next
    void Command8_Click();   // Last
    void Command1_Click();   // New: the next serial and a free order key
    void Command4_Click();   // Delete the item shown, without asking
    void Command2_Click();   // Close: back to the main menu
    void Command5_Click();   // Find first: asks for a condition
    void Command11_Click();  // Find next with the same condition
    void Command12_Click();  // shows or hides the help line
    void mnuQuizora_Click();
    void mnuPractice_Click();
    void mnuTest_Click();
    void mnutopicItem_Click(int i);  // the item shown gets this topic
    void mnuFonts_Click();  // the font of the control that has the focus
    void mnuOnTop_Click();

protected:
    void Build(FormBuilder& b) override;
    void Form_Load() override;
    void ForgetControls() override {
        c = {};
        boxes_.clear();
    }

private:
    struct Bound {
        TextBox* box;
        const char* field;
        bool number;  // a 16-bit whole number, or empty
        bool edited;
    };
    // The topic label from the keys of the item shown; kept when no item is shown.
    void data();
    // The boxes show the item shown (empty for a new one); nothing typed is pending after.
    void ShowBoxes();
    // What was typed goes into the record (into edit mode when needed). Throws DbError for a
    // value that does not fit its field; the record then keeps what was typed.
    void TakeTyped();
    static Value BoxValue(const Bound& b);
    // Stores what was typed and a pending new record.
    void Store();
    // The first step of moves, Close and the Tasks items.
    void LeaveSerialOrder();
    void Move(void (Recordset::*move)(), bool (Recordset::*guard)() const);
    // Leaves serial order, then shows `target` and unloads this window.
    void Leave(Form& target);
    // Reports a refused write or value with the file's name; the window stays as it is.
    void Report(const DbError& e);
    void FollowRecordState();
    Recordset& Items();
    bool Started() const;

    Controls c;
    std::vector<Bound> boxes_;
};

}  // namespace qz
