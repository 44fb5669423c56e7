// The progress view: where it opens from, its titles, the empty history, and what it draws.
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QHeaderView>
#include <QLineSeries>
#include <QProgressBar>
#include <QScatterSeries>
#include <QScrollBar>
#include <QTableWidget>
#include <QValueAxis>
#include <set>
#include <QTest>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "data/catalogue.h"
#include "data/database.h"
#include "data/results.h"
#include "progress/progress.h"
#include "shell/quizorasp.h"
#include "support/app_fixture.h"
#include "texts/own_texts.h"

namespace qz {
namespace {

using testing::Item;
using testing::TestProgram;

// Builds a result with as many sentences as items. Each TopicTally reads as topic, right, count:
// over the two results at 119 and 120, {2, 1, 2} and {2, 0, 2} give topic 2 one right of four.
TestResult Result(const char* ended, int right, int items, std::vector<TopicTally> topics) {
    TestResult r;
    r.ended = ended;
    r.sentences = items;
    r.right = right;
    r.items = items;
    r.topics = std::move(topics);
    return r;
}

// Reads the ISO text as Qt::ISODate does, with no zone given, so the bounds of the time axis can
// be compared with the first and last result in milliseconds.
qint64 Ended(const char* iso) { return QDateTime::fromString(iso, Qt::ISODate).toMSecsSinceEpoch(); }

// Each test starts from its own TestProgram with a single content item. Tests that loop over bases
// replace t, so no window or database state carries from one base to the next.
class Progress : public ::testing::Test {
protected:
    // Goes to the main menu at the given base, 16 unless told otherwise, and opens the view
    // through the same menu action a user would choose. Every test calls Keep before Open, so the
    // history is already in the database when the view is built.
    void Open(std::int16_t base = 16) {
        t->StartToMainMenu(base);
        t->program->Quizorasp().controls().mnuprogress->trigger();
        TestProgram::Settle();
    }
    // Opens the database file anew for each result, so each one is saved through its own
    // connection.
    void Keep(const TestResult& r) { SaveResult(*Database::Open(t->DatabaseFile()), r); }
    ProgressWindow& w() { return t->program->Progress(); }
    ProgressWindow::Controls& c() { return w().controls(); }

