#include "progress/progress.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QHorizontalBarSeries>
#include <QLineSeries>
#include <QTableWidget>
#include <QValueAxis>
#include <algorithm>
#include <map>

#include "data/catalogue.h"
#include "data/database.h"
#include "shell/program.h"
#include "shell/quizorasp.h"
#include "texts/own_texts.h"

namespace qz {

namespace {

double Percent(int right, int items) { return items > 0 ? right * 100.0 / items : 0.0; }

QDateTime Ended(const TestResult& r) { return QDateTime::fromString(QString::fromStdString(r.ended), Qt::ISODate); }

// A chart without animation and legend, titled in the working language.
QChart* PlainChart(const QString& title) {
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setMargins(QMargins(4, 4, 4, 4));
    return chart;
}

// The view owns the new chart; the one it had before is released to us.
void ReplaceChart(QChartView* view, QChart* chart) {
    QChart* old = view->chart();
    view->setChart(chart);
    delete old;
}

}  // namespace

void ProgressWindow::Form_Load() {
    OpeningSteps(c.mnuOnTop);
    try {
        Results = LoadResults(*Database::Open(P.globals.DatabasePath.toStdString(), true));
    } catch (const DbError& e) {
        Results.clear();
        Message(QString::fromStdString(e.what()), kMsgStop);
        SwitchTo(P.Quizorasp());
        return;
    }
    const bool any = !Results.empty();
    // Before the first result there is nothing to draw: one sentence, no empty axes.
    c.Label1->setVisible(!any);
    for (QWidget* w : std::initializer_list<QWidget*>{c.Chart1, c.Chart2, c.Table1}) w->setVisible(any);
    if (!any) return;
    ShowScores();
    ShowTopics();
    ShowTable();
}

void ProgressWindow::language() {
    const auto base = P.globals.LanguageBase;
    c.Command1->SetCaption(P.TextFor(4));
    c.Label1->SetCaption(OwnTextFor(OwnText::NoResults, base));
    c.Table1->setHorizontalHeaderLabels({OwnTextFor(OwnText::ColumnEnded, base), OwnTextFor(OwnText::ColumnScore, base),
                                         OwnTextFor(OwnText::ColumnSetUp, base)});
    ApplyTitle();
}

void ProgressWindow::ShowScores() {
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(Results.size()));
    for (const TestResult& r : Results)
        points.append(QPointF(static_cast<qreal>(Ended(r).toMSecsSinceEpoch()), Percent(r.right, r.items)));
    auto* series = new QLineSeries;
    series->replace(points);
    series->setPointsVisible(true);  // a single test is a point, not a line
    QChart* chart = PlainChart(OwnTextFor(OwnText::ScoreChart, P.globals.LanguageBase));
    chart->addSeries(series);
    auto* time = new QDateTimeAxis;
    const qint64 first = Ended(Results.front()).toMSecsSinceEpoch();
    const qint64 last = Ended(Results.back()).toMSecsSinceEpoch();
    // Days tell tests apart over weeks; within two days the hours do.
    const bool hours = last - first < 2 * 86400000LL;
    time->setFormat(hours ? "dd.MM. HH:mm" : "dd.MM.");
    time->setTickCount(hours ? 3 : 5);
    // One test, or several within a minute: give the axis some width around them.
    const qint64 pad = last - first < 60000 ? 43200000 : (last - first) / 20;
    time->setRange(QDateTime::fromMSecsSinceEpoch(first - pad), QDateTime::fromMSecsSinceEpoch(last + pad));
    auto* percent = new QValueAxis;
    percent->setRange(0, 100);
    percent->setLabelFormat("%d");
    chart->addAxis(time, Qt::AlignBottom);
    chart->addAxis(percent, Qt::AlignLeft);
    series->attachAxis(time);
    series->attachAxis(percent);
    ReplaceChart(c.Chart1, chart);
}

