#pragma once
// The platform services that windows call and tests replace: message boxes and other modal
// dialogs, the window manager's topmost band, and the random generator.
#include <QFont>
#include <QString>
#include <optional>

class QWidget;

namespace qz {

// Message box styles, as the windows name them: the icon added to the OK button.
enum MsgStyle : int { kMsgOk = 0, kMsgStop = 16, kMsgExclamation = 48, kMsgInformation = 64 };

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A modal box with one OK button; returns when the learner closes it.
    virtual void MsgBox(const QString& text, int style, const QString& title) = 0;
    // The text typed, or nothing when the learner cancelled.
    virtual std::optional<QString> InputBox(const QString& prompt, const QString& title,
                                            const QString& defaultText) = 0;
    virtual std::optional<QFont> ChooseFont(const QFont& initial) = 0;
    virtual void Beep() = 0;
};

class WindowManager {
public:
    virtual ~WindowManager() = default;
    // Into / out of the band of windows kept above all others; never moves, resizes,
    // hides or re-creates the window.
    virtual void SetTopmost(QWidget* window) = 0;
    virtual void ClearTopmost(QWidget* window) = 0;
};

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Re-seed from the clock. Two re-seeds within one clock tick still give different draws.
    virtual void Randomize() = 0;
    // Uniform in [0, 1).
    virtual double Next() = 0;
};

}  // namespace qz