    std::unique_ptr<TestProgram> t = std::make_unique<TestProgram>(std::vector<ContentItem>{Item(1, 10)});
};

// Per base: the progress item comes last in the Help menu, right after About, with that language's
// text and access key. Opening it unloads the main menu, and Command1 brings the main menu back.
TEST_F(Progress, OpensFromHelpAfterAboutInEveryLanguageAndClosesBackToTheMenu) {
    const std::tuple<std::int16_t, const char*, const char*> cases[] = {
        {16, "&Progress ...", "Progress"}, {116, "Ha&ladás ...", "Haladás"},
        {216, "&Progreso ...", "Progreso"}, {316, "&Progrès ...", "Progrès"}};
    for (const auto& [base, item, title] : cases) {
        // A fresh program per base, so the previous iteration's open window cannot satisfy the
        // checks.
        t = std::make_unique<TestProgram>(std::vector<ContentItem>{Item(1, 10)});
        t->StartToMainMenu(base);
        const auto actions = t->program->Quizorasp().controls().mnuhelp->actions();
        // Guards the index size() - 2 used two lines below.
        ASSERT_GE(actions.size(), 2);
        EXPECT_EQ(actions.last()->objectName(), "mnuprogress");
        EXPECT_EQ(actions[actions.size() - 2]->objectName(), "mnuabout");
        EXPECT_EQ(actions.last()->text(), QString::fromUtf8(item));
        actions.last()->trigger();
        TestProgram::Settle();
        ASSERT_TRUE(w().IsLoaded());
        EXPECT_FALSE(t->program->Quizorasp().IsLoaded());
        // The title is the program name, a spaced separator, then the view's own title, checked
        // for the same base.
        EXPECT_EQ(w().Window()->windowTitle(), QString::fromUtf8("Quizora Espańol  ----  ") + QString::fromUtf8(title));
        EXPECT_TRUE(c().mnuOnTop->isChecked());
        c().Command1->click();
        TestProgram::Settle();
        EXPECT_FALSE(w().IsLoaded());
        EXPECT_TRUE(t->program->Quizorasp().IsLoaded());
    }
}

// Every item of the Help menu has an access key of its own, in every language.
TEST_F(Progress, TheHelpMenusAccessKeysAreDistinctInEveryLanguage) {
    for (const std::int16_t base : {16, 116, 216, 316}) {
        t = std::make_unique<TestProgram>(std::vector<ContentItem>{Item(1, 10)});
        t->StartToMainMenu(base);
        std::set<QChar> keys;
        for (QAction* action : t->program->Quizorasp().controls().mnuhelp->actions()) {
            // A submenu shows its title in the menu rather than an action text, so that is where
            // its access key sits.
            const QString text = action->menu() ? action->menu()->title() : action->text();
            // The access key is the character after the first '&'. An item without one fails at
            // once rather than reading past the text.
            const qsizetype amp = text.indexOf('&');
            ASSERT_GE(amp, 0) << base << " " << text.toStdString();
            // Lower-casing makes 'P' and 'p' clash. set::insert reports false in .second when the
            // key was already taken.
            EXPECT_TRUE(keys.insert(text.at(amp + 1).toLower()).second) << base << " " << text.toStdString();
        }
    }
}

// With no kept result, only the sentence in Label1 shows, and the chart and both tables stay
// hidden.
TEST_F(Progress, WithoutResultsOneSentenceAndNoAxes) {
    Open();
    EXPECT_TRUE(c().Label1->isVisible());
    EXPECT_TRUE(c().Label1->Caption().startsWith("No test has been evaluated yet"));
    EXPECT_FALSE(c().Chart1->isVisible());
    EXPECT_FALSE(c().Table2->isVisible());
    EXPECT_FALSE(c().Table1->isVisible());
}

// The learner is addressed formally everywhere: usted, ön, vous.
TEST_F(Progress, TheEmptyHistorySentenceIsFormal) {
    // The base 16 texts are not among these cases. Each listed base must contain its formal phrase
    // and none of the informal one.
    const std::tuple<std::int16_t, const char*, const char*> cases[] = {
        {116, "az Ön eredményei", "eredményeid"}, {216, "sus resultados", "tus "}, {316, "vos résultats", "tes "}};
    for (const auto& [base, formal, informal] : cases) {
        // OwnTextFor is called without starting the program, so the text comes from the base
        // alone.
        const QString text = OwnTextFor(OwnText::NoResults, base);
        EXPECT_TRUE(text.contains(QString::fromUtf8(formal))) << text.toStdString();
        EXPECT_FALSE(text.contains(QString::fromUtf8(informal))) << text.toStdString();
    }
}

// Two tests, 3/4 and 1/4, give points at 75 and 25. The topics sum to topic 2 at 1/4 (25%), topic
// 14 at 1/2 (50%) and topic 8 at 2/2 (100%), so the rows run in ascending order of score.
TEST_F(Progress, DrawsEveryScoreAndTheTopicsWeakestFirst) {
    Keep(Result("2026-12-01T10:00:00", 3, 4, {{2, 1, 2}, {8, 2, 2}}));
    Keep(Result("2026-12-05T18:30:00", 1, 4, {{2, 0, 2}, {14, 1, 2}}));
    Open();
    EXPECT_FALSE(c().Label1->isVisible());
    ASSERT_TRUE(c().Chart1->isVisible());

    const auto lines = c().Chart1->chart()->series();
    // With two results the chart holds a single line series; the thousand-result test below
    // expects two series instead.
    ASSERT_EQ(lines.size(), 1);
    const auto points = static_cast<QLineSeries*>(lines[0])->points();
    ASSERT_EQ(points.size(), 2);
    EXPECT_DOUBLE_EQ(points[0].y(), 75.0);
    EXPECT_DOUBLE_EQ(points[1].y(), 25.0);
    // Points run in order of time, the older result first.
    EXPECT_LT(points[0].x(), points[1].x());

    // Over both tests: topic 2 is 1 of 4, topic 14 is 1 of 2, topic 8 is 2 of 2.
    ASSERT_TRUE(c().Table2->isVisible());
    ASSERT_EQ(c().Table2->rowCount(), 3);
    const std::tuple<const char*, const char*, const char*> rows[] = {
        {"Verbs: Tenses", "25%", "4"}, {"Prepositions", "50%", "2"}, {"Nouns", "100%", "2"}};
    for (int row = 0; row < 3; ++row) {
        const auto& [name, percent, count] = rows[row];
        EXPECT_EQ(c().Table2->item(row, 0)->text(), name);
        // Column 1 holds a QProgressBar as a cell widget, whose text is the rounded percentage;
        // column 2 is the number of items counted for that topic.
        auto* bar = qobject_cast<QProgressBar*>(c().Table2->cellWidget(row, 1));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->text(), percent);
        EXPECT_EQ(c().Table2->item(row, 2)->text(), count);
    }

