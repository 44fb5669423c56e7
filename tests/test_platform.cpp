// The platform layer: controls, keys, the random generator.
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <filesystem>
#include <set>

#include "data/database.h"
#include "platform/controls.h"
#include "platform/data_link.h"
#include "platform/form.h"
#include "platform/real_services.h"
#include "support/fixtures.h"

namespace qz {
namespace {

// Randomize is called before every draw, so many reseeds fall inside one clock tick; the set must
// still hold 1000 distinct values, each in [0, 1), so a reseed in the same tick must not replay
// the previous draw.
TEST(Random, DrawsAfterReseedsInOneClockTickStillDiffer) {
    ClockRandomSource random;
    std::set<double> seen;
    for (int i = 0; i < 1000; ++i) {
        random.Randomize();
        const double r = random.Next();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        seen.insert(r);
    }
    EXPECT_EQ(seen.size(), 1000u);
}

// Each "&" underlines the character after it, "&&" shows one escaped ampersand, and a trailing "&"
// has nothing to mark, so it is kept as an escaped ampersand; "<" and ">" are escaped so that a
// caption is never read as markup.
TEST(Captions, AccessKeyMarkersAndLongRunsOfBlanks) {
    struct Case { const char* caption; const char* html; };
    const Case cases[] = {
        {"&OK", "<u>O</u>K"},
        {"Ver&bs_&Tenses", "Ver<u>b</u>s_<u>T</u>enses"},
        {"Fish && <chips>", "Fish &amp; &lt;chips&gt;"},
        {"End&", "End&amp;"},
    };
    for (const auto& c : cases) EXPECT_EQ(MnemonicHtml(c.caption), c.html) << c.caption;
    QWidget parent;
    Label label(&parent);
    // A wrapping label shows a run of 30 blanks as a line break, while Caption() still returns the
    // caption exactly as set.
    label.Wrap();
    label.SetCaption("one" + QString(30, ' ') + "two");
    EXPECT_EQ(label.text(), "one\ntwo");
    EXPECT_EQ(label.Caption(), "one" + QString(30, ' ') + "two");

    // A content label shows "&" as a letter, however it is styled.
    Label caption(&parent), content(&parent);
    // Wrap() and Literal() chain, so each returns the label; the literal label keeps "&" and tags
    // as plain text, while the default label turns its caption into rich text.
    content.Wrap().Literal();
    for (const char* text : {"R&B", " Tom && Jerry", "&<b>x</b>"}) {
        caption.SetCaption(text);
        content.SetCaption(text);
        EXPECT_EQ(content.text(), text);
        EXPECT_EQ(content.textFormat(), Qt::PlainText) << text;
        EXPECT_EQ(caption.textFormat(), Qt::RichText) << text;
    }
}

// Setting an option from code emits Click just as a user click would. Choosing the hidden option
// clears the visible one without a second Click, so a hidden option can stand for "no choice".
TEST(Controls, HiddenOptionClearsTheOthersAndCodeSelectionCountsAsClick) {
    QWidget frame;
    Option3D a(&frame), none(&frame);
    none.hide();
    int clicks = 0;
    QObject::connect(&a, &Option3D::Click, [&] { ++clicks; });
    a.SetValue(true);
    EXPECT_EQ(clicks, 1);
    none.SetValue(true);
    EXPECT_FALSE(a.Value());
    EXPECT_EQ(clicks, 1);
}

// Triggering a mark item does not toggle it: the handler sees the mark unchanged, and afterwards
// it is still unchanged, so only the handler decides the mark.
TEST(Controls, MarkItemMarkIsSetOnlyByItsHandler) {
    QWidget owner;
    QAction* item = MarkItem(&owner, "mnuOnTop", "&OnTop");
    bool seenBefore = true;
    QObject::connect(item, &QAction::triggered, [&] { seenBefore = item->isChecked(); });
    item->trigger();
    EXPECT_FALSE(seenBefore);
    EXPECT_FALSE(item->isChecked());
    item->setChecked(true);
    item->trigger();
    EXPECT_TRUE(seenBefore);
    EXPECT_TRUE(item->isChecked());

    // A command item has no check box to mark, whatever its handler does.
    QAction* command = MenuItem(&owner, "mnuQuizora", "&Quizora");
    QObject::connect(command, &QAction::triggered, [command] { command->setChecked(true); });
    command->trigger();
    EXPECT_FALSE(command->isCheckable());
    EXPECT_FALSE(command->isChecked());
}

// A small window with a key preview, two buttons and a text box.
class KeyWindow : public Form {
public:
    KeyWindow() : Form("KeyWindow") {}
    CommandButton* first = nullptr;
    CommandButton* second = nullptr;
    TextBox* box = nullptr;
    QString previewed;
    int firstClicks = 0, secondClicks = 0;
    // Build turns on key preview, so the window gets each typed character here before the focused
    // control does.
    void Form_KeyPress(QChar key) override { previewed += key; }

protected:
    void Build(FormBuilder& b) override {
        b.Window("Keys", 4000, 3000, 0xC0C0C0, VbFont("MS Sans Serif", 8.25, true));
        b.Win().SetKeyPreview(true);
        first = &b.AddButton("first", "&Go", 100, 100, 1200, 400);
        second = &b.AddButton("second", "&Stop", 1500, 100, 1200, 400);
        box = &b.AddTextBox("box", 100, 800, 2000, 400);
        // With second as the default button, Enter in the text box clicks second rather than
        // first.
        b.Win().SetDefaultButton(second);
        QObject::connect(first, &QPushButton::clicked, [this] { ++firstClicks; });
        QObject::connect(second, &QPushButton::clicked, [this] { ++secondClicks; });
    }
    // Resets each control pointer that Build sets.
    void ForgetControls() override { first = second = nullptr; box = nullptr; }
};

// 'x' reaches the preview; Return and Space click the focused button; Return in the text box
// clicks the default button; Alt+G clicks the button captioned "&Go".
TEST(Keys, PreviewEnterSpaceAndAccessKeys) {
    KeyWindow w;
    w.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.Window()));
    w.first->setFocus();
    QTest::keyClick(w.first, 'x');
    EXPECT_EQ(w.previewed, "x");
    QTest::keyClick(w.first, Qt::Key_Return);  // the focused button
    EXPECT_EQ(w.firstClicks, 1);
    EXPECT_EQ(w.secondClicks, 0);
    QTest::keyClick(w.first, Qt::Key_Space);
    EXPECT_EQ(w.firstClicks, 2);
    w.box->setFocus();
    QTest::keyClick(w.box, Qt::Key_Return);  // no button has the focus: the default one
    EXPECT_EQ(w.secondClicks, 1);
    // The access-key click may arrive after keyClick returns, so the count is polled with
    // qWaitFor.
    QTest::keyClick(w.Window(), Qt::Key_G, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.firstClicks == 3; }));
    w.Unload();
}

