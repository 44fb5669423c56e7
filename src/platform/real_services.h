#pragma once
#include <random>

#include "platform/services.h"

namespace qz {

class QtDialogs : public Dialogs {
public:
    // The input box's width in pixels: its prompt wraps within it, so it fits an 800 x 600 screen.
    static constexpr int kInputBoxWidth = 520;
    void MsgBox(const QString& text, int style, const QString& title) override;
    std::optional<QString> InputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText) override;
    std::optional<QFont> ChooseFont(const QFont& initial) override;
    void Beep() override;
};

class QtWindowManager : public WindowManager {
public:
    void SetTopmost(QWidget* window) override;
    void ClearTopmost(QWidget* window) override;
};

// Seeded once; each Randomize stirs the clock into the running state instead of restarting
// from a seed, so draws within one clock tick stay independent.
class ClockRandomSource : public RandomSource {
public:
    ClockRandomSource();
    void Randomize() override;
    double Next() override;

private:
    std::mt19937_64 engine_;
};

// The font with the installed family it resolves to, for the font dialog to select it.
QFont FontAsInstalled(const QFont& font);

// Puts the window in or out of the topmost band; shared by the real window manager.
void SetStaysOnTop(QWidget* window, bool on);

}  // namespace qz
