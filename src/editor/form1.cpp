#include "editor/form1.h"

#include <QApplication>
#include <QKeyEvent>
#include <set>

#include "data/catalogue.h"
#include "data/database.h"
#include "data/draw.h"
#include "data/schema.h"
#include "practice/spgyak.h"
#include "review/hibatst.h"
#include "shell/program.h"
#include "shell/quizorasp.h"
#include "test/sptest.h"

namespace qz {

namespace {

// Turns the eight keys into Spanish letters in the boxes it watches. Only typed keys come
// here: pasted text keeps its characters.
class SpanishKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->text().size() != 1 || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        const QChar typed = key->text().front();
        const QChar letter = Form1Window::SpanishLetter(typed);
        if (letter == typed) return false;
        auto* box = static_cast<QLineEdit*>(watched);
        box->insert(QString(letter));  // as typed: it counts as an edit
        return true;
    }
};

// Whether an error came from storing: the record is still in edit mode then.
bool StoreFailed(const Recordset* rs) { return rs && rs->GetEditMode() != Recordset::EditMode::None; }

// A write refused, or a value that does not fit, is said; a search that finds nothing to stand
// on or a condition that does not parse ends quietly.
bool Said(const DbError& e, const Recordset* rs) {
    using C = DbError::Code;
    return StoreFailed(rs) || (e.code() != C::NoCurrentRecord && e.code() != C::Syntax && e.code() != C::UnknownField);
}

}  // namespace

const char* const Form1Window::kHelpLine =
    "á = ' ;   é = ;  ;   í = ` ;   ó = \\  ;    ú = /  ;   ñ = [  ;   ¡ = @  ;   ¿ = # ";

QChar Form1Window::SpanishLetter(QChar key) {
    switch (key.unicode()) {
        case '@': return QChar(0x00A1);
        case '#': return QChar(0x00BF);
        case ';': return QChar(0x00E9);
        case '\'': return QChar(0x00E1);
        case '`': return QChar(0x00ED);
        case '[': return QChar(0x00F1);
        case '/': return QChar(0x00FA);
        case '\\': return QChar(0x00F3);
        default: return key;
    }
}

void Form1Window::Form_Load() {
    c.Data1->DatabaseName = P.globals.DatabasePath;
    OpeningSteps(c.mnuOnTop);
    boxes_ = {{c.Text1, "sorszam", true, false}, {c.Text2, "szint", true, false},
              {c.Text3, "mondat", false, false}, {c.Text4, "a", false, false},
              {c.Text5, "b", false, false},      {c.Text6, "c", false, false},
              {c.Text7, "d", false, false},      {c.Text8, "felelet1", false, false},
              {c.Text10, "felelet2", false, false}};
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        QObject::connect(boxes_[i].box, &QLineEdit::textEdited, [this, i] { boxes_[i].edited = true; });
    auto* keys = new SpanishKeys(Window());
    for (TextBox* box : {c.Text3, c.Text4, c.Text5, c.Text6, c.Text7, c.Text8}) box->installEventFilter(keys);
    QObject::connect(c.Data1, &DataLink::Moved, [this] { ShowBoxes(); });
    try {
        c.Data1->Refresh();
    } catch (const DbError& e) {
        Message(QString::fromStdString(e.what()), kMsgStop);
        TaskWindowBase::SwitchTo(P.Quizorasp());
    }
}

void Form1Window::language() {
    c.Command1->SetCaption(P.TextFor(12));
    c.Command2->SetCaption(P.TextFor(4));
    c.Command3->SetCaption(P.TextFor(8));
    c.Command4->SetCaption(P.TextFor(15));
    c.Command5->SetCaption(P.TextFor(13));
    c.Command6->SetCaption(P.TextFor(7));
    c.Command7->SetCaption(P.TextFor(9));
    c.Command8->SetCaption(P.TextFor(10));
    c.Command10->SetCaption(P.TextFor(2));
    c.Command11->SetCaption(P.TextFor(14));
    c.Label5->SetCaption(P.TextFor(63));
    c.Label6->SetCaption(P.TextFor(61));
    c.Label11->SetCaption(P.TextFor(62));
    c.mnuTasks->setTitle(P.TextFor(26));
    c.mnuPractice->setText(P.TextFor(31));
    c.mnuTest->setText(P.TextFor(32));
    c.mnuDatabase->setText(P.TextFor(33));
    c.mnuOptions->setTitle(P.TextFor(39));
    c.mnuFonts->setText(P.TextFor(40));
    c.mnutopic->setTitle(P.TextFor(41));
    for (std::size_t i = 0; i < catalogue::kTopics.size(); ++i)
        c.mnutopicItem[i]->setText(P.TextFor(catalogue::kTopics[i].textOffset));
    ApplyTitle();
}

