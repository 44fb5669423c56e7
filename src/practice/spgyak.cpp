#include "practice/spgyak.h"

#include "data/catalogue.h"
#include "data/draw.h"
#include "data/answers.h"
#include "shell/program.h"
#include "texts/own_texts.h"

namespace qz {

namespace {

int TopicTextOffset(int i) { return catalogue::kTopics[i].textOffset; }

}  // namespace

void SpgyakWindow::Form_Load() {
    answers_.Attach({c.Frame3D1, {c.Option3D2, c.Option3D3, c.Option3D4, c.Option3D5}, c.Option3D1,
                     c.Label9, c.Label10});
    item_ = {c.Label13, c.Label14, c.Label12, c.Label15, c.Label16, c.Label10,
             {c.Label1, c.Label2, c.Label3, c.Label4, c.Label11, c.Label22}, c.Label22};
    SequentialMode = 0;
    OpeningSteps(c.mnuOnTop);
    c.mnuDatabase->setEnabled(P.Authoring());
    try {
        OpenDatabase();
        ItemSet = db_->CreateSnapshot("Test1");
        ItemSet->Sort = "sorrend2";
        ItemSet = ItemSet->CreateSnapshot();
        ItemSet->Filter = "szint >= 1";
        ItemSet = ItemSet->CreateSnapshot();
    } catch (const DbError& e) {
        ItemSet.reset();
        Message(QString::fromStdString(e.what()), kMsgStop);
        BackToMainMenu();
        return;
    }
    try {
        ItemSet->MoveFirst();
    } catch (const DbError&) {
        // No item of any level: the learner can still look for a topic or level that has some.
        Message(P.TextFor(82), kMsgExclamation);
    }
}

void SpgyakWindow::OpenDatabase() {
    db_ = Database::Open(P.globals.DatabasePath.toStdString());
}

void SpgyakWindow::BackToMainMenu() { SwitchTo(P.MainMenu()); }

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
    TasksMenuTexts(c);
    c.mnuSettings->setTitle(P.TextFor(27));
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
    ApplyTitle();
}

void SpgyakWindow::ShowItem(Recordset& source, bool withLevel) {
    item_.ShowRecord(source);
    c.Label18->SetCaption(c.Label10->Caption());
    c.Label17->SetCaption(WithBlank(source, "felelet1"));
    c.Label26->SetCaption(Required(source, "sorszam"));
    if (withLevel) c.Label27->SetCaption(Required(source, "szint"));
    answerKept_ = false;
}

void SpgyakWindow::oke() {
    const bool right = answers_.IsRight();
    c.Label19->setVisible(right);
    c.Label20->setVisible(!right);
    // The first choice on an item shown is the answer; later clicks are the learner exploring.
    if (!answerKept_ && db_) {
        answerKept_ = true;
        KeepJudgedAnswer(*db_, c.Label26->Caption().toInt(), right, AnswerPlace::Practice);
    }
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
    EndsQuietly([this] {
        P.globals.ItemNumber = 1;
        item_.SetNumber(P.globals.ItemNumber);
        c.Command1->show();
        c.Frame3D1->show();
        // Start hides itself: the focus must not fall to Close, where the next Enter would
        // end the practice. In random mode Enter waits for an answer to put it on Next.
        ParkFocus();
        c.Command3->hide();
        // The browsing row belongs to a walk in order only.
        const bool sequential = SequentialMode == 1;
        c.Command2->setVisible(sequential);
        c.Command10->setVisible(!sequential);
        for (auto* b : {c.Command5, c.Command7, c.Command8, c.Command9}) b->setVisible(sequential);
        c.Label23->setVisible(sequential);
        if (!sequential) c.mnustart->menuAction()->setEnabled(false);
        item_.SetVisible(true);
        c.Label24->show();
        if (!ItemSet) return;
        ShowItem(*ItemSet);
        if (!sequential) return;  // random mode: no default button
        c.Command2->setFocus();
        Window()->SetDefaultButton(c.Command2);
    });
}

void SpgyakWindow::Option_Click(int letter) {
    answers_.Choose(letter);
    oke();
}

void SpgyakWindow::Form_KeyPress(QChar key) { answers_.KeyPress(key); }

void SpgyakWindow::Command1_Click() {
    c.Label17->show();
    c.Label18->show();
    if (SequentialMode == 1)
        c.Command2->setFocus();
    else
        c.Command10->setFocus();
}

void SpgyakWindow::Command2_Click() {
    EndsQuietly([this] {
        answers_.Clear();
        ++P.globals.ItemNumber;
        item_.SetNumber(P.globals.ItemNumber);
        for (auto* l : {c.Label17, c.Label18, c.Label19, c.Label20}) l->hide();
        if (!ItemSet) return;
        bool atEnd = ItemSet->Eof();
        if (!atEnd) {
            ItemSet->MoveNext();
            atEnd = ItemSet->Eof();
        }
        if (atEnd) {
            Message(P.TextFor(80), kMsgStop);
            // The restart does not count as an item.
            --P.globals.ItemNumber;
            item_.SetNumber(P.globals.ItemNumber);
            szam();
        }
        ShowItem(*ItemSet);
        ShowPosition();
    });
}

