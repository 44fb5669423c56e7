// The How-to window's look: fixed in every working language.
#include "shell/form3.h"

namespace qz {

void Form3Window::Build(FormBuilder& b) {
    b.Window("How to ...", 8295, 5475, 0x808000, VbFont("MS Sans Serif", 8.25, true));
    c.Label1 = &b.AddLabel("Label1", FirstParagraph(), 120, 120, 8055, 2175)
                    .Back(0xC0FFFF).Boxed().Wrap().Font("Times New Roman", 9.75, false);
    c.Label2 = &b.AddLabel("Label2", SecondParagraph(), 120, 2280, 8055, 2535)
                    .Back(0xC0FFFF).Boxed().Wrap().Font("Times New Roman", 9.75, false);
    c.Command1 = &b.AddButton("Command1", "OK", 3360, 4920, 1335, 495).Font("MS Sans Serif", 9.75);
    On(c.Command1, &QPushButton::clicked, [this] { Command1_Click(); });
}

}  // namespace qz
