/*
 * Runs the item editor over the test1 table. Form_Load binds nine boxes to fields, and Start
 * (Command10_Click) opens the table in serial order and shows the first item. Every move, New,
 * topic and search handler first stores what was typed through StoreFirst and StoreShown: edited
 * boxes are written into the record, checked by CheckItem and the label fit check, then updated.
 * Refusals travel as Unstored and are shown in the teacher's words. The edited flags in boxes_ are
 * the state shared by typing, ShowBoxes and storing, and FollowRecordState keeps NewRecordPending
 * in step at the end of each handler.
 */
#include "editor/form1.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <algorithm>
#include <charconv>
#include <set>

#include "data/catalogue.h"
#include "data/database.h"
#include "data/draw.h"
#include "data/schema.h"
#include "items/item_labels.h"
#include "shell/program.h"

namespace qz {

namespace {

// Turns the eight keys into Spanish letters in the boxes it watches. Only typed keys come
// here: pasted text keeps its characters.
class SpanishKeys : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true swallows the key press, so the plain key never reaches the box; returning
    // false lets the box handle the key as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl and Alt chords keep their meaning as shortcuts; only a key that yields exactly one
        // character is mapped.
        if (key->text().size() != 1 || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        const QChar typed = key->text().front();
        const QChar letter = Form1Window::SpanishLetter(typed);
        // A key that maps to itself is ordinary typing and passes through.
        if (letter == typed) return false;
        // As typed: it counts as an edit. A box that takes no typing takes none here either.
        if (auto* line = qobject_cast<QLineEdit*>(watched)) {
            if (!line->isReadOnly()) line->insert(QString(letter));
        } else if (auto* memo = qobject_cast<MemoBox*>(watched)) {
            if (!memo->isReadOnly()) memo->insert(QString(letter));
        }
        // The key is swallowed even in a read-only box, so such a box gets neither the letter nor
        // the plain key.
        return true;
    }
};

// Any box that is not a QLineEdit is taken to be a MemoBox, the only other kind a Bound holds.
QString BoxText(const QWidget* box) {
    if (auto* line = qobject_cast<const QLineEdit*>(box)) return line->text();
    return static_cast<const MemoBox*>(box)->text();
}

// The cursor goes back to the start, so a long value shows from its beginning.
void SetBoxText(QWidget* box, const QString& text) {
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        line->setText(text);
        line->setCursorPosition(0);
        return;
    }
    auto* memo = static_cast<MemoBox*>(box);
    memo->setText(text);
    memo->setCursorPosition(0);
}

void SetBoxReadOnly(QWidget* box, bool on) {
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->setReadOnly(on);
    else
        static_cast<MemoBox*>(box)->setReadOnly(on);
}

// A whole number as the rules read it; 0 for anything else (no level is 0).
int WholeNumber(const std::string& text) {
    // from_chars must consume the whole text. "12a" stops early, and " 12", an empty text (Null)
    // or a value beyond int all fail, so each of these gives 0.
    int n = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, n);
    return ec == std::errc() && p == end ? n : 0;
}

}  // namespace

const char* const Form1Window::kHelpLine =
    "á = ' ;   é = ;  ;   í = ` ;   ó = \\  ;    ú = /  ;   ñ = [  ;   ¡ = @  ;   ¿ = # ";

