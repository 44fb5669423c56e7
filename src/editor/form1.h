#pragma once
#include <QObject>
#include <array>
#include <memory>
#include <vector>

#include "data/item_rules.h"
#include "data/value.h"
#include "items/item_labels.h"
#include "items/task_window.h"
#include "platform/data_link.h"
#include "texts/own_texts.h"

namespace qz {

class Program;
class Recordset;

// The item editor: browses test1 in bound boxes, adds and deletes items, assigns topics,
// searches, types Spanish letters, sets fonts. It writes the bank.
class Form1Window : public TaskWindowBase {
public:
    explicit Form1Window(Program& program)
        : TaskWindowBase("Form1", TaskWindow::Database, program) {}

    struct Controls : TasksMenu {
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
        MemoBox* Text3 = nullptr;   // mondat: several lines
        TextBox* Text4 = nullptr;   // a
        TextBox* Text5 = nullptr;   // b
        TextBox* Text6 = nullptr;   // c
        TextBox* Text7 = nullptr;   // d
        TextBox* Text8 = nullptr;   // felelet1
        TextBox* Text10 = nullptr;  // felelet2
        DataLink* Data1 = nullptr;  // test1, updatable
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
    // The longest search condition taken; the input box cuts what is pasted at 32,767.
    static constexpr int kMaxCondition = 32766;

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
        QWidget* box;  // a TextBox, or the MemoBox of the sentence
        const char* field;
        bool number;  // a 16-bit whole number, or empty
        bool edited;
    };
    // An item the editor cannot store as it stands, or a change the bank refused.
    struct Unstored {
        QString text;
        bool kept;  // what was typed stays, to be mended; otherwise it was dropped
        bool mend;  // the rules refused it: the teacher can mend it
    };
    // The topic label from the keys of the item shown; kept when no item is shown.
    void data();
    // The boxes show the item shown (empty for a new one); nothing typed is pending after.
    // With no item shown the boxes take no typing; `clear` empties them as well.
    void ShowBoxes(bool clear = false);
    // Stores what was typed (and a record begun by New) once the item keeps the rules.
    // Throws Unstored. A new record left empty is dropped without a word.
    void StoreShown();
    // StoreShown for a handler that goes on afterwards: a refusal is said; false when what
    // was typed stays to be mended and the handler must stop.
    bool StoreFirst();
    // Drops what was typed: the record shows as stored.
    void DropTyped();
    // The bank refused a change: said in the teacher's words. Locked keeps what was typed;
    // anything else drops it, so the teacher can always go on.
    [[noreturn]] void Refused(const DbError& e);
    QString RefusalText(const DbError& e) const;
    bool IsBlankNew();
    ContentItem ItemShown();
    QString Own(OwnText text) const;
    QString FieldName(ItemField field) const;
    QString RuleText(const ItemProblem& problem) const;
    // The first step of moves, Close and the Tasks items.
    void LeaveSerialOrder();
    void Move(void (Recordset::*move)(), bool (Recordset::*guard)() const);
    // Stores or drops what was typed, leaves serial order, shows `target`, unloads this window.
    void Leave(Form& target);
    // Says a refusal of the bank for a handler that changes nothing else.
    void Report(const DbError& e);
    void FollowRecordState();
    Recordset& Items();
    bool Started() const;

    Controls c;
    std::vector<Bound> boxes_;
    std::unique_ptr<labels::FitCheck> fit_;  // made at its first use
};

}  // namespace qz
