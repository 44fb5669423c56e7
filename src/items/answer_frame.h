#pragma once
// The answer buttons of practice, test and review: four visible options A to D in a 3-D
// frame, a hidden fifth whose selection clears them, the chosen letter ("0": none) and the
// right letter in two never-shown labels.
#include <QChar>
#include <QString>
#include <array>

namespace qz {

class Frame3D;
class Label;
class Option3D;

class AnswerFrame {
public:
    struct Parts {
        Frame3D* frame = nullptr;
        std::array<Option3D*, 4> options = {};  // A, B, C, D
        Option3D* clearing = nullptr;           // never shown; each window hides its own one
        Label* chosen = nullptr;
        Label* right = nullptr;
    };

    // Called by the window's load, once its controls exist.
    void Attach(const Parts& parts) { p_ = parts; }

    // The small letters a to d choose, and only while the frame is shown: a choice on an
    // unseen item would be judged. Answers whether the key chose.
    bool KeyPress(QChar key);
    // Marks none of the four; selecting the hidden option does it.
    void Clear();
    // The letter of option 0..3 goes into the chosen-letter label.
    void Choose(int option);
    void SetChosen(const QString& letter);
    QString Chosen() const;
    QString Right() const;
    // Exact comparison: a small letter never equals a capital.
    bool IsRight() const { return Chosen() == Right(); }

private:
    Parts p_;
};

}  // namespace qz
