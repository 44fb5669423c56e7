#pragma once
// The learner's test results, kept in the bank's table `results`: one row per evaluated test.
// Banks made before the table existed gain it with their first result.
#include <string>
#include <vector>

namespace qz {

class Database;

struct TopicTally {
    int topic = 0;  // index into the catalogue's topics
    int right = 0;
    int total = 0;
};

struct TestResult {
    std::string ended;      // local time, "2026-12-13T16:20:05"
    int sentences = 0;      // 20, 30, 40 or 50; 0: open, ended with Evaluation
    int delayMs = 0;        // per item; 0: none
    int startPoint = -1;    // the starting point chosen (0..10); -1: none
    bool sequential = false;
    int right = 0;
    int items = 0;
    std::vector<TopicTally> topics;  // by topic index
};

// Appends the result in one transaction, making the table first when the bank has none.
// Throws DbError (the bank's path in the message) when it cannot be written, or when the
// bank's results table is of another shape; nothing is half-written then.
void SaveResult(Database& db, const TestResult& result);

// Every result, oldest first; none when the bank has no table yet. A results table of
// another shape is a DbError naming the file (the rest of the bank stays usable). Rows no
// test can have left (items outside 1..32767, more right answers than items, numbers beyond
// an int) are left out, as are topics with more items than their test; past 65,535 results
// only the newest are read. So sums over all results cannot overflow an int.
std::vector<TestResult> LoadResults(Database& db);

// The topics column: "2:3/5;8:1/2". Malformed parts, unknown topics and counts beyond
// 32,767 are skipped when read.
std::string EncodeTopics(const std::vector<TopicTally>& topics);
std::vector<TopicTally> DecodeTopics(const std::string& text);

}  // namespace qz