// The eight pairs are the ones kHelpLine shows. Any other key comes back unchanged, which is how
// eventFilter tells the two cases apart.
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
    // The link must know the bank before anything refreshes it.
    c.Data1->DatabaseName = P.globals.DatabasePath;
    OpeningSteps(c.mnuOnTop);
    // Only the serial and level are number fields. Text1 must stay first, because Command1_Click
    // marks boxes_[0] as edited after it writes the proposed serial.
    boxes_ = {{c.Text1, "sorszam", true, false}, {c.Text2, "szint", true, false},
              {c.Text3, "mondat", false, false}, {c.Text4, "a", false, false},
              {c.Text5, "b", false, false},      {c.Text6, "c", false, false},
              {c.Text7, "d", false, false},      {c.Text8, "felelet1", false, false},
              {c.Text10, "felelet2", false, false}};
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        // Only textEdited sets the flag, and for a QLineEdit setText does not raise it, so the
        // text ShowBoxes loads never counts as typed.
        auto edited = [this, i] { boxes_[i].edited = true; };
        if (auto* line = qobject_cast<QLineEdit*>(boxes_[i].box))
            On(line, &QLineEdit::textEdited, edited);
        else
            On(static_cast<MemoBox*>(boxes_[i].box), &MemoBox::textEdited, edited);
    }
    // One filter, parented to the window, serves the six text boxes. The serial, level and
    // felelet2 boxes get no Spanish letters.
    auto* keys = new SpanishKeys(Window());
    for (QWidget* box : std::initializer_list<QWidget*>{c.Text3, c.Text4, c.Text5, c.Text6, c.Text7, c.Text8})
        box->installEventFilter(keys);
    // Each move of the link refills the boxes, including moves that no handler makes itself.
    On(c.Data1, &DataLink::Moved, [this] { ShowBoxes(); });
    // If the bank cannot be read, the editor gives up at once and returns to the main menu.
    try {
        c.Data1->Refresh();
    } catch (const DbError& e) {
        Message(QString::fromStdString(e.what()), kMsgStop);
        TaskWindowBase::SwitchTo(P.MainMenu());
    }
}

void Form1Window::language() {
    // Captions come from the program's text table by offset. The topic items use each topic's own
    // offset, in the order of catalogue::kTopics.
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
    TasksMenuTexts(c);
    c.mnuOptions->setTitle(P.TextFor(39));
    c.mnuFonts->setText(P.TextFor(40));
    c.mnutopic->setTitle(P.TextFor(41));
    for (std::size_t i = 0; i < catalogue::kTopics.size(); ++i)
        c.mnutopicItem[i]->setText(P.TextFor(catalogue::kTopics[i].textOffset));
    ApplyTitle();
}

// Start hides Command10 and sets EditorTable, so both together mean the table is open. The null
// check covers a window whose controls were forgotten.
bool Form1Window::Started() const { return c.Command10 && c.Command10->isHidden() && EditorTable; }

Recordset& Form1Window::Items() { return c.Data1->GetRecordset(); }

void Form1Window::FollowRecordState() {
    // A closed link counts as no pending record.
    NewRecordPending = c.Data1->IsOpen() && Items().GetEditMode() == Recordset::EditMode::AddNew ? 1 : 0;
}

QString Form1Window::Own(OwnText text) const { return OwnTextFor(text, P.globals.LanguageBase); }

QString Form1Window::FieldName(ItemField field) const {
    switch (field) {
        case ItemField::Level: return Own(OwnText::FieldLevel);
        case ItemField::Topic: return Own(OwnText::FieldTopic);
        case ItemField::Sentence: return Own(OwnText::FieldSentence);
        case ItemField::ChoiceA: return Own(OwnText::FieldChoice).arg(QChar('A'));
        case ItemField::ChoiceB: return Own(OwnText::FieldChoice).arg(QChar('B'));
        case ItemField::ChoiceC: return Own(OwnText::FieldChoice).arg(QChar('C'));
        case ItemField::ChoiceD: return Own(OwnText::FieldChoice).arg(QChar('D'));
        case ItemField::Solution: return Own(OwnText::FieldSolution);
        case ItemField::Letter: return Own(OwnText::FieldLetter);
    }
    return {};
}

QString Form1Window::RuleText(const ItemProblem& p) const {
    switch (p.rule) {
        case ItemRule::LevelRange: return Own(OwnText::RuleLevel);
        // The topic menu's title is used with its access-key ampersand removed.
        case ItemRule::TopicKey: return Own(OwnText::RuleTopic).arg(P.TextFor(41).remove('&'));
        case ItemRule::OneGap: return Own(OwnText::RuleGap);
        case ItemRule::NotEmpty: return Own(OwnText::RuleEmpty);
        case ItemRule::DifferentChoices:
            // The letter is counted from ChoiceA, which relies on ChoiceA to ChoiceD being
            // consecutive in ItemField. For example, other == ChoiceC gives 'A' + 2 = 'C'.
            return Own(OwnText::RuleSameChoice)
                .arg(QChar('A' + static_cast<int>(p.other) - static_cast<int>(ItemField::ChoiceA)));
        case ItemRule::LetterAtoD: return Own(OwnText::RuleLetter);
        case ItemRule::OneLine: return Own(OwnText::RuleOneLine);
        case ItemRule::NoOuterBlanks: return Own(OwnText::RuleBlanks);
    }
    return {};
}

