// The language window's look: fixed captions, shown before any working language exists.
#include "shell/lang.h"
#include "texts/pictures.h"

namespace qz {

void LangWindow::Build(FormBuilder& b) {
    using pictures::Flag;
    b.Window(QString::fromUtf8("Quizora  Español"), 5070, 3765, 0x808080,
                       VbFont("MS Sans Serif", 8.25, true));
    c.Label2 = &b.AddFrame("Label2", "Elija la lengua de trabajo:", 240, 1080, 4575, 2175).Fore(0xFFFFFF);
    QWidget* f = c.Label2;
    const QFont buttonFont = VbFont("Arial", 9.75, true);
    c.Command1 = &b.AddButton("Command1", "&English", 840, 480, 1335, 375, f);
    c.Command2 = &b.AddButton("Command2", QString::fromUtf8("&Français"), 840, 960, 1335, 375, f);
    c.Command3 = &b.AddButton("Command3", "&Deutsch", 840, 1440, 1335, 375, f).Disabled();
    c.Command4 = &b.AddButton("Command4", "&Italiano", 3000, 960, 1335, 375, f).Disabled();
    c.Command5 = &b.AddButton("Command5", QString::fromUtf8("E&spañol"), 3000, 480, 1335, 375, f);
    c.Command6 = &b.AddButton("Command6", "&Magyar", 3000, 1440, 1335, 375, f);
    CommandButton* buttons[] = {c.Command1, c.Command2, c.Command3, c.Command4, c.Command5, c.Command6};
    const Flag flags[] = {Flag::English, Flag::French, Flag::German, Flag::Italian, Flag::Spanish, Flag::Hungarian};
    for (int i = 0; i < 6; ++i) {
        buttons[i]->setFont(buttonFont);
        const QRect r = buttons[i]->geometry();
        c.Image[i] = &b.AddPicture(QString("Image(%1)").arg(i), 0, 0, 375, 375, f).Stretch();
        c.Image[i]->move(r.x() - Twips(375), r.y());
        c.Image[i]->SetPicture(pictures::FlagOf(flags[i]));
    }
    c.Image1 = &b.AddPicture("Image1", 360, 120, 975, 855).Stretch();
    c.Image1->SetPicture(pictures::Decoration(0));
    c.Image2 = &b.AddPicture("Image2", 3840, 0, 975, 1095).Stretch();
    c.Image2->SetPicture(pictures::Decoration(1));
    c.Label3 = &b.AddLabel("Label3", "BIENVENIDO  A", 1680, 360, 1830, 240)
                    .Centred().Fore(0xFFFFFF).Font("Arial", 11.25);
    c.Label1 = &b.AddLabel("Label1", QString::fromUtf8("QUIZORA  ESPAÑOL"), 1320, 600, 2670, 240)
                    .Centred().Fore(0xFFFFFF).Font("Arial", 11.25);

    On(c.Command1, &QPushButton::clicked, [this] { Command1_Click(); });
    On(c.Command2, &QPushButton::clicked, [this] { Command2_Click(); });
    On(c.Command5, &QPushButton::clicked, [this] { Command5_Click(); });
    On(c.Command6, &QPushButton::clicked, [this] { Command6_Click(); });
    c.Command1->setFocus();
}

}  // namespace qz