bool Form1Window::Started() const { return c.Command10 && c.Command10->isHidden() && EditorTable; }

Recordset& Form1Window::Items() { return c.Data1->GetRecordset(); }

void Form1Window::FollowRecordState() {
    NewRecordPending = c.Data1->IsOpen() && Items().GetEditMode() == Recordset::EditMode::AddNew ? 1 : 0;
}

void Form1Window::Report(const DbError& e) {
    Message(QString("%1\n\n%2").arg(QString::fromStdString(e.what()), P.globals.DatabasePath), kMsgStop);
}

void Form1Window::data() {
    EndsQuietly([this] {
        Recordset& rs = Items();
        const int topic = catalogue::TopicOfKeys(rs.Text("kulcs1"), rs.Text("kulcs2"));
        c.Label10->SetCaption(topic < 0 ? QString() : P.TextFor(catalogue::kTopics[topic].textOffset));
    });
}

void Form1Window::ShowBoxes() {
    if (!c.Data1 || !c.Data1->IsOpen()) return;
    const Recordset& rs = Items();
    const auto mode = rs.GetEditMode();
    // An edit that could not be stored keeps what was typed.
    if (mode == Recordset::EditMode::Edit) return;
    if (mode == Recordset::EditMode::None && !rs.HasCurrent()) return;
    for (Bound& b : boxes_) {
        b.box->setText(mode == Recordset::EditMode::AddNew ? QString()
                                                          : QString::fromStdString(rs.Text(b.field)));
        b.box->setCursorPosition(0);
        b.edited = false;
    }
}

// The value a box holds for its field: Null when empty. Throws DbError for a number box
// whose text is no whole number in the field's range.
Value Form1Window::BoxValue(const Bound& b) {
    if (b.box->text().isEmpty()) return Value{};
    if (!b.number) return Value(b.box->text().toStdString());
    const QString text = b.box->text().trimmed();
    bool ok = false;
    const int n = text.toInt(&ok);
    const bool serial = std::string_view(b.field) == "sorszam";
    if (!ok || n < (serial ? 1 : -32768) || n > 32767)
        throw DbError(DbError::Code::InvalidOperation,
                      "\"" + text.toStdString() + "\" does not fit the field " + b.field + ": it takes " +
                          (serial ? "a whole number from 1 to 32767." : "a whole number."));
    return Value(static_cast<std::int64_t>(n));
}

void Form1Window::TakeTyped() {
    Recordset& rs = Items();
    bool any = false;
    // Every typed value is checked before the record goes into edit mode.
    for (const Bound& b : boxes_)
        if (b.edited) {
            BoxValue(b);
            any = true;
        }
    if (!any) return;
    if (rs.GetEditMode() == Recordset::EditMode::None) {
        if (!rs.HasCurrent()) return;  // nothing shown to write into
        rs.Edit();
    }
    for (const Bound& b : boxes_)
        if (b.edited) rs.SetField(b.field, BoxValue(b));
}

void Form1Window::Store() {
    TakeTyped();
    Recordset& rs = Items();
    if (rs.GetEditMode() != Recordset::EditMode::None) rs.Update();
    for (Bound& b : boxes_) b.edited = false;
    FollowRecordState();
}

void Form1Window::LeaveSerialOrder() {
    if (EditorTable->Index() != "sorszam") return;
    Store();  // a new record is kept, as a move keeps it
    EditorTable->SetIndex("sorrend");
    c.Data1->Refresh();
    ShowBoxes();
}

