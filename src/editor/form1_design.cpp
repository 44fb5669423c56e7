// The editor's look: every control with its place and size in twips, colours and font, and
// whether it is visible at load.
#include "editor/form1.h"

namespace qz {

// Builds the menus and controls, fixes the tab order, creates the data link and connects each
// control to its handler. The handlers and Form_Load use the pointers stored in c here.
void Form1Window::Build(FormBuilder& b) {
    // Menus first: the window's outer size includes the menu bar.
    AddTasksMenu(b, c, "Tas&ks");
    c.mnuOptions = b.AddMenu("mnuOptions", "&Options");
    c.mnuFonts = b.AddItem(c.mnuOptions, "mnuFonts", "&Fonts");
    c.mnutopic = b.AddMenu("mnutopic", "&Topic");
    // There are eighteen captions, one for each entry of mnutopicItem. The array size, this list
    // and both loops over 18 must agree.
    const char* topics[] = {"&Verbs", "Ve&rbs_Present", "V&erbs_Past", "Verbs_&Future", "Verbs_&Modal",
                            "Ver&bs_Phrasal", "Verbs_Infinitive/&Gerund", "Verbs_&Lexical", "&Nouns",
                            "&Adjectives", "A&dverbials", "&Quantity", "Lin&king Words", "&Pronouns",
                            "Prepo&sitions", "Nega&tion", "&Idioms", "&Word Order"};
    for (int i = 0; i < 18; ++i)
        c.mnutopicItem[i] = b.AddMarkItem(c.mnutopic, QString("mnutopicItem(%1)").arg(i), topics[i]);
    // The first topic is marked at load.
    c.mnutopicItem[0]->setChecked(true);
    c.mnuset = b.AddMenu("mnuset", "&Settings");
    c.mnuOnTop = b.AddMarkItem(c.mnuset, "mnuOnTop", "&OnTop");

    // The window's size comes first, then its back colour and font.
    auto& w = b.Window("D a t a b a s e", 9765, 6780, 0x808000, VbFont("MS Sans Serif", 8.25, true));
    const QFont buttons = VbFont("MS Sans Serif", 9.75, true);
    const QFont spanish = VbFont("Times New Roman", 12, true);
    // The number boxes: white on dark, as their labels.
    auto dark = [](TextBox& box) -> TextBox& {
        QPalette pal = box.palette();
        pal.setColor(QPalette::Base, VbColor(0x404000));
        pal.setColor(QPalette::Text, VbColor(0xFFFFFF));
        box.setPalette(pal);
        return box;
    };
    // Every command button except Start is made hidden with the bold button font; Command10_Click
    // shows them.
    auto button = [&](const char* name, const char* caption, int l, int t, int wd, int h) {
        CommandButton& x = b.AddButton(name, caption, l, t, wd, h).Hidden();
        x.setFont(buttons);
        return &x;
    };

    //                            name         caption         left  top   width height
    c.Command10 = &b.AddButton("Command10", "&S t a r t", 3600, 1320, 2175, 855).Font("MS Sans Serif", 13.5);
    c.Label6 = &b.AddLabel("Label6", "Level:", 240, 240, 795, 255).Fore(0xFFFFFF).Back(0x808000)
                    .RightAligned().AutoSize().Hidden();
    // The level box is larger and centred; the serial box below is right-aligned, as numbers are.
    c.Text2 = &dark(b.AddTextBox("Text2", 1080, 240, 615, 480)).Font("MS Sans Serif", 13.5).Hidden();
    c.Text2->setAlignment(Qt::AlignCenter);
    c.Label11 = &b.AddLabel("Label11", "Topic:", 1920, 240, 795, 255).Fore(0xFFFFFF).Back(0x808000)
                     .RightAligned().AutoSize().Hidden();
    c.Label10 = &b.AddLabel("Label10", "", 2760, 240, 6375, 495).Fore(0xFFFFFF).Back(0x404000).Boxed()
                     .Centred().Font("Times New Roman", 12).Hidden();
    c.Text1 = &dark(b.AddTextBox("Text1", 120, 960, 735, 420)).Font("MS Sans Serif", 12).Hidden();
    c.Text1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Label7 stands between the serial box and the sentence, right after the serial.
    c.Label7 = &b.AddLabel("Label7", ".", 840, 1080, 255, 255).Back(0x808000).Centred()
                    .Font("MS Sans Serif", 12).Hidden();
    c.Text3 = &b.AddMemoBox("Text3", 1080, 960, 8415, 735).Hidden();
    c.Label1 = &b.AddLabel("Label1", "A", 120, 1920, 375, 375).Fore(0xFFFFFF).Back(0x404000).Boxed().Centred()
                    .Font("MS Sans Serif", 12).Hidden();
    c.Label2 = &b.AddLabel("Label2", "B", 120, 2400, 375, 375).Fore(0xFFFFFF).Back(0x404000).Boxed().Centred()
                    .Font("MS Sans Serif", 12).Hidden();
    c.Label3 = &b.AddLabel("Label3", "C", 4800, 1920, 375, 375).Fore(0xFFFFFF).Back(0x404000).Boxed().Centred()
                    .Font("MS Sans Serif", 12).Hidden();
    c.Label4 = &b.AddLabel("Label4", "D", 4800, 2400, 375, 375).Fore(0xFFFFFF).Back(0x404000).Boxed().Centred()
                    .Font("MS Sans Serif", 12).Hidden();
    c.Text4 = &b.AddTextBox("Text4", 600, 1920, 4095, 420).Hidden();
    c.Text5 = &b.AddTextBox("Text5", 600, 2400, 4095, 420).Hidden();
    c.Text6 = &b.AddTextBox("Text6", 5280, 1920, 4215, 420).Hidden();
    c.Text7 = &b.AddTextBox("Text7", 5280, 2400, 4215, 420).Hidden();
    c.Label5 = &b.AddLabel("Label5", "Solution:", 1980, 3120, 975, 255).Fore(0xFFFFFF).Back(0x808000)
                    .RightAligned().AutoSize().Hidden();
    c.Text10 = &dark(b.AddTextBox("Text10", 3000, 3000, 495, 420)).Font("MS Sans Serif", 12).Hidden();
    c.Text10->setAlignment(Qt::AlignCenter);
    c.Text8 = &b.AddTextBox("Text8", 3600, 3000, 4455, 420).Hidden();
    // The six boxes that take Spanish letters share one font; the three number boxes keep their
    // own.
    c.Text3->setFont(spanish);
    for (TextBox* box : {c.Text4, c.Text5, c.Text6, c.Text7, c.Text8}) box->setFont(spanish);

    c.Command6 = button("Command6", "&First", 480, 3480, 2175, 495);
    c.Command3 = button("Command3", "&Previous", 480, 3960, 2175, 495);
    c.Command7 = button("Command7", "Ne&xt", 480, 4440, 2175, 495);
    c.Command8 = button("Command8", "&Last", 480, 4920, 2175, 495);
    c.Command1 = button("Command1", "&New", 3840, 3720, 2175, 495);
    c.Command5 = button("Command5", "F&ind first", 7080, 3480, 2175, 495);
    c.Command11 = button("Command11", "Fin&d next", 7080, 3960, 2175, 495);
    c.Command4 = button("Command4", "D&elete ", 7080, 4440, 2175, 495);
    c.Command2 = button("Command2", "&Close", 7080, 4920, 2175, 495);
    c.Command12 = button("Command12", "C&hr", 0, 5520, 615, 495);
    // The help line stands beside Chr and is tall enough for the lower parts of ¡ ¿ [ @ /.
    c.Label12 = &b.AddLabel("Label12", kHelpLine, 600, 5520, 8655, 510).Back(0xC0FFFF).Boxed().Centred()
                     .Font("Times New Roman", 14.25).Hidden();

    // Tab walks an item as it is written; the serial, proposed by New, comes last.
    QWidget* order[] = {c.Text2,    c.Text3,    c.Text4,    c.Text5,    c.Text6,    c.Text7,
                        c.Text8,    c.Text10,   c.Command6, c.Command3, c.Command7, c.Command8,
                        c.Command1, c.Command5, c.Command11, c.Command4, c.Command2, c.Command12,
                        c.Text1};
    // Each call links one pair of controls, so the whole chain follows the list from Text2 through
    // to Text1.
    for (std::size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);

    // The link is a child of the window, so Qt deletes it along with the window. Only the table is
    // named here; Form_Load supplies the bank's path.
    c.Data1 = new DataLink(&w);
    c.Data1->setObjectName("Data1");
    c.Data1->RecordSource = "test1";

    On(c.Command10, &QPushButton::clicked, [this] { Command10_Click(); });
    On(c.Command6, &QPushButton::clicked, [this] { Command6_Click(); });
    On(c.Command3, &QPushButton::clicked, [this] { Command3_Click(); });
    On(c.Command7, &QPushButton::clicked, [this] { Command7_Click(); });
    On(c.Command8, &QPushButton::clicked, [this] { Command8_Click(); });
    On(c.Command1, &QPushButton::clicked, [this] { Command1_Click(); });
    On(c.Command4, &QPushButton::clicked, [this] { Command4_Click(); });
    On(c.Command2, &QPushButton::clicked, [this] { Command2_Click(); });
    On(c.Command5, &QPushButton::clicked, [this] { Command5_Click(); });
    On(c.Command11, &QPushButton::clicked, [this] { Command11_Click(); });
    On(c.Command12, &QPushButton::clicked, [this] { Command12_Click(); });
    On(c.mnuQuizora, &QAction::triggered, [this] { mnuQuizora_Click(); });
    On(c.mnuPractice, &QAction::triggered, [this] { mnuPractice_Click(); });
    On(c.mnuTest, &QAction::triggered, [this] { mnuTest_Click(); });
    On(c.mnuFonts, &QAction::triggered, [this] { mnuFonts_Click(); });
    On(c.mnuOnTop, &QAction::triggered, [this] { mnuOnTop_Click(); });
    // Each topic item captures its own index, which mnutopicItem_Click uses to pick the topic from
    // catalogue::kTopics.
    for (int i = 0; i < 18; ++i) On(c.mnutopicItem[i], &QAction::triggered, [this, i] { mnutopicItem_Click(i); });
}

}  // namespace qz
