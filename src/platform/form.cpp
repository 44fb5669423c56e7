#include "platform/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "platform/data_link.h"

namespace qz {

namespace {

// The title bar and borders that the design's outer sizes include.
constexpr int kBorderPx = 4;
constexpr int kCaptionPx = 23;

// A title bar and nothing else: no system menu, no minimise, maximise or close box. Window
// managers read this as the window's functions being move (and resize, which the fixed size
// rules out) only.
constexpr Qt::WindowFlags kNoControlBox =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

// The last frame a window manager put around one of our windows; until one is seen, the
// frame that the design sizes assume.
QMargins knownFrame(kBorderPx, kCaptionPx, kBorderPx, kBorderPx);

// When Enter was last released, in the events' own milliseconds. Under X a held key repeats
// as release-press pairs with one timestamp, often not marked as repeats.
ulong lastEnterRelease = 0;
constexpr ulong kRepeatGapMs = 20;  // no finger releases and presses again this fast

bool IsEnter(const QKeyEvent* key) {
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier;
}

bool IsRepeat(const QKeyEvent* key) {
    if (key->isAutoRepeat()) return true;
    const ulong at = key->timestamp();
    return at != 0 && lastEnterRelease != 0 && at >= lastEnterRelease && at - lastEnterRelease < kRepeatGapMs;
}

}  // namespace

FormWindow::FormWindow(Form* form)
    : QMainWindow(nullptr, kNoControlBox),
      form_(form),
      client_(new QWidget(this)) {
    setObjectName(form->Name());
    client_->setObjectName(form->Name() + "_client");
    client_->setAutoFillBackground(true);
    setCentralWidget(client_);
    qApp->installEventFilter(this);
}

FormWindow::~FormWindow() { qApp->removeEventFilter(this); }

void FormWindow::FitToDesign() {
    // Menus keep the desktop's own font, not the window's design font.
    if (menuWidget()) menuBar()->setFont(QApplication::font());
    const int menu = menuWidget() ? menuBar()->sizeHint().height() : 0;
    // The design's outer size less the title bar and borders, and less the menu bar, which
    // took its height from it too. The design fonts are only matched in metrics, so the
    // window also grows to hold every control, shown or hidden, with a small margin.
    int width = Twips(designSize_.width()) - 2 * kBorderPx;
    int height = Twips(designSize_.height()) - kCaptionPx - 2 * kBorderPx - menu;
    for (QObject* child : client_->children()) {
        if (auto* w = qobject_cast<QWidget*>(child)) {
            width = std::max(width, w->geometry().right() + 1 + kFitMarginPx);
            height = std::max(height, w->geometry().bottom() + 1 + kFitMarginPx);
        }
    }
    const QSize before = size();
    setFixedSize(width, height + menu);
    if (centred_ && size() != before) CentreOnScreen();
}

QMargins FormWindow::FrameMargins() const {
    const QWindow* handle = windowHandle();
    if (handle && handle->isExposed()) knownFrame = handle->frameMargins();
    return knownFrame;
}

void FormWindow::CentreOnScreen() {
    centred_ = true;
    centredWith_ = FrameMargins();
    const QSize screen = ScreenSizeTwips();
    const QSize outer = FrameSize();
    // In twips and single precision, as the positions were always computed.
    const float left =
        (static_cast<float>(screen.width()) - static_cast<float>(PixelsToTwips(outer.width()))) / 2.0f;
    const float top =
        (static_cast<float>(screen.height()) - static_cast<float>(PixelsToTwips(outer.height()))) / 2.0f;
    // A top-level window's position is that of its frame.
    move(Twips(static_cast<int>(std::lround(left))), Twips(static_cast<int>(std::lround(top))));
}

void FormWindow::SetBackground() {
    background_ = true;
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Even when a window manager un-maximises it for a moment, it still covers the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
    setWindowState(Qt::WindowMaximized);
}

void FormWindow::ShowRestored() {
    Qt::WindowStates state = windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
    if (background_) state |= Qt::WindowMaximized;
    if (state != windowState()) setWindowState(state);
    show();
    if (background_) return;  // stays behind the others
    raise();
    activateWindow();
}

void FormWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    // Not from inside the state change itself: once it is over.
    QMetaObject::invokeMethod(this, &FormWindow::KeepState, Qt::QueuedConnection);
}

