// The review window's look: every control with its place and size in twips, colours and
// font, and whether it is visible at load.
#include "items/item_design.h"
#include "review/hibatst.h"

namespace qz {

void HibatstWindow::Build(FormBuilder& b) {
    c.mnuset = b.AddMenu("mnuset", "&Setting");
    c.mnuOnTop = b.AddMarkItem(c.mnuset, "mnuOnTop", "&OnTop");

    auto& w = b.Window("Failed items", 9630, 6030, 0x004080, VbFont("MS Sans Serif", 9.75, true));
    w.SetKeyPreview(true);

    //                          name        caption         left  top   width height
    c.Command1 = &b.AddButton("Command1", "&S t a r t", 3720, 1680, 2055, 855).Size(13.5);
    c.Command6 = &b.AddButton("Command6", "&Close", 7920, 5400, 1575, 495);
    c.Command2 = &b.AddButton("Command2", "&First", 0, 0, 1335, 375).Hidden();
    c.Command3 = &b.AddButton("Command3", "&Previous", 1320, 0, 1335, 375).Hidden();
    c.Command5 = &b.AddButton("Command5", "&Next", 2640, 0, 1335, 375).Hidden();
    c.Command7 = &b.AddButton("Command7", "&Last", 3960, 0, 1335, 375).Hidden();
    c.Command4 = &b.AddButton("Command4", "&Next", 3960, 2760, 1575, 495).Hidden();
    c.Command8 = &b.AddButton("Command8", "&Solution", 960, 4080, 1575, 495).Hidden();

    c.Label22 = &b.AddLabel("Label22", "", 120, 480, 615, 495).Fore(0xFFFFFF).Back(0x404080).Centred()
                     .Size(13.5).Hidden();
    c.Label11 = &b.AddLabel("Label11", ".", 720, 720, 135, 375).Transparent().Fore(0xFFFFFF).Hidden();
    AddBoxedItem(b, c);

    AddBoxedAnswers(b, c, 3360, 2775, 2280);

    c.Label17 = &b.AddLabel("Label17", "", 960, 3000, 1935, 375).Back(0x00FF00).Boxed().Hidden();
    c.Label18 = &b.AddLabel("Label18", "", 960, 3000, 1935, 375).Back(0x0000FF).Boxed().Hidden();
    c.Label21 = &b.AddLabel("Label21", "Your guess was:", 120, 3600, 2415, 375).Fore(0xFFFFFF).Back(0x004080)
                     .RightAligned().Font("Times New Roman", 12).Hidden();
    c.Label23 = &b.AddLabel("Label23", "", 2640, 3600, 495, 375).Fore(0xFFFFFF).Back(0x404080).Centred()
                     .Size(12).Hidden();
    c.Label19 = &b.AddLabel("Label19", "", 1560, 4680, 495, 375).Fore(0xFFFFFF).Back(0x404080).Centred()
                     .Size(13.5).Hidden();
    c.Label20 = &b.AddLabel("Label20", "", 120, 5160, 4815, 375).Back(0xC0FFFF).Centred()
                     .Font("Times New Roman", 12).Literal().Hidden();
    c.Label30 = &b.AddLabel("Label30", "", 7200, 0, 855, 375).Fore(0xFFFFFF).Back(0x004000).Boxed().Centred()
                     .Size(12).Hidden();
    c.Label32 = &b.AddLabel("Label32", "/", 8040, 0, 255, 375).Transparent().Fore(0xFFFFFF).Centred()
                     .Size(13.5).Hidden();
    c.Label31 = &b.AddLabel("Label31", "", 8280, 0, 855, 375).Fore(0xFFFFFF).Back(0x004000).Boxed().Centred()
                     .Size(12).Hidden();

    c.Data1 = new DataLink(&w);
    c.Data1->setObjectName("Data1");
    c.Data1->RecordSource = "hiba1";

    On(c.Command1, &QPushButton::clicked, [this] { Command1_Click(); });
    On(c.Command2, &QPushButton::clicked, [this] { Command2_Click(); });
    On(c.Command3, &QPushButton::clicked, [this] { Command3_Click(); });
    On(c.Command4, &QPushButton::clicked, [this] { Command4_Click(); });
    On(c.Command5, &QPushButton::clicked, [this] { Command5_Click(); });
    On(c.Command6, &QPushButton::clicked, [this] { Command6_Click(); });
    On(c.Command7, &QPushButton::clicked, [this] { Command7_Click(); });
    On(c.Command8, &QPushButton::clicked, [this] { Command8_Click(); });
    Option3D* options[] = {c.Option3D1, c.Option3D2, c.Option3D3, c.Option3D4};
    for (int i = 0; i < 4; ++i) On(options[i], &Option3D::Click, [this, i] { Option_Click(i); });
    On(c.mnuOnTop, &QAction::triggered, [this] { mnuOnTop_Click(); });
}

}  // namespace qz
