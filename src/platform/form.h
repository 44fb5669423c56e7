#pragma once
// One lifecycle for every window: Show() loads it when needed (builds the controls from the
// design, runs the load handler, opens its data links) and shows it; Unload() runs the unload
// handler and discards the controls. The Form object and its members live for the whole run.
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

#include "platform/controls.h"

namespace qz {

class Form;
class DataLink;

class FormWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit FormWindow(Form* form);
    ~FormWindow() override;
    QWidget* Client() const { return client_; }
    void SetDefaultButton(CommandButton* button) { default_ = button; }
    CommandButton* DefaultButton() const { return default_; }
    void SetKeyPreview(bool on) { keyPreview_ = on; }
    bool KeyPreview() const { return keyPreview_; }
    // The design's outer size in twips, title bar and borders included.
    QSize DesignSize() const { return designSize_; }
    void SetDesignSize(QSize twips) { designSize_ = twips; }
    // Fixes the window's size from the design and its controls as they now stand (captions
    // included); a centred window stays centred.
    void FitToDesign();
    // Space kept below and right of the lowest and rightmost control, in pixels.
    static constexpr int kFitMarginPx = 12;

    // The window manager's frame around the window: the real one once the window is on the
    // screen, before that the last one seen on any window (the frames are all alike).
    QMargins FrameMargins() const;
    // The outer size in pixels, frame included.
    QSize FrameSize() const { return size().grownBy(FrameMargins()); }
    // Centres the outer frame on the screen. The window stays centred when its size changes
    // or its real frame turns out different from the one assumed.
    void CentreOnScreen();

    // The background window: maximised behind the others for the whole run.
    void SetBackground();
    bool IsBackground() const { return background_; }
    // Shows the window restored from a minimised state; a window in front is also raised.
    void ShowRestored();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // No window has a close box: it is left through its own buttons and menus.
    void closeEvent(QCloseEvent* event) override;
    // The window manager may offer minimise and maximise anyway: undo them.
    void changeEvent(QEvent* event) override;

private:
    void KeepState();
    Form* form_;
    QWidget* client_;
    QPointer<CommandButton> default_;
    // The button the held Enter key first pressed: its auto-repeat presses no other one.
    QPointer<QPushButton> enterPressed_;
    bool keyPreview_ = false;
    bool background_ = false;
    bool centred_ = false;
    QMargins centredWith_;
    QSize designSize_;
};

// Places controls on a window by the design's twips; the window's design file reads as a
// table of these calls.
class FormBuilder {
public:
    explicit FormBuilder(FormWindow* window) : window_(window) {}
    // Caption, outer size in twips, back colour, default font.
    FormWindow& Window(const QString& caption, int width, int height, std::uint32_t back,
                       const QFont& font);
    FormWindow& Win() { return *window_; }

    Label& AddLabel(const QString& name, const QString& caption, int l, int t, int w, int h,
                    QWidget* parent = nullptr);
    CommandButton& AddButton(const QString& name, const QString& caption, int l, int t, int w,
                             int h, QWidget* parent = nullptr);
    Option3D& AddOption(const QString& name, const QString& caption, int l, int t, int w, int h,
                        QWidget* parent = nullptr);
    Frame3D& AddFrame3D(const QString& name, int l, int t, int w, int h, QWidget* parent = nullptr);
    GroupFrame& AddFrame(const QString& name, const QString& caption, int l, int t, int w, int h,
                         QWidget* parent = nullptr);
    Picture& AddPicture(const QString& name, int l, int t, int w, int h, QWidget* parent = nullptr);
    TextBox& AddTextBox(const QString& name, int l, int t, int w, int h, QWidget* parent = nullptr);
    MemoBox& AddMemoBox(const QString& name, int l, int t, int w, int h, QWidget* parent = nullptr);

    QMenu* AddMenu(const QString& name, const QString& caption, QMenu* parent = nullptr);
    // A command item, without a check box.
    QAction* AddItem(QMenu* menu, const QString& name, const QString& caption);
    // An item that carries a check mark: a choice or a setting.
    QAction* AddMarkItem(QMenu* menu, const QString& name, const QString& caption);

private:
    template <class T>
    T& Place(T* control, const QString& name, int l, int t, int w, int h);
    FormWindow* window_;
};

class Form {
public:
    explicit Form(QString name);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const QString& Name() const { return name_; }
    bool IsLoaded() const { return window_ != nullptr; }
    // The window while loaded, else nullptr.
    FormWindow* Window() const { return window_; }

    void Load();
    void Show();
    void Hide();
    void Unload();
    void SetMousePointer(Qt::CursorShape shape);

    // Called by the key filter of the window; only with key preview on.
    virtual void Form_KeyPress(QChar /*key*/) {}

protected:
    // Builds the controls (the window's design).
    virtual void Build(FormBuilder& b) = 0;
    virtual void Form_Load() {}
    virtual void Form_Unload() {}
    // Drops the window's pointers to its controls; called right after Form_Unload.
    virtual void ForgetControls() = 0;
    // Connects a signal to a handler with the window as context: no handler outlives it.
    template <class Sender, class Signal, class Handler>
    void On(Sender* sender, Signal signal, Handler handler) {
        QObject::connect(sender, signal, window_, std::move(handler));
    }
    // Data links are opened once the load handler has run.
    void AddDataLink(DataLink* link) { links_.push_back(link); }

private:
    QString name_;
    FormWindow* window_ = nullptr;
    std::vector<DataLink*> links_;
};

}  // namespace qz
