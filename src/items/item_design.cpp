#include "items/item_design.h"

#include "platform/form.h"

namespace qz {

BoxedItem AddBoxedItem(FormBuilder& b) {
    // Item texts are shown as they stand: an "&" in them is no access key.
    auto text = [&](const char* name, int l, int t, int w, int h) {
        return &b.AddLabel(name, "", l, t, w, h).Back(0xFFFFFF).Boxed().Font("Times New Roman", 12).Literal().Hidden();
    };
    auto letter = [&](const char* name, const char* caption, int l, int t) {
        return &b.AddLabel(name, caption, l, t, 375, 375).Fore(0xFFFFFF).Back(0x404080).Centred().Hidden();
    };
    BoxedItem item;
    //                       name        left  top   width height
    item.Label13 = text("Label13", 840, 480, 8655, 735);
    item.Label13->Wrap();
    item.Label14 = text("Label14", 600, 1440, 4095, 375);
    item.Label12 = text("Label12", 600, 2160, 4095, 375);
    item.Label15 = text("Label15", 5280, 1440, 4215, 375);
    item.Label16 = text("Label16", 5280, 2160, 4215, 375);
    item.letters = {letter("Label1", "A", 120, 1440), letter("Label2", "B", 120, 2160),
                    letter("Label3", "C", 4800, 1440), letter("Label4", "D", 4800, 2160)};
    return item;
}

}  // namespace qz