// Every message names the bank's path. The four codes for a missing or foreign bank share one
// text; any other code also appends the error's own words.
QString Form1Window::RefusalText(const DbError& e) const {
    using C = DbError::Code;
    const QString bank = P.globals.DatabasePath;
    switch (e.code()) {
        case C::ReadOnly: return Own(OwnText::EditorReadOnly).arg(bank);
        case C::Locked: return Own(OwnText::EditorLocked).arg(bank);
        case C::FileMissing:
        case C::NotADatabase:
        case C::MissingTable:
        case C::WrongSchema: return Own(OwnText::EditorBankGone).arg(bank);
        default: return Own(OwnText::EditorWriteFailed).arg(bank, QString::fromStdString(e.what()));
    }
}

void Form1Window::Report(const DbError& e) {
    // Nothing to stand on or a condition that does not parse ends quietly, as browsing does.
    using C = DbError::Code;
    if (e.code() == C::NoCurrentRecord || e.code() == C::Syntax || e.code() == C::UnknownField) return;
    Message(RefusalText(e), kMsgStop);
}

void Form1Window::data() {
    // A missing record or field ends quietly and leaves the label as it was. A key pair that
    // matches no topic (-1) blanks the label.
    EndsQuietly([this] {
        Recordset& rs = Items();
        const int topic = catalogue::TopicOfKeys(rs.Text("kulcs1"), rs.Text("kulcs2"));
        c.Label10->SetCaption(topic < 0 ? QString() : P.TextFor(catalogue::kTopics[topic].textOffset));
    });
}

void Form1Window::ShowBoxes(bool clear) {
    if (!c.Data1 || !c.Data1->IsOpen()) return;
    const Recordset& rs = Items();
    const auto mode = rs.GetEditMode();
    // An edit not stored yet keeps what was typed.
    if (mode == Recordset::EditMode::Edit) return;
    // The link stands on no item and no edit is under way: the table is empty or the position is
    // past an end.
    const bool none = mode == Recordset::EditMode::None && !rs.HasCurrent();
    for (Bound& b : boxes_) {
        // Typing with no item shown would have nowhere to go.
        SetBoxReadOnly(b.box, none);
        // The flag is reset even when the text stays, so a later store never writes boxes the
        // teacher did not touch.
        b.edited = false;
        if (none && !clear) continue;  // past an end the last item stays in sight
        // A new record shows empty boxes; Command1_Click fills in the serial after this call.
        SetBoxText(b.box, mode == Recordset::EditMode::AddNew || none ? QString()
                                                                     : QString::fromStdString(rs.Text(b.field)));
    }
    if (none && clear) c.Label10->SetCaption(QString());
}

// A new record counts as blank while no topic is set (kulcs1 still Null) and every box except the
// serial, which New fills itself, is empty after trimming.
bool Form1Window::IsBlankNew() {
    Recordset& rs = Items();
    if (rs.GetEditMode() != Recordset::EditMode::AddNew || !IsNull(rs.Field("kulcs1"))) return false;
    for (const Bound& b : boxes_)
        if (b.box != c.Text1 && !BoxText(b.box).trimmed().isEmpty()) return false;
    return true;
}

