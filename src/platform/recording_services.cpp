#include "platform/recording_services.h"

#include <QWidget>

#include "platform/real_services.h"

namespace qz {

void RecordingDialogs::MsgBox(const QString& text, int style, const QString& title) {
    calls.push_back({"MsgBox", text, style, title});
    if (onMsgBox) onMsgBox(calls.back());
}

std::optional<QString> RecordingDialogs::InputBox(const QString& prompt, const QString& title,
                                                  const QString& defaultText) {
    calls.push_back({"InputBox", prompt, 0, title});
    if (inputAnswers.empty()) return defaultText;
    auto answer = inputAnswers.front();
    inputAnswers.pop_front();
    return answer;
}

std::optional<QFont> RecordingDialogs::ChooseFont(const QFont& initial) {
    calls.push_back({"ChooseFont", initial.toString(), 0, {}});
    if (fontAnswers.empty()) return std::nullopt;
    auto answer = fontAnswers.front();
    fontAnswers.pop_front();
    return answer;
}

void RecordingDialogs::Beep() { calls.push_back({"Beep", {}, 0, {}}); }

std::vector<RecordingDialogs::Call> RecordingDialogs::MsgBoxes() const {
    std::vector<Call> out;
    for (const auto& c : calls)
        if (c.kind == "MsgBox") out.push_back(c);
    return out;
}

// The flag is still applied, so tests can read the window's state as well as the calls.
void RecordingWindowManager::SetTopmost(QWidget* window) {
    calls << "SetTopmost " + window->objectName();
    SetStaysOnTop(window, true);
}

void RecordingWindowManager::ClearTopmost(QWidget* window) {
    calls << "ClearTopmost " + window->objectName();
    SetStaysOnTop(window, false);
}

double ScriptedRandom::Next() {
    if (values.empty()) return 0.0;
    double v = values.front();
    values.pop_front();
    return v;
}

}  // namespace qz