// A window with a title bar only, and one that stands in the background.
class PlainWindow : public Form {
public:
    explicit PlainWindow(bool background) : Form("PlainWindow"), background_(background) {}

protected:
    void Build(FormBuilder& b) override {
        // A background window sets no caption and adds no buttons; SetBackground alone configures
        // it.
        if (background_) {
            b.Win().SetBackground();
            return;
        }
        b.Window("Plain", 4000, 3000, 0xC0C0C0, VbFont("MS Sans Serif", 8.25, true));
        b.AddButton("go", "&Go", 100, 100, 1200, 400);
    }
    void ForgetControls() override {}

private:
    bool background_;
};

TEST(WindowState, NoControlBoxAndMinimiseOrMaximiseIsUndone) {
    PlainWindow w(false);
    w.Show();
    FormWindow* win = w.Window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(win));
    // What the window manager is told: a title bar, no system menu, no buttons, fixed size.
    EXPECT_TRUE(win->windowFlags() & Qt::CustomizeWindowHint);
    EXPECT_TRUE(win->windowFlags() & Qt::WindowTitleHint);
    EXPECT_FALSE(win->windowFlags() & (Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                                       Qt::WindowCloseButtonHint));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    EXPECT_EQ(win->minimumSize(), win->maximumSize());

    // Shown again while minimised: restored at once, before any event is handled.
    win->setWindowState(Qt::WindowMinimized);
    w.Show();
    EXPECT_EQ(win->windowState(), Qt::WindowNoState);
    EXPECT_TRUE(QTest::qWaitFor([&] { return win->isActiveWindow(); }));

    // Minimised or maximised by the window manager: back to normal as soon as it is seen.
    for (auto state : {Qt::WindowMinimized, Qt::WindowMaximized}) {
        win->setWindowState(state);
        ASSERT_EQ(win->windowState(), state);
        EXPECT_TRUE(QTest::qWaitFor([&] { return win->windowState() == Qt::WindowNoState; })) << state;
        EXPECT_TRUE(win->isVisible());
    }
    w.Unload();
}

