#include "practice/spgyak.h"

#include <cmath>

#include "shell/program.h"
#include "shell/quizorasp.h"
#include "texts/titles.h"

namespace qz {

namespace {

const char* const kLevelConditions[] = {"Szint = 1", "Szint = 2", "Szint = 3", "szint >= 1"};
const char* const kLevelCaptions[] = {"1", "2", "3", "1-3"};

const char* const kTopicConditions[] = {
    "kulcs1 = '1'",
    "kulcs1 = '1' And kulcs2 = '1'",
    "kulcs1 = '1' And kulcs2 = '2'",
    "kulcs1 = '1' And kulcs2 = '3'",
    "kulcs1 = '1' And kulcs2 = '4'",
    "kulcs1 = '1' And kulcs2 = '8'",
    "kulcs1 = '1' And kulcs2 = '6'",
    "kulcs1 = '1' And kulcs2 = '7'",
    "kulcs1 = '2'",
    "kulcs1 = '3'",
    "kulcs1 = '4'",
    "kulcs1 = '5'",
    "kulcs1 = '6'",
    "kulcs1 = '7'",
    "kulcs1 = '8'",
    "kulcs1 = 'a' And kulcs2 = '2'",
    "kulcs1 = '9'",
    "kulcs1 = 'a' And kulcs2 = '1'",
};

const char* const kStartConditions[] = {
    "sorrend2 > 0",    "sorrend2 > 280",  "sorrend2 > 560",  "sorrend2 > 840",
    "sorrend2 > 1120", "sorrend2 > 1400", "sorrend2 > 1680", "sorrend2 > 1960",
    "sorrend2 > 2240", "sorrend2 > 2500", "sorrend2 > 2750",
};

// A field shown without a blank in front must hold a value: a Null stops the display there.
QString Required(const Recordset& rs, const char* field) {
    const Value v = rs.Field(field);
    if (IsNull(v)) throw DbError(DbError::Code::InvalidOperation, std::string("Invalid use of Null: ") + field);
    return QString::fromStdString(ToText(v));
}

QString WithBlank(const Recordset& rs, const char* field) {
    return " " + QString::fromStdString(rs.Text(field));
}

// A gap in the serials just leads to another draw; this many misses in a row means the
// table has no serial in range at all, and the draw gives up instead of hanging.
constexpr int kMaxDraws = 100000;

}  // namespace

const char* SpgyakWindow::LevelCondition(int i) { return kLevelConditions[i]; }
const char* SpgyakWindow::TopicCondition(int i) { return kTopicConditions[i]; }
int SpgyakWindow::TopicTextOffset(int i) { return i < 16 ? 42 + i : (i == 16 ? 59 : 58); }
const char* SpgyakWindow::StartCondition(int i) { return kStartConditions[i]; }

void SpgyakWindow::Form_Load() {
    P.CentreOnScreen(*this);
    P.SetTopmost(*this);
    c.mnuOnTop->setChecked(true);
    SequentialMode = 0;
    language();
    try {
        OpenDatabase();
        ItemSet = db_->CreateSnapshot("Test1");
        ItemSet->Sort = "sorrend2";
        ItemSet = ItemSet->CreateSnapshot();
        ItemSet->Filter = "szint >= 1";
        ItemSet = ItemSet->CreateSnapshot();
    } catch (const DbError& e) {
        ItemSet.reset();
        P.dialogs().MsgBox(QString::fromStdString(e.what()), kMsgStop, TitleText);
        BackToMainMenu();
        return;
    }
    try {
        ItemSet->MoveFirst();
    } catch (const DbError&) {
        // No item of any level: the learner can still look for a topic or level that has some.
        P.dialogs().MsgBox(P.TextFor(82), kMsgExclamation, TitleText);
    }
}

void SpgyakWindow::OpenDatabase() {
    db_ = Database::Open(P.globals.DatabasePath.toStdString());
}

void SpgyakWindow::BackToMainMenu() {
    P.Quizorasp().Show();
    Unload();
}

void SpgyakWindow::language() {
    c.Command1->SetCaption(P.TextFor(6));
    c.Command2->SetCaption(P.TextFor(5));
    c.Command3->SetCaption(P.TextFor(2));
    c.Command5->SetCaption(P.TextFor(7));
    c.Command6->SetCaption(P.TextFor(4));
    c.Command7->SetCaption(P.TextFor(8));
    c.Command8->SetCaption(P.TextFor(9));
    c.Command9->SetCaption(P.TextFor(10));
    c.Command10->SetCaption(P.TextFor(5));
    c.mnuTasks->setTitle(P.TextFor(26));
    c.mnuSettings->setTitle(P.TextFor(27));
    c.mnuPractice->setText(P.TextFor(31));
    c.mnuTest->setText(P.TextFor(32));
    c.mnuDatabase->setText(P.TextFor(33));
    c.mnuParameters->setTitle(P.TextFor(34));
    c.mnuNumber->setTitle(P.TextFor(35));
    c.mnuDelay->setTitle(P.TextFor(36));
    c.mnuLevel->setTitle(P.TextFor(37));
    c.mnustart->setTitle(P.TextFor(38));
    c.mnuTopic->setTitle(P.TextFor(41));
    for (int k = 0; k < 18; ++k) c.mnuTopicItem[k]->setText(P.TextFor(TopicTextOffset(k)));
    c.Label28->SetCaption(P.TextFor(61));
    c.Label29->SetCaption(P.TextFor(62));
    c.Label23->SetCaption(P.TextFor(68));
    c.Label24->SetCaption(P.TextFor(76));
    if (auto title = TitleFor(TaskWindow::Practice, P.globals.LanguageBase)) TitleText = *title;
    Window()->setWindowTitle(TaskCaption(TitleText));
}

void SpgyakWindow::ShowItem(Recordset& source, bool withLevel) {
    c.Label13->SetCaption(WithBlank(source, "mondat"));
    c.Label14->SetCaption(WithBlank(source, "a"));
    c.Label12->SetCaption(WithBlank(source, "b"));
    c.Label15->SetCaption(WithBlank(source, "c"));
    c.Label16->SetCaption(WithBlank(source, "d"));
    const QString right = Required(source, "felelet2");
    c.Label10->SetCaption(right);
    c.Label18->SetCaption(right);
    c.Label17->SetCaption(WithBlank(source, "felelet1"));
    c.Label26->SetCaption(Required(source, "sorszam"));
    if (withLevel) c.Label27->SetCaption(Required(source, "szint"));
}

void SpgyakWindow::oke() {
    const bool right = c.Label9->Caption() == c.Label10->Caption();
    c.Label19->setVisible(right);
    c.Label20->setVisible(!right);
    if (c.Command2->isVisible())
        c.Command2->setFocus();
    else if (c.Command10->isVisible())
        c.Command10->setFocus();
}

void SpgyakWindow::szam() {
    ItemSet->MoveLast();
    SetSize = ItemSet->RecordCount();
    ItemSet->MoveFirst();
    SetPosition = 1;
    c.Label30->SetCaption(QString::number(SetPosition));
    c.Label31->SetCaption(QString::number(SetSize));
    c.Label30->show();
    c.Label31->show();
    c.Label32->show();
}

void SpgyakWindow::Command3_Click() {
    try {
        P.globals.ItemNumber = 1;
        c.Label22->SetCaption(QString::number(P.globals.ItemNumber));
        c.Command1->show();
        c.Frame3D1->show();
        c.Command3->hide();
        // The browsing row belongs to a walk in order only.
        const bool sequential = SequentialMode == 1;
        c.Command2->setVisible(sequential);
        c.Command10->setVisible(!sequential);
        for (auto* b : {c.Command5, c.Command7, c.Command8, c.Command9}) b->setVisible(sequential);
        c.Label23->setVisible(sequential);
        if (!sequential) c.mnustart->menuAction()->setEnabled(false);
        for (auto* l : {c.Label12, c.Label13, c.Label14, c.Label15, c.Label16, c.Label1, c.Label2,
                        c.Label3, c.Label4, c.Label11, c.Label22, c.Label24})
            l->show();
        if (!ItemSet) return;
        ShowItem(*ItemSet);
        if (!c.Command2->isVisible()) return;  // random mode: no default button
        c.Command2->setFocus();
        Window()->SetDefaultButton(c.Command2);
    } catch (const DbError&) {
        // Ends quietly; what was shown stays.
    }
}

void SpgyakWindow::Option_Click(int letter) {
    c.Label9->SetCaption(QString(QChar('A' + letter)));
    oke();
}

void SpgyakWindow::Form_KeyPress(QChar key) {
    // Only the small letters choose, and only while the answer buttons are up.
    if (key < 'a' || key > 'd' || !c.Frame3D1->isVisible()) return;
    Option3D* options[] = {c.Option3D2, c.Option3D3, c.Option3D4, c.Option3D5};
    Option3D* chosen = options[key.unicode() - 'a'];
    if (chosen->Value())
        emit chosen->Click();  // the same choice again is judged again
    else
        chosen->SetValue(true);
}

void SpgyakWindow::Command1_Click() {
    c.Label17->show();
    c.Label18->show();
    if (SequentialMode == 1)
        c.Command2->setFocus();
    else
        c.Command10->setFocus();
}

void SpgyakWindow::Command2_Click() {
    try {
        c.Option3D1->SetValue(true);
        ++P.globals.ItemNumber;
        c.Label22->SetCaption(QString::number(P.globals.ItemNumber));
        for (auto* l : {c.Label17, c.Label18, c.Label19, c.Label20}) l->hide();
        if (!ItemSet) return;
        bool atEnd = ItemSet->Eof();
        if (!atEnd) {
            ItemSet->MoveNext();
            atEnd = ItemSet->Eof();
            if (!atEnd) ++SetPosition;
        }
        if (atEnd) {
            P.dialogs().MsgBox(P.TextFor(80), kMsgStop, TitleText);
            // The restart does not count as an item.
            --P.globals.ItemNumber;
            c.Label22->SetCaption(QString::number(P.globals.ItemNumber));
            szam();
        }
        ShowItem(*ItemSet);
        c.Label30->SetCaption(QString::number(SetPosition));
    } catch (const DbError&) {
    }
}

void SpgyakWindow::Command10_Click() {
    try {
        OpenDatabase();
        P.globals.SerialTable = db_->OpenTable("test1");
        Recordset& table = *P.globals.SerialTable;
        table.SetIndex("sorszam");
        table.MoveLast();
        if (LargestSerial == 0)
            LargestSerial = static_cast<std::int16_t>(std::get<std::int64_t>(table.Field("sorszam")));
        RandomSource& random = P.random();
        int draws = 0;
        do {
            if (++draws > kMaxDraws) return;
            random.Randomize();
            const float r = static_cast<float>(random.Next());
            P.globals.RandomKey = std::floor(static_cast<float>(LargestSerial) * r + 1.0f);
            table.Seek("=", Value(static_cast<std::int64_t>(P.globals.RandomKey)));
        } while (table.NoMatch());
        c.Option3D1->SetValue(true);
        ++P.globals.ItemNumber;
        c.Label22->SetCaption(QString::number(P.globals.ItemNumber));
        ++SetPosition;
        c.Label30->SetCaption(QString::number(SetPosition));
        ShowItem(table);
        for (auto* l : {c.Label17, c.Label18, c.Label19, c.Label20, c.Label21}) l->hide();
    } catch (const std::exception&) {
        // Ends quietly (an empty table, a file that cannot be opened, a serial not a number).
    }
}

void SpgyakWindow::Command6_Click() { BackToMainMenu(); }
void SpgyakWindow::mnuQuizora_Click() { BackToMainMenu(); }

void SpgyakWindow::mnuTest_Click() {
    Form* test = P.Sptest();
    if (!test) return;  // the test is not part of this build
    if (Form* review = P.Hibatst(); review && review->IsLoaded()) review->Hide();
    test->Show();
    Unload();
}

void SpgyakWindow::mnuOnTop_Click() { P.ToggleOnTop(*this, c.mnuOnTop); }

void SpgyakWindow::MakeItemSet(const std::string& condition) {
    auto all = db_->CreateSnapshot("Test1");
    all->Sort = "sorrend2";
    auto sorted = all->CreateSnapshot();
    sorted->Filter = condition;
    ItemSet = sorted->CreateSnapshot();
    ItemSet->MoveFirst();
}

// The common first steps of a level or topic choice.
void SpgyakWindow::SelectionStart() {
    SequentialMode = 1;
    c.Label18->hide();
    c.Label19->hide();
    c.Option3D1->SetValue(true);
}

void SpgyakWindow::mnuNivelItem_Click(int i) {
    SelectionStart();
    c.Label27->show();
    c.Label28->show();
    c.Label21->hide();
    c.Label29->hide();
    c.Command10->hide();
    c.Command2->show();
    for (int k = 0; k < 3; ++k) c.mnuNivelItem[k]->setChecked(k == i);
    try {
        MakeItemSet(kLevelConditions[i]);
        c.Label27->SetCaption(kLevelCaptions[i]);
        ShowItem(*ItemSet, false);
        szam();
    } catch (const DbError&) {
        P.dialogs().MsgBox(P.TextFor(82), kMsgExclamation, TitleText);
        c.Label19->hide();
        c.Label20->hide();
    }
}

void SpgyakWindow::check() {
    for (QAction* item : c.mnuTopicItem) item->setChecked(false);
}

void SpgyakWindow::mnuTopicItem_Click(int i) {
    SelectionStart();
    c.Label27->hide();
    c.Label28->hide();
    c.Label21->show();
    c.Label29->show();
    c.Command10->hide();
    c.Command2->show();
    check();
    c.mnuTopicItem[i]->setChecked(true);
    try {
        MakeItemSet(kTopicConditions[i]);
        c.Label21->SetCaption(P.TextFor(TopicTextOffset(i)));
        ShowItem(*ItemSet);
        szam();
    } catch (const DbError&) {
        P.dialogs().MsgBox(P.TextFor(82), kMsgExclamation, TitleText);
        c.Label19->hide();
        c.Label20->hide();
    }
}

void SpgyakWindow::keresa() {
    try {
        if (!ItemSet) return;
        ItemSet->FindNext(StartCriterion.toStdString());
        ShowItem(*ItemSet);
    } catch (const DbError&) {
    }
}

void SpgyakWindow::beg_Click(int i) {
    StartCriterion = kStartConditions[i];
    c.Command10->hide();
    c.Command2->show();
    keresa();
    SequentialMode = 1;
    c.Label30->hide();
    c.Label31->hide();
    c.Label32->hide();
}

void SpgyakWindow::so() {
    try {
        ShowItem(*ItemSet);
        for (auto* l : {c.Label17, c.Label18, c.Label19, c.Label20}) l->hide();
        c.Command2->setFocus();
    } catch (const DbError&) {
        if (ItemSet->Eof())
            P.dialogs().MsgBox(P.TextFor(77), kMsgInformation, TitleText);
        else if (ItemSet->Bof())
            P.dialogs().MsgBox(P.TextFor(78), kMsgInformation, TitleText);
    }
}

void SpgyakWindow::Command5_Click() {
    try {
        if (ItemSet && !ItemSet->Bof()) {
            ItemSet->MoveFirst();
            so();
        }
    } catch (const DbError&) {
    }
    SetPosition = 1;
    c.Label30->SetCaption(QString::number(SetPosition));
}

void SpgyakWindow::Command7_Click() {
    try {
        if (ItemSet && !ItemSet->Bof()) {
            ItemSet->MovePrevious();
            so();
        }
        if (ItemSet && !ItemSet->Bof()) --SetPosition;
    } catch (const DbError&) {
    }
    c.Label30->SetCaption(QString::number(SetPosition));
}

void SpgyakWindow::Command8_Click() {
    try {
        if (ItemSet && !ItemSet->Eof()) {
            ItemSet->MoveNext();
            so();
        }
        if (ItemSet && !ItemSet->Eof()) ++SetPosition;
    } catch (const DbError&) {
    }
    c.Label30->SetCaption(QString::number(SetPosition));
}

void SpgyakWindow::Command9_Click() {
    try {
        if (ItemSet && !ItemSet->Eof()) {
            ItemSet->MoveLast();
            so();
        }
    } catch (const DbError&) {
    }
    SetPosition = SetSize;
    c.Label30->SetCaption(QString::number(SetPosition));
}

void SpgyakWindow::Label24_Click() {
    c.Label24->hide();
    c.Label25->SetCaption(P.TextFor(81));
    c.Label25->show();
    c.Label26->show();
}

void SpgyakWindow::Label28_Click() {
    try {
        OpenDatabase();
        auto all = db_->CreateSnapshot("Test1");
        all->Filter = "kulcs2 = '9'";
        ItemSet = all->CreateSnapshot();
        ItemSet->MoveFirst();
        ShowItem(*ItemSet);
    } catch (const DbError&) {
        P.dialogs().MsgBox(P.TextFor(82), kMsgExclamation, TitleText);
    }
}

}  // namespace qz
