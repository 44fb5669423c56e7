#pragma once
// The state that several windows share. It lives for the whole run; nothing saves it.
#include <QString>
#include <cstdint>
#include <memory>

#include "data/recordset.h"

namespace qz {

struct Globals {
    std::int16_t LanguageBase = 0;  // base of the working language's texts; 0 before the choice
    QString DatabasePath;           // full path of the bank (Program::Bank), set by the main menu's load
    std::int16_t SplashFlag = 0;    // 1 once the start-up splash is over
    int DelayMilliseconds = 0;      // per-item time limit of the test; 0: none
    int SentenceCount = 0;          // number of items in a test; 0: none chosen
    int ItemNumber = 0;             // running number of the current item
    int CorrectCount = 0;           // right answers in the current test
    double ScorePercent = 0;        // result of the test in per cent
    int DisplayNumber = 0;          // running number shown in the test and the review
    int MaxSerial = 0;              // largest serial, read once per run by the test
    float RandomKey = 0;            // serial being sought by the practice's random Next
    std::unique_ptr<Recordset> SerialTable;  // test1 as a table, index "sorszam"
};

}  // namespace qz