void FormWindow::KeepState() {
    if (!isVisible() || !form_ || form_->Window() != this) return;
    const Qt::WindowStates state = windowState();
    const bool wrong = background_ ? (state & Qt::WindowMinimized) || !(state & Qt::WindowMaximized)
                                   : (state & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    if (wrong) ShowRestored();
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose && watched == windowHandle()) {
        // Now the real frame is known: centre on it if it is not the one assumed.
        if (centred_ && FrameMargins() != centredWith_) CentreOnScreen();
        return false;
    }
    if (event->type() == QEvent::KeyRelease && IsEnter(static_cast<QKeyEvent*>(event)))
        lastEnterRelease = static_cast<QKeyEvent*>(event)->timestamp();
    if (event->type() != QEvent::KeyPress || !form_ || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    // A key passes the filter once for each widget on its way up: take it at its target only.
    QWidget* target = focusWidget() ? focusWidget() : this;
    if (widget != target) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (keyPreview_ && !key->text().isEmpty() && !(key->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
        form_->Form_KeyPress(key->text().front());
        if (!form_->IsLoaded()) return true;  // the handler closed the window
    }
    if (IsEnter(key)) {
        // Enter presses the focused button, or else the window's default button.
        QPushButton* button = nullptr;
        if (auto* focused = qobject_cast<QPushButton*>(focusWidget()); focused && focused->isVisible())
            button = focused;
        else if (default_ && default_->isVisible() && default_->isEnabled())
            button = default_;
        // A held key repeats only on the button it first pressed: the focus handed on by that
        // press (Restart at a test's end) must not be pressed by the repeats.
        if (IsRepeat(key) && button != enterPressed_) return true;
        enterPressed_ = button;
        if (button) {
            button->click();
            return true;
        }
    }
    return false;
}

void FormWindow::closeEvent(QCloseEvent* event) { event->ignore(); }

FormWindow& FormBuilder::Window(const QString& caption, int width, int height,
                                std::uint32_t back, const QFont& font) {
    window_->setWindowTitle(caption);
    window_->setFont(font);
    window_->SetDesignSize(QSize(width, height));
    QPalette pal = window_->Client()->palette();
    pal.setColor(QPalette::Window, VbColor(back));
    window_->Client()->setPalette(pal);
    return *window_;
}

template <class T>
T& FormBuilder::Place(T* control, const QString& name, int l, int t, int w, int h) {
    control->setObjectName(name);
    control->setGeometry(TwipsRect(l, t, w, h));
    return *control;
}

Label& FormBuilder::AddLabel(const QString& name, const QString& caption, int l, int t, int w,
                             int h, QWidget* parent) {
    auto& label = Place(new Label(parent ? parent : window_->Client()), name, l, t, w, h);
    label.SetCaption(caption);
    return label;
}

CommandButton& FormBuilder::AddButton(const QString& name, const QString& caption, int l, int t,
                                      int w, int h, QWidget* parent) {
    auto& button = Place(new CommandButton(parent ? parent : window_->Client()), name, l, t, w, h);
    button.SetCaption(caption);
    return button;
}

Option3D& FormBuilder::AddOption(const QString& name, const QString& caption, int l, int t, int w,
                                 int h, QWidget* parent) {
    auto& option = Place(new Option3D(parent ? parent : window_->Client()), name, l, t, w, h);
    option.setText(caption);
    return option;
}

Frame3D& FormBuilder::AddFrame3D(const QString& name, int l, int t, int w, int h, QWidget* parent) {
    return Place(new Frame3D(parent ? parent : window_->Client()), name, l, t, w, h);
}

GroupFrame& FormBuilder::AddFrame(const QString& name, const QString& caption, int l, int t, int w,
                                  int h, QWidget* parent) {
    auto& frame = Place(new GroupFrame(parent ? parent : window_->Client()), name, l, t, w, h);
    frame.setTitle(caption);
    return frame;
}

Picture& FormBuilder::AddPicture(const QString& name, int l, int t, int w, int h, QWidget* parent) {
    return Place(new Picture(parent ? parent : window_->Client()), name, l, t, w, h);
}

TextBox& FormBuilder::AddTextBox(const QString& name, int l, int t, int w, int h, QWidget* parent) {
    return Place(new TextBox(parent ? parent : window_->Client()), name, l, t, w, h);
}

MemoBox& FormBuilder::AddMemoBox(const QString& name, int l, int t, int w, int h, QWidget* parent) {
    return Place(new MemoBox(parent ? parent : window_->Client()), name, l, t, w, h);
}

QMenu* FormBuilder::AddMenu(const QString& name, const QString& caption, QMenu* parent) {
    QMenu* menu = parent ? parent->addMenu(caption) : window_->menuBar()->addMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    return menu;
}

QAction* FormBuilder::AddItem(QMenu* menu, const QString& name, const QString& caption) {
    QAction* item = MenuItem(window_, name, caption);
    menu->addAction(item);
    return item;
}

QAction* FormBuilder::AddMarkItem(QMenu* menu, const QString& name, const QString& caption) {
    QAction* item = MarkItem(window_, name, caption);
    menu->addAction(item);
    return item;
}

Form::Form(QString name) : name_(std::move(name)) {}

Form::~Form() {
    // The run is over: discard the window without running its unload handler.
    delete window_;
}

void Form::Load() {
    if (window_) return;
    window_ = new FormWindow(this);
    FormBuilder builder(window_);
    Build(builder);
    if (window_->DesignSize().isValid()) window_->FitToDesign();
    Form_Load();
    if (!window_) return;  // the load handler closed the window again
    // The load wrote the captions of the working language; they may need more room.
    if (window_->DesignSize().isValid()) window_->FitToDesign();
    for (DataLink* link : links_) link->OpenAfterLoad();
}

void Form::Show() {
    Load();
    if (!window_) return;
    window_->ShowRestored();
}

void Form::Hide() {
    if (window_) window_->hide();
}

void Form::Unload() {
    if (!window_) return;
    Form_Unload();
    FormWindow* w = window_;
    window_ = nullptr;
    links_.clear();
    ForgetControls();
    // A handler may be unloading its own window from inside a control's signal: silence the
    // controls now and let Qt delete them when the signal has returned.
    for (QTimer* timer : w->findChildren<QTimer*>()) timer->stop();
    for (QObject* child : w->findChildren<QObject*>()) child->blockSignals(true);
    qApp->removeEventFilter(w);
    w->hide();
    w->deleteLater();
}

void Form::SetMousePointer(Qt::CursorShape shape) {
    if (!window_) return;
    if (shape == Qt::ArrowCursor)
        window_->unsetCursor();
    else
        window_->setCursor(shape);
}

}  // namespace qz
