/*
 * Turns the text of a condition into a tree of Condition::Node and tests rows against it in
 * three-valued logic (True, False, Unknown). Lex cuts the whole text into tokens first, ending
 * with End or the first Bad one. Parser then descends over them, building one node per Or or And
 * chain, per Not and per predicate, resolving each field name to a column index once and compiling
 * each Like pattern into folded PatElem steps. Eval walks the tree for each row, with Cmp
 * comparing values through the collation functions, and Matches accepts only True. Every syntax
 * problem is thrown as a DbError that gives a 1-based character position.
 */
#include "data/condition.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "data/collation.h"
#include "data/db_error.h"
#include "data/engine.h"
#include "data/recordset.h"

namespace qz {
namespace {

using collation::Decode;
using collation::Fold;
using collation::IsNumber;
using collation::ParseNumber;
using collation::ToNum;
using Num = Number;

// ---- the tree -----------------------------------------------------------------------

enum class Tri { False, True, Unknown };

// One side of a predicate: a column index resolved at parse time, or the constant when the column
// is -1.
struct Operand {
    int column = -1;  // a field of the row, or -1 for the constant
    Value constant;
    const Value& Get(const Row& row) const {
        static const Value kNull;
        if (column < 0) return constant;
        // A row with fewer values than the column list reads as Null there, which makes any
        // comparison with it Unknown instead of indexing past the end.
        return static_cast<std::size_t>(column) < row.values.size() ? row.values[column] : kNull;
    }
};

enum class CmpOp { Eq, Ne, Lt, Le, Gt, Ge };

// One step of a compiled Like pattern. Char matches the one folded code point c, Any any single
// one, Digit an ASCII digit, and Class any code point inside one of the folded ranges, with the
// result flipped when negate is set. Star stands for a run of any length, which only MatchPattern
// handles.
struct PatElem {
    enum Kind { Char, Any, Digit, Star, Class } kind = Char;
    char32_t c = 0;
    bool negate = false;
    std::vector<std::pair<char32_t, char32_t>> ranges;
};

bool MatchOne(const PatElem& p, char32_t t) {
    switch (p.kind) {
        case PatElem::Char: return p.c == t;
        case PatElem::Any: return true;
        case PatElem::Digit: return t >= '0' && t <= '9';
        case PatElem::Class: {
            bool in = false;
            for (const auto& [lo, hi] : p.ranges)
                if (t >= lo && t <= hi) { in = true; break; }
            // For [!a-c], 'b' lies in a range, so in is true and the result false; 'x' gives true.
            return in != p.negate;
        }
        // MatchPattern checks for Star before calling here, so this case never decides a match.
        case PatElem::Star: return false;
    }
    return false;
}

// Wildcard match; '*' backtracks to its last position only, so it is O(text x pattern).
bool MatchPattern(const std::vector<PatElem>& p, const std::vector<char32_t>& t) {
    // starP is the most recent Star seen and starT the text position it was last tried from. Trace
    // for pattern *ab against xab: the Star sets starP 0 and starT 0; x fails against a, so the
    // Star absorbs x and ti restarts at 1; a and b then match, ti reaches 3 and pi 3, so the match
    // holds.
    std::size_t ti = 0, pi = 0, starP = SIZE_MAX, starT = 0;
    while (ti < t.size()) {
        if (pi < p.size() && p[pi].kind == PatElem::Star) {
            starP = pi++;
            starT = ti;
        } else if (pi < p.size() && MatchOne(p[pi], t[ti])) {
            ++pi;
            ++ti;
        } else if (starP != SIZE_MAX) {
            pi = starP + 1;
            ti = ++starT;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi].kind == PatElem::Star) ++pi;
    return pi == p.size();
}

}  // namespace

// One node of the tree; which fields are filled depends on kind, as the parser sets them, and
// nodes are shared read-only once parsed.
struct Condition::Node {
    enum Kind { And, Or, Not, Compare, IsNull, Between, In, Like } kind = Compare;
    // And, Or: every term of a flat chain (a chain is one node, so neither evaluating nor
    // destroying it goes deeper with its length); Not: the one it negates.
    std::vector<std::shared_ptr<const Node>> children;
    CmpOp op = CmpOp::Eq;
    bool negate = false;                      // Is Not Null, Not Between/In/Like
    std::vector<Operand> operands;            // Compare: 2; IsNull/Like: 1; Between: 3; In: 1+n
    // Like only: the compiled steps, already case-folded.
    std::vector<PatElem> pattern;

