#pragma once
// A file layer under SQLite for tests: it passes everything to the system's own and, when
// asked, kills the process or fails at a chosen moment of writing the bank file. Plain C++.
namespace qz::testing {

struct FaultPlan {
    int killAtFileWrite = 0;        // SIGKILL at this write to a database file itself (1 = first)
    bool killAfterJournalGone = false;  // SIGKILL once a transaction's journal is deleted
    bool failFileWrites = false;    // every write to a database file fails with an I/O error
};

// Puts the layer in as SQLite's default (once per process) and starts `plan`, counting the
// writes to database files from zero.
void SetFaults(const FaultPlan& plan);
// Writes to database files since the last SetFaults.
int FileWritesSeen();

}  // namespace qz::testing
