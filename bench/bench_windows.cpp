// The windows' work as the learner and the teacher meet it, on a bank of the most items it may hold (1,500): the test's
// Next (judge, move or draw, show; a wrong answer adds its log write and commit), the review's
// Next, and the editor's search, move and New. Runs headless.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <sqlite3.h>
#include <cstdlib>
#include <memory>

#include "bank.h"
#include "data/schema.h"
#include "platform/recording_services.h"
#include "shell/lang.h"
#include "shell/program.h"
#include "shell/quizorasp.h"
#include "shell/sobre.h"
#include "data/answers.h"
#include "data/database.h"
#include "data/results.h"
#include "editor/form1.h"
#include "progress/progress.h"
#include "review/hibatst.h"
#include "exam/sptest.h"

namespace {

using namespace qz;

// The program on the test services, in English, its bank `bank`; no window shown yet.
struct BenchProgram {
    explicit BenchProgram(const bench::Bank& bank)
        : program(Services{dialogs, windowManager, random, QString::fromStdString(bank.Folder()), [] {}}) {
        program.globals.LanguageBase = 16;
        program.globals.DatabasePath = QString::fromStdString(bank.Path());
    }
    RecordingDialogs dialogs;
    RecordingWindowManager windowManager;
    ScriptedRandom random;
    Program program;
};

// The whole program on the test services, left standing in a started test.
class StartedTest {
public:
    explicit StartedTest(bool sequential) : bank_(schema::kMaxItems), random_(std::deque<double>{}) {
        program_ = std::make_unique<Program>(Services{dialogs_, windowManager_, random_,
                                                      QString::fromStdString(bank_.Folder()), [] {}});
        program_->Start();
        program_->lang().Command1_Click();
        while (!program_->Quizorasp().IsLoaded() || program_->sobre().IsLoaded())
            QCoreApplication::processEvents();
        program_->Quizorasp().controls().test->SetValue(true);
        program_->Quizorasp().ok_Click();
        if (sequential) window().beg_Click(0);
        window().Command3_Click();
    }
    SptestWindow& window() { return program_->Sptest(); }
    // Draws spread over the whole bank.
    void Feed(int n) {
        for (int i = 0; i < n; ++i) random_.values.push_back((i * 0.6180339887) - static_cast<int>(i * 0.6180339887));
    }

private:
    bench::Bank bank_;
    RecordingDialogs dialogs_;
    RecordingWindowManager windowManager_;
    ScriptedRandom random_;
    std::unique_ptr<Program> program_;
};

// The review walked with its Next over a log of 500 failed items.
void BM_ReviewNext(benchmark::State& state) {
    bench::Bank bank(schema::kMaxItems);
    {
        auto db = Database::Open(bank.Path());
        auto log = db->OpenDynaset("hiba1");
        db->BeginTrans();
        for (int i = 0; i < 500; ++i) {
            log->AddNew();
            log->SetField("hiba", Value(std::string("B")));
            log->SetField("mondat", Value(" Frase número " + std::to_string(i) + " con su _____ en el medio."));
            for (const char* f : {"a", "b", "c", "d"}) log->SetField(f, Value(std::string(" segunda")));
            log->SetField("felelet1", Value(std::string("primera")));
            log->SetField("felelet2", Value(std::string("A")));
            log->Update();
        }
        db->CommitTrans();
    }
    BenchProgram standing(bank);
    Program& program = standing.program;
    HibatstWindow& w = program.Hibatst();
    w.Show();
    w.Command1_Click();
    int shown = 1;
    for (auto _ : state) {
        if (shown == 500) {
            state.PauseTiming();
            w.Command1_Click();  // the end message would come next: start again
            shown = 1;
            state.ResumeTiming();
        }
        w.Command4_Click();
        ++shown;
    }
}
BENCHMARK(BM_ReviewNext)->Unit(benchmark::kMicrosecond);

// The review's Close after a review, over a log of N failed items: the log is emptied.
void BM_ReviewCloseEmptiesTheLog(benchmark::State& state) {
    bench::Bank bank(schema::kMaxItems);
    BenchProgram standing(bank);
    Program& program = standing.program;
    HibatstWindow& w = program.Hibatst();
    for (auto _ : state) {
        state.PauseTiming();
        {
            auto db = Database::Open(bank.Path());
            if (sqlite3_exec(db->Handle(),
                             ("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                              std::to_string(state.range(0)) +
                              ") INSERT INTO hiba1 (hiba, mondat, a, b, c, d, felelet1, felelet2) SELECT 'B', "
                              "' Frase ' || i || ' con su _____ en el medio.', 'a', 'b', 'c', 'd', 'sol', 'A' FROM n")
                                 .c_str(),
                             nullptr, nullptr, nullptr) != SQLITE_OK)
                std::abort();
        }
        w.Show();
        w.Command1_Click();
        state.ResumeTiming();
        w.Command6_Click();
    }
}
BENCHMARK(BM_ReviewCloseEmptiesTheLog)->Arg(100000)->Unit(benchmark::kMillisecond);

// Every generated item's right letter is "A".
void NextWith(benchmark::State& state, bool sequential, int letter) {
    StartedTest test(sequential);
    SptestWindow& w = test.window();
    for (auto _ : state) {
        state.PauseTiming();
        test.Feed(4);
        w.Option_Click(letter);
        state.ResumeTiming();
        if (sequential)
            w.Command2_Click();
        else
            w.Command4_Click();
    }
}

void BM_TestRandomNext(benchmark::State& state) { NextWith(state, false, 0); }
void BM_TestSequentialNext(benchmark::State& state) { NextWith(state, true, 0); }
void BM_TestWrongAnswerNext(benchmark::State& state) { NextWith(state, false, 1); }
BENCHMARK(BM_TestRandomNext)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TestSequentialNext)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TestWrongAnswerNext)->Unit(benchmark::kMillisecond);

