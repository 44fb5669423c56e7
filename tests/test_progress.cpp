// The progress view: where it opens from, its titles, the empty history, and what it draws.
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHorizontalBarSeries>
#include <QLineSeries>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "data/database.h"
#include "data/results.h"
#include "progress/progress.h"
#include "shell/quizorasp.h"
#include "support/app_fixture.h"

namespace qz {
namespace {

using testing::Item;
using testing::TestProgram;

TestResult Result(const char* ended, int right, int items, std::vector<TopicTally> topics) {
    TestResult r;
    r.ended = ended;
    r.sentences = items;
    r.right = right;
    r.items = items;
    r.topics = std::move(topics);
    return r;
}

class Progress : public ::testing::Test {
protected:
    void Open(std::int16_t base = 16) {
        t->StartToMainMenu(base);
        t->program->Quizorasp().controls().mnuprogress->trigger();
        TestProgram::Settle();
    }
    void Keep(const TestResult& r) { SaveResult(*Database::Open(t->DatabaseFile()), r); }
    ProgressWindow& w() { return t->program->Progress(); }
    ProgressWindow::Controls& c() { return w().controls(); }

    std::unique_ptr<TestProgram> t = std::make_unique<TestProgram>(std::vector<ContentItem>{Item(1, 10)});
};

TEST_F(Progress, OpensFromHelpAfterAboutInEveryLanguageAndClosesBackToTheMenu) {
    const std::tuple<std::int16_t, const char*, const char*> cases[] = {
        {16, "&Progress ...", "Progress"}, {116, "&Haladás ...", "Haladás"},
        {216, "&Progreso ...", "Progreso"}, {316, "&Progrès ...", "Progrès"}};
    for (const auto& [base, item, title] : cases) {
        t = std::make_unique<TestProgram>(std::vector<ContentItem>{Item(1, 10)});
        t->StartToMainMenu(base);
        const auto actions = t->program->Quizorasp().controls().mnuhelp->actions();
        ASSERT_GE(actions.size(), 2);
        EXPECT_EQ(actions.last()->objectName(), "mnuprogress");
        EXPECT_EQ(actions[actions.size() - 2]->objectName(), "mnuabout");
        EXPECT_EQ(actions.last()->text(), QString::fromUtf8(item));
        actions.last()->trigger();
        TestProgram::Settle();
        ASSERT_TRUE(w().IsLoaded());
        EXPECT_FALSE(t->program->Quizorasp().IsLoaded());
        EXPECT_EQ(w().Window()->windowTitle(), QString::fromUtf8("Quizora Espańol  ----  ") + QString::fromUtf8(title));
        EXPECT_TRUE(c().mnuOnTop->isChecked());
        c().Command1->click();
        TestProgram::Settle();
        EXPECT_FALSE(w().IsLoaded());
        EXPECT_TRUE(t->program->Quizorasp().IsLoaded());
    }
}

TEST_F(Progress, WithoutResultsOneSentenceAndNoAxes) {
    Open();
    EXPECT_TRUE(c().Label1->isVisible());
    EXPECT_TRUE(c().Label1->Caption().startsWith("No test has been evaluated yet"));
    EXPECT_FALSE(c().Chart1->isVisible());
    EXPECT_FALSE(c().Chart2->isVisible());
    EXPECT_FALSE(c().Table1->isVisible());
}

TEST_F(Progress, DrawsEveryScoreAndTheTopicsWeakestFirst) {
    Keep(Result("2026-12-01T10:00:00", 3, 4, {{2, 1, 2}, {8, 2, 2}}));
    Keep(Result("2026-12-05T18:30:00", 1, 4, {{2, 0, 2}, {14, 1, 2}}));
    Open();
    EXPECT_FALSE(c().Label1->isVisible());
    ASSERT_TRUE(c().Chart1->isVisible());

    const auto lines = c().Chart1->chart()->series();
    ASSERT_EQ(lines.size(), 1);
    const auto points = static_cast<QLineSeries*>(lines[0])->points();
    ASSERT_EQ(points.size(), 2);
    EXPECT_DOUBLE_EQ(points[0].y(), 75.0);
    EXPECT_DOUBLE_EQ(points[1].y(), 25.0);
    EXPECT_LT(points[0].x(), points[1].x());

    // Over both tests: topic 2 is 1 of 4, topic 14 is 1 of 2, topic 8 is 2 of 2. The chart
    // lists its first category at the bottom, so the weakest stands last.
    const auto bars = c().Chart2->chart()->series();
    ASSERT_EQ(bars.size(), 1);
    QBarSet* set = static_cast<QHorizontalBarSeries*>(bars[0])->barSets().at(0);
    ASSERT_EQ(set->count(), 3);
    EXPECT_DOUBLE_EQ(set->at(0), 100.0);
    EXPECT_DOUBLE_EQ(set->at(1), 50.0);
    EXPECT_DOUBLE_EQ(set->at(2), 25.0);
    const auto axes = c().Chart2->chart()->axes(Qt::Vertical);
    ASSERT_EQ(axes.size(), 1);
    const QStringList names = static_cast<QBarCategoryAxis*>(axes[0])->categories();
    ASSERT_EQ(names.size(), 3);
    EXPECT_TRUE(names[2].startsWith("Verbs: Tenses")) << names[2].toStdString();
    EXPECT_TRUE(names[2].contains("4 sentences")) << names[2].toStdString();

    ASSERT_EQ(c().Table1->rowCount(), 2);
    EXPECT_TRUE(c().Table1->item(0, 0)->text().startsWith("2026-12-05"));  // newest first
    EXPECT_EQ(c().Table1->item(0, 1)->text(), "1/4   25%");
    EXPECT_EQ(c().Table1->item(0, 2)->text(), "4, random");
}

TEST_F(Progress, TheTableShowsTheLastTwentyOfALongHistory) {
    {
        auto db = Database::Open(t->DatabaseFile());
        for (int i = 0; i < 30; ++i) {
            TestResult r = Result("2026-11-01T08:00:00", i % 5, 5, {{i % 18, i % 5, 5}});
            r.ended = QDateTime(QDate(2026, 11, 1).addDays(i), QTime(8, 0)).toString(Qt::ISODate).toStdString();
            SaveResult(*db, r);
        }
    }
    Open();
    EXPECT_EQ(static_cast<QLineSeries*>(c().Chart1->chart()->series()[0])->count(), 30);
    ASSERT_EQ(c().Table1->rowCount(), ProgressWindow::kTableRows);
    EXPECT_TRUE(c().Table1->item(0, 0)->text().startsWith("2026-11-30"));
    EXPECT_TRUE(c().Table1->item(19, 0)->text().startsWith("2026-11-11"));
}

}  // namespace
}  // namespace qz
