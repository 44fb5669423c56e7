#pragma once
// Test doubles: they record every call in order and answer from a script.
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

#include "platform/services.h"

namespace qz {

class RecordingDialogs : public Dialogs {
public:
    struct Call {
        QString kind;  // "MsgBox", "InputBox", "ChooseFont", "Beep"
        QString text;  // ChooseFont: the font it opens on, as QFont::toString()
        int style = 0;
        QString title;
    };
    void MsgBox(const QString& text, int style, const QString& title) override;
    std::optional<QString> InputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText) override;
    std::optional<QFont> ChooseFont(const QFont& initial) override;
    void Beep() override;

    std::vector<Call> calls;
    std::deque<std::optional<QString>> inputAnswers;  // empty: the default text is accepted
    std::deque<std::optional<QFont>> fontAnswers;     // empty: cancelled
    // Run inside MsgBox, as if the learner did something while the box is up.
    std::function<void(const Call&)> onMsgBox;

    std::vector<Call> MsgBoxes() const;
};

class RecordingWindowManager : public WindowManager {
public:
    void SetTopmost(QWidget* window) override;
    void ClearTopmost(QWidget* window) override;
    QStringList calls;  // "SetTopmost <objectName>", "ClearTopmost <objectName>"
};

class ScriptedRandom : public RandomSource {
public:
    explicit ScriptedRandom(std::deque<double> values = {}) : values(std::move(values)) {}
    void Randomize() override { ++randomizeCount; }
    // The next scripted value; 0 once the script is used up.
    double Next() override;
    std::deque<double> values;
    int randomizeCount = 0;
};

}  // namespace qz
