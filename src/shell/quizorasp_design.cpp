// The main menu's look.
#include <QMenuBar>

#include "shell/quizorasp.h"

namespace qz {

void QuizoraspWindow::Build(FormBuilder& b) {
    c.mnuhelp = b.AddMenu("mnuhelp", "&Help");
    c.mnuworklang = b.AddMenu("mnuworklang", "&Working language", c.mnuhelp);
    const char* languages[] = {"&English", "&Magyar", "&Français", "E&spañol"};
    for (int i = 0; i < 4; ++i)
        c.worklang[i] = b.AddMarkItem(c.mnuworklang, QString("worklang(%1)").arg(i), QString::fromUtf8(languages[i]));
    c.worklang[0]->setChecked(true);
    c.mnuhow = b.AddItem(c.mnuhelp, "mnuhow", "How to ...");
    c.mnuabout = b.AddItem(c.mnuhelp, "mnuabout", "&About");
    c.mnuprogress = b.AddItem(c.mnuhelp, "mnuprogress", "&Progress ...");
    c.mnuset = b.AddMenu("mnuset", "&Settings");
    c.mnuOnTop = b.AddMarkItem(c.mnuset, "mnuOnTop", "&OnTop");

    b.Window(QString::fromUtf8("QUIZORA ESPAÑOL"), 5100, 5850, 0x808080, VbFont("MS Sans Serif", 13.5, true));
    c.Frame3D1 = &b.AddFrame3D("Frame3D1", 720, 360, 3615, 3510);
    QWidget* f = c.Frame3D1;
    c.activities = &b.AddLabel("activities", "Tasks:", 360, 480, 915, 360, f).Back(0xC0C0C0).AutoSize();
    c.practice = &b.AddOption("practice", "", 840, 960, 1500, 750, f);
    c.test = &b.AddOption("test", "", 840, 1680, 1500, 750, f);
    c.database = &b.AddOption("database", "", 840, 2400, 2655, 750, f).Hidden();
    c.ok = &b.AddButton("ok", "OK", 840, 4200, 1575, 495);
    b.Win().SetDefaultButton(c.ok);
    c.Exi = &b.AddButton("Exi", "END", 2640, 4200, 1575, 495);
    c.change = &b.AddLabel("change", "If you want to change the order of the sentences, click here and wait.",
                           450, 4800, 4155, 540)
                    .Fore(0xFFFFFF).Back(0x404040).Boxed().Centred().Wrap().AutoSize()
                    .Font("MS Sans Serif", 9.75);
    c.change->setCursor(Qt::PointingHandCursor);
    c.Data1 = new DataLink(&b.Win());
    c.Data1->setObjectName("Data1");
    c.Data1->RecordSource = "test1";
    AddDataLink(c.Data1);

    On(c.ok, &QPushButton::clicked, [this] { ok_Click(); });
    On(c.Exi, &QPushButton::clicked, [this] { Exi_Click(); });
    On(c.change, &Label::Click, [this] { change_Click(); });
    for (int i = 0; i < 4; ++i)
        On(c.worklang[i], &QAction::triggered, [this, i] { worklang_Click(i); });
    On(c.mnuhow, &QAction::triggered, [this] { mnuhow_Click(); });
    On(c.mnuabout, &QAction::triggered, [this] { mnuabout_Click(); });
    On(c.mnuprogress, &QAction::triggered, [this] { mnuprogress_Click(); });
    On(c.mnuOnTop, &QAction::triggered, [this] { mnuOnTop_Click(); });
}

}  // namespace qz