void ProgressWindow::ShowTopics() {
    std::map<int, TopicTally> all;
    for (const TestResult& r : Results)
        for (const TopicTally& t : r.topics) {
            if (t.topic < 0 || t.topic >= static_cast<int>(catalogue::kTopics.size())) continue;
            TopicTally& sum = all[t.topic];
            sum.topic = t.topic;
            sum.right += t.right;
            sum.total += t.total;
        }
    std::vector<TopicTally> topics;
    for (const auto& [topic, t] : all)
        if (t.total > 0) topics.push_back(t);
    // Weakest first; among equals, the topic with more sentences behind it.
    std::sort(topics.begin(), topics.end(), [](const TopicTally& a, const TopicTally& b) {
        const double pa = Percent(a.right, a.total), pb = Percent(b.right, b.total);
        return pa != pb ? pa < pb : a.total > b.total;
    });
    const auto base = P.globals.LanguageBase;
    auto* set = new QBarSet(OwnTextFor(OwnText::TopicChart, base));
    QStringList names;
    // A horizontal bar chart lists its first category at the bottom: the weakest goes last.
    for (auto it = topics.rbegin(); it != topics.rend(); ++it) {
        *set << Percent(it->right, it->total);
        // The menu captions join words with "_" ("Verbs_Tenses"): shown here as "Verbs: Tenses".
        const QString name =
            P.TextFor(catalogue::kTopics[it->topic].textOffset).remove('&').replace('_', ": ");
        const QString behind = it->total == 1 ? OwnTextFor(OwnText::OneItemBehind, base)
                                              : OwnTextFor(OwnText::ItemsBehind, base).arg(it->total);
        names << name + "  (" + behind + ")";
    }
    auto* series = new QHorizontalBarSeries;
    series->append(set);
    series->setLabelsVisible(true);
    series->setLabelsFormat("@value %");
    series->setLabelsPrecision(3);
    QChart* chart = PlainChart(OwnTextFor(OwnText::TopicChart, base));
    chart->addSeries(series);
    auto* categories = new QBarCategoryAxis;
    categories->append(names);
    auto* percent = new QValueAxis;
    percent->setRange(0, 100);
    percent->setLabelFormat("%d");
    chart->addAxis(categories, Qt::AlignLeft);
    chart->addAxis(percent, Qt::AlignBottom);
    series->attachAxis(categories);
    series->attachAxis(percent);
    ReplaceChart(c.Chart2, chart);
}

QString ProgressWindow::SetUp(const TestResult& r) const {
    const auto base = P.globals.LanguageBase;
    QStringList parts;
    parts << (r.sentences > 0 ? QString::number(r.sentences) : OwnTextFor(OwnText::Open, base));
    if (r.delayMs > 0) parts << QString("%1 s").arg(r.delayMs / 1000);
    if (r.sequential && r.startPoint >= 0)
        parts << OwnTextFor(OwnText::InOrder, base).arg(r.startPoint * 50 + 1);
    else
        parts << OwnTextFor(OwnText::Random, base);
    return parts.join(", ");
}

void ProgressWindow::ShowTable() {
    const int shown = std::min<int>(kTableRows, static_cast<int>(Results.size()));
    c.Table1->setRowCount(shown);
    for (int row = 0; row < shown; ++row) {
        const TestResult& r = Results[Results.size() - 1 - static_cast<std::size_t>(row)];  // newest first
        const QString score = QString("%1/%2   %3%").arg(r.right).arg(r.items).arg(qRound(Percent(r.right, r.items)));
        const QString cells[] = {Ended(r).toString("yyyy-MM-dd HH:mm"), score, SetUp(r)};
        for (int col = 0; col < 3; ++col) c.Table1->setItem(row, col, new QTableWidgetItem(cells[col]));
    }
    c.Table1->resizeColumnsToContents();
}

void ProgressWindow::Command1_Click() { SwitchTo(P.Quizorasp()); }

void ProgressWindow::mnuOnTop_Click() { ToggleOnTop(c.mnuOnTop); }

}  // namespace qz