// Reads the record, not the boxes, so it sees the edited boxes only after StoreShown has written
// them. Number fields that are Null or not whole become 0.
ContentItem Form1Window::ItemShown() {
    Recordset& rs = Items();
    ContentItem it;
    it.sorszam = WholeNumber(rs.Text("sorszam"));
    it.sorrend2 = WholeNumber(rs.Text("sorrend2"));
    it.szint = WholeNumber(rs.Text("szint"));
    it.kulcs1 = rs.Text("kulcs1");
    it.kulcs2 = rs.Text("kulcs2");
    it.mondat = rs.Text("mondat");
    it.a = rs.Text("a");
    it.b = rs.Text("b");
    it.c = rs.Text("c");
    it.d = rs.Text("d");
    it.felelet1 = rs.Text("felelet1");
    it.felelet2 = rs.Text("felelet2");
    return it;
}

void Form1Window::DropTyped() {
    // The edit is cancelled first because ShowBoxes returns early in Edit mode; without the cancel
    // the boxes would keep the typed text.
    if (c.Data1->IsOpen() && Items().GetEditMode() != Recordset::EditMode::None) Items().CancelUpdate();
    for (Bound& b : boxes_) b.edited = false;
    ShowBoxes();
    data();
    FollowRecordState();
}

void Form1Window::Refused(const DbError& e) {
    // Refused always throws, so its callers never continue past it.
    const QString why = RefusalText(e);
    // Another program's lock passes: what was typed waits for the next try.
    if (e.code() == DbError::Code::Locked) throw Unstored{why, true, false};
    // Any other refusal cancels the edit first, so the next handler starts from the stored record.
    DropTyped();
    throw Unstored{why + "\n\n" + Own(OwnText::EditorNotStored), false, false};
}

void Form1Window::StoreShown() {
    Recordset& rs = Items();
    // One edited box is enough to need a store.
    const bool typed = std::any_of(boxes_.begin(), boxes_.end(), [](const Bound& b) { return b.edited; });
    const auto mode = rs.GetEditMode();
    // Nothing typed, or no item to write to, with no edit under way: there is nothing to store.
    if (mode == Recordset::EditMode::None && (!typed || !rs.HasCurrent())) return;
    if (IsBlankNew()) {
        // New, and nothing typed: there is no item to keep.
        rs.CancelUpdate();
        for (Bound& b : boxes_) b.edited = false;
        FollowRecordState();
        return;
    }
    QStringList problems;
    // The level problem is held back and added after CheckItem, so it is listed only once, even
    // when CheckItem also flags the level.
    bool levelRefused = false;
    auto line = [this](const QString& field, const QString& reason) {
        return Own(OwnText::ProblemLine).arg(field, reason);
    };
    try {
        // A shown record enters Edit mode only here, so browsing without typing never edits it.
        if (mode == Recordset::EditMode::None) rs.Edit();
        for (const Bound& b : boxes_) {
            if (!b.edited) continue;
            // The content files trim their fields; the editor stores what a rebuild would.
            const QString text = BoxText(b.box).trimmed();
            if (!b.number) {
                rs.SetField(b.field, text.isEmpty() ? Value{} : Value(text.toStdString()));
                continue;
            }
            const bool serial = b.box == c.Text1;
            bool ok = false;
            const int n = text.toInt(&ok);
            // An empty level is stored as Null and left for CheckItem to judge. An empty serial
            // falls through to the next test and is refused, because toInt gives ok false.
            if (text.isEmpty() && !serial) {
                rs.SetField(b.field, Value{});
            } else if (!ok || n < (serial ? 1 : -32768) || n > 32767) {
                if (serial)
                    problems << line(Own(OwnText::FieldSerial), Own(OwnText::RuleSerial));
                else
                    levelRefused = true;
            } else {
                rs.SetField(b.field, Value(static_cast<std::int64_t>(n)));
            }
        }
    } catch (const DbError& e) {
        Refused(e);
    }
    // The check reads the record, so fields that were not typed are checked with their stored
    // values.
    const ContentItem item = ItemShown();
    std::vector<ItemProblem> broken = CheckItem(item);
    if (levelRefused && std::none_of(broken.begin(), broken.end(),
                                     [](const ItemProblem& p) { return p.field == ItemField::Level; }))
        broken.insert(broken.begin(), {ItemField::Level, ItemRule::LevelRange, {}});
    for (const ItemProblem& p : broken) problems << line(FieldName(p.field), RuleText(p));
    if (!fit_) fit_ = std::make_unique<labels::FitCheck>();
    // A field that is too long in several places is named only once.
    std::set<ItemField> tooLong;
    for (const labels::Misfit& m : fit_->Check(item))
        if (tooLong.insert(m.field).second) problems << line(FieldName(m.field), Own(OwnText::RuleTooLong));
    // kept and mend are both true: the record stays in Edit or AddNew with the typed values, for
    // the teacher to mend.
    if (!problems.isEmpty())
        throw Unstored{Own(OwnText::EditorCannotStore) + "\n\n" + problems.join('\n'), true, true};
    try {
        // TryUpdate returning false is read as a serial that is already taken, and the message
        // names that serial.
        if (!rs.TryUpdate())
            throw Unstored{Own(OwnText::EditorCannotStore) + "\n\n" +
                               line(Own(OwnText::FieldSerial), Own(OwnText::RuleSerialTaken).arg(item.sorszam)),
                           true, true};
    } catch (const DbError& e) {
        Refused(e);
    }
    // The flags are cleared only after a successful update, so a failed store keeps them for the
    // next try.
    for (Bound& b : boxes_) b.edited = false;
    FollowRecordState();
}