void Form1Window::Command10_Click() {
    try {
        EditorTable = c.Data1->GetDatabase().OpenTable("test1");
        EditorTable->SetIndex("sorszam");
        c.Data1->Refresh();
    } catch (const DbError& e) {
        EditorTable.reset();
        Message(QString::fromStdString(e.what()), kMsgStop);
        TaskWindowBase::SwitchTo(P.Quizorasp());
        return;
    }
    for (QWidget* w : std::initializer_list<QWidget*>{
             c.Label1, c.Label2, c.Label3, c.Label4, c.Label5, c.Label6, c.Label7, c.Label11, c.Label10,
             c.Text1, c.Text2, c.Text3, c.Text4, c.Text5, c.Text6, c.Text7, c.Text8, c.Text10,
             c.Command1, c.Command2, c.Command3, c.Command4, c.Command5, c.Command6, c.Command7,
             c.Command8, c.Command12})
        w->show();
    // Start hides itself: First takes the focus, where Enter does no harm.
    c.Command6->setFocus();
    c.Command10->hide();
    c.Command11->show();
    ShowBoxes();
    data();
    FollowRecordState();
}

void Form1Window::Move(void (Recordset::*move)(), bool (Recordset::*stop)() const) {
    if (!Started()) return;
    try {
        TakeTyped();
    } catch (const DbError& e) {
        Report(e);
        return;
    }
    try {
        LeaveSerialOrder();
        Recordset& rs = Items();
        if (!(rs.*stop)()) (rs.*move)();
        data();
    } catch (const DbError& e) {
        // Browsing ends quietly; a refused store is said, and what was typed stays.
        if (StoreFailed(c.Data1->IsOpen() ? &Items() : nullptr)) Report(e);
    }
    FollowRecordState();
}

void Form1Window::Command6_Click() { Move(&Recordset::MoveFirst, &Recordset::Bof); }
void Form1Window::Command3_Click() { Move(&Recordset::MovePrevious, &Recordset::Bof); }
void Form1Window::Command7_Click() { Move(&Recordset::MoveNext, &Recordset::Eof); }
void Form1Window::Command8_Click() { Move(&Recordset::MoveLast, &Recordset::Eof); }

void Form1Window::Command1_Click() {
    if (!Started()) return;
    try {
        TakeTyped();
        if (Items().RecordCount() >= schema::kMaxItems) {
            Message(QString("The bank\n%1\nholds %2 items, the most it can hold. Delete an item "
                            "before adding one.")
                        .arg(P.globals.DatabasePath)
                        .arg(schema::kMaxItems),
                    kMsgExclamation);
            return;
        }
        if (!Items().Bof()) Items().MovePrevious();  // stores what was typed on the item shown
        // Afresh: the table sees the items added since Start.
        EditorTable = c.Data1->GetDatabase().OpenTable("test1");
        EditorTable->SetIndex("sorszam");
        c.Data1->Refresh();
        const int highest = EditorTable->RecordCount() == 0 ? 0 : LastSerial(*EditorTable);
        if (highest >= 32767) {
            Message("No serial number is left above " + QString::number(highest) + ".", kMsgExclamation);
            return;
        }
        // The order key: a random free one, stepping on past taken ones.
        std::set<std::int64_t> taken;
        auto all = c.Data1->GetDatabase().CreateSnapshot("test1");
        for (; !all->Eof(); all->MoveNext()) {
            const Value key = all->Field("sorrend2");
            if (const auto* n = std::get_if<std::int64_t>(&key)) taken.insert(*n);
        }
        RandomSource& random = P.random();
        random.Randomize();
        int k = static_cast<int>(3000 * random.Next() + 1);
        for (int tries = 0; taken.count(k); ++tries) {
            if (tries == 3000) {
                Message("Every order key from 1 to 3000 is taken: the bank is full.", kMsgExclamation);
                return;
            }
            k = k % 3000 + 1;
        }
        Recordset& rs = Items();  // the refreshed link's
        rs.AddNew();
        NewRecordPending = 1;
        ShowBoxes();
        c.Text1->setText(QString::number(highest + 1));
        boxes_[0].edited = true;
        c.Text2->setFocus();
        rs.SetField("sorrend2", Value(static_cast<std::int64_t>(k)));
    } catch (const DbError& e) {
        if (Said(e, c.Data1->IsOpen() ? &Items() : nullptr)) Report(e);
    }
    FollowRecordState();
}

