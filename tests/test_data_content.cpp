// The items in content/ keep the rules that the practice and test menus rely on. Every rule
// reports all of its broken items in one failure.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/content_rules.h"
#include "support/fixtures.h"

namespace qz {
namespace {

using rules::Violations;
using Rule = Violations (*)(const std::vector<ContentItem>&);

// A fixture that every content test runs under. The items come from rules::LoadContent, which
// SetUp and Items() each call on their own.
class Content : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp stops the test before its body runs. So no rule ever runs on
        // items that failed to load, and an unreadable content/ shows up as one clear message in
        // each test.
        ASSERT_EQ(rules::LoadContent().error, "") << "content/ cannot be read";
    }
    // The items handed to every rule: the whole loaded content, not a sample or one topic.
    static const std::vector<ContentItem>& Items() { return rules::LoadContent().items; }
    // Runs one rule over all items. The rule returns every item it rejects, so the failure message
    // gives the count and then the joined list, and one run names every broken item.
    static void Expect(Rule rule) {
        // A rule that finds nothing returns an empty Violations, which is the only passing result.
        const Violations v = rule(Items());
        EXPECT_TRUE(v.empty()) << v.size() << " broken:" << rules::Join(v);
    }
};

// Each test below hands exactly one rule to Expect. Go by the rule's own code for what it checks;
// the test name only labels it.
TEST_F(Content, HasEnoughItems) { Expect(rules::CheckItemCount); }
TEST_F(Content, EveryTopicOffersEnoughItems) { Expect(rules::CheckTopicSizes); }
TEST_F(Content, EveryItemBelongsToATopic) { Expect(rules::CheckTopicKeys); }
TEST_F(Content, LevelsAreValidAndFilled) { Expect(rules::CheckLevels); }
TEST_F(Content, Kulcs2NineIsFilledAndOnlyOnTopicsThatIgnoreIt) { Expect(rules::CheckKulcs2Nine); }
TEST_F(Content, SerialsAreUniqueAndHaveAGap) { Expect(rules::CheckSerials); }
TEST_F(Content, OrderKeysAreUniqueAndFillEveryStartingBand) { Expect(rules::CheckOrderKeys); }
TEST_F(Content, EverySentenceHasOneGap) { Expect(rules::CheckGap); }
TEST_F(Content, ChoicesAreFilledAndDistinct) { Expect(rules::CheckChoices); }
TEST_F(Content, RightLetterIsACapital) { Expect(rules::CheckRightLetter); }
TEST_F(Content, SolutionTextNamesTheRightChoice) { Expect(rules::CheckSolutionText); }
TEST_F(Content, TextsAreUtf8) { Expect(rules::CheckEncoding); }
TEST_F(Content, TextsAreOnOneLineWithoutOuterBlanks) { Expect(rules::CheckOneLine); }
TEST_F(Content, NoSentenceTwice) { Expect(rules::CheckDuplicateSentences); }
TEST_F(Content, NoPointTrainedTwiceInNearlyTheSameSentence) { Expect(rules::CheckNearDuplicates); }
TEST_F(Content, RightLettersAreSpreadEvenly) { Expect(rules::CheckLetterSpread); }
TEST_F(Content, VerbItemsOfferAtMostOnePersonOnlyWrongChoice) { Expect(rules::CheckPersonOnlyChoices); }


// --- the checker itself -------------------------------------------------------------------

// A valid item; its solution is its right choice.
ContentItem Good(int serial, int order, const std::string& right = "A") {
    ContentItem it = testing::Item(serial, order, 1, "2", "0", right);
    // Copies the text of the choice that `right` names into felelet1, so the solution names the
    // right choice. For example, right "C" takes it.c; any letter other than A, B or C falls
    // through to it.d.
    it.felelet1 = right == "A" ? it.a : right == "B" ? it.b : right == "C" ? it.c : it.d;
    return it;
}

// One hand-made fault: the rule that must catch it, and a change that turns one clean item into a
// broken one.
struct BrokenCase {
    const char* name;
    Rule rule;
    std::function<void(std::vector<ContentItem>&)> breakIt;  // breaks items[1]: line 2, right B
};