    // One row per result, newest first. Column 1 reads right/items then the percentage; column 2
    // begins with the sentence count, 4 here.
    ASSERT_EQ(c().Table1->rowCount(), 2);
    EXPECT_TRUE(c().Table1->item(0, 0)->text().startsWith("2026-12-05"));  // newest first
    EXPECT_EQ(c().Table1->item(0, 1)->text(), "1/4   25%");
    EXPECT_EQ(c().Table1->item(0, 2)->text(), "4, random");
}

// Every topic named in full beside its bar and its count, 0% included, in every language,
// with no topic scrolled out of sight; and the window fits an 800 x 600 screen.
TEST_F(Progress, AllEighteenTopicsAreReadableAndTheWindowFitsTheSmallScreen) {
    // Topics with i % 3 == 0 (0, 3, ..., 15) score 0 of 2 and the other twelve score 1 of 2. That
    // gives 12 right out of 36 and six bars at 0%.
    for (const std::int16_t base : {16, 116, 216, 316}) {
        t = std::make_unique<TestProgram>(std::vector<ContentItem>{Item(1, 10)});
        std::vector<TopicTally> topics;
        for (int i = 0; i < 18; ++i) topics.push_back({i, i % 3 == 0 ? 0 : 1, 2});
        Keep(Result("2026-12-01T10:00:00", 12, 36, topics));
        Open(base);
        ASSERT_TRUE(w().IsLoaded());
        // A second settle before any geometry is measured.
        TestProgram::Settle();
        QTableWidget* table = c().Table2;
        ASSERT_EQ(table->rowCount(), 18) << base;
        // A scroll bar maximum of 0 means every row and the full width fit with no scrolling.
        EXPECT_EQ(table->verticalScrollBar()->maximum(), 0) << base;
        EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0) << base;
        const QFontMetrics fm(table->font());
        int zero = 0;
        for (int row = 0; row < 18; ++row) {
            const QString name = table->item(row, 0)->text();
            EXPECT_FALSE(name.isEmpty());
            // U+2026 is the horizontal ellipsis, which would mark a name cut short.
            EXPECT_FALSE(name.contains(QChar(0x2026)));
            // The first column must be at least as wide as the name drawn in the table's own font.
            EXPECT_GE(table->columnWidth(0), fm.horizontalAdvance(name)) << base << " " << name.toStdString();
            EXPECT_EQ(table->item(row, 2)->text(), "2");
            auto* bar = qobject_cast<QProgressBar*>(table->cellWidget(row, 1));
            ASSERT_NE(bar, nullptr);
            EXPECT_TRUE(bar->isTextVisible());
            // The bar must have room for its widest text, "100%", plus 8 pixels.
            EXPECT_GE(bar->width(), fm.horizontalAdvance("100%") + 8);
            if (bar->text() == "0%") ++zero;
        }
        EXPECT_EQ(zero, 6) << base;

        // The window with a title bar and borders inside 800 x 600, and on the screen.
        FormWindow* window = w().Window();
        EXPECT_LE(window->width() + 8, 800) << base;
        EXPECT_LE(window->height() + 27, 600) << base;
        EXPECT_GE(window->x(), 0);
        EXPECT_GE(window->y(), 0);
        // Chart, history table, topic table and close button must each lie wholly inside the
        // client area.
        for (QWidget* part : std::initializer_list<QWidget*>{c().Chart1, c().Table1, c().Table2, c().Command1})
            EXPECT_TRUE(window->Client()->rect().contains(part->geometry())) << part->objectName().toStdString();
    }
}

