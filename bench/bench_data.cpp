// The data work behind the learner's actions, on banks of the sizes the program meets:
// the shuffle of the order keys, opening the bank, making the practice item set, and one
// random Next. Databases are built in a temporary folder.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <algorithm>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "data/answers.h"
#include "data/content.h"
#include "data/database.h"
#include "data/recordset.h"
#include "data/failed_log.h"
#include "data/schema.h"
#include "data/shuffle.h"
#include "bank.h"

namespace {

using namespace qz;
using qz::bench::Bank;

// The largest bank there may be.
Bank& FullBank() {
    static Bank bank(schema::kMaxItems);
    return bank;
}

// One generator for every run: a repetition that drew the same values again would find
// most keys already in place and write nothing.
std::mt19937& Rng() {
    static std::mt19937 rng(1);
    return rng;
}

void Exec(Database& db, const std::string& sql) {
    if (sqlite3_exec(db.Handle(), sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
}

// The shuffle as the main menu runs it: one transaction for the whole walk. Argument 0: the
// keys as the last shuffle left them; 1: keys 1..1500 in serial order, as a bank numbered by
// hand has them, where most candidates are taken.
void BM_ShuffleOneTransaction(benchmark::State& state) {
    std::mt19937& rng = Rng();
    std::uniform_real_distribution<double> u(0.0, 1.0);
    static Bank inOrder(schema::kMaxItems);
    Bank& bank = state.range(0) ? inOrder : FullBank();
    for (auto _ : state) {
        state.PauseTiming();
        auto db = Database::Open(bank.Path());
        if (state.range(0))
            Exec(*db, "UPDATE test1 SET sorrend2 = -sorszam; UPDATE test1 SET sorrend2 = sorszam");
        auto rs = db->OpenDynaset("test1");
        state.ResumeTiming();
        ShuffleOrder(*rs, [&] { return u(rng); });
    }
}
BENCHMARK(BM_ShuffleOneTransaction)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same walk with every Update committed on its own, for comparison.
void BM_ShuffleRowByRow(benchmark::State& state) {
    std::mt19937& rng = Rng();
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (auto _ : state) {
        state.PauseTiming();
        auto db = Database::Open(FullBank().Path());
        auto rs = db->OpenDynaset("test1");
        state.ResumeTiming();
        rs->MoveFirst();
        while (!rs->Eof()) {
            const int drawn = static_cast<int>(3000 * u(rng) + 1);
            int candidate = drawn;
            for (;;) {
                rs->Edit();
                rs->SetField("sorrend2", static_cast<std::int64_t>(candidate));
                try {
                    rs->Update();
                    break;
                } catch (const DbError&) {
                    rs->CancelUpdate();
                    candidate += drawn < 1500 ? 1 : -1;
                }
            }
            rs->MoveNext();
        }
    }
}
BENCHMARK(BM_ShuffleRowByRow)->Unit(benchmark::kMillisecond)->Iterations(1);

// Opening the bank as the practice window does, once the file has been read before.
void BM_OpenBank(benchmark::State& state) {
    for (auto _ : state) {
        auto db = Database::Open(FullBank().Path());
        auto all = db->CreateSnapshot("Test1");
        benchmark::DoNotOptimize(all->RecordCount());
    }
}
BENCHMARK(BM_OpenBank)->Unit(benchmark::kMicrosecond);

// The same after the file changed (here: touched), so it is checked and read again.
void BM_OpenBankAfterAChange(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        utimensat(AT_FDCWD, FullBank().Path().c_str(), nullptr, 0);
        state.ResumeTiming();
        auto db = Database::Open(FullBank().Path());
        auto all = db->CreateSnapshot("Test1");
        benchmark::DoNotOptimize(all->RecordCount());
    }
}
BENCHMARK(BM_OpenBankAfterAChange)->Unit(benchmark::kMicrosecond);

// The practice item set made at load: sorted, then every level.
void BM_PracticeItemSet(benchmark::State& state) {
    auto db = Database::Open(FullBank().Path());
    auto all = db->CreateSnapshot("Test1");
    for (auto _ : state) {
        all->Sort = "sorrend2";
        auto sorted = all->CreateSnapshot();
        sorted->Filter = "szint >= 1";
        auto items = sorted->CreateSnapshot();
        items->MoveFirst();
        benchmark::DoNotOptimize(items->RecordCount());
    }
}
BENCHMARK(BM_PracticeItemSet)->Unit(benchmark::kMicrosecond);

// A level or topic choice: a fresh snapshot of the table, sorted, then filtered.
void ItemSetFor(benchmark::State& state, const char* condition) {
    auto db = Database::Open(FullBank().Path());
    for (auto _ : state) {
        auto all = db->CreateSnapshot("Test1");
        all->Sort = "sorrend2";
        auto sorted = all->CreateSnapshot();
        sorted->Filter = condition;
        auto items = sorted->CreateSnapshot();
        items->MoveFirst();
        benchmark::DoNotOptimize(items->RecordCount());
    }
}
void BM_LevelChoice(benchmark::State& state) { ItemSetFor(state, "Szint = 2"); }
void BM_TopicChoice(benchmark::State& state) { ItemSetFor(state, "kulcs1 = '1' And kulcs2 = '2'"); }
// A search the author might type: an order comparison of texts, which goes by collation.
void BM_TextRangeChoice(benchmark::State& state) {
    ItemSetFor(state, "mondat Between 'Frase número 1' And 'Frase número 2'");
}
BENCHMARK(BM_LevelChoice)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TopicChoice)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextRangeChoice)->Unit(benchmark::kMicrosecond);