// Returns false when the typed text is kept, so the handler must stop. Other refusals have already
// dropped the text in Refused, so the handler may go on. The mend hint names the Close button
// without its ampersand.
bool Form1Window::StoreFirst() {
    try {
        StoreShown();
        return true;
    } catch (const Unstored& u) {
        const QString close = P.TextFor(4).remove('&').trimmed();
        Message(u.mend ? u.text + "\n\n" + Own(OwnText::EditorMendOrClose).arg(close) : u.text,
                u.kept ? kMsgExclamation : kMsgStop);
        FollowRecordState();
        return !u.kept;
    }
}

void Form1Window::LeaveSerialOrder() {
    // Start and New open the table in serial order. The first move switches it to sorrend, then
    // refreshes the link and refills the boxes.
    if (EditorTable->Index() != "sorszam") return;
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
        // The table is released on failure, so Started stays false.
        EditorTable.reset();
        Message(QString::fromStdString(e.what()), kMsgStop);
        TaskWindowBase::SwitchTo(P.MainMenu());
        return;
    }
    // Every item control was built hidden. Start shows them all except the help line, Label12,
    // which Chr toggles.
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
    // The stop test runs before the move: Bof guards First and Previous, Eof guards Next and Last,
    // so a move at an end leaves the position as it is.
    if (!Started()) return;
    try {
        // When the typed text is kept for mending, nothing moves and the boxes are not refilled.
        if (!StoreFirst()) return;
        LeaveSerialOrder();
        Recordset& rs = Items();
        if (!(rs.*stop)()) (rs.*move)();
        data();
    } catch (const DbError&) {
        // Browsing ends quietly.
    }
    // This runs even after a refused move, so the boxes follow wherever the link stands.
    ShowBoxes();
    FollowRecordState();
}

void Form1Window::Command6_Click() { Move(&Recordset::MoveFirst, &Recordset::Bof); }
void Form1Window::Command3_Click() { Move(&Recordset::MovePrevious, &Recordset::Bof); }
void Form1Window::Command7_Click() { Move(&Recordset::MoveNext, &Recordset::Eof); }
void Form1Window::Command8_Click() { Move(&Recordset::MoveLast, &Recordset::Eof); }