// One rounding for the score box and the table: halves go to the even neighbour.
TEST_F(Progress, PerCentsRoundAsTheScoreBoxDoes) {
    // 5/8 is 62.5 and 5/40 is 12.5; both halves go to the even neighbour, 62 and 12. Table1 puts
    // the newer 5/40 first. Table2 lists topic 2 at 12% before topic 1 at 62%, weakest first.
    Keep(Result("2026-12-01T10:00:00", 5, 8, {{1, 5, 8}}));
    Keep(Result("2026-12-02T10:00:00", 5, 40, {{2, 5, 40}}));
    Open();
    ASSERT_EQ(c().Table1->rowCount(), 2);
    EXPECT_EQ(c().Table1->item(0, 1)->text(), "5/40   12%");
    EXPECT_EQ(c().Table1->item(1, 1)->text(), "5/8   62%");
    EXPECT_EQ(qobject_cast<QProgressBar*>(c().Table2->cellWidget(0, 1))->text(), "12%");
    EXPECT_EQ(qobject_cast<QProgressBar*>(c().Table2->cellWidget(1, 1))->text(), "62%");
}

// The time axis: its tick labels, as the chart writes them, read apart and carry the year
// when the span crosses one.
TEST_F(Progress, TimeAxisLabelsAreDistinctAndCarryTheYearWhereNeeded) {
    // One result, minutes apart, 61 seconds apart, weeks apart, spread over several years, and a
    // span across midnight into a new year.
    const std::vector<std::vector<const char*>> histories = {
        {"2026-12-01T10:00:00"},
        {"2026-12-01T10:00:00", "2026-12-01T10:03:00", "2026-12-01T10:07:00"},
        {"2026-12-01T10:00:00", "2026-12-01T10:01:01"},
        {"2026-11-01T08:00:00", "2026-11-20T08:00:00", "2026-12-01T08:00:00"},
        {"2025-12-09T10:00:00", "2026-06-19T10:00:00", "2026-12-28T10:00:00", "2027-07-09T10:00:00",
         "2028-01-17T10:00:00"},
        {"2026-12-31T22:00:00", "2027-01-01T09:00:00"},
    };
    for (const auto& history : histories) {
        t = std::make_unique<TestProgram>(std::vector<ContentItem>{Item(1, 10)});
        // Every result scores 3/4 with no topics; only the times differ.
        for (const char* ended : history) Keep(Result(ended, 3, 4, {}));
        Open();
        const auto axes = c().Chart1->chart()->axes(Qt::Horizontal);
        ASSERT_EQ(axes.size(), 1);
        auto* axis = static_cast<QDateTimeAxis*>(axes[0]);
        // Rebuilds each tick label by spacing tickCount() ticks evenly from min to max with
        // integer arithmetic. It then formats them with the axis's own format.
        const qint64 from = axis->min().toMSecsSinceEpoch(), to = axis->max().toMSecsSinceEpoch();
        QStringList labels;
        for (int i = 0; i < axis->tickCount(); ++i)
            labels << QDateTime::fromMSecsSinceEpoch(from + (to - from) * i / (axis->tickCount() - 1))
                          .toString(axis->format());
        // The set is smaller than the list when two ticks print the same text.
        EXPECT_EQ(QSet<QString>(labels.begin(), labels.end()).size(), labels.size()) << labels.join(" ").toStdString();
        if (axis->min().date().year() != axis->max().date().year())
            EXPECT_TRUE(axis->format().contains("yy")) << labels.join(" ").toStdString();
        // The axis range must cover the first and the last result of the history.
        EXPECT_LE(axis->min().toMSecsSinceEpoch(), Ended(history.front()));
        EXPECT_GE(axis->max().toMSecsSinceEpoch(), Ended(history.back()));
    }
}