// The items sorted by their sentence, a text key.
void BM_SortByText(benchmark::State& state) {
    auto db = Database::Open(FullBank().Path());
    auto all = db->CreateSnapshot("Test1");
    for (auto _ : state) {
        all->Sort = "mondat";
        auto sorted = all->CreateSnapshot();
        benchmark::DoNotOptimize(sorted->RecordCount());
    }
}
BENCHMARK(BM_SortByText)->Unit(benchmark::kMicrosecond);

// One random Next: open the file, the table on its serial index, the largest serial, then
// draws until a Seek finds an item, whose fields are read.
void BM_RandomNext(benchmark::State& state) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    for (auto _ : state) {
        auto db = Database::Open(FullBank().Path());
        auto table = db->OpenTable("test1");
        table->SetIndex("sorszam");
        table->MoveLast();
        const auto largest = std::get<std::int64_t>(table->Field("sorszam"));
        do {
            const auto key = static_cast<std::int64_t>(static_cast<float>(largest) * u(rng) + 1.0f);
            table->Seek("=", Value(key));
        } while (table->NoMatch());
        for (const char* f : {"mondat", "a", "b", "c", "d", "felelet1", "felelet2"})
            benchmark::DoNotOptimize(table->Text(f));
    }
}
BENCHMARK(BM_RandomNext)->Unit(benchmark::kMicrosecond);

// A wrong test answer: one row added to the failed-items log, committed to the file.
void BM_FailedItemLogWrite(benchmark::State& state) {
    Bank bank(schema::kMaxItems);
    auto db = Database::Open(bank.Path());
    auto log = db->OpenDynaset("hiba1");
    for (auto _ : state) {
        log->AddNew();
        log->SetField("hiba", Value(std::string("A")));
        log->SetField("mondat", Value(std::string(" Frase número 17 con su _____ en el medio.")));
        for (const char* f : {"a", "b", "c", "d"}) log->SetField(f, Value(std::string(" segunda")));
        log->SetField("felelet1", Value(std::string("primera")));
        log->SetField("felelet2", Value(std::string("B")));
        log->Update();
        log->MoveLast();
    }
}
BENCHMARK(BM_FailedItemLogWrite)->Unit(benchmark::kMillisecond);