// The editor started on the bank, as a teacher has it.
class StartedEditor {
public:
    explicit StartedEditor(int items = schema::kMaxItems) : bank_(items) {
        program_ = std::make_unique<Program>(Services{dialogs, windowManager_, random_,
                                                      QString::fromStdString(bank_.Folder()), [] {}, true});
        program_->globals.LanguageBase = 16;
        program_->globals.DatabasePath = QString::fromStdString(bank_.Path());
        editor().Show();
        editor().Command10_Click();
    }
    Form1Window& editor() { return program_->Form1(); }
    RecordingDialogs dialogs;

private:
    bench::Bank bank_;
    RecordingWindowManager windowManager_;
    ScriptedRandom random_;
    std::unique_ptr<Program> program_;
};

// Find first with a Like condition on a text field, matching near the end of the table.
void BM_EditorFindFirstLike(benchmark::State& state) {
    StartedEditor e;
    for (auto _ : state) {
        e.dialogs.inputAnswers = {QString("mondat Like \"*número 2999 *\"")};
        e.editor().Command5_Click();
    }
}
BENCHMARK(BM_EditorFindFirstLike)->Unit(benchmark::kMicrosecond);

// One move, the boxes and the topic label following it.
void BM_EditorMove(benchmark::State& state) {
    StartedEditor e;
    e.editor().Command6_Click();
    bool forward = true;
    int steps = 0;
    for (auto _ : state) {
        if (forward) e.editor().Command7_Click(); else e.editor().Command3_Click();
        if (++steps == 2900) { steps = 0; forward = !forward; }
    }
}
BENCHMARK(BM_EditorMove)->Unit(benchmark::kMicrosecond);

// New and the store of the new item by a topic choice, commit included. Each one deletes the
// item again out of the timing, so the bank stays at its size, just under the most a bank holds.
void BM_EditorNewAndStore(benchmark::State& state) {
    StartedEditor e(1499);
    Form1Window& w = e.editor();
    for (auto _ : state) {
        w.Command1_Click();
        w.controls().Text2->setText("1");
        w.mnutopicItem_Click(8);
        state.PauseTiming();
        if (!e.dialogs.MsgBoxes().empty() || w.NewRecordPending) {
            state.SkipWithError("the new item was not stored");
            break;
        }
        w.Command4_Click();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EditorNewAndStore)->Unit(benchmark::kMillisecond);

// The progress view opened on 1,000 results and that many answers over the 1,500 items (one in
// three wrong): read, the charts, the tables and the items to revisit built. Aim: under 100 ms
// at 100,000 answers.
void BM_ProgressOpen(benchmark::State& state) {
    bench::Bank bank(1500);
    {
        auto db = Database::Open(bank.Path());
        for (int i = 0; i < 1000; ++i) {
            TestResult r;
            r.ended = "2026-" + std::string(i % 12 < 9 ? "0" : "") + std::to_string(i % 12 + 1) + "-" +
                      (i % 28 < 9 ? "0" : "") + std::to_string(i % 28 + 1) + "T10:00:00";
            r.sentences = 20;
            r.right = i % 21;
            r.items = 20;
            for (int t = 0; t < 6; ++t) r.topics.push_back({(i + t) % 18, (i + t) % 4, 4});
            SaveResult(*db, r);
        }
        KeepAnswer(*db, Answer{1, true, AnswerPlace::Test, "2000-01-01T00:00:00.000Z"});
        sqlite3_exec(db->Handle(), "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db->Handle(), "INSERT INTO answers (serial, answered, correct, place) VALUES (?, "
                           "strftime('%Y-%m-%dT%H:%M:%fZ', '2001-01-01', ? || ' minutes'), ?, 'test')",
                           -1, &st, nullptr);
        for (int i = 1; i < state.range(0); ++i) {
            sqlite3_bind_int(st, 1, 1 + (i * 7919) % 1500);
            sqlite3_bind_int(st, 2, i);
            sqlite3_bind_int(st, 3, i % 3 != 0);
            if (sqlite3_step(st) != SQLITE_DONE) std::abort();
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db->Handle(), "COMMIT", nullptr, nullptr, nullptr);
    }
    BenchProgram standing(bank);
    Program& program = standing.program;
    ProgressWindow& w = program.Progress();
    for (auto _ : state) {
        w.Show();
        state.PauseTiming();
        w.Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ProgressOpen)->Arg(1)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
