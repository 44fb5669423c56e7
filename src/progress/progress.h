#pragma once
#include <QString>
#include <vector>

#include "data/results.h"
#include "items/task_window.h"

class QChartView;
class QTableWidget;

namespace qz {

class Database;
class Program;

// The progress view: the score of every evaluated test over time, the right answers by topic
// over all tests, and the last results.
class ProgressWindow : public TaskWindowBase {
public:
    explicit ProgressWindow(Program& program)
        : TaskWindowBase("Progress", TaskWindow::Progress, program) {}

    struct Controls {
        Label* Label1 = nullptr;        // the sentence shown before the first result
        QChartView* Chart1 = nullptr;   // score over time
        QTableWidget* Table2 = nullptr; // right answers by topic, weakest first
        QTableWidget* Table1 = nullptr; // the last results
        CommandButton* Command1 = nullptr;  // Close
        Label* Label2 = nullptr;            // how many items there are to revisit
        CommandButton* Command2 = nullptr;  // practise them
        QMenu* mnuset = nullptr;
        QAction* mnuOnTop = nullptr;
    };
    Controls& controls() { return c; }

    // The results shown, oldest first.
    std::vector<TestResult> Results;
    // The items whose latest answer was wrong, in order.
    std::vector<int> Revisit;
    static constexpr int kTableRows = 20;
    // Above this many tests the scores are drawn as dots with their running average.
    static constexpr int kManyResults = 60;
    static constexpr int kAverageOver = 10;

    void language() override;
    void Command1_Click();  // back to the main menu
    void Command2_Click();  // practice on exactly the items to revisit
    void Table2_Click(int row);  // practice on the topic of that row
    void mnuOnTop_Click();

protected:
    void Build(FormBuilder& b) override;
    void Form_Load() override;
    void ForgetControls() override { c = {}; }

private:
    void ShowScores();
    void ShowTopics();
    void ShowTable();
    void ShowRevisit(Database& db);
    void RevisitTexts();
    QString historyProblem_;  // why the history cannot be read; empty when it can
    QString SetUp(const TestResult& r) const;

    Controls c;
};

}  // namespace qz
