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
    EditorCannotStore,  // the editor: an item the rules refuse, before the list of what to mend
    EditorMendOrClose,  // after that list; %1 the Close button
    EditorNotStored,  // a change that was dropped
    EditorReadOnly,  // %1 the bank's file
    EditorBankGone,  // %1 the bank's file
    EditorWriteFailed,  // %1 the bank's file, %2 the reason as the engine gives it
    EditorLocked,  // %1 the bank's file
    EditorBankFull,  // %1 the bank's file, %2 the most items it holds
    EditorNoSerialLeft,  // %1 the highest serial
    EditorNoOrderKeyLeft,
    EditorConditionTooLong,  // %1 the most characters
    ProblemLine,  // %1 the field, %2 what is wrong with it
    FieldSerial,  // the editor's names of an item's parts
    FieldLevel,
    FieldTopic,
    FieldSentence,
    FieldChoice,  // %1 the letter
    FieldSolution,
    FieldLetter,
    RuleSerial,  // what is wrong with a part, and what to do
    RuleSerialTaken,  // %1 the serial
    RuleLevel,
    RuleTopic,  // %1 the Topic menu
    RuleGap,
    RuleEmpty,
    RuleSameChoice,  // %1 the letter of the other choice
    RuleLetter,
    RuleOneLine,
    RuleBlanks,
    RuleTooLong,
    ToRevisit,  // practice's topic label on the items to revisit
    RevisitCount,  // the progress view: %1 the number of items whose last answer was wrong
    RevisitButton,  // opens practice on them
    NothingToRevisit,  // the same button, disabled
    HistoryUnreadable,  // %1 the bank's file, %2 the reason
    HistoryNotKept,  // %1 the bank's file, %2 the reason
    TopicClickHint,  // the topics table's tooltip
};

// The text in the working language of this base; English for any other base.
QString OwnTextFor(OwnText text, std::int16_t languageBase);

}  // namespace qz
