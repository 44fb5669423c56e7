#include "shell/sobre.h"

#include "shell/program.h"

namespace qz {

void SobreWindow::Form_Load() {
    P.CentreOnScreen(*this);
    if (P.globals.SplashFlag == 0) SetMousePointer(Qt::WaitCursor);
    P.SetTopmost(*this);
    language();
    c.Image1->SetPicture(c.Image3->PictureData());
    c.Timer1->start();
    c.Timer2->start();
}

void SobreWindow::Form_Unload() { c.Timer1->stop(); }

void SobreWindow::language() {
    Window()->setWindowTitle(P.TextFor(89));
    c.Command1->SetCaption(P.TextFor(0));
    c.Label1->SetCaption(P.TextFor(65));
    c.Label4->SetCaption(P.TextFor(87));
    c.Label3->SetCaption(P.TextFor(88));
}

void SobreWindow::Timer1_Timer() {
    P.MainMenu().Show();
    Unload();
    P.globals.SplashFlag = 1;
}

void SobreWindow::Timer2_Timer() {
    if (c.Image1->ShowsPictureOf(*c.Image3))
        c.Image1->SetPicture(c.Image4->PictureData());
    else if (c.Image1->ShowsPictureOf(*c.Image4))
        c.Image1->SetPicture(c.Image5->PictureData());
    else
        c.Image1->SetPicture(c.Image3->PictureData());
}

void SobreWindow::ShowFromMenu() {
    Show();
    c.Timer1->stop();
    c.Command1->setVisible(true);
}

void SobreWindow::Command1_Click() {
    P.MainMenu().Show();
    Unload();
}

void SobreWindow::Image2_Click() {
    P.dialogs().MsgBox(InformationText(), kMsgInformation, "Mi ez?");
}

QString SobreWindow::AuthorLine() {
    // The place is left for the distributor to fill in.
    return QString::fromUtf8("a Quizora Español fejlesztői ([intézet])") + QString(6, ' ') +
           QString::fromUtf8("[helység], 1999.");
}

QString SobreWindow::InformationText() {
    const QString paragraph = QString::fromUtf8(
        "Ez a program egy készülő spanyol nyelvi programcsomag egyik egységének próbaváltozata. "
        "Jelenlegi formájában szabadon másolható, továbbadható és terjeszthető, de kizárólag "
        "ingyenesen. Letölthető a https://www.example.org/quizora/ címről. A fejlesztők nem "
        "vállalnak felelősséget a program telepítése vagy használata közben keletkező hibákért. "
        "A program Qt 6-ra épülő grafikus alkalmazás, amely Linux asztali környezetben fut. "
        "Használat előtt telepíteni kell: a forrásból a mellékelt README első parancsa építi fel "
        "és indítja el. A programfájl bármelyik könyvtárba kerülhet, de az adatfájlnak "
        "(st_data.mdb) mindig a programmal azonos könyvtárban kell lennie. A programmal vagy a "
        "nyelvi anyaggal kapcsolatos észrevételeket, javaslatokat és tanácsokat köszönettel "
        "fogadjuk az alábbi címen:");
    const QString author = QString(6, ' ') + QString::fromUtf8(
        "a Quizora Español fejlesztői, [intézmény], nyelvoktatási fejlesztőcsoport, spanyol munkacsoport");
    const QString address = QString(14, ' ') + QString::fromUtf8("[irányítószám], [város], [utca, házszám]");
    const QString mail = QString(15, ' ') + "E-mail: quizora@example.org";
    return paragraph + "\r\n" + author + "\r\n" + address + "\r\n" + mail;
}

}  // namespace qz
