/*
 * Checks one content item against the rules the content files can carry and returns every problem
 * found, each with its field, rule, message and a related field. Helpers trim ASCII blanks, count
 * UTF-8 code points, spot control bytes and count underscore runs; LowerSpanish folds case so that
 * choices can be compared.
 */
#include "data/item_rules.h"

namespace qz {
namespace {

const char* const kBlanks = " \t\r\n\v\f";

std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(kBlanks);
    if (b == std::string::npos) return {};
    // Example: "  hola " gives b 2 and last 5, so substr(2, 4) is "hola".
    return s.substr(b, s.find_last_not_of(kBlanks) - b + 1);
}

bool HasControl(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

std::size_t CodePoints(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// The gap runs of five underscores, and all runs of underscores.
void CountGaps(const std::string& s, std::size_t& gaps, std::size_t& runs) {
    const std::size_t gapLength = std::string(kGap).size();
    gaps = runs = 0;
    for (std::size_t i = 0; i < s.size();) {
        if (s[i] != '_') {
            ++i;
            continue;
        }
        const auto end = s.find_first_not_of('_', i);
        const auto len = (end == std::string::npos ? s.size() : end) - i;
        ++runs;
        // A run counts as a gap only when its length equals kGap's exactly; a longer or shorter
        // run is one run and no gap.
        if (len == gapLength) ++gaps;
        i += len;
    }
}

}  // namespace

std::string LowerSpanish(const std::string& s) {
    std::string out(s);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (c >= 'A' && c <= 'Z') {
            out[i] = static_cast<char>(c + 32);
        } else if (c == 0xC3 && i + 1 < out.size()) {
            const auto n = static_cast<unsigned char>(out[i + 1]);
            if (n >= 0x80 && n <= 0x9E && n != 0x97) out[i + 1] = static_cast<char>(n + 32);
            ++i;
        }
    }
    return out;
}

std::vector<ItemProblem> CheckItem(const ContentItem& it) {
    using F = ItemField;
    using R = ItemRule;
    std::vector<ItemProblem> v;
    auto add = [&v](F field, R rule, std::string message, F other) {
        v.push_back({field, rule, std::move(message), other});
    };

    if (it.szint < 1 || it.szint > 3)
        add(F::Level, R::LevelRange, "szint " + std::to_string(it.szint) + " is not 1, 2 or 3", F::Level);
    // kulcs2 is checked only when kulcs1 passes, so at most one Topic problem is reported.
    if (CodePoints(it.kulcs1) != 1)
        add(F::Topic, R::TopicKey, "kulcs1 \"" + it.kulcs1 + "\" must be one character", F::Topic);
    else if (CodePoints(it.kulcs2) != 1)
        add(F::Topic, R::TopicKey, "kulcs2 \"" + it.kulcs2 + "\" must be one character", F::Topic);

    // Texts on one line, without outer blanks: what the content files can carry.
    struct Text {
        F field;
        const std::string* text;
        const char* name;
    };
    const Text texts[] = {{F::Sentence, &it.mondat, "mondat"}, {F::ChoiceA, &it.a, "a"},
                          {F::ChoiceB, &it.b, "b"},          {F::ChoiceC, &it.c, "c"},
                          {F::ChoiceD, &it.d, "d"},          {F::Solution, &it.felelet1, "felelet1"}};
    auto lineRules = [&](const Text& t) {
        // A control character is reported instead of outer blanks, so each text gets at most one
        // line problem.
        if (HasControl(*t.text))
            add(t.field, R::OneLine, std::string(t.name) + " holds a line break or another control character",
                t.field);
        else if (!t.text->empty() && Trim(*t.text) != *t.text)
            add(t.field, R::NoOuterBlanks, std::string(t.name) + " starts or ends with a blank", t.field);
    };

    lineRules(texts[0]);
    std::size_t gaps = 0, runs = 0;
    CountGaps(it.mondat, gaps, runs);
    // No underscores at all gets its own message; anything other than exactly one gap that is the
    // only run gets the longer one.
    if (gaps == 0 && runs == 0)
        add(F::Sentence, R::OneGap, std::string("mondat has no gap \"") + kGap + "\"", F::Sentence);
    else if (gaps != 1 || runs != 1)
        add(F::Sentence, R::OneGap,
            std::string("mondat must hold one gap \"") + kGap + "\" and no other underscores: \"" + it.mondat + "\"",
            F::Sentence);

    for (int i = 0; i < 4; ++i) {
        const Text& t = texts[1 + i];
        const char letter = static_cast<char>('A' + i);
        lineRules(t);
        if (Trim(*t.text).empty()) {
            add(t.field, R::NotEmpty, std::string("choice ") + letter + " is empty", t.field);
            continue;
        }
        // Each choice is compared only with earlier non-empty ones, trimmed and case-folded; the
        // first match is reported against the earlier field, once per choice.
        for (int j = 0; j < i; ++j) {
            const Text& earlier = texts[1 + j];
            if (!Trim(*earlier.text).empty() &&
                LowerSpanish(Trim(*earlier.text)) == LowerSpanish(Trim(*t.text))) {
                add(t.field, R::DifferentChoices,
                    std::string("choices ") + static_cast<char>('A' + j) + " and " + letter + " are the same (\"" +
                        *t.text + "\")",
                    earlier.field);
                break;
            }
        }
    }

    // An empty solution stays readable: banks hold such items, and export and rebuild keep them.
    lineRules(texts[5]);
    // felelet2 must be exactly one byte from A to D; a lowercase letter fails.
    if (it.felelet2.size() != 1 || it.felelet2[0] < 'A' || it.felelet2[0] > 'D')
        add(F::Letter, R::LetterAtoD, "felelet2 \"" + it.felelet2 + "\" must be one of A, B, C, D", F::Letter);
    return v;
}

}  // namespace qz