void Form1Window::Command1_Click() {
    if (!Started()) return;
    try {
        if (!StoreFirst()) return;
        // The count is taken from the link before the table is reopened.
        if (Items().RecordCount() >= schema::kMaxItems) {
            Message(Own(OwnText::EditorBankFull).arg(P.globals.DatabasePath).arg(schema::kMaxItems),
                    kMsgExclamation);
            return;
        }
        if (!Items().Bof()) Items().MovePrevious();
        // Afresh: the table sees the items added since Start.
        EditorTable = c.Data1->GetDatabase().OpenTable("test1");
        EditorTable->SetIndex("sorszam");
        c.Data1->Refresh();
        // An empty table proposes serial 1. Otherwise the proposal is the highest serial plus one,
        // read by LastSerial on the serial index.
        const int highest = EditorTable->RecordCount() == 0 ? 0 : LastSerial(*EditorTable);
        // 32767 plus one would fall outside the 16-bit range that StoreShown accepts for a serial.
        if (highest >= 32767) {
            Message(Own(OwnText::EditorNoSerialLeft).arg(highest), kMsgExclamation);
            return;
        }
        // The order key: a random free one, stepping on past taken ones.
        std::set<std::int64_t> taken;
        // Every order key in use is collected; Null and non-integer keys are skipped.
        auto all = c.Data1->GetDatabase().CreateSnapshot("test1");
        for (; !all->Eof(); all->MoveNext()) {
            const Value key = all->Field("sorrend2");
            if (const auto* n = std::get_if<std::int64_t>(&key)) taken.insert(*n);
        }
        RandomSource& random = P.random();
        random.Randomize();
        // k = k % 3000 + 1 steps to the next key and wraps, e.g. 2999 to 3000 to 1. Once 3000
        // steps have failed, every key in 1..3000 has been tried.
        int k = static_cast<int>(3000 * random.Next() + 1);
        for (int tries = 0; taken.count(k); ++tries) {
            if (tries == 3000) {
                Message(Own(OwnText::EditorNoOrderKeyLeft), kMsgExclamation);
                return;
            }
            k = k % 3000 + 1;
        }
        Recordset& rs = Items();  // the refreshed link's
        rs.AddNew();
        NewRecordPending = 1;
        // ShowBoxes empties the boxes for the new record before the proposed serial is written
        // into Text1.
        ShowBoxes();
        c.Text1->setText(QString::number(highest + 1));
        // setText raises no textEdited, so the serial's flag is set by hand; boxes_[0] is Text1,
        // as Form_Load lists it.
        boxes_[0].edited = true;
        c.Label10->SetCaption(QString());  // no topic yet
        c.Text2->setFocus();
        // These fields are written straight into the record, with no box behind them. StoreShown
        // leaves them alone, since it writes only edited boxes.
        rs.SetField("sorrend2", Value(static_cast<std::int64_t>(k)));
        // Verbs in general ("0") until a topic says otherwise: the content files need a kulcs2.
        rs.SetField("kulcs2", Value(std::string("0")));
    } catch (const DbError& e) {
        Report(e);
    }
    FollowRecordState();
}

void Form1Window::Command4_Click() {
    if (!Started()) return;
    try {
        Recordset& rs = Items();
        if (rs.GetEditMode() == Recordset::EditMode::AddNew) {
            // The item shown is the new one, not stored yet: it is simply dropped.
            DropTyped();
            return;
        }
        if (!rs.HasCurrent()) return;  // nothing shown
        rs.Delete();  // what was typed into it goes with it
        for (Bound& b : boxes_) b.edited = false;
        // The link steps back to the item before the deleted one, or forward when it is already at
        // the start.
        if (!rs.Bof())
            rs.MovePrevious();
        else
            rs.MoveNext();
        data();
    } catch (const DbError& e) {
        Report(e);
    }
    // With no item to stand on, the deleted one must not stay in sight.
    if (c.Data1->IsOpen() && !Items().HasCurrent()) ShowBoxes(true);
    FollowRecordState();
}

void Form1Window::Leave(Form& target) {
    if (Started()) {
        try {
            StoreShown();
        } catch (const Unstored& u) {
            // Leaving always works: what cannot be stored is dropped, and said.
            if (u.kept) {
                EndsQuietly([this] { DropTyped(); });
                Message(u.text + "\n\n" + Own(OwnText::EditorNotStored), kMsgExclamation);
            } else {
                Message(u.text, kMsgStop);
            }
        } catch (const DbError&) {
        }
        EndsQuietly([this] { LeaveSerialOrder(); });
    }
    TaskWindowBase::SwitchTo(target);
}

void Form1Window::Command2_Click() { Leave(P.MainMenu()); }
void Form1Window::mnuQuizora_Click() { Leave(P.MainMenu()); }
void Form1Window::mnuPractice_Click() { Leave(P.Task(TaskWindow::Practice)); }

