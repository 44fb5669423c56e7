#include "progress/progress.h"

#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QProgressBar>
#include <QScatterSeries>
#include <QTableWidget>
#include <QValueAxis>
#include <algorithm>
#include <map>

#include "data/answers.h"
#include "data/catalogue.h"
#include "data/database.h"
#include "data/score.h"
#include "shell/program.h"
#include "texts/own_texts.h"

namespace qz {

namespace {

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

// The time axis: labels as fine as the distance between two ticks, so no two read alike,
// with the year when the span crosses one; fewer ticks for the longer labels.
void PlanTimeAxis(QDateTimeAxis* axis, qint64 first, qint64 last) {
    // One test, or several within a minute: give the axis some width around them.
    const qint64 pad = last - first < 60000 ? 43200000 : (last - first) / 20;
    const QDateTime from = QDateTime::fromMSecsSinceEpoch(first - pad);
    const QDateTime to = QDateTime::fromMSecsSinceEpoch(last + pad);
    const bool years = from.date().year() != to.date().year();
    const qint64 range = to.toMSecsSinceEpoch() - from.toMSecsSinceEpoch();
    int ticks = years ? 4 : 5;
    QString format = years ? "dd.MM.yy" : "dd.MM.";
    if (range / (ticks - 1) < 86400000LL) {
        ticks = 3;
        const qint64 step = range / (ticks - 1);
        format = step >= 60000 ? (years ? "dd.MM.yy HH:mm" : "dd.MM. HH:mm") : "HH:mm:ss";
    }
    axis->setFormat(format);
    axis->setTickCount(ticks);
    axis->setRange(from, to);
}

}  // namespace

void ProgressWindow::Form_Load() {
    OpeningSteps(c.mnuOnTop);
    std::shared_ptr<Database> db;
    try {
        db = Database::Open(P.globals.DatabasePath.toStdString(), true);
        Results = LoadResults(*db);
    } catch (const DbError& e) {
        Results.clear();
        Message(QString::fromStdString(e.what()), kMsgStop);
        SwitchTo(P.MainMenu());
        return;
    }
    ShowRevisit(*db);
    const bool any = !Results.empty();
    // Before the first result there is nothing to draw: one sentence, no empty axes.
    c.Label1->setVisible(!any);
    for (QWidget* w : std::initializer_list<QWidget*>{c.Chart1, c.Table2, c.Table1}) w->setVisible(any);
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
    c.Table2->setToolTip(OwnTextFor(OwnText::TopicClickHint, base));
    RevisitTexts();
    c.Table2->setHorizontalHeaderLabels({OwnTextFor(OwnText::ColumnTopic, base), OwnTextFor(OwnText::ColumnRight, base),
                                         OwnTextFor(OwnText::ColumnSentences, base)});
    ApplyTitle();
}

void ProgressWindow::ShowScores() {
    const int n = static_cast<int>(Results.size());
    QList<QPointF> points;
    points.reserve(n);
    for (const TestResult& r : Results)
        points.append(QPointF(static_cast<qreal>(Ended(r).toMSecsSinceEpoch()), PercentOf(r.right, r.items)));
    QChart* chart = PlainChart(OwnTextFor(OwnText::ScoreChart, P.globals.LanguageBase));
    QList<QXYSeries*> drawn;
    if (n <= kManyResults) {
        auto* line = new QLineSeries;
        line->replace(points);
        line->setPointsVisible(true);  // a single test is a point, not a line
        drawn << line;
    } else {
        // A line through hundreds of scores is a solid band: the scores as small dots, and
        // the trend as the average of the last tests.
        auto* dots = new QScatterSeries;
        dots->setMarkerSize(4);
        dots->setPen(Qt::NoPen);
        dots->replace(points);
        auto* average = new QLineSeries;
        QList<QPointF> trend;
        trend.reserve(n);
        double sum = 0;
        for (int i = 0; i < n; ++i) {
            sum += points[i].y();
            if (i >= kAverageOver) sum -= points[i - kAverageOver].y();
            trend.append(QPointF(points[i].x(), sum / std::min(i + 1, kAverageOver)));
        }
        average->replace(trend);
        QPen pen(QColor(0xC0, 0x20, 0x20));
        pen.setWidth(2);
        average->setPen(pen);
        drawn << dots << average;
    }
    for (QXYSeries* series : drawn) chart->addSeries(series);
    auto* time = new QDateTimeAxis;
    PlanTimeAxis(time, Ended(Results.front()).toMSecsSinceEpoch(), Ended(Results.back()).toMSecsSinceEpoch());
    // 0% and 100% lie inside the frame, not on it.
    auto* percent = new QValueAxis;
    percent->setRange(-5, 105);
    percent->setTickType(QValueAxis::TicksDynamic);
    percent->setTickAnchor(0);
    percent->setTickInterval(20);
    percent->setLabelFormat("%d");
    chart->addAxis(time, Qt::AlignBottom);
    chart->addAxis(percent, Qt::AlignLeft);
    for (QXYSeries* series : drawn) {
        series->attachAxis(time);
        series->attachAxis(percent);
    }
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
        const double pa = PercentOf(a.right, a.total), pb = PercentOf(b.right, b.total);
        return pa != pb ? pa < pb : a.total > b.total;
    });
    // A table, not a chart: every topic keeps its whole name and its sentence count, and a
    // bar with its per cent, 0% included, at all 18 topics.
    QTableWidget* table = c.Table2;
    table->clearContents();
    table->setRowCount(static_cast<int>(topics.size()));
    for (int row = 0; row < static_cast<int>(topics.size()); ++row) {
        const TopicTally& t = topics[static_cast<std::size_t>(row)];
        // The menu captions join words with "_" ("Verbs_Tenses"): shown here as "Verbs: Tenses".
        const QString name = P.TextFor(catalogue::kTopics[t.topic].textOffset).remove('&').replace('_', ": ");
        auto* topicName = new QTableWidgetItem(name);
        topicName->setData(Qt::UserRole, t.topic);
        table->setItem(row, 0, topicName);
        auto* bar = new QProgressBar;
        bar->setRange(0, 1000);
        bar->setValue(static_cast<int>(PercentOf(t.right, t.total) * 10.0 + 0.5));
        bar->setFormat(QString("%1%").arg(WholePercent(t.right, t.total)));
        bar->setTextVisible(true);
        bar->setAlignment(Qt::AlignCenter);
        // A click on the bar is a click on its row.
        bar->setAttribute(Qt::WA_TransparentForMouseEvents);
        table->setCellWidget(row, 1, bar);
        auto* count = new QTableWidgetItem(QString::number(t.total));
        count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table->setItem(row, 2, count);
    }
    table->resizeColumnToContents(0);
    table->resizeColumnToContents(2);
    table->resizeRowsToContents();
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
        const QString score = QString("%1/%2   %3%").arg(r.right).arg(r.items).arg(WholePercent(r.right, r.items));
        const QString cells[] = {Ended(r).toString("yyyy-MM-dd HH:mm"), score, SetUp(r)};
        for (int col = 0; col < 3; ++col) c.Table1->setItem(row, col, new QTableWidgetItem(cells[col]));
    }
    c.Table1->resizeColumnsToContents();
    c.Table1->resizeRowsToContents();
}

