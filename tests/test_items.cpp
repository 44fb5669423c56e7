// What the practice, test and review windows share, once, as tables: the answer frame's keys
// and marks, and the item on screen.
#include <QWidget>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "data/database.h"
#include "data/recordset.h"
#include "items/answer_frame.h"
#include "items/item_display.h"
#include "platform/controls.h"
#include "support/fixtures.h"

namespace qz {
namespace {

using testing::Item;
using testing::TempDb;

// The answer frame wired as the windows wire it: a click on option i chooses its letter.
struct Answers {
    QWidget window;
    Frame3D* frame = new Frame3D(&window);
    std::array<Option3D*, 4> options = {new Option3D(frame), new Option3D(frame), new Option3D(frame),
                                        new Option3D(frame)};
    Option3D* clearing = new Option3D(frame);
    Label* chosen = new Label(&window);
    Label* right = new Label(&window);
    AnswerFrame answers;
    int clicks = 0;

    Answers() {
        clearing->hide();
        answers.Attach({frame, options, clearing, chosen, right});
        for (int i = 0; i < 4; ++i)
            QObject::connect(options[i], &Option3D::Click, &window, [this, i] {
                ++clicks;
                answers.Choose(i);
            });
        answers.SetChosen("0");
        window.show();
    }
};

TEST(AnswerFrame, OnlySmallLettersChooseAndOnlyWhileTheFrameIsShown) {
    struct Case {
        const char* what;
        bool shown;
        QString keys;
        bool chose;       // what the last key answers
        QString chosen;   // the chosen-letter label after the keys
        int clicks;
    };
    const Case cases[] = {
        {"a chooses A", true, "a", true, "A", 1},
        {"d chooses D", true, "d", true, "D", 1},
        {"a capital is no choice", true, "B", false, "0", 0},
        {"past d is no choice", true, "e", false, "0", 0},
        {"a digit is no choice", true, "1", false, "0", 0},
        {"a hidden frame takes no key", false, "b", false, "0", 0},
        {"the same choice again counts again", true, "cc", true, "C", 2},
        {"a later key changes the choice", true, "ab", true, "B", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Answers a;
        a.frame->setVisible(c.shown);
        bool chose = false;
        for (QChar key : c.keys) chose = a.answers.KeyPress(key);
        EXPECT_EQ(chose, c.chose);
        EXPECT_EQ(a.answers.Chosen(), c.chosen);
        EXPECT_EQ(a.clicks, c.clicks);
    }
}

TEST(AnswerFrame, ClearLeavesNoOptionMarkedAndTheChosenLetterAlone) {
    Answers a;
    a.answers.KeyPress('b');
    ASSERT_TRUE(a.options[1]->Value());
    a.answers.Clear();
    for (Option3D* option : a.options) EXPECT_FALSE(option->Value());
    EXPECT_EQ(a.answers.Chosen(), "B");
    // After a clear the same key chooses again.
    a.answers.KeyPress('b');
    EXPECT_EQ(a.clicks, 2);
}

TEST(AnswerFrame, IsRightComparesTheLettersExactly) {
    struct Case {
        QString chosen, right;
        bool isRight;
    };
    const Case cases[] = {
        {"A", "A", true}, {"D", "D", true},  {"B", "A", false},
        {"a", "A", false},  // a small letter never equals a capital
        {"0", "A", false},  // no choice
        {"0", "", false},   // an item without a right letter is never answered right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.chosen + "/" + c.right).toStdString());
        Answers a;
        a.answers.SetChosen(c.chosen);
        a.right->SetCaption(c.right);
        EXPECT_EQ(a.answers.IsRight(), c.isRight);
    }
}

// The item labels of one window, and a table to show from.
struct Display {
    QWidget window;
    ItemLabels item{new Label(&window), new Label(&window), new Label(&window), new Label(&window),
                    new Label(&window), new Label(&window), {new Label(&window), new Label(&window)},
                    new Label(&window)};
};

TEST(ItemDisplay, ShowsTheTextsWithOneBlankInFrontAndTheRightLetterAsStored) {
    struct Case {
        ContentItem row;
        std::vector<QString> texts;  // sentence, a, b, c, d
        QString right;
        const char* change = nullptr;  // made to the stored row, as another tool could
    };
    ContentItem spaced = Item(2, 200, 1, "1", "0", "C");
    spaced.mondat = " ya con blanco";
    spaced.d = "";
    const Case cases[] = {
        {Item(1, 100, 1, "1", "0", "B"), {" Frase 1 _____.", " a1", " b1", " c1", " d1"}, "B"},
        // A text that begins with a blank gets one more; an empty one shows the blank alone.
        {spaced, {"  ya con blanco", " a2", " b2", " c2", " "}, "C"},
        {Item(3, 300, 1, "1", "0", ""), {" Frase 3 _____.", " a3", " b3", " c3", " d3"}, ""},
        // Null shows as the blank alone, and a Null right letter as empty.
        {Item(4, 400), {" Frase 4 _____.", " a4", " ", " c4", " d4"}, "",
         "UPDATE test1 SET b = NULL, felelet2 = NULL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row.sorszam);
        TempDb tmp({c.row});
        if (c.change) {
            sqlite3* file = nullptr;
            ASSERT_EQ(sqlite3_open(tmp.Path().c_str(), &file), SQLITE_OK);
            EXPECT_EQ(sqlite3_exec(file, c.change, nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(file);
        }
        auto db = Database::Open(tmp.Path());
        auto rs = db->CreateSnapshot("test1");
        Display d;
        d.item.ShowRecord(*rs);
        const Label* labels[] = {d.item.sentence, d.item.a, d.item.b, d.item.c, d.item.d};
        for (int i = 0; i < 5; ++i) EXPECT_EQ(labels[i]->Caption(), c.texts[i]) << i;
        EXPECT_EQ(d.item.right->Caption(), c.right);
    }
}

TEST(ItemDisplay, TheRunningNumberAndTheVisibility) {
    Display d;
    d.window.show();
    for (int n : {1, 7, 100}) {
        d.item.SetNumber(n);
        EXPECT_EQ(d.item.number->Caption(), QString::number(n));
    }
    d.item.right->hide();
    for (bool on : {true, false, true}) {
        SCOPED_TRACE(on);
        d.item.SetVisible(on);
        for (Label* l : {d.item.sentence, d.item.a, d.item.b, d.item.c, d.item.d}) EXPECT_EQ(l->isVisible(), on);
        for (Label* l : d.item.decoration) EXPECT_EQ(l->isVisible(), on);
        EXPECT_FALSE(d.item.right->isVisible());  // never shown
    }
}

}  // namespace
}  // namespace qz
