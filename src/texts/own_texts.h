#pragma once
// Texts of the windows that this program adds to its design (the progress view), in the four
// working languages. The design's own table of texts stays as it was.
#include <QString>
#include <cstdint>

namespace qz {

enum class OwnText {
    ProgressMenu,     // the Help menu's item
    ProgressTitle,    // the window's own name, for its caption
    NoResults,        // the one sentence shown before the first evaluated test
    ScoreChart,       // the title of the line chart
    TopicChart,       // the title of the bar chart
    ItemsBehind,      // "%1 sentences" beside a topic bar
    OneItemBehind,    // the same for one sentence
    ColumnEnded,      // the table's columns
    ColumnScore,
    ColumnSetUp,
    Open,             // set-up: no number of sentences
    Random,           // set-up: random order
    InOrder,          // set-up: in order from a starting point
    NothingToReview,  // the review's Start with no failed item in the log
    ColumnTopic,      // the topics table's columns
    ColumnRight,
    ColumnSentences,
};

// The text in the working language of this base; English for any other base.
QString OwnTextFor(OwnText text, std::int16_t languageBase);

}  // namespace qz
