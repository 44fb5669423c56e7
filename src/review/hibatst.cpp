#include "review/hibatst.h"

#include "data/database.h"
#include "data/failed_log.h"
#include "shell/program.h"
#include "texts/own_texts.h"

namespace qz {

void HibatstWindow::Form_Load() {
    answers_.Attach({c.Frame3D1, {c.Option3D1, c.Option3D2, c.Option3D3, c.Option3D4}, c.Option3D5,
                     c.Label9, c.Label10});
    item_ = {c.Label13, c.Label14, c.Label12, c.Label15, c.Label16, c.Label10,
             {c.Label1, c.Label2, c.Label3, c.Label4, c.Label11, c.Label22}, c.Label22};
    c.Data1->DatabaseName = P.globals.DatabasePath;
    // Not topmost by itself: the test's link does that once the window is up.
    OpeningSteps(nullptr);
    TitleText = P.TextFor(66);
    item_.Bind(*c.Data1);
    c.Data1->Bind(c.Label23, "hiba");
    c.Data1->Bind(c.Label19, "felelet2");
    c.Data1->Bind(c.Label20, "felelet1");
    AddDataLink(c.Data1);
}

void HibatstWindow::Form_Unload() { ClearLog(false); }

void HibatstWindow::language() {
    c.Command1->SetCaption(P.TextFor(2));
    c.Command2->SetCaption(P.TextFor(7));
    c.Command3->SetCaption(P.TextFor(8));
    c.Command4->SetCaption(P.TextFor(5));
    c.Command5->SetCaption(P.TextFor(9));
    c.Command6->SetCaption(P.TextFor(4));
    c.Command7->SetCaption(P.TextFor(10));
    c.Command8->SetCaption(P.TextFor(6));
    c.Label21->SetCaption(P.TextFor(67));
    ApplyTitle();
}

void HibatstWindow::Form_KeyPress(QChar key) { answers_.KeyPress(key); }

void HibatstWindow::abso() {
    // No current row (before the first, past the last): the box stays empty.
    const Recordset* rs = c.Data1->IsOpen() ? &c.Data1->GetRecordset() : nullptr;
    c.Label30->SetCaption(rs && rs->HasCurrent() ? QString::number(rs->AbsolutePosition()) : QString());
}

void HibatstWindow::Command1_Click() {
    EndsQuietly([this] {
        // The log as it stands now: tests run while this window was hidden have added to it.
        c.Data1->Refresh();
        if (c.Data1->GetRecordset().RecordCount() <= 1) {
            // The placeholder alone (or not even that): no item to show.
            Message(OwnTextFor(OwnText::NothingToReview, P.globals.LanguageBase), kMsgInformation);
            return;
        }
        // Start hides itself: First takes the focus before it goes.
        c.Command2->show();
        c.Command2->setFocus();
        Window()->SetDefaultButton(c.Command2);
        c.Command1->hide();
        for (QWidget* w : std::initializer_list<QWidget*>{c.Command3, c.Command4, c.Command5, c.Command6,
                                                          c.Command7, c.Command8, c.Frame3D1})
            w->show();
        item_.SetVisible(true);
        c.Label21->show();
        c.Label23->show();
        answers_.Clear();
        answerKept_ = false;
        Recordset& rs = c.Data1->GetRecordset();
        rs.MoveLast();
        LogSize = rs.RecordCount();
        rs.MoveFirst();
        rs.MoveNext();
        P.globals.DisplayNumber = 1;
        item_.SetNumber(1);
        c.Label31->SetCaption(QString::number(LogSize - 1));
        for (Label* l : {c.Label30, c.Label31, c.Label32}) l->show();
        abso();
    });
}

void HibatstWindow::Option_Click(int letter) {
    answers_.Choose(letter);
    const bool right = answers_.IsRight();
    c.Label17->setVisible(right);
    c.Label18->setVisible(!right);
    // As in practice, the first choice on an item shown is the answer kept. The log holds the
    // texts as shown, not the serial: the item is found by them.
    if (answerKept_ || !c.Data1->IsOpen()) return;
    answerKept_ = true;
    try {
        Database& db = c.Data1->GetDatabase();
        const int serial = FindItemSerial(db, c.Label13->Caption().toStdString(), c.Label14->Caption().toStdString(),
                                          c.Label12->Caption().toStdString(), c.Label15->Caption().toStdString(),
                                          c.Label16->Caption().toStdString());
        KeepJudgedAnswer(db, serial, right, AnswerPlace::Review);
    } catch (const DbError&) {
        // The item cannot be looked up: the review goes on without keeping this answer.
    }
}

void HibatstWindow::Command8_Click() {
    c.Label19->show();
    c.Label20->show();
    c.Command2->setFocus();
}

void HibatstWindow::Command4_Click() {
    EndsQuietly([this] {
        Recordset& rs = c.Data1->GetRecordset();
        if (!rs.Eof()) rs.MoveNext();
        if (!rs.Eof()) {
            answers_.Clear();
            answerKept_ = false;
            item_.SetNumber(++P.globals.DisplayNumber);
            for (Label* l : {c.Label17, c.Label18, c.Label19, c.Label20}) l->hide();
            abso();
            return;
        }
        Message(P.TextFor(84), kMsgInformation);
        c.Frame3D1->hide();
        c.Command1->SetCaption(P.TextFor(3));
        c.Command1->show();
        // Restart takes the focus from the buttons that go.
        c.Command1->setFocus();
        Window()->SetDefaultButton(nullptr);
        for (CommandButton* b : {c.Command2, c.Command3, c.Command4, c.Command5, c.Command7, c.Command8}) b->hide();
        item_.SetVisible(false);
        for (Label* l : {c.Label17, c.Label18, c.Label19, c.Label20, c.Label21, c.Label23}) l->hide();
        abso();
    });
}

void HibatstWindow::Browsed() {
    for (Label* l : {c.Label17, c.Label18}) l->hide();
    answers_.Clear();
    answerKept_ = false;
    c.Command2->setFocus();
    abso();
}

void HibatstWindow::Command2_Click() {
    EndsQuietly([this] {
        Recordset& rs = c.Data1->GetRecordset();
        if (rs.Bof()) return;
        rs.MoveFirst();
        rs.MoveNext();
        Browsed();
    });
}

void HibatstWindow::Command3_Click() {
    EndsQuietly([this] {
        Recordset& rs = c.Data1->GetRecordset();
        // The placeholder before the first failed item is never shown as an item.
        if (rs.Bof() || (rs.HasCurrent() && rs.AbsolutePosition() <= 1)) return;
        rs.MovePrevious();
        Browsed();
    });
}

void HibatstWindow::Command5_Click() {
    EndsQuietly([this] {
        Recordset& rs = c.Data1->GetRecordset();
        if (rs.Eof()) return;
        rs.MoveNext();
        Browsed();
    });
}

void HibatstWindow::Command7_Click() {
    EndsQuietly([this] {
        Recordset& rs = c.Data1->GetRecordset();
        if (rs.Eof() || rs.RecordCount() <= 1) return;  // the placeholder alone is no item
        rs.MoveLast();
        Browsed();
    });
}

void HibatstWindow::ClearLog(bool report) {
    if (!c.Data1 || !c.Data1->IsOpen()) return;
    try {
        EmptyFailedLog(c.Data1->GetRecordset());
    } catch (const DbError& e) {
        // Kept whole: the same items come up again in the next review.
        if (report)
            Message(QString("The failed-items log in\n%1\ncould not be emptied; its items stay for the "
                            "next review.\n\n%2")
                        .arg(P.globals.DatabasePath, QString::fromStdString(e.what())),
                    kMsgStop);
    }
}

void HibatstWindow::Command6_Click() {
    c.Command1->SetCaption(P.TextFor(2));
    ClearLog(true);
    for (Label* l : {c.Label17, c.Label18, c.Label19, c.Label20}) l->hide();
    P.SetTopmost(P.Task(TaskWindow::Test));
    Unload();
}

void HibatstWindow::mnuOnTop_Click() { ToggleOnTop(c.mnuOnTop); }

}  // namespace qz
