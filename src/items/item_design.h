#pragma once
// The item as the test and the review lay it out alike: the sentence and the four choices in
// white boxes, the letters A to D before the choices. Each window keeps its own other controls.
#include <array>

namespace qz {

class FormBuilder;
class Label;

struct BoxedItem {
    Label* Label13 = nullptr;  // the sentence
    Label* Label14 = nullptr;  // choice a
    Label* Label12 = nullptr;  // choice b
    Label* Label15 = nullptr;  // choice c
    Label* Label16 = nullptr;  // choice d
    std::array<Label*, 4> letters = {};  // Label1 to Label4
};

BoxedItem AddBoxedItem(FormBuilder& b);

}  // namespace qz