    Tri Eval(const Row& row) const;
};

namespace {

// Unknown stays Unknown under negation, so Not over a Null comparison still does not match.
Tri Negate(Tri t) {
    return t == Tri::Unknown ? t : (t == Tri::True ? Tri::False : Tri::True);
}

// Compares two values for one operator in three-valued logic; the Unknown results keep rows with
// Null or incomparable values out of both x = y and Not x = y.
Tri Cmp(const Value& a, const Value& b, CmpOp op) {
    if (IsNull(a) || IsNull(b)) return Tri::Unknown;
    // A number against a text that holds no number has no order: like Null, unknown.
    if (IsNumber(a) != IsNumber(b)) {
        Num x, y;
        if (!ToNum(a, x) || !ToNum(b, y)) return Tri::Unknown;
    }
    // Equality of texts needs no collation: both say equal exactly for folded-equal texts.
    const std::string* sa = std::get_if<std::string>(&a);
    const std::string* sb = std::get_if<std::string>(&b);
    const int c = (sa && sb && (op == CmpOp::Eq || op == CmpOp::Ne)) ? CompareFolded(*sa, *sb)
                                                                     : CompareValues(a, b);
    bool r = false;
    switch (op) {
        case CmpOp::Eq: r = c == 0; break;
        case CmpOp::Ne: r = c != 0; break;
        case CmpOp::Lt: r = c < 0; break;
        case CmpOp::Le: r = c <= 0; break;
        case CmpOp::Gt: r = c > 0; break;
        case CmpOp::Ge: r = c >= 0; break;
    }
    return r ? Tri::True : Tri::False;
}

}  // namespace

Tri Condition::Node::Eval(const Row& row) const {
    switch (kind) {
        case And:
        case Or: {
            // And stops at the first False, Or at the first True; else Unknown wins.
            const Tri decisive = kind == And ? Tri::False : Tri::True;
            bool unknown = false;
            for (const auto& child : children) {
                const Tri t = child->Eval(row);
                if (t == decisive) return t;
                unknown = unknown || t == Tri::Unknown;
            }
            // Nothing decisive was seen: Unknown if any term was Unknown, else every term had the
            // other value. For And, True And Unknown gives Unknown, Unknown And False stops at the
            // False, and True And True gives Negate(False), True. Chains hold at least two terms,
            // as Chain builds them.
            return unknown ? Tri::Unknown : Negate(decisive);
        }
        case Not: return Negate(children.front()->Eval(row));
        case Compare: return Cmp(operands[0].Get(row), operands[1].Get(row), op);
        // Is Null never gives Unknown, since the test itself is about Null; with negate it is Is
        // Not Null.
        case IsNull: return (qz::IsNull(operands[0].Get(row)) != negate) ? Tri::True : Tri::False;
        case Between: {
            const Value& v = operands[0].Get(row);
            const Tri lo = Cmp(v, operands[1].Get(row), CmpOp::Ge);
            const Tri hi = Cmp(v, operands[2].Get(row), CmpOp::Le);
            Tri r = Tri::True;
            // Combined as an And of v >= low and v <= high, so False wins over Unknown: 5 Between
            // Null And 3 is False because 5 <= 3 fails, and Not Between then gives True.
            if (lo == Tri::False || hi == Tri::False) r = Tri::False;
            else if (lo == Tri::Unknown || hi == Tri::Unknown) r = Tri::Unknown;
            return negate ? Negate(r) : r;
        }
        case In: {
            const Value& v = operands[0].Get(row);
            Tri r = Tri::False;
            // Stops at the first True; an Unknown holds only until a later True replaces it, so 1
            // In (Null, 1) is True, while 2 In (Null, 1) is Unknown and Not In gives Unknown too.
            for (std::size_t k = 1; k < operands.size() && r != Tri::True; ++k) {
                const Tri t = Cmp(v, operands[k].Get(row), CmpOp::Eq);
                if (t == Tri::True) r = Tri::True;
                else if (t == Tri::Unknown) r = Tri::Unknown;
            }
            return negate ? Negate(r) : r;
        }
        case Like: {
            const Value& v = operands[0].Get(row);
            // Null is Unknown for Like and Not Like alike.
            if (qz::IsNull(v)) return Tri::Unknown;
            // One buffer per thread, cleared for each row, so its capacity is reused instead of
            // allocating for every row.
            thread_local std::vector<char32_t> text;
            text.clear();
            const std::string* s = std::get_if<std::string>(&v);
            std::string numText;
            // A value that is not a text is matched in the form ToText gives it.
            if (!s) { numText = ToText(v); s = &numText; }
            // Folding the text the way CompilePattern folds the pattern makes Like ignore case;
            // accents still have to agree.
            for (std::size_t i = 0; i < s->size();) text.push_back(Fold(Decode(*s, i)));
            const bool m = MatchPattern(pattern, text);
            return (m != negate) ? Tri::True : Tri::False;
        }
    }
    // Reached only with a kind outside the enumeration.
    return Tri::Unknown;
}

// ---- lexer and parser ---------------------------------------------------------------

namespace {

enum class Tok { End, Ident, Field, Text, Number, LParen, RParen, Comma, Op, Bad };

struct Token {
    Tok kind = Tok::End;
    std::size_t pos = 0;   // byte offset in the condition
    std::string text;      // identifier / field name / text value / operator / number
    std::string problem;   // Bad: what is wrong there, when more is known than the parser's
};

// Any byte from 0x80 up counts as a letter, so UTF-8 names such as accented ones lex as one
// identifier. NameEnd then has to stop at no-break spaces and typographic quotes, whose bytes lie
// in that range too.
bool IdentStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
bool IdentChar(unsigned char c) { return std::isalnum(c) || c == '_' || c >= 0x80; }

// A no-break space (pasted text, French typing) separates like a space: its length in
// bytes at s[i], or 0.
std::size_t NoBreakSpaceAt(std::string_view s, std::size_t i) {
    if (s.substr(i, 2) == "\xC2\xA0") return 2;                             // U+00A0
    if (s.substr(i, 3) == "\xE2\x80\xAF" || s.substr(i, 3) == "\xE2\x80\x87") return 3;  // U+202F, U+2007
    return 0;
}

// Quotes that word processors put in place of ' and ": their length in bytes at s[i], or 0.
std::size_t TypographicQuoteAt(std::string_view s, std::size_t i) {
    if (i >= s.size()) return 0;
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == '`') return 1;
    if (c == 0xC2 && i + 1 < s.size()) {
        const auto d = static_cast<unsigned char>(s[i + 1]);
        if (d == 0xAB || d == 0xBB || d == 0xB4) return 2;  // « » ´
    }
    if (c == 0xE2 && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x80) {
        const auto d = static_cast<unsigned char>(s[i + 2]);
        if ((d >= 0x98 && d <= 0x9F) || d == 0xB9 || d == 0xBA) return 3;  // ‘ ’ ‚ ‛ “ ” „ ‟ ‹ ›
    }
    return 0;
}

// Bounds-checked, so callers can probe a byte or two ahead without testing the length.
bool IsDigitAt(std::string_view s, std::size_t k) { return k < s.size() && s[k] >= '0' && s[k] <= '9'; }

void SkipBlanks(std::string_view s, std::size_t& i) {
    for (;;) {
        if (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n')) ++i;
        else if (const std::size_t n = NoBreakSpaceAt(s, i)) i += n;
        else return;
    }
}

// Where a name that starts at k ends.
std::size_t NameEnd(std::string_view s, std::size_t k) {
    // For example, szint followed by a no-break space and = ends before the no-break space, which
    // SkipBlanks then skips.
    while (k < s.size() && IdentChar(static_cast<unsigned char>(s[k])) && !NoBreakSpaceAt(s, k) &&
           !TypographicQuoteAt(s, k))
        ++k;
    return k;
}

// A text in the quote at s[i]; a doubled quote stands for itself. False (a Bad token) when
// it is never closed.
bool LexText(std::string_view s, std::size_t& i, Token& t) {
    // Only the quote that opened the text closes it, so 'say "hi"' keeps the double quotes, and
    // 'it''s' gives it's. Bytes are copied as they are, with no decoding.
    const char quote = s[i];
    std::string v;
    std::size_t k = i + 1;
    while (k < s.size()) {
        if (s[k] == quote) {
            if (k + 1 < s.size() && s[k + 1] == quote) {
                v.push_back(s[k]);
                k += 2;
                continue;
            }
            t.kind = Tok::Text;
            t.text = std::move(v);
            i = k + 1;
            return true;
        }
        v.push_back(s[k++]);
    }
    // i stays at the opening quote, so the error points at where the text starts; the loop below
    // only adds a hint when a typographic quote follows.
    t.kind = Tok::Bad;
    t.problem = std::string("expected a closing ") + quote + " for the text that starts here";
    for (std::size_t q = i + 1; q < s.size(); ++q) {
        if (const std::size_t n = TypographicQuoteAt(s, q)) {
            t.problem += " (a typographic quote such as " + std::string(s.substr(q, n)) +
                         " does not close it)";
            break;
        }
    }
    return false;
}

// A field name in brackets at s[i]; false (a Bad token) without the closing bracket.
bool LexBracketed(std::string_view s, std::size_t& i, Token& t) {
    // The first ] closes the name, so a name may hold spaces or keywords but not ]: [a b] gives
    // the field a b.
    const auto close = s.find(']', i + 1);
    if (close == std::string_view::npos) {
        t.kind = Tok::Bad;
        t.problem = "expected a closing ] for the field name that starts here";
        return false;
    }
    t.kind = Tok::Field;
    t.text = std::string(s.substr(i + 1, close - i - 1));
    i = close + 1;
    return true;
}

// "12", ".5", "-3", "-.5": a digit, or a point or minus sign before one.
bool NumberStartsAt(std::string_view s, std::size_t i) {
    // The language has no subtraction: a minus sign directly before a digit, or before a point and
    // a digit, always starts a number.
    const char c = s[i];
    return IsDigitAt(s, i) || (c == '.' && IsDigitAt(s, i + 1)) ||
           (c == '-' && (IsDigitAt(s, i + 1) || (i + 1 < s.size() && s[i + 1] == '.' && IsDigitAt(s, i + 2))));
}

// i is at a digit, point or minus sign that NumberStartsAt accepted. At most one point is taken,
// and only before a digit: 2.5.1 gives 2.5 and then .1 as a second number, and 3. gives 3 and
// leaves the point unread. Exponents are not read: 1e5 gives 1 and then the name e5.
void LexNumber(std::string_view s, std::size_t& i, Token& t) {
    std::size_t k = i + 1;
    bool dot = (s[i] == '.');
    while (k < s.size() && (IsDigitAt(s, k) || (s[k] == '.' && !dot && IsDigitAt(s, k + 1)))) {
        if (s[k] == '.') dot = true;
        ++k;
    }
    t.kind = Tok::Number;
    t.text = std::string(s.substr(i, k - i));
    i = k;
}

// Parentheses, the comma and the comparison operators; false (a Bad token) for anything else.
bool LexPunctuation(std::string_view s, std::size_t& i, Token& t) {
    // Only <=, >= and <> take a second character; = never does, so == lexes as two operators and
    // fails in the parser, and =< is = followed by <.
    const char c = s[i];
    if (c == '(') t.kind = Tok::LParen;
    else if (c == ')') t.kind = Tok::RParen;
    else if (c == ',') t.kind = Tok::Comma;
    else if (c == '=' || c == '<' || c == '>') {
        t.kind = Tok::Op;
        t.text = std::string(1, c);
        if (c != '=' && i + 1 < s.size() && (s[i + 1] == '=' || (c == '<' && s[i + 1] == '>')))
            t.text.push_back(s[i + 1]);
        i += t.text.size();
        return true;
    } else {
        // A Bad token without a problem: the parser's expected text describes the error.
        t.kind = Tok::Bad;
        return false;
    }
    ++i;
    return true;
}

// "test1.szint": the condition belongs to one table, its fields stand alone. True (the
// token made Bad) when a name at i is followed by a point and another name.
bool QualifiedName(std::string_view s, std::size_t i, Token& t) {
    // Applies only after a name or a bracketed field, with i just past it, so test1.szint and
    // test1.[szint] are caught, while 2.5 is a number and never gets here. Example message: write
    // szint, not test1.szint.
    if ((t.kind != Tok::Ident && t.kind != Tok::Field) || i + 1 >= s.size() || s[i] != '.' ||
        !(IdentStart(static_cast<unsigned char>(s[i + 1])) || s[i + 1] == '['))
        return false;
    std::size_t k = i + 1;
    if (s[k] == '[') {
        const auto close = s.find(']', k + 1);
        // An unclosed bracket takes the rest of the text into the message.
        k = close == std::string_view::npos ? s.size() : close + 1;
    } else {
        k = NameEnd(s, k);
    }
    t.kind = Tok::Bad;
    t.problem = "expected a field name without a table name in front: write " +
                std::string(s.substr(i + 1, k - i - 1)) + ", not " + std::string(s.substr(t.pos, k - t.pos));
    return true;
}

// One token at i (blanks skipped first); false when the text can be read no further.
bool LexToken(std::string_view s, std::size_t& i, Token& t) {
    SkipBlanks(s, i);
    t.pos = i;
    // At the end, pos is the text length and the kind stays End.
    if (i >= s.size()) return false;  // the End token
    const auto c = static_cast<unsigned char>(s[i]);
    bool ok = true;
    // Typographic quotes are tested before IdentStart because their first byte is at least 0x80
    // and would otherwise start a name.
    if (c == '\'' || c == '"') {
        ok = LexText(s, i, t);
    } else if (c == '[') {
        ok = LexBracketed(s, i, t);
    } else if (NumberStartsAt(s, i)) {
        LexNumber(s, i, t);
    } else if (const std::size_t q = TypographicQuoteAt(s, i)) {
        t.kind = Tok::Bad;
        t.problem = std::string(s.substr(i, q)) +
                    " is a typographic quote; put texts between straight quotes, "
                    "'like this' or \"like this\"";
        ok = false;
    } else if (IdentStart(c)) {
        const std::size_t k = NameEnd(s, i + 1);
        t.kind = Tok::Ident;
        t.text = std::string(s.substr(i, k - i));
        i = k;
    } else {
        ok = LexPunctuation(s, i, t);
    }
    // A name followed by a point and another name is turned into a Bad token only here, after it
    // was read.
    return ok && !QualifiedName(s, i, t);
}

// The tokens up to End, or up to and including the first Bad one.
std::vector<Token> Lex(std::string_view s) {
    // The list always ends in an End or a Bad token, so the parser always has a last token to
    // stand on.
    std::vector<Token> out;
    std::size_t i = 0;
    for (;;) {
        Token t;
        const bool more = LexToken(s, i, t);
        out.push_back(std::move(t));
        if (!more) return out;
    }
}

using engine::SameName;

// Words the parser reads as operators; a field with one of these names has to be written in
// brackets, as [in], because ParseOperand takes only a non-keyword name or a Field token.
constexpr const char* kKeywords[] = {"and", "or", "not", "is", "null", "like", "between", "in"};

bool IsKeyword(const Token& t) {
    if (t.kind != Tok::Ident) return false;
    for (const char* k : kKeywords)
        if (SameName(t.text, k)) return true;
    return false;
}

// Parentheses and Not, nested within one another.
constexpr int kMaxDepth = 200;
// Far above anything typed or built by the program; the parser itself has no length limit.
constexpr std::size_t kMaxChars = 65536;

// The 1-based character position of byte offset `pos`.
std::size_t CharPosition(std::string_view text, std::size_t pos) {
    // Counts the bytes before pos that are not UTF-8 continuation bytes (10xxxxxx). Example: in é
    // = 1, the = is at byte 3; bytes 0 and 2 count and byte 1 does not, so the position is 3.
    std::size_t chars = 1;
    for (std::size_t b = 0; b < pos && b < text.size(); ++b)
        if ((static_cast<unsigned char>(text[b]) & 0xC0) != 0x80) ++chars;
    return chars;
}

class Parser {
public:
    // Lexes the whole text at once; text_ and columns_ are kept by reference, so both must outlive
    // the parser, as they do inside Condition::Parse.
    Parser(std::string_view text, const std::vector<std::string>& columns)
        : text_(text), columns_(columns), toks_(Lex(text)) {}

    std::shared_ptr<const Condition::Node> Parse() {
        auto n = ParseOr();
        // Leftovers such as an unmatched ) or two predicates without And between them end here.
        if (Cur().kind != Tok::End) Fail(Cur(), "And, Or or the end of the condition");
        return n;
    }

private:
    using NodeP = std::shared_ptr<Condition::Node>;

    const Token& Cur() const { return toks_[k_]; }
    void Next() {
        // Never moves past the last token, so the End or Bad token stays current and every error
        // after it reports that token.
        if (k_ + 1 < toks_.size()) ++k_;
    }
    bool Kw(const char* word) const {
        return Cur().kind == Tok::Ident && SameName(Cur().text, word);
    }

    // Positions count characters from 1, as the author sees them.
    std::size_t Position(const Token& t) const { return CharPosition(text_, t.pos); }

    [[noreturn]] void Fail(const Token& t, const std::string& expected) const {
        const std::string what =
            t.kind == Tok::Bad && !t.problem.empty() ? t.problem : "expected " + expected;
        throw DbError(DbError::Code::Syntax, "Syntax error in condition at position " +
                                                 std::to_string(Position(t)) + ": " + what);
    }

    void Enter() {
        // Counts each ( and Not; callers undo it once the nested part is parsed, and after a throw
        // the parser is discarded. And and Or chains do not count, since Chain builds them in a
        // loop.
        if (++depth_ > kMaxDepth)
            Fail(Cur(), "at most " + std::to_string(kMaxDepth) + " nested parentheses or Not");
    }

    // A chain "x Or y Or z" becomes one node with all its terms, built by a loop.
    NodeP Chain(Condition::Node::Kind kind, NodeP first, const char* word,
                NodeP (Parser::*term)()) {
        // A single term comes back unchanged, so no node has one child; a = 1 Or b = 2 Or c = 3
        // becomes one Or node with three children.
        if (!Kw(word)) return first;
        auto n = std::make_shared<Condition::Node>();
        n->kind = kind;
        n->children.push_back(std::move(first));
        while (Kw(word)) {
            Next();
            n->children.push_back((this->*term)());
        }
        return n;
    }

    // Or terms are And chains, so And binds tighter: a Or b And c means a Or (b And c).
    NodeP ParseOr() { return Chain(Condition::Node::Or, ParseAnd(), "or", &Parser::ParseAnd); }

    NodeP ParseAnd() { return Chain(Condition::Node::And, ParseNot(), "and", &Parser::ParseNot); }

    NodeP ParseNot() {
        if (Kw("not")) {
            Enter();
            Next();
            auto n = std::make_shared<Condition::Node>();
            n->kind = Condition::Node::Not;
            // Not Not x nests two nodes, each counted by Enter.
            n->children.push_back(ParseNot());
            --depth_;
            return n;
        }
        return ParsePredicate();
    }

    NodeP ParsePredicate() {
        if (Cur().kind == Tok::LParen) {
            Enter();
            Next();
            NodeP n = ParseOr();
            if (Cur().kind != Tok::RParen) Fail(Cur(), "')'");
            Next();
            --depth_;
            return n;
        }
        auto n = std::make_shared<Condition::Node>();
        // The left side may be a constant too: 1 = szint and Null = x both parse, and the latter
        // is always Unknown.
        n->operands.push_back(ParseOperand("a field name or a value"));
        const Token& t = Cur();
        if (t.kind == Tok::Op) {
            n->kind = Condition::Node::Compare;
            // Op tokens only ever hold =, <>, <, <=, > or >=, so the last case is >=.
            n->op = t.text == "=" ? CmpOp::Eq
                    : t.text == "<>" ? CmpOp::Ne
                    : t.text == "<" ? CmpOp::Lt
                    : t.text == "<=" ? CmpOp::Le
                    : t.text == ">" ? CmpOp::Gt
                                    : CmpOp::Ge;
            Next();
            n->operands.push_back(ParseOperand("a value"));
            return n;
        }
        if (Kw("is")) {
            Next();
            n->kind = Condition::Node::IsNull;
            if (Kw("not")) {
                n->negate = true;
                Next();
            }
            if (!Kw("null")) Fail(Cur(), "Null");
            Next();
            return n;
        }
        // Not after an operand only negates Like, Between or In; x Not = 1 fails here.
        if (Kw("not")) {
            n->negate = true;
            Next();
            if (!Kw("like") && !Kw("between") && !Kw("in")) Fail(Cur(), "Like, Between or In");
        }
        if (Kw("like")) {
            Next();
            n->kind = Condition::Node::Like;
            // The pattern has to be a quoted text; a field or a number after Like is refused.
            if (Cur().kind != Tok::Text) Fail(Cur(), "a pattern in quotes");
            n->pattern = CompilePattern(Cur());
            Next();
            return n;
        }
        if (Kw("between")) {
            Next();
            n->kind = Condition::Node::Between;
            // The And of Between is consumed here, so x Between 1 And 3 And y = 2 parses as
            // Between followed by an And chain.
            n->operands.push_back(ParseOperand("a value"));
            if (!Kw("and")) Fail(Cur(), "And");
            Next();
            n->operands.push_back(ParseOperand("a value"));
            return n;
        }
        if (Kw("in")) {
            Next();
            n->kind = Condition::Node::In;
            if (Cur().kind != Tok::LParen) Fail(Cur(), "'('");
            Next();
            // At least one value is required: In () fails here, so Eval never sees an empty list.
            n->operands.push_back(ParseOperand("a value"));
            while (Cur().kind == Tok::Comma) {
                Next();
                n->operands.push_back(ParseOperand("a value"));
            }
            if (Cur().kind != Tok::RParen) Fail(Cur(), "',' or ')'");
            Next();
            return n;
        }
        // Fail does not return, so no value is needed after it.
        Fail(Cur(), "an operator (=, <>, <, <=, >, >=, Like, Between, In or Is)");
    }

    Operand ParseOperand(const char* expected) {
        const Token& t = Cur();
        Operand o;
        if (t.kind == Tok::Text) {
            o.constant = t.text;
        } else if (t.kind == Tok::Number) {
            Num num;
            // The lexer's digits are converted here, and ParseNumber fails for values out of
            // range. A text longer than 20 characters is shown as its first 12 and an ellipsis.
            if (!ParseNumber(t.text, num)) {
                const std::string shown =
                    t.text.size() > 20 ? t.text.substr(0, 12) + "..." : t.text;
                throw DbError(DbError::Code::Syntax,
                              "Syntax error in condition at position " +
                                  std::to_string(Position(t)) + ": the number " + shown +
                                  " is too large (at most about 1.8E308)");
            }
            // Whole numbers stay integers and the rest become doubles, as ParseNumber sets isInt.
            if (num.isInt) o.constant = num.i;
            else o.constant = num.d;
        } else if (t.kind == Tok::Ident && SameName(t.text, "null")) {
            // The bare word null is the Null constant; in brackets, [null] is a field.
            o.constant = Value{};
        } else if ((t.kind == Tok::Ident && !IsKeyword(t)) || t.kind == Tok::Field) {
            o.column = Column(t);
        } else {
            Fail(t, expected);
        }
        Next();
        return o;
    }

    int Column(const Token& t) const {
        // Field names are resolved once here, so evaluation only indexes the row.
        if (const int c = engine::FindColumn(columns_, t.text); c >= 0) return c;
        // An unknown name directly before ( gets a message about functions; a bracketed unknown
        // name before ( is reported as an unknown field instead.
        if (t.kind == Tok::Ident && k_ + 1 < toks_.size() && toks_[k_ + 1].kind == Tok::LParen)
            Fail(t, "a field name or a value; functions and queries such as " + t.text +
                        " (...) are not part of a condition");
        throw DbError(DbError::Code::UnknownField,
                      "Unknown field name '" + t.text + "' in condition at position " +
                          std::to_string(Position(t)));
    }

    std::vector<PatElem> CompilePattern(const Token& t) const {
        std::vector<PatElem> out;
        const std::string& s = t.text;
        std::size_t i = 0;
        while (i < s.size()) {
            const char32_t c = Decode(s, i);
            PatElem e;
            // Consecutive stars collapse into one step, since a**b and a*b match the same texts.
            if (c == '*') {
                e.kind = PatElem::Star;
                if (!out.empty() && out.back().kind == PatElem::Star) continue;
            } else if (c == '?') {
                e.kind = PatElem::Any;
            } else if (c == '#') {
                e.kind = PatElem::Digit;
            } else if (c == '[') {
                e.kind = PatElem::Class;
                std::vector<char32_t> body;
                bool closed = false;
                // The class ends at the first ], so ] cannot be inside a class; a class is also
                // how *, ? and # match literally, as in [*].
                while (i < s.size()) {
                    const char32_t b = Decode(s, i);
                    if (b == ']') { closed = true; break; }
                    body.push_back(b);
                }
                if (!closed) Fail(t, "a closing ] in the pattern");
                std::size_t k = 0;
                // A leading ! negates; [!] alone leaves nothing to match and fails.
                if (!body.empty() && body[0] == '!') { e.negate = true; k = 1; }
                if (k >= body.size()) Fail(t, "characters between [ and ] in the pattern");
                for (; k < body.size(); ++k) {
                    char32_t lo = Fold(body[k]), hi = lo;
                    // A - makes a range only with characters on both sides, so in [a-] and [-a] it
                    // is literal. Both ends are folded, so [A-C] becomes a..c.
                    if (k + 2 < body.size() && body[k + 1] == '-') {
                        hi = Fold(body[k + 2]);
                        if (hi < lo) Fail(t, "a range in ascending order (a-z) in the pattern");
                        k += 2;
                    }
                    e.ranges.emplace_back(lo, hi);
                }
            } else {
                // Every other character, a ] outside a class included, matches itself after
                // folding.
                e.c = Fold(c);
            }
            out.push_back(std::move(e));
        }
        return out;
    }

    std::string_view text_;
    const std::vector<std::string>& columns_;
    std::vector<Token> toks_;
    // Index of the current token in toks_.
    std::size_t k_ = 0;
    // Current nesting of ( and Not, checked by Enter against kMaxDepth.
    int depth_ = 0;
};

}  // namespace

Condition Condition::Parse(std::string_view text, const std::vector<std::string>& columns) {
    // Characters are counted the way CharPosition counts them, before any lexing; the error gives
    // kMaxChars + 1, the first character over the limit.
    std::size_t chars = 0;
    for (std::size_t b = 0; b < text.size(); ++b) {
        if ((static_cast<unsigned char>(text[b]) & 0xC0) != 0x80 && ++chars > kMaxChars)
            throw DbError(DbError::Code::Syntax,
                          "Syntax error in condition at position " + std::to_string(chars) +
                              ": the condition is too long (at most " +
                              std::to_string(kMaxChars) + " characters)");
    }
    Parser p(text, columns);
    Condition c;
    // An empty or blank text is a syntax error, because ParseOperand finds only End.
    c.root_ = p.Parse();
    return c;
}

bool Condition::Matches(const Row& row) const {
    // A Condition never parsed has no root and matches nothing; Unknown does not match either.
    return root_ && root_->Eval(row) == Tri::True;
}

}  // namespace qz
