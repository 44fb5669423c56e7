#pragma once
// The item as the test and the review lay it out alike: the sentence and the four choices in
// white boxes, the letters A to D before the choices, and the framed option buttons. Each window
// keeps its own other controls.
namespace qz {

class FormBuilder;
class Frame3D;
class Label;
class Option3D;

// The boxed item and its framed answers, filled in by the helpers below; the test and review
// windows' controls take these members as they are.
struct BoxedItemControls {
    Label* Label13 = nullptr;  // the sentence
    Label* Label14 = nullptr;  // choice a
    Label* Label12 = nullptr;  // choice b
    Label* Label15 = nullptr;  // choice c
    Label* Label16 = nullptr;  // choice d
    Label* Label1 = nullptr;   // letters A to D before the choices
    Label* Label2 = nullptr;
    Label* Label3 = nullptr;
    Label* Label4 = nullptr;
    Frame3D* Frame3D1 = nullptr;    // the answer options
    Option3D* Option3D1 = nullptr;  // A
    Option3D* Option3D2 = nullptr;  // B
    Option3D* Option3D3 = nullptr;  // C
    Option3D* Option3D4 = nullptr;  // D
    Option3D* Option3D5 = nullptr;  // no choice, never shown
    Label* Label5 = nullptr;        // letters A to D beside the options
    Label* Label6 = nullptr;
    Label* Label7 = nullptr;
    Label* Label8 = nullptr;
    Label* Label9 = nullptr;   // the chosen letter, never shown
    Label* Label10 = nullptr;  // the right letter, never shown
};

void AddBoxedItem(FormBuilder& b, BoxedItemControls& c);

// The framed A–D option buttons, then the chosen and the right letter; the fifth option stays
// hidden and takes the check when no choice is made. Only the frame's place and the second
// column move.
void AddBoxedAnswers(FormBuilder& b, BoxedItemControls& c, int left, int width, int secondColumn);

}  // namespace qz
