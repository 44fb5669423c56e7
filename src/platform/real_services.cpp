#include "platform/real_services.h"

#include <QApplication>
#include <QFontDialog>
#include <QFontInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QWidget>
#include <QWindow>
#include <chrono>

namespace qz {

namespace {

QMessageBox::Icon IconFor(int style) {
    switch (style & 0x70) {
        case kMsgStop: return QMessageBox::Critical;
        case kMsgExclamation: return QMessageBox::Warning;
        case kMsgInformation: return QMessageBox::Information;
        default: return QMessageBox::NoIcon;
    }
}

// Modal boxes belong to the window in front, so they appear above the topmost band too.
QWidget* DialogParent() {
    QWidget* w = QApplication::activeWindow();
    return (w && w->isVisible()) ? w : nullptr;
}

}  // namespace

void QtDialogs::MsgBox(const QString& text, int style, const QString& title) {
    QMessageBox box(IconFor(style), title, text, QMessageBox::Ok, DialogParent());
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box.exec();
}

std::optional<QString> QtDialogs::InputBox(const QString& prompt, const QString& title,
                                           const QString& defaultText) {
    QInputDialog dialog(DialogParent(), Qt::WindowStaysOnTopHint);
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    // A long prompt wraps, so the box and its buttons fit a small screen.
    for (QLabel* label : dialog.findChildren<QLabel*>()) label->setWordWrap(true);
    dialog.resize(kInputBoxWidth, dialog.heightForWidth(kInputBoxWidth));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

QFont FontAsInstalled(const QFont& font) {
    // The dialog lists installed families only: a substituted one ("Times New Roman") would
    // match none of them, and the dialog would open on its first font.
    const QFontInfo shown(font);
    QFont installed(shown.family());
    installed.setPointSizeF(font.pointSizeF() > 0 ? font.pointSizeF() : shown.pointSizeF());
    installed.setWeight(font.weight());
    installed.setItalic(font.italic());
    installed.setUnderline(font.underline());
    installed.setStrikeOut(font.strikeOut());
    return installed;
}

std::optional<QFont> QtDialogs::ChooseFont(const QFont& initial) {
    bool ok = false;
    QFont font = QFontDialog::getFont(&ok, FontAsInstalled(initial), DialogParent());
    if (!ok) return std::nullopt;
    return font;
}

void QtDialogs::Beep() { QApplication::beep(); }

void SetStaysOnTop(QWidget* window, bool on) {
    if (!window) return;
    QWindow* handle = window->windowHandle();
    if (!handle) {
        // Not created yet: the flag is simply part of how it will be shown.
        window->setWindowFlag(Qt::WindowStaysOnTopHint, on);
        return;
    }
    // Change the native window's state in place (no re-creation, no move, no resize) and keep
    // the widget's own flags in step, so a later show() does not undo it.
    handle->setFlag(Qt::WindowStaysOnTopHint, on);
    Qt::WindowFlags flags = window->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    window->overrideWindowFlags(flags);
}

void QtWindowManager::SetTopmost(QWidget* window) { SetStaysOnTop(window, true); }
void QtWindowManager::ClearTopmost(QWidget* window) { SetStaysOnTop(window, false); }

ClockRandomSource::ClockRandomSource() : engine_(std::random_device{}()) {}

void ClockRandomSource::Randomize() {
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    engine_.seed(engine_() ^ static_cast<std::uint64_t>(ticks));
}

double ClockRandomSource::Next() {
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine_);
}

}  // namespace qz