// Closing the review: a log of N failed items emptied in one transaction.
void BM_EmptyFailedLog(benchmark::State& state) {
    Bank bank(schema::kMaxItems);
    auto db = Database::Open(bank.Path());
    for (auto _ : state) {
        state.PauseTiming();
        Exec(*db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                      std::to_string(state.range(0)) +
                      ") INSERT INTO hiba1 (hiba, mondat, a, b, c, d, felelet1, felelet2) "
                      "SELECT 'B', ' Frase ' || i || ' con su _____ en el medio.', 'a', 'b', "
                      "'c', 'd', 'sol', 'A' FROM n");
        auto log = db->OpenDynaset("hiba1");
        state.ResumeTiming();
        EmptyFailedLog(*log);
    }
}
BENCHMARK(BM_EmptyFailedLog)->Arg(500)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A bank of 1,500 items with `answers` answers spread over them (one in three wrong), a
// minute apart, written in one go. Made once per size.
const std::string& AnsweredBank(int answers) {
    static std::map<int, std::unique_ptr<Bank>> banks;
    auto& bank = banks[answers];
    if (!bank) {
        bank = std::make_unique<Bank>(schema::kMaxItems);
        auto db = Database::Open(bank->Path());
        KeepAnswer(*db, Answer{1, true, AnswerPlace::Test, "2000-01-01T00:00:00.000Z"});
        Exec(*db, "BEGIN");
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db->Handle(), "INSERT INTO answers (serial, answered, correct, place) VALUES (?, "
                           "strftime('%Y-%m-%dT%H:%M:%fZ', '2001-01-01', ? || ' minutes'), ?, 'test')",
                           -1, &st, nullptr);
        std::mt19937 rng(7);
        for (int i = 1; i < answers; ++i) {
            sqlite3_bind_int(st, 1, 1 + static_cast<int>(rng() % schema::kMaxItems));
            sqlite3_bind_int(st, 2, i);
            sqlite3_bind_int(st, 3, rng() % 3 != 0);
            if (sqlite3_step(st) != SQLITE_DONE) std::abort();
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        Exec(*db, "COMMIT");
    }
    return bank->Path();
}

// One judged answer stored alone, with its commit, on a bank already holding that many
// answers (ten years of 200 a day is about 730,000). Aim: under 2 ms.
void BM_KeepAnswer(benchmark::State& state) {
    auto db = Database::Open(AnsweredBank(static_cast<int>(state.range(0))));
    int serial = 0;
    for (auto _ : state) KeepAnswer(*db, Answer{1 + serial++ % schema::kMaxItems, false, AnswerPlace::Practice, ""});
}
BENCHMARK(BM_KeepAnswer)->Arg(1)->Arg(100000)->Arg(730000)->Unit(benchmark::kMillisecond);

// The same inside a transaction the caller commits (the test's log write): the answer's own
// share, without the commit's waits for the disk.
void BM_KeepAnswerInOpenTransaction(benchmark::State& state) {
    auto db = Database::Open(AnsweredBank(100000));
    db->BeginTrans();
    int serial = 0;
    for (auto _ : state) KeepAnswer(*db, Answer{1 + serial++ % schema::kMaxItems, false, AnswerPlace::Practice, ""});
    db->Rollback();
}
BENCHMARK(BM_KeepAnswerInOpenTransaction)->Unit(benchmark::kMicrosecond);

// The items to revisit, from that many answers over 1,500 items. Aim: under 20 ms at 100,000.
void BM_RevisitSet(benchmark::State& state) {
    auto db = Database::Open(AnsweredBank(static_cast<int>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(RevisitSerials(*db).size());
}
BENCHMARK(BM_RevisitSet)->Arg(100000)->Arg(730000)->Unit(benchmark::kMillisecond);

// Opening a bank whose file changed since it was last checked, with that many answers: the
// whole check runs again.
void BM_OpenBankWithAnswersAfterAChange(benchmark::State& state) {
    const std::string& path = AnsweredBank(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        utimensat(AT_FDCWD, path.c_str(), nullptr, 0);
        state.ResumeTiming();
        auto db = Database::Open(path);
        benchmark::DoNotOptimize(db->CreateSnapshot("Test1")->RecordCount());
    }
}
BENCHMARK(BM_OpenBankWithAnswersAfterAChange)->Arg(100000)->Arg(730000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