void ProgressWindow::ShowRevisit(Database& db) {
    try {
        Revisit = RevisitSerials(db);
        historyProblem_.clear();
    } catch (const DbError& e) {
        // The rest of the view stands; only the history is named as unreadable.
        Revisit.clear();
        historyProblem_ = QString::fromStdString(e.what());
    }
    RevisitTexts();
}

void ProgressWindow::RevisitTexts() {
    const auto base = P.globals.LanguageBase;
    c.Label2->SetCaption(historyProblem_.isEmpty()
                             ? OwnTextFor(OwnText::RevisitCount, base).arg(Revisit.size())
                             : OwnTextFor(OwnText::HistoryUnreadable, base).arg(P.globals.DatabasePath, historyProblem_));
    const bool any = !Revisit.empty();
    c.Command2->SetCaption(OwnTextFor(any ? OwnText::RevisitButton : OwnText::NothingToRevisit, base));
    c.Command2->setEnabled(any);
}

void ProgressWindow::Command1_Click() { SwitchTo(P.MainMenu()); }

void ProgressWindow::Command2_Click() {
    if (Revisit.empty()) return;
    const std::vector<int> items = Revisit;
    SwitchTo(P.Task(TaskWindow::Practice));
    P.PractiseItems(items);
}

void ProgressWindow::Table2_Click(int row) {
    const QTableWidgetItem* name = c.Table2 ? c.Table2->item(row, 0) : nullptr;
    if (!name) return;
    const int topic = name->data(Qt::UserRole).toInt();
    SwitchTo(P.Task(TaskWindow::Practice));
    P.PractiseTopic(topic);
}

void ProgressWindow::mnuOnTop_Click() { ToggleOnTop(c.mnuOnTop); }

}  // namespace qz
