#pragma once
// The controls the windows are designed with, on top of Qt widgets. Each keeps the design's
// vocabulary (caption, back colour, boxed, visible) and a Click signal.
#include <QAction>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cstdint>

#include "platform/geometry.h"

namespace qz {

// Design-time setters shared by every control, chainable in the design tables.
template <class T>
class Styled {
public:
    T& Back(std::uint32_t bgr) { return Palette(QPalette::Window, bgr, true); }
    T& Fore(std::uint32_t bgr) { return Palette(QPalette::WindowText, bgr, false); }
    T& Font(const QString& family, double points, bool bold = true) {
        self().setFont(VbFont(family, points, bold));
        return self();
    }
    T& Size(double points) {
        QFont f = self().font();
        f.setPointSizeF(points);
        self().setFont(f);
        return self();
    }
    T& Bold(bool on = true) {
        QFont f = self().font();
        f.setBold(on);
        self().setFont(f);
        return self();
    }
    T& Hidden() {
        self().setVisible(false);
        return self();
    }
    T& Disabled() {
        self().setEnabled(false);
        return self();
    }

protected:
    T& self() { return static_cast<T&>(*this); }
    T& Palette(QPalette::ColorRole role, std::uint32_t bgr, bool fill) {
        QPalette pal = self().palette();
        pal.setColor(role, VbColor(bgr));
        // A button's face is its back colour; a container's fore colour stays its own and
        // does not reach the buttons inside it.
        if (role == QPalette::Window) pal.setColor(QPalette::Button, VbColor(bgr));
        self().setPalette(pal);
        if (fill) self().setAutoFillBackground(true);
        return self();
    }
};

// Shows "&x" as an underlined access letter and "&&" as "&".
QString MnemonicHtml(const QString& caption);

class Label : public QLabel, public Styled<Label> {
    Q_OBJECT
public:
    explicit Label(QWidget* parent);
    void SetCaption(const QString& caption);
    const QString& Caption() const { return caption_; }

    Label& Boxed();
    Label& Centred();
    Label& RightAligned();
    Label& Wrap();
    Label& AutoSize();
    Label& Transparent();
    // Shows the caption as it stands: an "&" is a letter, not an access-key marker. For
    // labels that show content (an item's sentence, choices, solution).
    Label& Literal();

signals:
    void Click();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    // A self-sizing label fits its text again when its font changes.
    void changeEvent(QEvent* e) override;

private:
    void Fit();
    QString caption_;
    bool autoSize_ = false;
    bool literal_ = false;
};

class CommandButton : public QPushButton, public Styled<CommandButton> {
    Q_OBJECT
public:
    explicit CommandButton(QWidget* parent);
    void SetCaption(const QString& caption) { setText(caption); }
    QString Caption() const { return text(); }

protected:
    // Enter presses the button that has the focus.
    void keyPressEvent(QKeyEvent* e) override;
};

// The 3-D option button. Buttons sharing a parent exclude each other; a hidden one that is
// selected clears the others. Selecting one by code counts as a click, as it always has.
class Option3D : public QRadioButton, public Styled<Option3D> {
    Q_OBJECT
public:
    explicit Option3D(QWidget* parent);
    bool Value() const { return isChecked(); }
    void SetValue(bool on);
    // Widens the button for a longer caption, as far as its container allows.
    void SetCaption(const QString& caption);

signals:
    void Click();

private:
    int designWidth_ = -1;
};

// The 3-D frame and panel: raised borders around a group of controls.
class Frame3D : public QFrame, public Styled<Frame3D> {
    Q_OBJECT
public:
    explicit Frame3D(QWidget* parent);
};

// A plain frame with a caption in its top border.
class GroupFrame : public QGroupBox, public Styled<GroupFrame> {
    Q_OBJECT
public:
    explicit GroupFrame(QWidget* parent);
};

class Picture : public QLabel, public Styled<Picture> {
    Q_OBJECT
public:
    explicit Picture(QWidget* parent);
    void SetPicture(const QPixmap& pixmap);
    const QPixmap& PictureData() const { return picture_; }
    // Whether this control shows the same picture as another one.
    bool ShowsPictureOf(const Picture& other) const;
    Picture& Stretch();

signals:
    void Click();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QPixmap picture_;
};

class TextBox : public QLineEdit, public Styled<TextBox> {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent);
};

// A text box of several lines that wraps its text (a sentence), with the few calls of a
// one-line box the windows use. Enter does not break the line: the text is one line that
// wraps. textEdited follows the user's edits only, as in a one-line box.
class MemoBox : public QPlainTextEdit, public Styled<MemoBox> {
    Q_OBJECT
public:
    explicit MemoBox(QWidget* parent);
    QString text() const { return toPlainText(); }
    void setText(const QString& text);
    void insert(const QString& text) { insertPlainText(text); }
    void end(bool) { moveCursor(QTextCursor::End); }
    void setCursorPosition(int) { moveCursor(QTextCursor::Start); }

signals:
    void textEdited(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool setting_ = false;
};

// A plain menu item: it runs its handler and never shows a check box.
QAction* MenuItem(QWidget* owner, const QString& name, const QString& caption);
// A menu item that carries a check mark (a choice or a setting). Only its handler sets the
// mark: a click does not toggle it.
QAction* MarkItem(QWidget* owner, const QString& name, const QString& caption);

}  // namespace qz