// Each rule passes the clean items and catches the broken one, naming it.
TEST(ContentRules, CatchHandMadeBrokenItems) {
    // Each case changes only items[1] of the clean set, and in a way that only its own rule is
    // meant to notice.
    const std::vector<BrokenCase> cases = {
        {"second gap", rules::CheckGap,
         [](auto& v) { v[1].mondat = "_____ y _____."; }},
        {"six underscores", rules::CheckGap, [](auto& v) { v[1].mondat = "Frase ______."; }},
        {"gap plus a stray underscore", rules::CheckGap,
         [](auto& v) { v[1].mondat = "Frase _____ y _."; }},
        {"no gap", rules::CheckGap, [](auto& v) { v[1].mondat = "Frase."; }},
        {"duplicate choices", rules::CheckChoices, [](auto& v) { v[1].c = v[1].a; }},
        {"choices differing in case and blanks", rules::CheckChoices,
         [](auto& v) {
             // "Él" and " él " differ only in letter case and outer blanks, so CheckChoices must
             // treat them as one choice.
             v[1].b = "Él";
             v[1].d = " él ";
         }},
        {"empty choice", rules::CheckChoices, [](auto& v) { v[1].d = " "; }},
        {"lowercase letter", rules::CheckRightLetter, [](auto& v) { v[1].felelet2 = "a"; }},
        {"letter E", rules::CheckRightLetter, [](auto& v) { v[1].felelet2 = "E"; }},
        {"felelet1 not matching", rules::CheckSolutionText,
         [](auto& v) { v[1].felelet1 = v[1].c; }},
        {"felelet1 with a note but no parentheses", rules::CheckSolutionText,
         [](auto& v) { v[1].felelet1 = v[1].b + " presente"; }},
        {"felelet1 longer than 40 characters", rules::CheckSolutionText,
         [](auto& v) {
             // Makes the right letter A and choice a "á", so felelet1 still begins with the right
             // choice. Only its length can break the rule; in bytes it is longer still, because á
             // and ñ take two bytes each.
             v[1].felelet2 = "A";
             v[1].a = "á";
             v[1].felelet1 = "á (ñ" + std::string(36, 'x') + ")";  // 41 characters
         }},
        {"empty felelet1", rules::CheckSolutionText, [](auto& v) { v[1].felelet1 = ""; }},
        {"Latin-1 byte", rules::CheckEncoding, [](auto& v) { v[1].b = "peque\xF1o"; }},
        {"overlong UTF-8", rules::CheckEncoding, [](auto& v) { v[1].mondat += "\xC0\xAF"; }},
        {"duplicate serial", rules::CheckSerials, [](auto& v) { v[1].sorszam = 1; }},
        {"serial beyond 16 bits", rules::CheckSerials, [](auto& v) { v[1].sorszam = 32768; }},
        {"sorrend2 out of range", rules::CheckOrderKeys, [](auto& v) { v[1].sorrend2 = 3001; }},
        {"sorrend2 zero", rules::CheckOrderKeys, [](auto& v) { v[1].sorrend2 = 0; }},
        {"duplicate sorrend2", rules::CheckOrderKeys,
         [](auto& v) { v[1].sorrend2 = v[0].sorrend2; }},
        {"same sentence in other case", rules::CheckDuplicateSentences,
         [](auto& v) { v[1].mondat = "  FRASE 1 _____. "; }},
        {"stray kulcs1", rules::CheckTopicKeys, [](auto& v) { v[1].kulcs1 = "b"; }},
        {"kulcs1 a without a sub-topic", rules::CheckTopicKeys,
         [](auto& v) { v[1].kulcs2 = "3", v[1].kulcs1 = "a"; }},
        {"verb with kulcs2 5", rules::CheckTopicKeys,
         [](auto& v) { v[1].kulcs1 = "1", v[1].kulcs2 = "5"; }},
        {"kulcs2 9 on a verb", rules::CheckKulcs2Nine,
         [](auto& v) { v[1].kulcs1 = "1", v[1].kulcs2 = "9"; }},
        {"level 4", rules::CheckLevels, [](auto& v) { v[1].szint = 4; }},
        {"line break in a choice", rules::CheckOneLine, [](auto& v) { v[1].c = "uno\ndos"; }},
        {"blank after the sentence", rules::CheckOneLine, [](auto& v) { v[1].mondat += " "; }},
    };

    // Large enough to meet every count: 25 of each letter, 20 per topic and 20 kulcs2 "9"
    // items, 120 per level, a gap at serial 1000, every starting band used.
    std::vector<ContentItem> clean;
    // 18 topic key pairs. Four consecutive items share a pair, giving 100 groups over 18 pairs:
    // the first 10 pairs get 6 groups (24 items) and the other 8 get 5 (20 items). So the kulcs2
    // "9" pair, the ninth, gets 24.
    const std::vector<std::pair<std::string, std::string>> keys = {
        {"1", "0"}, {"1", "1"}, {"1", "2"}, {"1", "3"}, {"1", "4"}, {"1", "8"}, {"1", "6"},
        {"1", "7"}, {"2", "9"}, {"3", "0"}, {"4", "0"}, {"5", "0"}, {"6", "0"}, {"7", "0"},
        {"8", "0"}, {"a", "2"}, {"9", "0"}, {"a", "1"}};
    // 400 items: few enough that CheckItemCount is not run on this set, many enough for every
    // per-topic, per-level and per-letter count.
    for (int i = 0; i < 400; ++i) {
        // Serials run 1 to 200 and then 202 to 401, so serial 201 is the one left out.
        const int serial = i < 200 ? i + 1 : i + 2;
        // Order keys 1, 8, 15, … up to 2794 are distinct and 7 apart. Right letters cycle A, B, C,
        // D, giving 100 of each.
        ContentItem it = Good(serial, 1 + i * 7, std::string(1, char('A' + i % 4)));
        // Levels cycle 1, 2, 3: 134, 133 and 133 items.
        it.szint = 1 + i % 3;
        it.kulcs1 = keys[(i / 4) % keys.size()].first;
        it.kulcs2 = keys[(i / 4) % keys.size()].second;
        it.file = "hand.txt";
        it.line = i + 1;
        clean.push_back(it);
    }
    // The base must satisfy every rule except the total count, so each case tests its rule.
    for (Rule r : {rules::CheckTopicSizes, rules::CheckTopicKeys, rules::CheckLevels,
                   rules::CheckKulcs2Nine, rules::CheckSerials, rules::CheckOrderKeys,
                   rules::CheckGap, rules::CheckChoices, rules::CheckRightLetter,
                   rules::CheckSolutionText, rules::CheckEncoding, rules::CheckDuplicateSentences,
                   rules::CheckLetterSpread, rules::CheckOneLine})
        ASSERT_EQ(rules::Join(r(clean)), "");

    // For each case, the clean set must pass the case's rule, and the broken copy must fail it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Checks the clean set against this case's rule once more, under the case's trace, so a
        // failure here points to the base and not to the break.
        ASSERT_EQ(rules::Join(c.rule(clean)), "");
        // Breaks a copy, so every case starts from the same clean items.
        auto broken = clean;
        c.breakIt(broken);
        const Violations v = c.rule(broken);
        ASSERT_FALSE(v.empty());
        EXPECT_EQ(v.front().rfind("hand.txt:2 (", 0), 0u) << rules::Join(v);
    }
}

