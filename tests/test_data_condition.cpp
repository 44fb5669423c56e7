// The condition language of Filter and the Find methods: what matches, what is refused and
// where, and that no input makes it crash or hang.
#include <gtest/gtest.h>

#include <pthread.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "data/condition.h"
#include "data/database.h"
#include "data/db_error.h"
#include "data/recordset.h"
#include "data/schema.h"
#include "support/fixtures.h"

namespace qz {
namespace {

using Code = DbError::Code;
using I64s = std::vector<std::int64_t>;

// The field names in schema order. Rows below places its values in this same order.
std::vector<std::string> Columns() {
    return {schema::kItemFields.begin(), schema::kItemFields.end()};
}

// T and N build a text Value and an integer Value. A default-constructed Value is null.
Value T(const char* s) { return std::string(s); }
Value N(std::int64_t n) { return n; }

// sorszam, sorrend2, szint, mondat, a, b, c, d, felelet1, felelet2, kulcs1, kulcs2
std::vector<Row> Rows() {
    // Row 4 has a null mondat and row 5 a null sorrend2, so the Null cases have something to find.
    // Row 6 holds texts that look like numbers ("12", "2.5") in b and c.
    const Value null;
    return {
        {1, {N(1), N(100), N(1), T("Yo _____ español."), T("soy"), T("es"), T("eres"), T("son"), T("soy"), T("A"), T("1"), T("0")}},
        {2, {N(2), N(285), N(2), T("Él _____ alto."), T("Sí"), T("soy"), T("es"), T("son"), T("es"), T("A"), T("1"), T("8")}},
        {3, {N(3), N(2800), N(3), T("Más _____."), T("si"), T("no"), T("ya"), T("tal"), T("it's"), T("A"), T("a"), T("2")}},
        {4, {N(4), N(1500), N(2), null, T("ÉL"), T("la"), T("le"), T("lo"), T("él"), T("A"), T("A"), T("9")}},
        {5, {N(5), null, N(1), T("Über _____."), T("Über"), T("x"), T("y"), T("z"), T("ü"), T("A"), T("9"), T("9")}},
        {6, {N(6), N(1499), N(3), T("Ősz _____."), T("ŐSZ"), T("12"), T("2.5"), T("d"), T("ősz"), T("a"), T("2"), T("1")}},
    };
}

// Returns the rowids of the matching rows in Rows order, which equals sorszam order here.
I64s Matching(const std::string& condition) {
    const Condition c = Condition::Parse(condition, Columns());
    I64s out;
    for (const Row& r : Rows())
        if (c.Matches(r)) out.push_back(r.rowid);
    return out;
}

struct Case {
    const char* condition;
    I64s serials;
};

// Each expected list is in rowid order, because Matching walks Rows from first to last.
TEST(Condition, MatchesTheRowsItShould) {
    // Traces: "kulcs1 = 'a'" matches row 4's "A" by case folding, but "a = 'si'" misses row 2's
    // "Sí" because accents count. "kulcs1 = 1" compares the texts "1" as numbers, and "b > 5"
    // finds only row 6, where b is "12". In "sorrend2 = 100 Or szint = 1", row 5 is unknown Or
    // true, which is true; under Not or <>, unknown stays unknown and the row is dropped. In Like,
    // '_' is literal, and "sorrend2 Like '1###'" matches 1500 and 1499 through their digits.
    const Case cases[] = {
        // The program's own conditions.
        {"szint >= 1", {1, 2, 3, 4, 5, 6}},
        {"Szint = 2", {2, 4}},
        {"kulcs1 = '1' And kulcs2 = '8'", {2}},
        {"kulcs1 = 'a' And kulcs2 = '2'", {3}},
        {"kulcs2 = '9'", {4, 5}},
        {"sorrend2 > 280", {2, 3, 4, 6}},
        {"sorszam = 1", {1}},
        // Text: case folded, accents kept.
        {"kulcs1 = 'a'", {3, 4}},
        {"a = 'sí'", {2}},
        {"a = 'SÍ'", {2}},
        {"a = 'si'", {3}},
        {"a = 'él'", {4}},
        {"a = 'őSZ'", {6}},
        {"a = 'über'", {5}},
        {"a = \"soy\"", {1}},
        {"felelet1 = 'it''s'", {3}},
        {"felelet1 = \"it's\"", {3}},
        {"a < 'soy'", {2, 3, 4, 6}},  // letters first: Sí, si, ÉL, ŐSZ come before soy
        {"a > 'soy'", {5}},
        // Numbers and texts that hold numbers.
        {"sorszam = '3'", {3}},
        {"kulcs1 = 1", {1, 2}},
        {"b > 5", {6}},
        {"c = 2.5", {6}},
        {"sorrend2 > 1499.5", {3, 4}},
        {"sorrend2 >= -1", {1, 2, 3, 4, 6}},
        {"sorrend2 < .5", {}},
        // Null is unknown.
        {"sorrend2 <> 100", {2, 3, 4, 6}},
        {"Not sorrend2 = 100", {2, 3, 4, 6}},
        {"Not (sorrend2 = 100 Or szint = 3)", {2, 4}},
        {"sorrend2 = 100 Or szint = 1", {1, 5}},
        {"sorszam = Null", {}},
        {"sorrend2 Is Null", {5}},
        {"sorrend2 is not null", {1, 2, 3, 4, 6}},
        {"mondat IS NULL", {4}},
        // Between, In, Like.
        {"sorrend2 Between 285 And 1500", {2, 4, 6}},
        {"sorrend2 Not Between 285 And 1500", {1, 3}},
        {"sorszam In (1, 3, 5)", {1, 3, 5}},
        {"kulcs1 In ('a', '9')", {3, 4, 5}},
        {"sorszam Not In (1, 2)", {3, 4, 5, 6}},
        {"sorrend2 In (100, Null)", {1}},
        {"mondat Like '*español*'", {1}},
        {"mondat Like 'él*'", {2}},
        {"mondat Like '?l _____ alto.'", {2}},
        {"a Like 's?'", {2, 3}},
        {"a Like '[!s]*'", {4, 5, 6}},
        {"a Like '[a-t]*'", {1, 2, 3}},
        {"a Like '[ÉŐ]*'", {4, 6}},
        {"sorrend2 Like '1###'", {4, 6}},
        {"b Like '#*'", {6}},
        {"mondat Like '*'", {1, 2, 3, 5, 6}},
        {"mondat Not Like '*_____*'", {}},
        {"mondat Like 'Yo _____ español.'", {1}},
        // Grouping and precedence: And binds closer than Or.
        {"(szint = 1 Or szint = 3) And Not kulcs1 = '9'", {1, 3, 6}},
        {"szint = 1 or szint = 2 and sorszam = 4", {1, 4, 5}},
        {"[Szint] = 2 OR [sorszam] = 1", {1, 2, 4}},
        {"NOT NOT szint = 1", {1, 5}},
        {"  sorszam=1  ", {1}},
        {"sorszam<>1 AND sorszam<=3", {2, 3}},
        // A no-break space (pasted or typed in French) separates like a space.
        {"Szint\u00A0=\u00A02", {2, 4}},
        {"kulcs1 =\u202F'a' And\u2007kulcs2 = '2'", {3}},
        {"felelet1 = '\u00A0'", {}},  // inside quotes it is part of the text
    };
    // The condition text is printed with any mismatch so the failing case can be found.
    for (const auto& c : cases) EXPECT_EQ(Matching(c.condition), c.serials) << c.condition;
}

struct BadCase {
    const char* condition;
    // Syntax for a malformed condition, UnknownField for a well-formed name that is not a column.
    Code code;
    const char* message;  // must appear in the error's text
};

// The nesting limit is the number the message gives: that many parentheses or Not, in any
// mix, are taken; one more is refused where it stands.
TEST(Condition, NestingUpToTheLimitTheMessageNamesIsAccepted) {
    // Builds a text that is s repeated n times.
    auto repeat = [](const std::string& s, int n) {
        std::string out;
        for (int k = 0; k < n; ++k) out += s;
        return out;
    };
    auto parens = [&](int n) { return repeat("(", n) + "sorszam = 2" + repeat(")", n); };
    auto nots = [&](int n) { return repeat("Not ", n) + "sorszam = 2"; };
    // Each "Not (" adds two levels, a Not and a parenthesis, so mixed(100) reaches exactly the 200
    // limit.
    auto mixed = [&](int n) { return repeat("Not (", n) + "sorszam = 2" + repeat(")", n); };
    // All three sit exactly at the limit and must still evaluate, matching row 2 only.
    for (const std::string& ok : {parens(200), nots(200), mixed(100)})
        EXPECT_EQ(Matching(ok), I64s{2}) << ok.substr(0, 12);
    const struct {
        std::string text;
        std::size_t position;  // of the parenthesis or Not one too deep
    } tooDeep[] = {{parens(201), 201}, {nots(201), 801}, {"szint = 1 Or " + mixed(101), 14 + 100 * 5}};
    for (const auto& c : tooDeep) {
        try {
            Condition::Parse(c.text, Columns());
            ADD_FAILURE() << "accepted: " << c.text.substr(0, 12);
        } catch (const DbError& e) {
            EXPECT_NE(std::string(e.what()).find("at position " + std::to_string(c.position) +
                                                 ": expected at most 200 nested parentheses or Not"),
                      std::string::npos)
                << e.what();
        }
    }
}

TEST(Condition, RefusesBadConditionsSayingWhereAndWhat) {
    // A 1 followed by 400 zeros is far beyond the double range. "sorrend2 = " is 11 characters, so
    // the number starts at position 12.
    const std::string huge = "sorrend2 = 1" + std::string(400, '0');
    // "szint > " is 8 characters, so the minus sign at position 9 is where the number is reported.
    // The message shows only the start of the digits, followed by "...".
    const std::string hugeNegative = "szint > -1" + std::string(400, '0') + ".5";
    // A condition that ends too early is reported one past its last character: "szint >=" is 8
    // characters, so the error is at 9, and the empty text at 1. A typographic quote is reported
    // at its own position.
    const BadCase cases[] = {
        {"", Code::Syntax, "at position 1: expected a field name or a value"},
        {"szint >=", Code::Syntax, "Syntax error in condition at position 9: expected a value"},
        {"szint", Code::Syntax, "at position 6: expected an operator"},
        {"szint = 1 And", Code::Syntax, "at position 14: expected a field name or a value"},
        {"szint = 1 szint = 2", Code::Syntax, "at position 11: expected And, Or or the end"},
        {"(szint = 1", Code::Syntax, "at position 11: expected ')'"},
        {"szint = 1)", Code::Syntax, "at position 10: expected And, Or or the end"},
        {"kulcs1 = 'a", Code::Syntax, "at position 10: expected a closing '"},
        {"kulcs1 = \"a", Code::Syntax, "at position 10: expected a closing \""},
        {"[kulcs1 = 1", Code::Syntax, "at position 1: expected a closing ]"},
        {"szint Is 1", Code::Syntax, "at position 10: expected Null"},
        {"szint Between 1 Or 2", Code::Syntax, "at position 17: expected And"},
        {"sorszam In 1, 2", Code::Syntax, "at position 12: expected '('"},
        {"sorszam In (1 2)", Code::Syntax, "at position 15: expected ',' or ')'"},
        {"a Like b", Code::Syntax, "at position 8: expected a pattern"},
        {"a Like '[abc'", Code::Syntax, "at position 8: expected a closing ]"},
        {"a Like '[z-a]'", Code::Syntax, "at position 8: expected a range in ascending order"},
        {"a Like '[]'", Code::Syntax, "at position 8"},
        {"szint == 1", Code::Syntax, "at position 8: expected a value"},
        {"szint = 1 @", Code::Syntax, "at position 11"},
        {"szint != 1", Code::Syntax, "at position 7"},
        {"mondat = 'ñ' And @", Code::Syntax, "at position 18"},  // characters, not bytes
        {"szint = 1 And Not", Code::Syntax, "at position 18: expected a field name or a value"},
        {"szint Not 1", Code::Syntax, "at position 11: expected Like, Between or In"},
        {"and = 1", Code::Syntax, "at position 1"},
        {"szin = 1", Code::UnknownField, "'szin' in condition at position 1"},
        {"sí = 1", Code::UnknownField, "'sí' in condition at position 1"},
        {"[test1] Is Null", Code::UnknownField, "'test1' in condition at position 1"},
        {"szint = 1 Or x = 2", Code::UnknownField, "'x' in condition at position 14"},
        {"szint = 1 Or Über = 2", Code::UnknownField, "'Über' in condition at position 14"},
        {"(SELECT 1)", Code::UnknownField, "'SELECT' in condition at position 2"},
        // Typed in a word processor or copied from one.
        {"a = \u2018soy\u2019", Code::Syntax,
         "at position 5: \u2018 is a typographic quote; put texts between straight quotes"},
        {"a = \u201Csoy\u201D", Code::Syntax, "at position 5: \u201C is a typographic quote"},
        {"mondat Like \u201E*ser*\u201C", Code::Syntax, "at position 13: \u201E is a typographic"},
        {"a = 'soy' Or b = \u00ABx\u00BB", Code::Syntax, "at position 18: \u00AB is a typographic"},
        {"a = 'soy\u2019", Code::Syntax,
         "at position 5: expected a closing ' for the text that starts here (a typographic "
         "quote such as \u2019 does not close it)"},
        {"a\u2019 = 1", Code::Syntax, "at position 2: \u2019 is a typographic quote"},
        {"a = `soy`", Code::Syntax, "at position 5: ` is a typographic quote"},
        {"test1.szint = 1", Code::Syntax,
         "at position 1: expected a field name without a table name in front: write szint, "
         "not test1.szint"},
        {"szint = 1 And [test1].[kulcs1] = 'a'", Code::Syntax,
         "at position 15: expected a field name without a table name in front: write [kulcs1]"},
        {"EXISTS (SELECT 1)", Code::Syntax,
         "at position 1: expected a field name or a value; functions and queries such as EXISTS"},
        {"szint = Len(a)", Code::Syntax, "at position 9: expected a field name or a value;"},
        // Beyond the range of a double: an error, not 0 (which would match every row).
        {huge.c_str(), Code::Syntax, "at position 12: the number 100000000000... is too large"},
        {hugeNegative.c_str(), Code::Syntax, "at position 9: the number -10000000000... is too large"},
    };
    // Each case must throw DbError with exactly the given code and with the message somewhere in
    // its text.
    for (const auto& c : cases) {
        try {
            Condition::Parse(c.condition, Columns());
            ADD_FAILURE() << "accepted: " << c.condition;
        } catch (const DbError& e) {
            EXPECT_EQ(e.code(), c.code) << c.condition << " -> " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.condition << " -> " << e.what();
        }
    }
}

// Runs `body` on a thread with a small stack: work that recursed once per term of a
// condition would overflow it long before the longest condition allowed.
void OnSmallStack(void (*body)()) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // A stack of 128 KiB.
    pthread_attr_setstacksize(&attr, 128 * 1024);
    pthread_t thread;
    // A lambda with no captures converts to the plain function pointer that pthread_create takes,
    // and body travels to it as the void* argument.
    ASSERT_EQ(pthread_create(&thread, &attr, [](void* f) -> void* {
        reinterpret_cast<void (*)()>(f)();
        return nullptr;
    }, reinterpret_cast<void*>(body)), 0);
    // Joining makes the thread's results complete before the caller reads them.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

// "szint = 9 Or szint = 9 Or ... <last>" (or with And), at most `chars` characters long.
std::string Chain(const std::string& term, const char* joint, const std::string& last,
                  std::size_t chars) {
    std::string s;
    while (s.size() + term.size() + std::strlen(joint) + last.size() <= chars) s += term + joint;
    return s + last;
}

// The largest condition length accepted, counted in characters.
constexpr std::size_t kLongest = 65536;

TEST(Condition, TheLongestChainsParseEvaluateAndGoAwayOnASmallStack) {
    // The statics hold the results because the lambda may not capture locals and still convert to
    // a function pointer. They are read after the thread has been joined.
    static I64s orMatches, andMatches;
    static std::size_t orSize = 0;
    OnSmallStack([] {
        const std::string ors = Chain("szint = 9", " Or ", "szint = 2", kLongest);
        orSize = ors.size();
        orMatches = Matching(ors);
        andMatches = Matching(Chain("szint >= 1", " And ", "sorszam In (1, 3)", kLongest));
    });
    // Within 20 characters of the limit, so the chain really is near the longest allowed.
    EXPECT_GT(orSize, kLongest - 20);
    // Only the last term, szint = 2, can match, which gives rows 2 and 4.
    EXPECT_EQ(orMatches, (I64s{2, 4}));
    // Every row passes szint >= 1, so the final sorszam In (1, 3) alone decides the result.
    EXPECT_EQ(andMatches, (I64s{1, 3}));
}

TEST(Condition, ALongerConditionIsRefusedNamingThePosition) {
    // The limit counts characters, not bytes.
    std::string atLimit = "mondat = '";
    // "mondat = '" is 10 characters, plus 65525 ñ plus the closing quote, makes exactly 65536
    // characters, about twice as many bytes.
    for (std::size_t k = 0; k < kLongest - 11; ++k) atLimit += "ñ";
    atLimit += "'";
    EXPECT_NO_THROW(Condition::Parse(atLimit, Columns()));
    // About 60,000 terms: once a crash, now a plain refusal.
    for (const std::string& text : {Chain("szint = 9", " Or ", "szint = 2", 800000),
                                    atLimit + " "}) {
        try {
            Condition::Parse(text, Columns());
            ADD_FAILURE() << "accepted " << text.size() << " bytes";
        } catch (const DbError& e) {
            EXPECT_EQ(e.code(), Code::Syntax);
            EXPECT_STREQ(e.what(),
                         "Syntax error in condition at position 65537: the condition is too "
                         "long (at most 65536 characters)");
        }
    }
}

TEST(Condition, RandomInputGivesAResultOrADbError) {
    const std::vector<std::string> pieces = {
        "szint", "[Szint]", "kulcs1", "mondat", "sorrend2", " ", "=", "<>", "<", "<=", ">", ">=",
        "And", "Or", "Not", "Is", "Null", "Like", "Between", "In", "(", ")", ",", "'", "\"",
        "'a'", "\"sí\"", "1", "-2", "2.5", ".", "-", "*", "?", "#", "[", "]", "!", "'[a-", "ñ",
        "\xC3", "\xFF", "\0", "''", "'*x*'", "xyz"};
    // Good conditions, a few bytes changed, reach deeper into the parser than pure noise.
    const std::vector<std::string> good = {
        "kulcs1 = '1' And kulcs2 = '8'", "sorrend2 Not Between 285 And 1500",
        "mondat Like '*[!a-c]?#*'", "(szint = 1 Or szint = 3) And Not kulcs1 = 'a'",
        "sorszam In (1, 3, -5.5)", "[a] Is Not Null", "a = \"it''s\""};
    // The fixed seed makes every run try the same 20000 inputs.
    std::mt19937 rng(7);
    const auto rows = Rows();
    int parsed = 0;
    for (int n = 0; n < 20000; ++n) {
        std::string text;
        // Odd rounds make one to three random edits to a good condition; even rounds join random
        // pieces and raw bytes.
        if (n % 2) {
            text = good[rng() % good.size()];
            for (int edits = 1 + static_cast<int>(rng() % 3); edits > 0; --edits) {
                // The position may equal the size, so an insertion may land at the end. Erase and
                // overwrite need a position inside the text.
                const std::size_t at = rng() % (text.size() + 1);
                // Any byte value, including ones that cannot be valid UTF-8.
                const char c = static_cast<char>(rng() % 256);
                switch (rng() % 3) {
                    case 0: if (at < text.size()) text.erase(at, 1); break;
                    case 1: text.insert(at, 1, c); break;
                    default: if (at < text.size()) text[at] = c;
                }
            }
        } else {
            const int len = static_cast<int>(rng() % 12);
            for (int k = 0; k < len; ++k) {
                if (rng() % 4 == 0) text.push_back(static_cast<char>(rng() % 256));
                else text += pieces[rng() % pieces.size()];
            }
        }
        // A result and a DbError are the only allowed outcomes. Any other exception, a crash or a
        // hang fails the test.
        try {
            const Condition c = Condition::Parse(text, Columns());
            ++parsed;
            // The result is discarded: evaluating every row only has to finish without harm.
            for (const Row& r : rows) (void)c.Matches(r);
        } catch (const DbError& e) {
            // A refusal must carry one of the two codes and name its position.
            EXPECT_TRUE(e.code() == Code::Syntax || e.code() == Code::UnknownField) << text;
            EXPECT_NE(std::string(e.what()).find(" at position "), std::string::npos) << e.what();
        }
    }
    // At least 1000 of the 20000 inputs must parse, so the evaluator is really exercised.
    EXPECT_GT(parsed, 1000);  // the generator does reach the evaluator
}

TEST(Condition, FoldingKeepsAccents) {
    // Folding lowers the case of accented letters but never removes the accent.
    EXPECT_EQ(FoldCase("ÁÉÍÓÖŐÚÜŰÑ ÀÂÆÇÈÊËÎÏÔŒÙÛŸ ABC"), "áéíóöőúüűñ àâæçèêëîïôœùûÿ abc");
    EXPECT_EQ(CompareFolded("Sí", "sí"), 0);
    // si and sí differ only in an accent, so folded comparison keeps them apart.
    EXPECT_NE(CompareFolded("si", "sí"), 0);
    EXPECT_LT(CompareFolded("a", "B"), 0);
    EXPECT_GT(CompareFolded("ab", "A"), 0);
}

// ñ sorts as its own letter after n: "nz" comes before "ña", and "cana" before "caña".
TEST(Condition, TextsOrderByTheirLettersFirst) {
    // Each text is before the next; accents and then case only break ties of letters.
    const std::vector<std::string> ascending = {
        "a", "á", "árbol", "Árbol", "arca", "Ásia", "b", "cana", "caña", "cañón", "cz", "n",
        "nz", "ña", "Ñandú", "o", "oe", "œ", "ópera", "Ősz", "si", "sí", "Sí", "sin", "u",
        "über", "uz"};
    for (std::size_t i = 0; i < ascending.size(); ++i) {
        for (std::size_t j = 0; j < ascending.size(); ++j) {
            const std::string& a = ascending[i];
            const std::string& b = ascending[j];
            const int c = CompareText(a, b);
            // Equal exactly where = says so: only texts that differ in case.
            EXPECT_EQ(c == 0, CompareFolded(a, b) == 0) << a << " " << b;
            if (c != 0) EXPECT_EQ(c < 0, i < j) << a << " " << b;
            EXPECT_EQ(TextSortKey(a) < TextSortKey(b), i < j) << a << " " << b;
        }
    }

    // Any texts, odd bytes and long code points included: the key orders as the comparison,
    // and the comparison says equal exactly where = does.
    const char* pieces[] = {"a", "A", "á", "Á", "n", "ñ", "Ñ", "o", "æ", "ae", "ő", "ö", "z",
                            " ", "1", "\u20AC", "\U0001F600", "\xFF", "\xC3", "ß", "ss", "Ł"};
    std::mt19937 rng(11);
    for (int k = 0; k < 20000; ++k) {
        std::string a, b;
        // A and b are built from zero to four random pieces each; the 22 matches the number of
        // pieces.
        for (int len = static_cast<int>(rng() % 5); len > 0; --len) a += pieces[rng() % 22];
        for (int len = static_cast<int>(rng() % 5); len > 0; --len) b += pieces[rng() % 22];
        const int c = CompareText(a, b);
        // The comparison must be antisymmetric for every pair.
        ASSERT_EQ(c, -CompareText(b, a)) << a << " " << b;
        ASSERT_EQ(c == 0, CompareFolded(a, b) == 0) << a << " " << b;
        // Where the texts differ, ordering by key must agree with ordering by comparison.
        if (c != 0) ASSERT_EQ(c < 0, TextSortKey(a) < TextSortKey(b)) << a << " " << b;
    }

    // A row of twelve nulls with only mondat, index 3 in schema order, set.
    auto row = [](std::int64_t id, const char* text) {
        Row r{id, std::vector<Value>(12)};
        r.values[3] = T(text);
        return r;
    };
    const std::vector<Row> rows = {row(1, "Ñandú"), row(2, "árbol"), row(3, "nube"),
                                   row(4, "oso"), row(5, "Sí"), row(6, "si")};
    // Traces: 'Ñandú' lies between 'N' and 'O' by its letters, while 'oso' is past 'O'. 'Sí' is
    // above 'SI' because the accent breaks the tie, so "<= 'SI'" takes 'si' but not 'Sí'. 'Ñandú'
    // is at or above 'nz' because ñ comes after n.
    const Case cases[] = {
        {"mondat Between 'N' And 'O'", {1, 3}},
        {"mondat Between 'ñ' And 'ñz'", {1}},
        {"mondat < 'b'", {2}},
        {"mondat >= 'nz'", {1, 4, 5, 6}},
        {"mondat > 'si'", {5}},
        {"mondat <= 'SI'", {1, 2, 3, 4, 6}},
        {"mondat = 'si'", {6}},
        {"mondat = 'SÍ'", {5}},
        {"mondat Not Between 'a' And 'nz'", {1, 4, 5, 6}},
    };
    for (const auto& c : cases) {
        const Condition cond = Condition::Parse(c.condition, Columns());
        I64s got;
        for (const Row& r : rows)
            if (cond.Matches(r)) got.push_back(r.rowid);
        EXPECT_EQ(got, c.serials) << c.condition;
    }
}

// Every filter and search the program applies, through a real record set.
TEST(Condition, TheProgramsOwnFiltersSelectByTopic) {
    using testing::Item;
    std::vector<ContentItem> items;
    const std::pair<const char*, const char*> keys[] = {
        {"1", "0"}, {"1", "1"}, {"1", "2"}, {"1", "3"}, {"1", "4"}, {"1", "8"}, {"1", "6"},
        {"1", "7"}, {"2", "0"}, {"3", "0"}, {"4", "0"}, {"5", "0"}, {"6", "9"}, {"7", "0"},
        {"8", "0"}, {"9", "0"}, {"a", "1"}, {"a", "2"}};
    int serial = 0;
    for (const auto& [k1, k2] : keys) {
        ++serial;
        // sorrend2 falls by 150 per serial (serial 1 gives 2850, serial 18 gives 300), so sorting
        // by sorrend2 lists the serials in descending order. szint is 1 + serial % 3, which gives
        // szint 1 for the serials 3, 6, 9, 12, 15 and 18.
        items.push_back(Item(serial, 3000 - serial * 150, 1 + serial % 3, k1, k2));
    }
    // TempDb builds a temporary database from the items for this test.
    testing::TempDb tmp(items);
    auto db = Database::Open(tmp.Path());
    auto all = db->CreateSnapshot("test1");
    const Case cases[] = {
        {"kulcs1 = '1'", {8, 7, 6, 5, 4, 3, 2, 1}},
        {"kulcs1 = '1' And kulcs2 = '1'", {2}},
        {"kulcs1 = '1' And kulcs2 = '2'", {3}},
        {"kulcs1 = '1' And kulcs2 = '3'", {4}},
        {"kulcs1 = '1' And kulcs2 = '4'", {5}},
        {"kulcs1 = '1' And kulcs2 = '8'", {6}},
        {"kulcs1 = '1' And kulcs2 = '6'", {7}},
        {"kulcs1 = '1' And kulcs2 = '7'", {8}},
        {"kulcs1 = '2'", {9}},
        {"kulcs1 = '3'", {10}},
        {"kulcs1 = '4'", {11}},
        {"kulcs1 = '5'", {12}},
        {"kulcs1 = '6'", {13}},
        {"kulcs1 = '7'", {14}},
        {"kulcs1 = '8'", {15}},
        {"kulcs1 = 'a' And kulcs2 = '2'", {18}},
        {"kulcs1 = '9'", {16}},
        {"kulcs1 = 'a' And kulcs2 = '1'", {17}},
        {"kulcs2 = '9'", {13}},
        {"Szint = 1", {18, 15, 12, 9, 6, 3}},
        {"szint >= 1", {18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
    };
    for (const auto& c : cases) {
        // Sort and Filter are set before every derived snapshot, and CreateSnapshot applies both
        // to the new record set.
        all->Sort = "sorrend2";
        all->Filter = c.condition;
        auto rs = all->CreateSnapshot();
        I64s got;
        while (!rs->Eof()) {
            // std::get throws if sorszam does not come back as an integer Value.
            got.push_back(std::get<std::int64_t>(rs->Field("sorszam")));
            rs->MoveNext();
        }
        EXPECT_EQ(got, c.serials) << c.condition;
    }
}

}  // namespace
}  // namespace qz
