// The test window's look: every control with its place and size in twips, colours and font,
// and whether it is visible at load.
#include "items/item_design.h"
#include "exam/sptest.h"

namespace qz {

// Menus, then the window, then the controls, their timers and data links, and last the signal
// wiring. Every handler relies on the controls stored in c here.
void SptestWindow::Build(FormBuilder& b) {
    // Menus first: the window's outer size includes the menu bar.
    AddTasksMenu(b, c, "&Tasks");
    c.mnuSettings = b.AddMenu("mnuSettings", "Sett&ings");
    c.mnuParameters = b.AddMenu("mnuParameters", "&Parameters", c.mnuSettings);
    c.mnuNumber = b.AddMenu("mnuNumber", "&Number of Sentences", c.mnuParameters);
    const char* numbers[] = {"20", "30", "40", "50"};
    for (int i = 0; i < 4; ++i)
        c.mnuNumeroItem[i] = b.AddMarkItem(c.mnuNumber, QString::fromUtf8("mnuNúmeroItem(%1)").arg(i), numbers[i]);
    // The first entry is only marked as checked; SentenceCount stays 0 until an entry is clicked.
    c.mnuNumeroItem[0]->setChecked(true);
    c.mnuDelay = b.AddMenu("mnuDelay", "&Delay", c.mnuParameters);
    const char* delays[] = {"10sec", "20sec", "30sec"};
    for (int i = 0; i < 3; ++i)
        c.mnuTiempoItem[i] = b.AddMarkItem(c.mnuDelay, QString("mnuTiempoItem(%1)").arg(i), delays[i]);
    c.mnuTiempoItem[0]->setChecked(true);
    c.mnuStart = b.AddMenu("mnuStart", "&Starting point", c.mnuSettings);
    const char* starts[] = {"&1", "51", "1&1", "151", "&201", "251", "&301", "351", "&401", "451", "&501"};
    for (int i = 0; i < 11; ++i) c.beg[i] = b.AddMarkItem(c.mnuStart, QString("beg(%1)").arg(i), starts[i]);
    c.beg[0]->setChecked(true);
    c.mnuOnTop = b.AddMarkItem(c.mnuSettings, "mnuOnTop", "&OnTop");

    // Sizes are in twips, as is every place and size below.
    auto& w = b.Window("T e s t", 9630, 6030, 0x004080, VbFont("MS Sans Serif", 8.25, true));
    w.SetKeyPreview(true);

    //                          name        caption          left  top   width height
    c.Command3 = &b.AddButton("Command3", "&S t a r t", 3600, 1200, 2175, 855).Size(13.5);
    c.Command6 = &b.AddButton("Command6", "&Close", 4200, 5040, 1695, 495);
    // The two Next buttons differ only in their mode, and only one is shown at a time.
    c.Command2 = &b.AddButton("Command2", "&Next", 4320, 2760, 1695, 495).Hidden();
    c.Command4 = &b.AddButton("Command4", "&Next", 4320, 2880, 1695, 495).Hidden();
    c.Command5 = &b.AddButton("Command5", "E&valuation", 7680, 2760, 1575, 495).Hidden();

    c.Label22 = &b.AddLabel("Label22", "", 120, 360, 615, 495).Fore(0xFFFFFF).Back(0x404080).Centred()
                     .Size(13.5).Hidden();
    // Label11 is one of the item labels that ItemLabels shows and hides together.
    c.Label11 = &b.AddLabel("Label11", ".", 720, 600, 135, 255).Transparent().Fore(0xFFFFFF).Hidden();
    AddBoxedItem(b, c);

    // The answer frame is placed by its left, top and width; AddBoxedAnswers creates the option
    // controls that Form_Load passes to AnswerFrame.
    AddBoxedAnswers(b, c, 3840, 2655, 2160);

    // The settings chosen for the next test.
    c.Label19 = &b.AddLabel("Label19", "Number of sentences:", 510, 3480, 2265, 240).Fore(0xFFFFFF)
                     .Back(0x004080).RightAligned().AutoSize().Hidden();
    c.Label25 = &b.AddLabel("Label25", "", 2880, 3360, 615, 375).Fore(0xFFFFFF).Back(0x404080).Boxed()
                     .Centred().Size(13.5).Hidden();
    c.Label20 = &b.AddLabel("Label20", "Delay:", 2085, 3960, 690, 240).Fore(0xFFFFFF).Back(0x004080)
                     .RightAligned().AutoSize().Hidden();
    c.Label23 = &b.AddLabel("Label23", "", 2880, 3840, 735, 375).Fore(0xFFFFFF).Back(0x404080).Boxed()
                     .Size(13.5).Hidden();

    // The score and the way to the failed items.
    c.Frame3D2 = &b.AddFrame3D("Frame3D2", 7560, 3360, 1695, 1950).Hidden();
    // The place is relative to Frame3D2, its parent, not to the window.
    c.Label18 = &b.AddLabel("Label18", "", 360, 360, 1095, 495, c.Frame3D2).Fore(0xFFFFFF).Back(0x000080)
                     .Boxed().Centred().Size(13.5);
    c.Label21 = &b.AddLabel("Label21", "", 360, 1200, 1095, 495, c.Frame3D2).Fore(0xFFFFFF).Back(0x000040)
                     .Boxed().Centred().Size(13.5);
    // The review link is word-wrapped and sized to its text; evalu shows it only when the log has
    // failed items.
    c.Label17 = &b.AddLabel("Label17", "", 240, 4440, 3285, 780).Fore(0xFFFFFF).Back(0x000040).Boxed()
                     .Centred().Wrap().AutoSize().Hidden();
    c.Label17->setCursor(Qt::PointingHandCursor);

    // Owned by the window as its Qt parent; Next and Say start and stop it.
    c.Timer1 = new QTimer(&w);
    c.Timer1->setObjectName("Timer1");
    c.Data1 = new DataLink(&w);
    c.Data1->setObjectName("Data1");
    c.Data1->RecordSource = "test1";
    // The item source is only read; failed answers are written through Data2.
    c.Data1->ReadOnly = true;
    c.Data2 = new DataLink(&w);
    c.Data2->setObjectName("Data2");
    c.Data2->RecordSource = "hiba1";

    On(c.Command3, &QPushButton::clicked, [this] { Command3_Click(); });
    On(c.Command2, &QPushButton::clicked, [this] { Command2_Click(); });
    On(c.Command4, &QPushButton::clicked, [this] { Command4_Click(); });
    On(c.Command5, &QPushButton::clicked, [this] { Command5_Click(); });
    On(c.Command6, &QPushButton::clicked, [this] { Command6_Click(); });
    On(c.Timer1, &QTimer::timeout, [this] { Timer1_Timer(); });
    Option3D* options[] = {c.Option3D1, c.Option3D2, c.Option3D3, c.Option3D4};
    // The index is captured by value, so option i reports letter i, and 0 becomes 'A'.
    for (int i = 0; i < 4; ++i) On(options[i], &Option3D::Click, [this, i] { Option_Click(i); });
    On(c.Label17, &Label::Click, [this] { Label17_Click(); });
    On(c.mnuQuizora, &QAction::triggered, [this] { mnuQuizora_Click(); });
    On(c.mnuPractice, &QAction::triggered, [this] { mnuPractice_Click(); });
    On(c.mnuDatabase, &QAction::triggered, [this] { mnuDatabase_Click(); });
    On(c.mnuOnTop, &QAction::triggered, [this] { mnuOnTop_Click(); });
    for (int i = 0; i < 4; ++i) On(c.mnuNumeroItem[i], &QAction::triggered, [this, i] { mnuNumeroItem_Click(i); });
    for (int i = 0; i < 3; ++i) On(c.mnuTiempoItem[i], &QAction::triggered, [this, i] { mnuTiempoItem_Click(i); });
    // Each starting-point entry passes its index to beg_Click, which looks up
    // catalogue::kStartingPoints with it.
    for (int i = 0; i < 11; ++i) On(c.beg[i], &QAction::triggered, [this, i] { beg_Click(i); });
}

}  // namespace qz
