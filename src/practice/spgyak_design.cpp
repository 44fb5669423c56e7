// The practice window's look: every control with its place and size in twips, colours and
// font, and whether it is visible at load.
#include "practice/spgyak.h"

namespace qz {

// Builds the window in three passes: the menu tree, then the window and its controls with their
// twip rectangles and starting visibility, then one handler per clickable control. Each created
// object is kept in c, and the handlers read those pointers, so the connections have to come after
// everything is created.
void SpgyakWindow::Build(FormBuilder& b) {
    // Menus first: the window's outer size includes the menu bar.
    AddTasksMenu(b, c, "&Tasks");
    c.mnuSettings = b.AddMenu("mnuSettings", "Sett&ings");
    c.mnuParameters = b.AddMenu("mnuParameters", "&Parameters", c.mnuSettings);
    // Number of Sentences and Delay hang under Parameters, so both submenus are out of reach while
    // it stays disabled.
    c.mnuParameters->menuAction()->setEnabled(false);
    c.mnuNumber = b.AddMenu("mnuNumber", "&Number of Sentences", c.mnuParameters);
    const char* numbers[] = {"20", "30", "40", "50"};
    // Each item is named with its index, for example mnuNúmeroItem(2) for the caption 30. The name
    // contains a non-ASCII letter, so it is read as UTF-8.
    for (int i = 0; i < 4; ++i)
        c.mnuNumeroItem[i] = b.AddMarkItem(c.mnuNumber, QString::fromUtf8("mnuNúmeroItem(%1)").arg(i), numbers[i]);
    // The first item in each group starts checked, here 20 sentences; the Delay, Level, Topic and
    // Starting point groups below do the same.
    c.mnuNumeroItem[0]->setChecked(true);
    c.mnuDelay = b.AddMenu("mnuDelay", "&Delay", c.mnuParameters);
    const char* delays[] = {"&10sec", "&20sec", "&30sec"};
    for (int i = 0; i < 3; ++i)
        c.mnuTiempoItem[i] = b.AddMarkItem(c.mnuDelay, QString("mnuTiempoItem(%1)").arg(i), delays[i]);
    c.mnuTiempoItem[0]->setChecked(true);
    c.mnuLevel = b.AddMenu("mnuLevel", "&Level", c.mnuSettings);
    const char* levels[] = {"&1", "&2", "&3", "&1-3"};
    for (int i = 0; i < 4; ++i)
        c.mnuNivelItem[i] = b.AddMarkItem(c.mnuLevel, QString("mnuNivelItem(%1)").arg(i), levels[i]);
    c.mnuNivelItem[0]->setChecked(true);
    c.mnuTopic = b.AddMenu("mnuTopic", "&Topic", c.mnuSettings);
    const char* topics[] = {"&Verbs", "Verbs_P&resent", "Verbs_&Past", "Verbs_&Future", "Verbs_&Modal",
                            "Verbs_Infinitive/&Gerund", "Verbs_P&hrasal", "Verbs_&Lexical", "&Nouns",
                            "&Adjectives", "A&dverbials", "&Quantity", "&Linking Words", "Pr&onouns",
                            "Pr&epositions", "&Negation", "&Idioms", "&Word Order"};
    // The 18 here has to match the length of topics, the size of mnuTopicItem and the handler loop
    // at the end.
    for (int i = 0; i < 18; ++i)
        c.mnuTopicItem[i] = b.AddMarkItem(c.mnuTopic, QString("mnuTopicItem(%1)").arg(i), topics[i]);
    c.mnuTopicItem[0]->setChecked(true);
    c.mnustart = b.AddMenu("mnustart", "&Starting point", c.mnuSettings);
    // Item i reads as 50 * i + 1, so beg(2) is 101 and beg(10) is 501. Only every other caption
    // carries an accelerator.
    const char* starts[] = {"&1", "&51", "1&01", "151", "&201", "251", "&301", "351", "&401", "451", "&501"};
    for (int i = 0; i < 11; ++i) c.beg[i] = b.AddMarkItem(c.mnustart, QString("beg(%1)").arg(i), starts[i]);
    c.beg[0]->setChecked(true);
    c.mnuOnTop = b.AddMarkItem(c.mnuSettings, "mnuOnTop", "&OnTop");

    auto& w = b.Window("P r a c t i c e ", 9630, 6015, 0xC0C000, VbFont("MS Sans Serif", 8.25, true));
    w.SetKeyPreview(true);

    //                          name        caption        left  top   width height
    c.Command3 = &b.AddButton("Command3", "&S t a r t", 3720, 1200, 2055, 1095).Size(13.5);
    c.Command6 = &b.AddButton("Command6", "&Close", 8160, 5400, 1335, 495);
    c.Command1 = &b.AddButton("Command1", "S&olution", 960, 3840, 2055, 375).Hidden();
    // Command2 and Command10 have the same caption and overlap, differing only by 120 twips in
    // top. Both start hidden.
    c.Command2 = &b.AddButton("Command2", "Ne&xt", 3960, 2640, 1575, 495).Hidden();
    c.Command10 = &b.AddButton("Command10", "Ne&xt", 3960, 2760, 1575, 495).Hidden();
    // Label22, Label11 and Label13 form one row at top 600, each starting just before the previous
    // one ends: 120 + 615 = 735 > 720, 720 + 135 = 855 > 840.
    c.Label22 = &b.AddLabel("Label22", "", 120, 600, 615, 375).Fore(0xFFFFFF).Back(0x808000).Boxed().Centred().Hidden();
    c.Label11 = &b.AddLabel("Label11", ".", 720, 600, 135, 375).Transparent().Hidden();
    c.Label13 = &b.AddLabel("Label13", "", 840, 600, 8535, 735).Back(0xFFFFFF).Boxed().Wrap()
                     .Font("Times New Roman", 12).Literal().Hidden();
    // Letters A and B sit at left 120, C and D at 4800, each on rows 1680 and 2160. The text
    // beside each letter is not in name order: A pairs with Label14, B with Label12, C with
    // Label15 and D with Label16.
    c.Label1 = &b.AddLabel("Label1", "A", 120, 1680, 375, 375).Fore(0xFFFFFF).Back(0x808000).Centred().Hidden();
    c.Label2 = &b.AddLabel("Label2", "B", 120, 2160, 375, 375).Fore(0xFFFFFF).Back(0x808000).Centred().Hidden();
    c.Label3 = &b.AddLabel("Label3", "C", 4800, 1680, 375, 375).Fore(0xFFFFFF).Back(0x808000).Centred().Hidden();
    c.Label4 = &b.AddLabel("Label4", "D", 4800, 2160, 375, 375).Fore(0xFFFFFF).Back(0x808000).Centred().Hidden();
    c.Label14 = &b.AddLabel("Label14", "", 600, 1680, 4095, 375).Transparent().Size(9.75).Literal().Hidden();
    c.Label12 = &b.AddLabel("Label12", "", 600, 2160, 4095, 375).Transparent().Size(9.75).Literal().Hidden();
    c.Label15 = &b.AddLabel("Label15", "", 5280, 1680, 4215, 375).Transparent().Size(9.75).Literal().Hidden();
    c.Label16 = &b.AddLabel("Label16", "", 5280, 2160, 4215, 375).Transparent().Size(9.75).Literal().Hidden();

    // Controls given f as parent are placed relative to the frame, not to the window.
    c.Frame3D1 = &b.AddFrame3D("Frame3D1", 3480, 3360, 2415, 1350).Hidden();
    QWidget* f = c.Frame3D1;
    // Options 2 to 5 sit beside Label5 to Label8, that is A, B, C and D in a two-by-two grid.
    // Option3D1 is hidden at the grid's centre.
    c.Option3D2 = &b.AddOption("Option3D2", "", 720, 120, 255, 630, f);
    c.Option3D3 = &b.AddOption("Option3D3", "", 720, 840, 375, 390, f);
    c.Option3D4 = &b.AddOption("Option3D4", "", 1800, 120, 255, 630, f);
    c.Option3D5 = &b.AddOption("Option3D5", "", 1800, 840, 375, 390, f);
    c.Option3D1 = &b.AddOption("Option3D1", "", 1080, 600, 375, 390, f).Hidden();
    c.Label5 = &b.AddLabel("Label5", "A", 360, 240, 255, 375, f).Back(0xC0C0C0).Centred().Size(13.5);
    c.Label6 = &b.AddLabel("Label6", "B", 360, 840, 255, 375, f).Back(0xC0C0C0).Centred().Size(13.5);
    c.Label7 = &b.AddLabel("Label7", "C", 1440, 240, 255, 375, f).Back(0xC0C0C0).Centred().Size(13.5);
    c.Label8 = &b.AddLabel("Label8", "D", 1440, 840, 255, 375, f).Back(0xC0C0C0).Centred().Size(13.5);

    c.Label9 = &b.AddLabel("Label9", "", 6000, 4080, 495, 495).Hidden();
    c.Label10 = &b.AddLabel("Label10", "", 6000, 3240, 615, 615).Hidden();
    // Label19 and Label20 share one rectangle and differ only in back colour, so which one is
    // visible decides what fills that spot.
    c.Label19 = &b.AddLabel("Label19", "", 1200, 3240, 1575, 375).Back(0x00FF00).Hidden();
    c.Label20 = &b.AddLabel("Label20", "", 1200, 3240, 1575, 375).Back(0x0000FF).Hidden();
    c.Label17 = &b.AddLabel("Label17", "", 120, 4800, 4695, 375).Back(0xC0FFFF).Centred()
                     .Font("Times New Roman", 12).Literal().Hidden();
    c.Label18 = &b.AddLabel("Label18", "", 1800, 4320, 495, 375).Fore(0xFFFFFF).Back(0x808000).Centred().Hidden();
    c.Label27 = &b.AddLabel("Label27", "", 1080, 120, 495, 375).Fore(0xFFFFFF).Back(0x808000).Boxed().Centred().Hidden();
    c.Label28 = &b.AddLabel("Label28", "Level:", 240, 120, 855, 255).Transparent().Hidden();
    c.Label29 = &b.AddLabel("Label29", "Topic:", 1680, 120, 735, 255).Transparent().Hidden();
    c.Label21 = &b.AddLabel("Label21", "", 2520, 120, 4935, 375).Fore(0xFFFFFF).Back(0x808000).Boxed().Centred()
                     .Font("Times New Roman", 11.25).Hidden();
    // Label30, the "/" of Label32 and Label31 touch edge to edge (7560 + 855 = 8415 against 8400,
    // 8400 + 255 = 8655 against 8640), so they read as a single "a / b" line.
    c.Label30 = &b.AddLabel("Label30", "", 7560, 120, 855, 375).Fore(0xFFFFFF).Back(0x404080).Centred().Hidden();
    c.Label32 = &b.AddLabel("Label32", "/", 8400, 120, 255, 375).Transparent().Centred().Hidden();
    c.Label31 = &b.AddLabel("Label31", "", 8640, 120, 855, 375).Fore(0xFFFFFF).Back(0x000040).Centred().Hidden();

    // Browsing and the record number.
    c.Label23 = &b.AddLabel("Label23", "Record:", 120, 5520, 1815, 375).Transparent().RightAligned().Hidden();
    c.Command5 = &b.AddButton("Command5", "&First", 2040, 5520, 1455, 375).Back(0xE0E0E0).Hidden();
    c.Command7 = &b.AddButton("Command7", "&Previous", 3480, 5520, 1455, 375).Hidden();
    c.Command8 = &b.AddButton("Command8", "&Next", 4920, 5520, 1455, 375).Hidden();
    c.Command9 = &b.AddButton("Command9", "&Last", 6360, 5520, 1455, 375).Hidden();
    c.Label24 = &b.AddLabel("Label24", "If you want to see the number of the current record in the database, click here.",
                            6120, 3720, 3375, 855)
                     .Fore(0xFFFFFF).Back(0x808000).Boxed().Centred().Wrap().Hidden();
    // With AutoSize, 135 is only the starting width. Label25 is right-aligned and overlaps
    // Label26, which begins at 8880.
    c.Label25 = &b.AddLabel("Label25", "", 8760, 4680, 135, 300).Fore(0xFFFFFF).Back(0x404000).Boxed()
                     .RightAligned().AutoSize().Hidden();
    c.Label26 = &b.AddLabel("Label26", "", 8880, 4680, 615, 375).Fore(0xFFFFFF).Back(0x404000).Boxed().Centred().Hidden();
    // These are the only two labels with click handlers below, so only they show the hand cursor.
    for (Label* clickable : {c.Label24, c.Label28}) clickable->setCursor(Qt::PointingHandCursor);

    // Every handler here only forwards to its _Click method, so the behaviour lives in those
    // methods, not in this layout.
    On(c.Command3, &QPushButton::clicked, [this] { Command3_Click(); });
    On(c.Command1, &QPushButton::clicked, [this] { Command1_Click(); });
    On(c.Command2, &QPushButton::clicked, [this] { Command2_Click(); });
    On(c.Command10, &QPushButton::clicked, [this] { Command10_Click(); });
    On(c.Command6, &QPushButton::clicked, [this] { Command6_Click(); });
    On(c.Command5, &QPushButton::clicked, [this] { Command5_Click(); });
    On(c.Command7, &QPushButton::clicked, [this] { Command7_Click(); });
    On(c.Command8, &QPushButton::clicked, [this] { Command8_Click(); });
    On(c.Command9, &QPushButton::clicked, [this] { Command9_Click(); });
    // Options are listed in A to D order, so the captured i runs 0 to 3 for A to D. It is captured
    // by value so each lambda keeps its own letter.
    Option3D* options[] = {c.Option3D2, c.Option3D3, c.Option3D4, c.Option3D5};
    for (int i = 0; i < 4; ++i) On(options[i], &Option3D::Click, [this, i] { Option_Click(i); });
    On(c.Label24, &Label::Click, [this] { Label24_Click(); });
    On(c.Label28, &Label::Click, [this] { Label28_Click(); });
    // These three items are not assigned in this method; the Tasks menu call at the top is the
    // step that is handed c.
    On(c.mnuQuizora, &QAction::triggered, [this] { mnuQuizora_Click(); });
    On(c.mnuTest, &QAction::triggered, [this] { mnuTest_Click(); });
    On(c.mnuDatabase, &QAction::triggered, [this] { mnuDatabase_Click(); });
    On(c.mnuOnTop, &QAction::triggered, [this] { mnuOnTop_Click(); });
    // Each loop bound has to equal the item count created above (4 levels, 18 topics, 11 starting
    // points), or the loop would read past the filled array entries.
    for (int i = 0; i < 4; ++i) On(c.mnuNivelItem[i], &QAction::triggered, [this, i] { mnuNivelItem_Click(i); });
    for (int i = 0; i < 18; ++i) On(c.mnuTopicItem[i], &QAction::triggered, [this, i] { mnuTopicItem_Click(i); });
    for (int i = 0; i < 11; ++i) On(c.beg[i], &QAction::triggered, [this, i] { beg_Click(i); });
}

}  // namespace qz