void SpgyakWindow::Command10_Click() {
    EndsQuietly([this] {
        OpenDatabase();
        P.globals.SerialTable = db_->OpenTable("test1");
        Recordset& table = *P.globals.SerialTable;
        table.SetIndex("sorszam");
        const int last = LastSerial(table);  // an empty table ends here
        if (LargestSerial == 0) LargestSerial = static_cast<std::int16_t>(last);
        RandomSource& random = P.random();
        const int serial = DrawBySerial(table, LargestSerial, [&random] {
            random.Randomize();
            return random.Next();
        }, DrawPrecision::Single);
        if (serial == 0) return;  // no serial in range at all
        P.globals.RandomKey = static_cast<float>(serial);
        answers_.Clear();
        ++P.globals.ItemNumber;
        item_.SetNumber(P.globals.ItemNumber);
        ++SetPosition;
        c.Label30->SetCaption(QString::number(SetPosition));
        ShowItem(table);
        for (auto* l : {c.Label17, c.Label18, c.Label19, c.Label20, c.Label21}) l->hide();
    });
}

void SpgyakWindow::Command6_Click() { BackToMainMenu(); }
void SpgyakWindow::mnuQuizora_Click() { BackToMainMenu(); }

void SpgyakWindow::mnuTest_Click() {
    P.Task(TaskWindow::FailedItems).Hide();
    SwitchTo(P.Task(TaskWindow::Test));
}

void SpgyakWindow::mnuDatabase_Click() { SwitchTo(P.Task(TaskWindow::Database)); }

void SpgyakWindow::mnuOnTop_Click() { ToggleOnTop(c.mnuOnTop); }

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
    answers_.Clear();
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
        MakeItemSet(catalogue::kLevels[i].condition);
        c.Label27->SetCaption(catalogue::kLevels[i].caption);
        ShowItem(*ItemSet, false);
        szam();
    } catch (const DbError&) {
        Message(P.TextFor(82), kMsgExclamation);
        c.Label19->hide();
        c.Label20->hide();
    }
}

void SpgyakWindow::check() {
    for (QAction* item : c.mnuTopicItem) item->setChecked(false);
}

void SpgyakWindow::mnuTopicItem_Click(int i) {
    ChooseSet(catalogue::kTopics[i].condition, P.TextFor(TopicTextOffset(i)), i);
}

void SpgyakWindow::ChooseItems(const std::vector<int>& serials) {
    ChooseSet(SerialFilter(serials), OwnTextFor(OwnText::ToRevisit, P.globals.LanguageBase), -1);
}

void SpgyakWindow::ChooseSet(const std::string& condition, const QString& label, int topic) {
    SelectionStart();
    c.Label27->hide();
    c.Label28->hide();
    c.Label21->show();
    c.Label29->show();
    c.Command10->hide();
    c.Command2->show();
    check();
    if (topic >= 0) c.mnuTopicItem[topic]->setChecked(true);
    try {
        MakeItemSet(condition);
        c.Label21->SetCaption(label);
        ShowItem(*ItemSet);
        szam();
    } catch (const DbError&) {
        Message(P.TextFor(82), kMsgExclamation);
        c.Label19->hide();
        c.Label20->hide();
    }
}

void SpgyakWindow::keresa() {
    EndsQuietly([this] {
        if (!ItemSet) return;
        ItemSet->FindNext(StartCriterion.toStdString());
        ShowItem(*ItemSet);
    });
}

void SpgyakWindow::beg_Click(int i) {
    StartCriterion = catalogue::kStartingPoints[i];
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
            Message(P.TextFor(77), kMsgInformation);
        else if (ItemSet->Bof())
            Message(P.TextFor(78), kMsgInformation);
    }
}

void SpgyakWindow::ShowPosition() {
    if (!ItemSet || !ItemSet->HasCurrent()) return;  // the item on display stays, and its number
    SetPosition = ItemSet->AbsolutePosition() + 1;
    c.Label30->SetCaption(QString::number(SetPosition));
}

void SpgyakWindow::Command5_Click() {
    EndsQuietly([this] {
        if (ItemSet && !ItemSet->Bof()) {
            ItemSet->MoveFirst();
            so();
        }
    });
    ShowPosition();
}

void SpgyakWindow::Command7_Click() {
    EndsQuietly([this] {
        if (ItemSet && !ItemSet->Bof()) {
            ItemSet->MovePrevious();
            so();
        }
    });
    ShowPosition();
}

void SpgyakWindow::Command8_Click() {
    EndsQuietly([this] {
        if (ItemSet && !ItemSet->Eof()) {
            ItemSet->MoveNext();
            so();
        }
    });
    ShowPosition();
}

void SpgyakWindow::Command9_Click() {
    EndsQuietly([this] {
        if (ItemSet && !ItemSet->Eof()) {
            ItemSet->MoveLast();
            so();
        }
    });
    ShowPosition();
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
        all->Filter = catalogue::kSpecialSet;
        ItemSet = all->CreateSnapshot();
        ItemSet->MoveFirst();
        ShowItem(*ItemSet);
    } catch (const DbError&) {
        Message(P.TextFor(82), kMsgExclamation);
    }
}

}  // namespace qz