// A solution of exactly 40 characters, multibyte ones counted as one, is within the limit.
TEST(ContentRules, SolutionLengthCountsCharactersNotBytes) {
    // Right letter A, and its choice is "ñ", so the solution's leading text matches the right
    // choice.
    ContentItem it = Good(1, 1);
    it.a = "ñ";
    // Counted in characters: "ñ (" is 3, plus 15 x, plus 16 accented letters and marks, plus "x)"
    // is 2, giving 36. Seventeen of these characters take two bytes each in UTF-8.
    it.felelet1 = "ñ (" + std::string(15, 'x') + "áéíóúüñÁÉÍÓÚÜÑ¿¡" + "x)";
    ASSERT_EQ(rules::Utf8Length(it.felelet1), 36u);
    // Inserts "xxxx" before the closing parenthesis, giving 40 characters but 57 bytes. A limit
    // counted in bytes would reject it.
    it.felelet1.insert(it.felelet1.size() - 1, "xxxx");
    ASSERT_EQ(rules::Utf8Length(it.felelet1), 40u);
    EXPECT_EQ(rules::Join(rules::CheckSolutionText({it})), "");
}

// Collection rules that a small set breaks, with the number they must name.
TEST(ContentRules, CatchThinCollections) {
    std::vector<ContentItem> few;
    // Eight items with serials 1 to 8 and no hole, order keys 300 to 2400 in steps of 300, and
    // right letters B, C, D, A repeating.
    for (int i = 1; i <= 8; ++i) few.push_back(Good(i, i * 300, std::string(1, char('A' + i % 4))));
    // One collection rule, and a substring that its joined report on the eight items must hold.
    struct {
        const char* name;
        Rule rule;
        const char* mentions;
    } cases[] = {
        {"total", rules::CheckItemCount, "8 items"},
        {"topic", rules::CheckTopicSizes, "topic 17 (kulcs1 = 'a' And kulcs2 = '1') holds 0"},
        {"verbs in general", rules::CheckTopicSizes, "kulcs2 '0'"},
        {"level", rules::CheckLevels, "level 3 holds 0"},
        {"kulcs2 9", rules::CheckKulcs2Nine, "0 items carry kulcs2 '9'"},
        {"no serial gap", rules::CheckSerials, "without a gap"},
        {"empty starting band", rules::CheckOrderKeys, "(2500, 2750]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The report is matched as a substring, so a rule may give more findings besides the one
        // checked.
        const std::string all = rules::Join(c.rule(few));
        EXPECT_NE(all.find(c.mentions), std::string::npos) << all;
    }

    // 3 A, 1 B of 4: A above 30%, B at 25% passes, C and D below 20%
    std::vector<ContentItem> skewed = {Good(1, 1, "A"), Good(2, 2, "A"), Good(3, 3, "A"),
                                       Good(4, 4, "B")};
    // Checks the letter spread on four items: three A and one B.
    const Violations spread = rules::CheckLetterSpread(skewed);
    // One violation per letter out of range: A, C and D.
    EXPECT_EQ(spread.size(), 3u) << rules::Join(spread);
}

// Names, numbers and a word or two do not make a new item; another construction does. Items
// with different keys never count as copies.
TEST(ContentRules, NearDuplicatesAreToldFromNewPoints) {
    // Two sentences, the right choice of the second item (the first item's right choice is always
    // "fue"), and whether the rule must call them near copies.
    const struct {
        const char* first;
        const char* second;
        const char* secondKey;
        bool near;
    } cases[] = {
        {"Ayer Marta _____ al cine con sus primos.", "Ayer Íñigo _____ al cine con sus 3 primos.", "fue", true},
        {"El lunes _____ al médico.", "El martes _____ al dentista.", "fue", true},
        {"¿Ya _____ la carta? Sí, ayer.", "Ya _____ la carta, ayer.", "fue", true},
        {"Ayer Marta _____ al cine.", "Ayer Marta _____ a la playa con Ana.", "fue", false},
        {"Ayer Marta _____ al cine.", "Ayer Marta _____ al cine.", "iba", false},
        {"Pedro _____ al cine.", "Luego Pedro dijo que _____ al cine sin nosotros.", "fue", false},
    };
    // Each case builds a fresh two-item set, so the cases cannot affect each other.
    for (const auto& c : cases) {
        ContentItem one = Good(1, 1, "A"), two = Good(2, 2, "A");
        one.mondat = c.first;
        two.mondat = c.second;
        // The right letter is A for both items, so choice a is the point being trained. Differing
        // keys, as in the "iba" case, must never be flagged, even when the sentences are the same.
        one.a = "fue";
        two.a = c.secondKey;
        one.file = two.file = "hand.txt";
        two.line = 2;
        const Violations v = rules::CheckNearDuplicates({one, two});
        EXPECT_EQ(!v.empty(), c.near) << c.first << " / " << c.second << rules::Join(v);
        if (!v.empty()) EXPECT_EQ(v.front().rfind("hand.txt:2 (", 0), 0u) << rules::Join(v);
    }
}

// Checks DiffersOnlyInPerson on its own, then CheckPersonOnlyChoices on one verb item.
TEST(ContentRules, PersonOnlyDifferencesAreToldFromOtherForms) {
    const struct {
        const char* key;
        const char* other;
        bool personOnly;
    } cases[] = {
        {"vivimos", "vivís", true},       {"hablé", "habló", true},
        {"tenía", "teníamos", true},      {"te levantas", "se levanta", true},
        {"son", "somos", true},           {"tiene", "tengo", true},
        {"hubiera venido", "hubieras venido", true},
        {"hablo", "habló", false},        {"hable", "hablé", false},
        {"comía", "comería", false},      {"fue", "era", false},
        {"digo", "diga", false},          {"cerrada", "cerradas", false},
        {"está", "es", false},            {"he comido", "había comido", false},
        {"vivimos", "vivimos", false},    {"se lo", "se la", false},
    };
    // Compares each pair in the order given: the right form first, the wrong one second.
    for (const auto& c : cases)
        EXPECT_EQ(rules::DiffersOnlyInPerson(c.key, c.other), c.personOnly) << c.key << " / " << c.other;
    ContentItem it = Good(1, 1, "A");
    // kulcs1 "1" marks the item as a verb item, which is what CheckPersonOnlyChoices looks at.
    it.kulcs1 = "1";
    it.a = "vivimos";
    // vivís and viven each differ from vivimos only in person, so two wrong choices are
    // person-only and the item is reported once.
    it.b = "vivís";
    it.c = "viven";
    it.d = "vivíamos";
    EXPECT_EQ(rules::CheckPersonOnlyChoices({it}).size(), 1u);
    // vivamos differs in mood, leaving only vivís as a person-only choice, which is within the
    // limit of one.
    it.c = "vivamos";
    EXPECT_TRUE(rules::CheckPersonOnlyChoices({it}).empty());
}

}  // namespace
}  // namespace qz
