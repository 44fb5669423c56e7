// The About window's look.
#include "shell/sobre.h"
#include "texts/pictures.h"

namespace qz {

void SobreWindow::Build(FormBuilder& b) {
    b.Window("About ...", 6210, 3720, 0x808000, VbFont("Arial", 8.25, true));
    c.Panel3D1 = &b.AddFrame3D("Panel3D1", 360, 240, 5535, 2790);
    QWidget* p = c.Panel3D1;
    c.Label1 = &b.AddLabel("Label1", "", 600, 600, 2655, 375, p).Centred().Font("Times New Roman", 14.25);
    c.Label4 = &b.AddLabel("Label4", "", 240, 1320, 855, 375, p).RightAligned().Font("MS Sans Serif", 9.75);
    c.Label2 = &b.AddLabel("Label2", AuthorLine(), 1200, 1320, 3735, 615, p)
                    .Back(0xC0C0C0).Wrap().Font("MS Sans Serif", 9.75);
    c.Label3 = &b.AddLabel("Label3", "", 240, 1920, 4485, 510, p).Wrap().AutoSize().Font("Times New Roman", 11.25);
    c.Image2 = &b.AddPicture("Image2", 4800, 1920, 480, 480, p);
    c.Image2->SetPicture(pictures::Disc());
    c.Image2->setCursor(Qt::PointingHandCursor);
    c.Image1 = &b.AddPicture("Image1", 4200, 240, 1095, 975, p).Stretch();
    c.Command1 = &b.AddButton("Command1", "Aceptar", 2400, 3120, 1455, 495).Font("Arial", 12).Back(0x80000005).Hidden();
    c.Image3 = &b.AddPicture("Image3", 360, 3120, 480, 480).Hidden();
    c.Image3->SetPicture(pictures::Kaleidoscope(0));
    c.Image4 = &b.AddPicture("Image4", 960, 3120, 480, 480).Hidden();
    c.Image4->SetPicture(pictures::Kaleidoscope(1));
    c.Image5 = &b.AddPicture("Image5", 1560, 3120, 480, 480).Hidden();
    c.Image5->SetPicture(pictures::Kaleidoscope(2));
    c.Timer1 = new QTimer(&b.Win());
    c.Timer1->setInterval(30);
    c.Timer2 = new QTimer(&b.Win());
    c.Timer2->setInterval(300);

    On(c.Timer1, &QTimer::timeout, [this] { Timer1_Timer(); });
    On(c.Timer2, &QTimer::timeout, [this] { Timer2_Timer(); });
    On(c.Command1, &QPushButton::clicked, [this] { Command1_Click(); });
    On(c.Image2, &Picture::Click, [this] { Image2_Click(); });
}

}  // namespace qz