TEST(WindowState, BackgroundStaysMaximisedAndCoversTheScreen) {
    PlainWindow w(true);
    w.Show();
    FormWindow* win = w.Window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(win));
    // SetBackground keeps the window maximised from its first show.
    EXPECT_EQ(win->windowState(), Qt::WindowMaximized);
    // Its restored size is the screen's too, not a default 200 x 100.
    EXPECT_EQ(win->normalGeometry(), QGuiApplication::primaryScreen()->availableGeometry());
    // Both the normal and the minimised state are turned back into maximised.
    for (auto state : {Qt::WindowNoState, Qt::WindowMinimized}) {
        win->setWindowState(state);
        ASSERT_EQ(win->windowState(), state);
        EXPECT_TRUE(QTest::qWaitFor([&] { return win->windowState() == Qt::WindowMaximized; })) << state;
    }
    w.Unload();
}

// The items are given order keys 30, 10 and 20, but the bound label follows the table's stored
// order, so it shows Frase 1 first.
TEST(DataLink, BoundLabelsFollowMovesAndPendingEditsAreSavedOrDropped) {
    using qz::testing::Item;
    qz::testing::TempDb db({Item(1, 30), Item(2, 10), Item(3, 20)});
    QWidget parent;
    Label label(&parent);
    DataLink link;
    link.DatabaseName = QString::fromStdString(db.Path());
    link.RecordSource = "test1";
    link.Refresh();
    link.Bind(&label, "mondat");
    EXPECT_EQ(label.Caption(), "Frase 1 _____.");  // as stored, the table's own order
    Recordset& rs = link.GetRecordset();
    rs.MoveNext();
    EXPECT_EQ(label.Caption(), "Frase 2 _____.");
    rs.MoveLast();
    // MoveLast then MoveNext leaves no current record (Eof), and the label keeps the last text it
    // showed.
    rs.MoveNext();  // no current record: the label keeps its text
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(label.Caption(), "Frase 3 _____.");

    // A move saves a pending edit.
    rs.MoveFirst();
    // Edit, then SetField, then a move writes the change; a fresh database handle reads it back
    // from the file.
    rs.Edit();
    rs.SetField("mondat", Value(std::string("Nueva _____.")));
    rs.MoveNext();
    EXPECT_EQ(Database::Open(db.Path())->CreateSnapshot("test1")->Text("mondat"), "Nueva _____.");

    // Refresh drops a pending AddNew and stands on the first record again.
    link.GetRecordset().AddNew();
    link.GetRecordset().SetField("sorszam", Value(std::int64_t{9}));
    link.Refresh();
    EXPECT_EQ(link.GetRecordset().RecordCount(), 3);
    EXPECT_EQ(link.GetRecordset().AbsolutePosition(), 0);
    EXPECT_EQ(label.Caption(), "Nueva _____.");
}

// OpenAfterLoad on a missing file does not throw. It keeps the error, whose message names the
// path, and GetRecordset then throws DbError.
TEST(DataLink, AFileThatCannotBeOpenedIsKeptAsTheLinksError) {
    qz::testing::TempDir dir;
    DataLink link;
    link.DatabaseName = QString::fromStdString(dir.File("st_data.mdb"));
    link.RecordSource = "test1";
    link.OpenAfterLoad();
    EXPECT_FALSE(link.IsOpen());
    ASSERT_TRUE(link.LastError().has_value());
    EXPECT_NE(std::string(link.LastError()->what()).find(dir.File("st_data.mdb")), std::string::npos);
    EXPECT_THROW(link.GetRecordset(), DbError);
    // A failed open must not leave a new file behind.
    EXPECT_FALSE(std::filesystem::exists(dir.File("st_data.mdb")));
}

}  // namespace
}  // namespace qz