void Form1Window::mnuTest_Click() {
    P.Task(TaskWindow::FailedItems).Hide();
    Leave(P.Task(TaskWindow::Test));
}

void Form1Window::mnutopicItem_Click(int i) {
    if (!Started()) return;  // nothing shown yet
    const catalogue::Topic& topic = catalogue::kTopics[i];
    try {
        Recordset& rs = Items();
        // This is noted before storing, since a stored new record is no longer in AddNew mode.
        const bool adding = rs.GetEditMode() == Recordset::EditMode::AddNew;
        try {
            if (rs.GetEditMode() == Recordset::EditMode::None) {
                // With no item shown, there is nothing to give a topic.
                if (!rs.HasCurrent()) return;
                rs.Edit();
            }
            rs.SetField("kulcs1", Value(std::string(topic.kulcs1)));
            // A topic without a kulcs2 keeps the stored one, such as the "0" that New writes.
            if (topic.kulcs2) rs.SetField("kulcs2", Value(std::string(topic.kulcs2)));
        } catch (const DbError& e) {
            // Refused throws Unstored, which the outer catch shows without the mend hint.
            Refused(e);
        }
        // The topic is stored with what was typed, under the same rules.
        try {
            StoreShown();
        } catch (const Unstored& u) {
            const QString close = P.TextFor(4).remove('&').trimmed();
            Message(u.mend ? u.text + "\n\n" + Own(OwnText::EditorMendOrClose).arg(close) : u.text,
                    u.kept ? kMsgExclamation : kMsgStop);
            FollowRecordState();
            return;
        }
        if (adding) rs.MoveLast();  // the new item stands last
        data();
    } catch (const Unstored& u) {
        Message(u.text, kMsgStop);
    } catch (const DbError& e) {
        Report(e);
    }
    FollowRecordState();
}

void Form1Window::Command5_Click() {
    if (!Started()) return;
    try {
        if (!StoreFirst()) return;
    } catch (const DbError&) {
        return;
    }
    // The box opens with a sample condition. Cancel gives an empty condition through value_or.
    const auto answer = P.dialogs().InputBox(P.TextFor(86), TitleText, "sorszam = 1");
    const QString condition = answer.value_or(QString());
    if (condition.size() > kMaxCondition) {
        // The box cut what was pasted: searching for the rest would find the wrong items.
        P.dialogs().Beep();
        Message(Own(OwnText::EditorConditionTooLong).arg(QLocale().toString(kMaxCondition)), kMsgExclamation);
        return;
    }
    // The condition is kept for Find next even if the search below fails or is refused.
    SearchCriterion = condition;
    try {
        Recordset& rs = Items();
        rs.FindFirst(SearchCriterion.toStdString());
        if (rs.NoMatch()) {
            P.dialogs().Beep();
            Message(P.TextFor(85), kMsgExclamation);
        }
        data();
    } catch (const DbError&) {
        // A condition that is refused ends quietly.
    }
    ShowBoxes();
    FollowRecordState();
}

void Form1Window::Command11_Click() {
    if (!Started()) return;
    try {
        if (!StoreFirst()) return;  // stores the record begun by New
        Recordset& rs = Items();
        // Find next uses the condition from the last Find first.
        rs.FindNext(SearchCriterion.toStdString());
        if (rs.NoMatch()) {
            P.dialogs().Beep();
            Message(P.TextFor(85), kMsgExclamation);
        } else {
            data();
        }
    } catch (const DbError&) {
    }
    ShowBoxes();
    FollowRecordState();
}

void Form1Window::Command12_Click() { c.Label12->setVisible(!c.Label12->isVisible()); }

void Form1Window::mnuFonts_Click() {
    QWidget* focused = Window()->focusWidget();
    if (!focused) return;
    // Opens on the control's own font; Cancel changes nothing.
    if (const auto font = P.dialogs().ChooseFont(focused->font())) focused->setFont(*font);
}

void Form1Window::mnuOnTop_Click() { ToggleOnTop(c.mnuOnTop); }

}  // namespace qz
