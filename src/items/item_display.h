#pragma once
// The item on screen in practice, test and review: the sentence, the four choices, the
// letters A to D beside them, the point and the running number, and the right letter.
#include <QString>
#include <vector>

namespace qz {

class DataLink;
class Label;
class Recordset;

struct ItemLabels {
    Label* sentence = nullptr;
    Label* a = nullptr;
    Label* b = nullptr;
    Label* c = nullptr;
    Label* d = nullptr;
    Label* right = nullptr;  // the right letter, never shown
    std::vector<Label*> decoration;  // letters, point, running number: shown with the item
    Label* number = nullptr;

    // Copies the record's texts with one blank in front, and the right letter as stored
    // (a Null one as empty, so every answer to it is wrong).
    void ShowRecord(const Recordset& record) const;
    // Binds the texts and the right letter to a data link: shown as stored.
    void Bind(DataLink& link) const;
    // Shows or hides the item with its letters and number (not the right letter).
    void SetVisible(bool on) const;
    void SetNumber(int n) const;
};

// The field as text with one blank in front; Null gives the blank alone.
QString WithBlank(const Recordset& record, const char* field);
// The field as text; Null is an error, as it was for captions that take no blank.
QString Required(const Recordset& record, const char* field);

}  // namespace qz
