/*
 * Builds the design controls on Qt widgets. Labels turn "&" access letters into underlined HTML
 * and can resize to their text. Buttons, option buttons and pictures report presses through their
 * own Click signal, and a multi-line box stands in for a one-line one. Menu items get a check mark
 * only from their handlers. Label keeps its raw caption, so Wrap and Literal can show it again
 * under their new rule. Once AutoSize has been called, Fit runs again after each caption or font
 * change.
 */
#include "platform/controls.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <algorithm>

namespace qz {

// Each "&" takes the character after it: "&&" gives one escaped ampersand, and any other pair
// underlines that character. For example, "Save && &Quit" gives "Save &amp; <u>Q</u>uit". A
// trailing "&" has nothing after it, so it is escaped as itself.
QString MnemonicHtml(const QString& caption) {
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        QChar ch = caption[i];
        if (ch == '&' && i + 1 < caption.size()) {
            ++i;
            const QString next = QString(caption[i]).toHtmlEscaped();
            out += caption[i] == '&' ? QStringLiteral("&amp;") : "<u>" + next + "</u>";
        } else {
            out += QString(ch).toHtmlEscaped();
        }
    }
    return out;
}

Label::Label(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextFormat(Qt::PlainText);
}

void Label::SetCaption(const QString& caption) {
    caption_ = caption;
    // A long run of blanks in a wrapping label has always pushed what follows onto a new
    // line; Qt would let the blanks hang at the line's end instead.
    static const QRegularExpression kLongRun(" {20,}");
    // Only the shown text changes; caption_ keeps the blanks, so a later Wrap can apply this rule
    // to the original.
    const QString shown = wordWrap() ? QString(caption).replace(kLongRun, "\n") : caption;
    // Rich text is used only when a marker may be present; HTML would fold "\n" into a space, so
    // the breaks made above become <br>.
    if (!literal_ && shown.contains('&')) {
        setTextFormat(Qt::RichText);
        setText(MnemonicHtml(shown).replace("\n", "<br>"));
    } else {
        setTextFormat(Qt::PlainText);
        setText(shown);
    }
    // Runs after setText, so the size hint already reflects the new caption.
    if (autoSize_) Fit();
}

Label& Label::Boxed() {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    return *this;
}

Label& Label::Centred() {
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return *this;
}

Label& Label::RightAligned() {
    setAlignment(Qt::AlignRight | Qt::AlignTop);
    return *this;
}

Label& Label::Wrap() {
    setWordWrap(true);
    // wordWrap() decides the long-blank rule, so the caption is shown again under it.
    SetCaption(caption_);
    return *this;
}

Label& Label::AutoSize() {
    autoSize_ = true;
    Fit();
    return *this;
}

Label& Label::Transparent() {
    setAutoFillBackground(false);
    return *this;
}

Label& Label::Literal() {
    literal_ = true;
    // Shown again so any "&" already turned into an underline goes back to plain text.
    SetCaption(caption_);
    return *this;
}

// A self-sizing label keeps its width when it wraps and grows only downwards; otherwise it
// grows away from the side it is aligned to.
void Label::Fit() {
    if (wordWrap()) {
        // heightForWidth can return -1, so the guard keeps the label from collapsing.
        const int h = heightForWidth(width());
        if (h > 0) resize(width(), h);
        return;
    }
    const QSize hint = sizeHint();
    QRect r = geometry();
    // Right-aligned keeps the right edge: x 100 and width 50 give right 149; a hint of 80 moves
    // the left to 70.
    if (alignment() & Qt::AlignRight)
        r.setLeft(r.right() + 1 - hint.width());
    else if (alignment() & Qt::AlignHCenter)
        r = QRect(r.center().x() - hint.width() / 2, r.y(), hint.width(), r.height());
    else
        r.setWidth(hint.width());
    r.setHeight(hint.height());
    setGeometry(r);
}

void Label::mouseReleaseEvent(QMouseEvent* e) {
    QLabel::mouseReleaseEvent(e);
    // The click counts only if the button is released inside the control, so dragging off cancels
    // it.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit Click();
}

void Label::changeEvent(QEvent* e) {
    QLabel::changeEvent(e);
    if (e->type() == QEvent::FontChange && autoSize_) Fit();
}

CommandButton::CommandButton(QWidget* parent) : QPushButton(parent) {
    // Without auto-default a focused button does not become the default; Enter is handled in
    // keyPressEvent instead.
    setAutoDefault(false);
}

void CommandButton::keyPressEvent(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(e);
}

Option3D::Option3D(QWidget* parent) : QRadioButton(parent) {
    connect(this, &QAbstractButton::clicked, this, [this] { emit Click(); });
}

void Option3D::SetValue(bool on) {
    // No change emits nothing. setChecked does not emit clicked, so turning the button on by code
    // raises Click here alone.
    if (on == isChecked()) return;
    setChecked(on);
    if (on) emit Click();
}

void Option3D::SetCaption(const QString& caption) {
    // The width at the first SetCaption is kept as the lower bound for every later caption.
    if (designWidth_ < 0) designWidth_ = QRadioButton::width();
    setText(caption);
    int width = std::max(designWidth_, sizeHint().width());
    if (parentWidget()) width = std::min(width, parentWidget()->width() - x() - 2);
    resize(std::max(width, designWidth_), height());
}

Frame3D::Frame3D(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
}

GroupFrame::GroupFrame(QWidget* parent) : QGroupBox(parent) {}

Picture::Picture(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void Picture::SetPicture(const QPixmap& pixmap) {
    picture_ = pixmap;
    setPixmap(pixmap);
}

bool Picture::ShowsPictureOf(const Picture& other) const {
    // Equal cache keys mean the same pixmap data; a null picture never matches, even another null
    // one.
    return !picture_.isNull() && picture_.cacheKey() == other.picture_.cacheKey();
}

Picture& Picture::Stretch() {
    setScaledContents(true);
    return *this;
}

void Picture::mouseReleaseEvent(QMouseEvent* e) {
    QLabel::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit Click();
}

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {}

MemoBox::MemoBox(QWidget* parent) : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    document()->setDocumentMargin(2);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        // setting_ is raised only inside setText, so text set by code does not look like a user
        // edit.
        if (!setting_) emit textEdited(toPlainText());
    });
}

void MemoBox::setText(const QString& text) {
    setting_ = true;
    setPlainText(text);
    setting_ = false;
}

void MemoBox::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Ignored, so the key passes to the parent instead of inserting a line break.
        e->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

QAction* MenuItem(QWidget* owner, const QString& name, const QString& caption) {
    auto* item = new QAction(caption, owner);
    item->setObjectName(name);
    return item;
}

QAction* MarkItem(QWidget* owner, const QString& name, const QString& caption) {
    QAction* item = MenuItem(owner, name, caption);
    item->setCheckable(true);
    // Undo Qt's own toggle before the handlers run: only a handler sets the mark.
    QObject::connect(item, &QAction::triggered, item, [item](bool checked) {
        QSignalBlocker block(item);
        // Connected before any handler, so it runs first and puts back the previous state. The
        // blocker keeps the revert from emitting toggled.
        item->setChecked(!checked);
    });
    return item;
}

}  // namespace qz
