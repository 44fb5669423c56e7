#include "items/item_design.h"

#include "platform/form.h"

namespace qz {

void AddBoxedItem(FormBuilder& b, BoxedItemControls& c) {
    // Item texts are shown as they stand: an "&" in them is no access key.
    auto text = [&](const char* name, int l, int t, int w, int h) {
        return &b.AddLabel(name, "", l, t, w, h).Back(0xFFFFFF).Boxed().Font("Times New Roman", 12).Literal().Hidden();
    };
    auto letter = [&](const char* name, const char* caption, int l, int t) {
        return &b.AddLabel(name, caption, l, t, 375, 375).Fore(0xFFFFFF).Back(0x404080).Centred().Hidden();
    };
    //                  name        left  top   width height
    c.Label13 = text("Label13", 840, 480, 8655, 735);
    c.Label13->Wrap();
    c.Label14 = text("Label14", 600, 1440, 4095, 375);
    c.Label12 = text("Label12", 600, 2160, 4095, 375);
    c.Label15 = text("Label15", 5280, 1440, 4215, 375);
    c.Label16 = text("Label16", 5280, 2160, 4215, 375);
    c.Label1 = letter("Label1", "A", 120, 1440);
    c.Label2 = letter("Label2", "B", 120, 2160);
    c.Label3 = letter("Label3", "C", 4800, 1440);
    c.Label4 = letter("Label4", "D", 4800, 2160);
}

void AddBoxedAnswers(FormBuilder& b, BoxedItemControls& c, int left, int width, int secondColumn) {
    c.Frame3D1 = &b.AddFrame3D("Frame3D1", left, 3480, width, 1350).Hidden();
    QWidget* f = c.Frame3D1;
    const int second = secondColumn - 480;  // the letter sits left of its option
    c.Option3D1 = &b.AddOption("Option3D1", "", 720, 240, 375, 390, f);
    c.Option3D2 = &b.AddOption("Option3D2", "", 720, 720, 375, 390, f);
    c.Option3D3 = &b.AddOption("Option3D3", "", secondColumn, 240, 375, 390, f);
    c.Option3D4 = &b.AddOption("Option3D4", "", secondColumn, 720, 375, 390, f);
    c.Option3D5 = &b.AddOption("Option3D5", "", 1080, 480, 375, 390, f).Hidden();
    auto letter = [&](const char* name, const char* caption, int l, int t) {
        return &b.AddLabel(name, caption, l, t, 255, 375, f).Back(0xC0C0C0).Centred().Size(13.5);
    };
    c.Label5 = letter("Label5", "A", 240, 240);
    c.Label6 = letter("Label6", "B", 240, 720);
    c.Label7 = letter("Label7", "C", second, 240);
    c.Label8 = letter("Label8", "D", second, 720);
    c.Label9 = &b.AddLabel("Label9", "", 6720, 4200, 495, 495).Hidden();
    c.Label10 = &b.AddLabel("Label10", "", 6720, 3360, 495, 495).Hidden();
}

}  // namespace qz