// A thousand tests: the scores as dots with their running average, 100% inside the frame.
TEST_F(Progress, AThousandResultsStayReadable) {
    // One result goes in through SaveResult; the other 999 follow below.
    Keep(Result("2025-01-01T08:00:00", 10, 20, {{0, 1, 2}}));
    {
        // The other 999 in one statement: one commit each would take long.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(t->DatabaseFile().c_str(), &db), SQLITE_OK);
        // The recursive CTE counts i from 1 to 999, each result 65000 seconds after the first's
        // time. Columns go by position in the results table. The CASE value and the 20 after it
        // are right and items, so odd i score 100% and even i 50%, and the topic text cycles
        // through 18 topics.
        EXPECT_EQ(sqlite3_exec(db,
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 999) "
                               "INSERT INTO results SELECT strftime('%Y-%m-%dT%H:%M:%S', '2025-01-01 08:00:00', "
                               "'+' || (i * 65000) || ' seconds'), 20, 0, -1, 0, CASE i % 2 WHEN 1 THEN 20 ELSE 10 "
                               "END, 20, (i % 18) || ':1/2' FROM n",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    Open();
    const auto series = c().Chart1->chart()->series();
    // A long history is drawn as a scatter of scores plus a line series for the average.
    ASSERT_EQ(series.size(), 2);
    auto* dots = qobject_cast<QScatterSeries*>(series[0]);
    ASSERT_NE(dots, nullptr);
    EXPECT_EQ(dots->count(), 1000);
    auto* average = qobject_cast<QLineSeries*>(series[1]);
    ASSERT_NE(average, nullptr);
    ASSERT_EQ(average->count(), 1000);
    // Positions 990 to 999 are i = 990 to 999: five odd at 100% and five even at 50%, averaging
    // 75.
    EXPECT_DOUBLE_EQ(average->at(999).y(), 75.0);  // half the last ten at 100, half at 50
    auto* percent = static_cast<QValueAxis*>(c().Chart1->chart()->axes(Qt::Vertical).at(0));
    // The value axis reaches past 100 and below 0, so dots at the extremes are not drawn on the
    // frame.
    EXPECT_GT(percent->max(), 100.0);
    EXPECT_LT(percent->min(), 0.0);
}

TEST_F(Progress, TheTableShowsTheLastTwentyOfALongHistory) {
    {
        // One connection for all thirty saves, closed at the end of the scope before the view
        // opens.
        auto db = Database::Open(t->DatabaseFile());
        for (int i = 0; i < 30; ++i) {
            TestResult r = Result("2026-11-01T08:00:00", i % 5, 5, {{i % 18, i % 5, 5}});
            // Overwrites the placeholder time with 1 November plus i days, 08:00, so result i
            // falls on day i + 1.
            r.ended = QDateTime(QDate(2026, 11, 1).addDays(i), QTime(8, 0)).toString(Qt::ISODate).toStdString();
            SaveResult(*db, r);
        }
    }
    Open();
    // The chart keeps all thirty points while the table is capped.
    EXPECT_EQ(static_cast<QLineSeries*>(c().Chart1->chart()->series()[0])->count(), 30);
    ASSERT_EQ(c().Table1->rowCount(), ProgressWindow::kTableRows);
    // Newest first: row 0 is i = 29 (30 November), and row 19 is i = 10 (11 November).
    EXPECT_TRUE(c().Table1->item(0, 0)->text().startsWith("2026-11-30"));
    EXPECT_TRUE(c().Table1->item(19, 0)->text().startsWith("2026-11-11"));
}

}  // namespace
}  // namespace qz
