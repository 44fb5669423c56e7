#pragma once
// The rules one item keeps wherever it comes from: the content files the builder reads, the
// checks of content/, and the editor before it stores a record. Plain C++.
#include <string>
#include <vector>

#include "data/content.h"

namespace qz {

// The parts of an item, as a teacher names them.
enum class ItemField { Level, Topic, Sentence, ChoiceA, ChoiceB, ChoiceC, ChoiceD, Solution, Letter };

enum class ItemRule {
    LevelRange,        // 1, 2 or 3
    TopicKey,          // kulcs1 and kulcs2 one character each
    OneGap,            // exactly one gap "_____" and no other underscore
    NotEmpty,          // a choice
    DifferentChoices,  // no two choices alike, case and outer blanks aside
    LetterAtoD,        // the right letter is one of the capitals A to D
    OneLine,           // no line break or other control character
    NoOuterBlanks,     // no blank at the start or the end (the content files trim them)
};

struct ItemProblem {
    ItemField field;
    ItemRule rule;
    std::string message;      // in the content files' terms: felelet2 "e" must be one of A, B, C, D
    ItemField other = field;  // DifferentChoices: the earlier choice it repeats
};

// Every rule the item breaks, in field order; empty when it may be stored.
std::vector<ItemProblem> CheckItem(const ContentItem& item);

// Lower case for ASCII and the Latin-1 capitals (Á É Í Ó Ú Ü Ñ among them), enough to compare
// Spanish texts; other bytes stay as they are.
std::string LowerSpanish(const std::string& s);

}  // namespace qz