void Form1Window::Command4_Click() {
    if (!Started()) return;
    try {
        Recordset& rs = Items();
        if (rs.GetEditMode() == Recordset::EditMode::AddNew) {
            // The item shown is the new one, not stored yet: it is simply dropped.
            rs.CancelUpdate();
            ShowBoxes();
            data();
            FollowRecordState();
            return;
        }
        if (!rs.HasCurrent()) return;  // nothing shown
        if (rs.GetEditMode() == Recordset::EditMode::Edit) rs.CancelUpdate();
        rs.Delete();
        if (!rs.Bof())
            rs.MovePrevious();
        else
            rs.MoveNext();
        data();
    } catch (const DbError& e) {
        if (Said(e, c.Data1->IsOpen() ? &Items() : nullptr)) Report(e);
    }
    FollowRecordState();
}

void Form1Window::Leave(Form& target) {
    if (Started()) {
        try {
            LeaveSerialOrder();
            Store();
        } catch (const DbError& e) {
            Report(e);
            // A value refused stays on screen to be mended; a bank that is gone or damaged
            // cannot take it anyway, and the window hands back to the main menu.
            const auto code = e.code();
            if (code != DbError::Code::FileMissing && code != DbError::Code::NotADatabase &&
                code != DbError::Code::MissingTable)
                return;
            TaskWindowBase::SwitchTo(P.Quizorasp());
            return;
        }
    }
    TaskWindowBase::SwitchTo(target);
}

void Form1Window::Command2_Click() { Leave(P.Quizorasp()); }
void Form1Window::mnuQuizora_Click() { Leave(P.Quizorasp()); }
void Form1Window::mnuPractice_Click() { Leave(P.Spgyak()); }

void Form1Window::mnuTest_Click() {
    P.Hibatst().Hide();
    Leave(P.Sptest());
}

void Form1Window::mnutopicItem_Click(int i) {
    if (!Started()) return;  // nothing shown yet
    const catalogue::Topic& topic = catalogue::kTopics[i];
    try {
        TakeTyped();
        Recordset& rs = Items();
        if (rs.GetEditMode() == Recordset::EditMode::AddNew) {
            rs.Update();
            NewRecordPending = 0;
            rs.MoveLast();  // the new item stands last
        } else if (rs.GetEditMode() == Recordset::EditMode::Edit) {
            rs.Update();
        }
        rs.Edit();
        rs.SetField("kulcs1", Value(std::string(topic.kulcs1)));
        if (topic.kulcs2) rs.SetField("kulcs2", Value(std::string(topic.kulcs2)));
        rs.Update();
        for (Bound& b : boxes_) b.edited = false;
        data();
    } catch (const DbError& e) {
        if (Said(e, c.Data1->IsOpen() ? &Items() : nullptr)) Report(e);
    }
    FollowRecordState();
}

void Form1Window::Command5_Click() {
    if (!Started()) return;
    const auto answer = P.dialogs().InputBox(P.TextFor(86), TitleText, "sorszam = 1");
    SearchCriterion = answer.value_or(QString());
    try {
        TakeTyped();
        Recordset& rs = Items();
        rs.FindFirst(SearchCriterion.toStdString());
        if (rs.NoMatch()) {
            P.dialogs().Beep();
            Message(P.TextFor(85), kMsgExclamation);
        }
        data();
    } catch (const DbError& e) {
        // A condition that is refused ends quietly; a refused store is said.
        if (StoreFailed(c.Data1->IsOpen() ? &Items() : nullptr)) Report(e);
    }
    FollowRecordState();
}

void Form1Window::Command11_Click() {
    if (!Started()) return;
    try {
        TakeTyped();
        Recordset& rs = Items();
        if (rs.GetEditMode() != Recordset::EditMode::None) {
            rs.Update();
            NewRecordPending = 0;
        }
        rs.FindNext(SearchCriterion.toStdString());
        if (rs.NoMatch()) {
            P.dialogs().Beep();
            Message(P.TextFor(85), kMsgExclamation);
        } else {
            data();
        }
    } catch (const DbError& e) {
        if (StoreFailed(c.Data1->IsOpen() ? &Items() : nullptr)) Report(e);
    }
    FollowRecordState();
}

void Form1Window::Command12_Click() { c.Label12->setVisible(!c.Label12->isVisible()); }

void Form1Window::mnuFonts_Click() {
    QWidget* focused = Window()->focusWidget();
    if (!focused) return;
    // Cancel changes nothing.
    if (const auto font = P.dialogs().ChooseFont(focused->font())) focused->setFont(*font);
}

void Form1Window::mnuOnTop_Click() { ToggleOnTop(c.mnuOnTop); }

}  // namespace qz
