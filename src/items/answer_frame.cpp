/*
 * AnswerFrame drives the answer options through the parts held in p_. Keys a to d pick or re-click
 * an option, Choose and SetChosen write the letter, and Clear selects the clearing option. A null
 * part makes its method do nothing or return an empty result.
 */
#include "items/answer_frame.h"

#include "platform/controls.h"

namespace qz {

bool AnswerFrame::KeyPress(QChar key) {
    if (key < 'a' || key > 'd' || !p_.frame || !p_.frame->isVisible()) return false;
    // 'a' maps to options[0] and 'd' to options[3].
    Option3D* option = p_.options[key.unicode() - 'a'];
    if (option->Value())
        emit option->Click();  // the same choice again counts again
    else
        option->SetValue(true);
    return true;
}

void AnswerFrame::Clear() {
    if (p_.clearing) p_.clearing->SetValue(true);
}

void AnswerFrame::Choose(int option) { SetChosen(QString(QChar('A' + option))); }

void AnswerFrame::SetChosen(const QString& letter) {
    if (p_.chosen) p_.chosen->SetCaption(letter);
}

QString AnswerFrame::Chosen() const { return p_.chosen ? p_.chosen->Caption() : QString(); }
QString AnswerFrame::Right() const { return p_.right ? p_.right->Caption() : QString(); }

}  // namespace qz
