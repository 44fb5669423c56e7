#include "data/condition.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "data/db_error.h"
#include "data/engine.h"
#include "data/recordset.h"

namespace qz {
namespace {

// ---- text: code points, folding ------------------------------------------------------

// Decodes one UTF-8 code point at s[i] and advances i. A byte that does not start a valid
// sequence stands for itself (as 0xDC00 + byte), so every input compares totally.
char32_t Decode(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    auto bad = [&]() { ++i; return static_cast<char32_t>(0xDC00 + b0); };
    if (b0 < 0x80) { ++i; return b0; }
    int len = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) { len = 2; cp = b0 & 0x1F; }
    else if ((b0 & 0xF0) == 0xE0) { len = 3; cp = b0 & 0x0F; }
    else if ((b0 & 0xF8) == 0xF0) { len = 4; cp = b0 & 0x07; }
    else return bad();
    if (i + len > s.size()) return bad();
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return bad();
        cp = (cp << 6) | (b & 0x3F);
    }
    if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000))
        return bad();
    i += len;
    return cp;
}

char32_t Fold(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c < 0xC0) return c;
    // Latin-1 capitals À..Þ (not ×): Spanish, French and most Hungarian ones.
    if (c <= 0xDE) return c == 0xD7 ? c : c + 0x20;
    switch (c) {
        case 0x0150: return 0x0151;  // Ő
        case 0x0170: return 0x0171;  // Ű
        case 0x0152: return 0x0153;  // Œ
        case 0x0178: return 0x00FF;  // Ÿ
        default: return c;
    }
}

// ---- collation: the order of texts in comparisons and sorts ---------------------------
//
// Letters first: a text is ordered by its letters with accents and case set aside, so that
// "árbol" < "b" and "Ñandú" lies between "N" and "O" (ñ is a letter of its own after n).
// Only texts with the same letters are then ordered by their accents, unaccented first.
// Case never orders a comparison (texts equal but for case compare equal, as = says); a
// sort key adds it as the last tie-break.

// The letters of U+00C0..U+017F without their accents ("" for × and ÷).
constexpr const char* kLatinBase[192] = {
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e",  // U+00C0
    "i", "i", "i", "i", "d", "n", "o", "o", "o", "o", "o", "",  // U+00CC
    "o", "u", "u", "u", "u", "y", "th", "ss", "a", "a", "a", "a",  // U+00D8
    "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",  // U+00E4
    "d", "n", "o", "o", "o", "o", "o", "", "o", "u", "u", "u",  // U+00F0
    "u", "y", "th", "y", "a", "a", "a", "a", "a", "a", "c", "c",  // U+00FC
    "c", "c", "c", "c", "c", "c", "d", "d", "d", "d", "e", "e",  // U+0108
    "e", "e", "e", "e", "e", "e", "e", "e", "g", "g", "g", "g",  // U+0114
    "g", "g", "g", "g", "h", "h", "h", "h", "i", "i", "i", "i",  // U+0120
    "i", "i", "i", "i", "i", "i", "ij", "ij", "j", "j", "k", "k",  // U+012C
    "k", "l", "l", "l", "l", "l", "l", "l", "l", "l", "l", "n",  // U+0138
    "n", "n", "n", "n", "n", "n", "n", "n", "o", "o", "o", "o",  // U+0144
    "o", "o", "oe", "oe", "r", "r", "r", "r", "r", "r", "s", "s",  // U+0150
    "s", "s", "s", "s", "s", "s", "t", "t", "t", "t", "t", "t",  // U+015C
    "u", "u", "u", "u", "u", "u", "u", "u", "u", "u", "u", "u",  // U+0168
    "w", "w", "y", "y", "y", "z", "z", "z", "z", "z", "z", "s",  // U+0174
};

struct CollUnit {
    std::uint32_t primary = 0;    // the letter
    std::uint32_t secondary = 0;  // the letter with its accent (the folded code point)
    std::uint8_t upper = 0;       // 1 for a capital
};

class CollIter {
public:
    explicit CollIter(std::string_view s) : s_(s) {}

    bool Next(CollUnit& u) {
        if (pending_) {  // the second letter of æ, œ, ß, ...
            u.primary = static_cast<std::uint32_t>(pending_) << 1;
            u.secondary = pendingSec_;
            u.upper = pendingUpper_;
            pending_ = 0;
            return true;
        }
        if (i_ >= s_.size()) return false;
        const auto b = static_cast<unsigned char>(s_[i_]);
        char32_t cp, f;
        if (b < 0x80) {
            ++i_;
            cp = b;
            f = (b >= 'A' && b <= 'Z') ? b + 32 : b;
        } else {
            cp = Decode(s_, i_);
            f = Fold(cp);
        }
        u.upper = f != cp ? 1 : 0;
        u.secondary = f;
        u.primary = static_cast<std::uint32_t>(f) << 1;
        if (f == 0xF1) {
            u.primary = (static_cast<std::uint32_t>('n') << 1) | 1;  // ñ: after n, before o
        } else if (f >= 0xC0 && f <= 0x17F && kLatinBase[f - 0xC0][0]) {
            const char* base = kLatinBase[f - 0xC0];
            u.primary = static_cast<std::uint32_t>(static_cast<unsigned char>(base[0])) << 1;
            if (base[1]) {
                pending_ = base[1];
                pendingSec_ = f;
                pendingUpper_ = u.upper;
            }
        }
        return true;
    }

private:
    std::string_view s_;
    std::size_t i_ = 0;
    char pending_ = 0;
    std::uint32_t pendingSec_ = 0;
    std::uint8_t pendingUpper_ = 0;
};

// One level of the collation over both texts: <0, 0 or >0.
template <class Weight>
int CompareLevel(std::string_view a, std::string_view b, Weight weight) {
    CollIter x(a), y(b);
    CollUnit u, v;
    for (;;) {
        const bool hasU = x.Next(u), hasV = y.Next(v);
        if (!hasU || !hasV) return hasU ? 1 : (hasV ? -1 : 0);
        const auto wu = weight(u), wv = weight(v);
        if (wu != wv) return wu < wv ? -1 : 1;
    }
}

// Weights in an order-preserving, self-delimiting form: 1..0xEF in one byte (letters and
// most texts), larger ones as 0xF0 and three bytes. A zero byte ends a level.
char* PutWeight(std::uint32_t w, char* out) {
    ++w;
    if (w < 0xF0) {
        *out++ = static_cast<char>(w);
        return out;
    }
    *out++ = static_cast<char>(0xF0);
    *out++ = static_cast<char>((w >> 16) & 0xFF);
    *out++ = static_cast<char>((w >> 8) & 0xFF);
    *out++ = static_cast<char>(w & 0xFF);
    return out;
}

void Encode(char32_t cp, std::string& out) {
    if (cp >= 0xDC80 && cp <= 0xDCFF) {  // a raw byte kept as it was
        out.push_back(static_cast<char>(cp - 0xDC00));
    } else if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// ---- numbers ------------------------------------------------------------------------

using Num = Number;

// "12", "-3", "2.5", ".5" (spaces around allowed); nothing else counts as a number.
bool ParseNumber(std::string_view s, Num& out) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    std::size_t k = 0;
    if (k < s.size() && s[k] == '-') ++k;
    std::size_t digits = 0, dot = 0;
    for (; k < s.size(); ++k) {
        if (s[k] >= '0' && s[k] <= '9') ++digits;
        else if (s[k] == '.' && dot == 0) ++dot;
        else return false;
    }
    if (digits == 0) return false;
    const char* b = s.data();
    const char* e = s.data() + s.size();
    if (dot == 0) {
        auto r = std::from_chars(b, e, out.i);
        if (r.ec == std::errc() && r.ptr == e) {
            out.isInt = true;
            return true;
        }
    }
    // from_chars does not take ".5" or "-.5": give it a leading zero.
    std::string tmp(s);
    if (tmp[0] == '.') tmp.insert(0, "0");
    else if (tmp.size() > 1 && tmp[0] == '-' && tmp[1] == '.') tmp.insert(1, "0");
    auto r = std::from_chars(tmp.data(), tmp.data() + tmp.size(), out.d);
    // Out of range (beyond about 1.8E308) is no number at all, not 0 or infinity.
    if (r.ec != std::errc() || r.ptr != tmp.data() + tmp.size()) return false;
    out.isInt = false;
    return true;
}

bool ToNum(const Value& v, Num& out) {
    if (const auto* i = std::get_if<std::int64_t>(&v)) { out.isInt = true; out.i = *i; return true; }
    if (const auto* d = std::get_if<double>(&v)) { out.isInt = false; out.d = *d; return true; }
    if (const auto* s = std::get_if<std::string>(&v)) return ParseNumber(*s, out);
    return false;
}

bool IsNumber(const Value& v) {
    return std::holds_alternative<std::int64_t>(v) || std::holds_alternative<double>(v);
}

// ---- the tree -----------------------------------------------------------------------

enum class Tri { False, True, Unknown };

struct Operand {
    int column = -1;  // a field of the row, or -1 for the constant
    Value constant;
    const Value& Get(const Row& row) const {
        static const Value kNull;
        if (column < 0) return constant;
        return static_cast<std::size_t>(column) < row.values.size() ? row.values[column] : kNull;
    }
};

enum class CmpOp { Eq, Ne, Lt, Le, Gt, Ge };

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
            return in != p.negate;
        }
        case PatElem::Star: return false;
    }
    return false;
}

// Wildcard match; '*' backtracks to its last position only, so it is O(text x pattern).
bool MatchPattern(const std::vector<PatElem>& p, const std::vector<char32_t>& t) {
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

struct Condition::Node {
    enum Kind { And, Or, Not, Compare, IsNull, Between, In, Like } kind = Compare;
    // And, Or: every term of a flat chain (a chain is one node, so neither evaluating nor
    // destroying it goes deeper with its length); Not: the one it negates.
    std::vector<std::shared_ptr<const Node>> children;
    CmpOp op = CmpOp::Eq;
    bool negate = false;                      // Is Not Null, Not Between/In/Like
    std::vector<Operand> operands;            // Compare: 2; IsNull/Like: 1; Between: 3; In: 1+n
    std::vector<PatElem> pattern;

    Tri Eval(const Row& row) const;
};

namespace {

Tri Negate(Tri t) {
    return t == Tri::Unknown ? t : (t == Tri::True ? Tri::False : Tri::True);
}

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
            return unknown ? Tri::Unknown : Negate(decisive);
        }
        case Not: return Negate(children.front()->Eval(row));
        case Compare: return Cmp(operands[0].Get(row), operands[1].Get(row), op);
        case IsNull: return (qz::IsNull(operands[0].Get(row)) != negate) ? Tri::True : Tri::False;
        case Between: {
            const Value& v = operands[0].Get(row);
            const Tri lo = Cmp(v, operands[1].Get(row), CmpOp::Ge);
            const Tri hi = Cmp(v, operands[2].Get(row), CmpOp::Le);
            Tri r = Tri::True;
            if (lo == Tri::False || hi == Tri::False) r = Tri::False;
            else if (lo == Tri::Unknown || hi == Tri::Unknown) r = Tri::Unknown;
            return negate ? Negate(r) : r;
        }
        case In: {
            const Value& v = operands[0].Get(row);
            Tri r = Tri::False;
            for (std::size_t k = 1; k < operands.size() && r != Tri::True; ++k) {
                const Tri t = Cmp(v, operands[k].Get(row), CmpOp::Eq);
                if (t == Tri::True) r = Tri::True;
                else if (t == Tri::Unknown) r = Tri::Unknown;
            }
            return negate ? Negate(r) : r;
        }
        case Like: {
            const Value& v = operands[0].Get(row);
            if (qz::IsNull(v)) return Tri::Unknown;
            thread_local std::vector<char32_t> text;
            text.clear();
            const std::string* s = std::get_if<std::string>(&v);
            std::string numText;
            if (!s) { numText = ToText(v); s = &numText; }
            for (std::size_t i = 0; i < s->size();) text.push_back(Fold(Decode(*s, i)));
            const bool m = MatchPattern(pattern, text);
            return (m != negate) ? Tri::True : Tri::False;
        }
    }
    return Tri::Unknown;
}

// ---- public helpers -----------------------------------------------------------------

std::string FoldCase(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) Encode(Fold(Decode(text, i)), out);
    return out;
}

int CompareFolded(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        // ASCII fast path: most of the program's texts are one-letter keys.
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[j]);
        char32_t x, y;
        if (ca < 0x80) { x = (ca >= 'A' && ca <= 'Z') ? ca + 32 : ca; ++i; }
        else x = Fold(Decode(a, i));
        if (cb < 0x80) { y = (cb >= 'A' && cb <= 'Z') ? cb + 32 : cb; ++j; }
        else y = Fold(Decode(b, j));
        if (x != y) return x < y ? -1 : 1;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

int CompareText(std::string_view a, std::string_view b) {
    if (const int c = CompareLevel(a, b, [](const CollUnit& u) { return u.primary; })) return c;
    return CompareLevel(a, b, [](const CollUnit& u) { return u.secondary; });
}

std::string TextSortKey(std::string_view text) {
    // One walk over the text; the later levels wait in their own buffers. There is at most
    // one unit per input byte (æ gives two from its two bytes), each at most four bytes.
    thread_local std::string scratch;
    const std::size_t n = text.size();
    if (scratch.size() < 9 * n) scratch.resize(9 * n);
    char* const primary = scratch.data();
    char* const secondary = primary + 4 * n;
    char* const tertiary = secondary + 4 * n;
    char *p = primary, *q = secondary, *t = tertiary;
    CollUnit u;
    for (CollIter it(text); it.Next(u);) {
        p = PutWeight(u.primary, p);
        q = PutWeight(u.secondary, q);
        *t++ = static_cast<char>(1 + u.upper);
    }
    std::string key;
    key.reserve((p - primary) + (q - secondary) + (t - tertiary) + 2);
    key.append(primary, p);
    key.push_back('\0');
    key.append(secondary, q);
    key.push_back('\0');
    key.append(tertiary, t);
    return key;
}

bool AsNumber(const Value& v, double& out) {
    Num n;
    if (!ToNum(v, n)) return false;
    out = n.isInt ? static_cast<double>(n.i) : n.d;
    return true;
}

int CompareValues(const Value& a, const Value& b) {
    const bool an = IsNumber(a), bn = IsNumber(b);
    if (an || bn) {
        Num x, y;
        if (ToNum(a, x) && ToNum(b, y)) return CompareNumbers(x, y);
    }
    const std::string* sa = std::get_if<std::string>(&a);
    const std::string* sb = std::get_if<std::string>(&b);
    if (sa && sb) return CompareText(*sa, *sb);
    return CompareText(sa ? *sa : ToText(a), sb ? *sb : ToText(b));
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

std::vector<Token> Lex(std::string_view s) {
    std::vector<Token> out;
    std::size_t i = 0;
    auto isDigit = [&](std::size_t k) { return k < s.size() && s[k] >= '0' && s[k] <= '9'; };
    while (true) {
        for (;;) {
            if (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n')) ++i;
            else if (const std::size_t n = NoBreakSpaceAt(s, i)) i += n;
            else break;
        }
        Token t;
        t.pos = i;
        if (i >= s.size()) {
            out.push_back(t);
            return out;
        }
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == '\'' || c == '"') {
            std::string v;
            std::size_t k = i + 1;
            bool closed = false;
            while (k < s.size()) {
                if (static_cast<unsigned char>(s[k]) == c) {
                    if (k + 1 < s.size() && static_cast<unsigned char>(s[k + 1]) == c) {
                        v.push_back(s[k]);
                        k += 2;
                        continue;
                    }
                    closed = true;
                    ++k;
                    break;
                }
                v.push_back(s[k++]);
            }
            if (!closed) {
                t.kind = Tok::Bad;
                t.problem = std::string("expected a closing ") + static_cast<char>(c) +
                            " for the text that starts here";
                for (std::size_t q = i + 1; q < s.size(); ++q) {
                    if (const std::size_t n = TypographicQuoteAt(s, q)) {
                        t.problem += " (a typographic quote such as " +
                                     std::string(s.substr(q, n)) + " does not close it)";
                        break;
                    }
                }
                out.push_back(t);
                return out;
            }
            t.kind = Tok::Text;
            t.text = std::move(v);
            i = k;
        } else if (c == '[') {
            const auto close = s.find(']', i + 1);
            if (close == std::string_view::npos) {
                t.kind = Tok::Bad;
                t.problem = "expected a closing ] for the field name that starts here";
                out.push_back(t);
                return out;
            }
            t.kind = Tok::Field;
            t.text = std::string(s.substr(i + 1, close - i - 1));
            i = close + 1;
        } else if (isDigit(i) || (c == '.' && isDigit(i + 1)) ||
                   (c == '-' && (isDigit(i + 1) ||
                                 (i + 1 < s.size() && s[i + 1] == '.' && isDigit(i + 2))))) {
            std::size_t k = i + 1;
            bool dot = (c == '.');
            while (k < s.size() && (isDigit(k) || (s[k] == '.' && !dot && isDigit(k + 1)))) {
                if (s[k] == '.') dot = true;
                ++k;
            }
            t.kind = Tok::Number;
            t.text = std::string(s.substr(i, k - i));
            i = k;
        } else if (const std::size_t q = TypographicQuoteAt(s, i)) {
            t.kind = Tok::Bad;
            t.problem = std::string(s.substr(i, q)) +
                        " is a typographic quote; put texts between straight quotes, "
                        "'like this' or \"like this\"";
            out.push_back(t);
            return out;
        } else if (IdentStart(c)) {
            std::size_t k = i + 1;
            while (k < s.size() && IdentChar(static_cast<unsigned char>(s[k])) &&
                   !NoBreakSpaceAt(s, k) && !TypographicQuoteAt(s, k))
                ++k;
            t.kind = Tok::Ident;
            t.text = std::string(s.substr(i, k - i));
            i = k;
        } else if (c == '(') { t.kind = Tok::LParen; ++i; }
        else if (c == ')') { t.kind = Tok::RParen; ++i; }
        else if (c == ',') { t.kind = Tok::Comma; ++i; }
        else if (c == '=') { t.kind = Tok::Op; t.text = "="; ++i; }
        else if (c == '<' || c == '>') {
            t.kind = Tok::Op;
            t.text = std::string(1, static_cast<char>(c));
            if (i + 1 < s.size() && (s[i + 1] == '=' || (c == '<' && s[i + 1] == '>')))
                t.text.push_back(s[i + 1]);
            i += t.text.size();
        } else {
            t.kind = Tok::Bad;
            out.push_back(t);
            return out;
        }
        if ((t.kind == Tok::Ident || t.kind == Tok::Field) && i + 1 < s.size() && s[i] == '.' &&
            (IdentStart(static_cast<unsigned char>(s[i + 1])) || s[i + 1] == '[')) {
            // "test1.szint": the condition belongs to one table, its fields stand alone.
            std::size_t k = i + 1;
            if (s[k] == '[') {
                const auto close = s.find(']', k + 1);
                k = close == std::string_view::npos ? s.size() : close + 1;
            } else {
                while (k < s.size() && IdentChar(static_cast<unsigned char>(s[k])) &&
                       !NoBreakSpaceAt(s, k) && !TypographicQuoteAt(s, k))
                    ++k;
            }
            t.kind = Tok::Bad;
            t.problem = "expected a field name without a table name in front: write " +
                        std::string(s.substr(i + 1, k - i - 1)) + ", not " +
                        std::string(s.substr(t.pos, k - t.pos));
            out.push_back(std::move(t));
            return out;
        }
        out.push_back(std::move(t));
    }
}

using engine::SameName;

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
    std::size_t chars = 1;
    for (std::size_t b = 0; b < pos && b < text.size(); ++b)
        if ((static_cast<unsigned char>(text[b]) & 0xC0) != 0x80) ++chars;
    return chars;
}

class Parser {
public:
    Parser(std::string_view text, const std::vector<std::string>& columns)
        : text_(text), columns_(columns), toks_(Lex(text)) {}

    std::shared_ptr<const Condition::Node> Parse() {
        auto n = ParseOr();
        if (Cur().kind != Tok::End) Fail(Cur(), "And, Or or the end of the condition");
        return n;
    }

private:
    using NodeP = std::shared_ptr<Condition::Node>;

    const Token& Cur() const { return toks_[k_]; }
    void Next() {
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
        if (++depth_ > kMaxDepth)
            Fail(Cur(), "at most " + std::to_string(kMaxDepth) + " nested parentheses or Not");
    }

    // A chain "x Or y Or z" becomes one node with all its terms, built by a loop.
    NodeP Chain(Condition::Node::Kind kind, NodeP first, const char* word,
                NodeP (Parser::*term)()) {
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

    NodeP ParseOr() { return Chain(Condition::Node::Or, ParseAnd(), "or", &Parser::ParseAnd); }

    NodeP ParseAnd() { return Chain(Condition::Node::And, ParseNot(), "and", &Parser::ParseNot); }

    NodeP ParseNot() {
        if (Kw("not")) {
            Enter();
            Next();
            auto n = std::make_shared<Condition::Node>();
            n->kind = Condition::Node::Not;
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
        n->operands.push_back(ParseOperand("a field name or a value"));
        const Token& t = Cur();
        if (t.kind == Tok::Op) {
            n->kind = Condition::Node::Compare;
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
        if (Kw("not")) {
            n->negate = true;
            Next();
            if (!Kw("like") && !Kw("between") && !Kw("in")) Fail(Cur(), "Like, Between or In");
        }
        if (Kw("like")) {
            Next();
            n->kind = Condition::Node::Like;
            if (Cur().kind != Tok::Text) Fail(Cur(), "a pattern in quotes");
            n->pattern = CompilePattern(Cur());
            Next();
            return n;
        }
        if (Kw("between")) {
            Next();
            n->kind = Condition::Node::Between;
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
            n->operands.push_back(ParseOperand("a value"));
            while (Cur().kind == Tok::Comma) {
                Next();
                n->operands.push_back(ParseOperand("a value"));
            }
            if (Cur().kind != Tok::RParen) Fail(Cur(), "',' or ')'");
            Next();
            return n;
        }
        Fail(Cur(), "an operator (=, <>, <, <=, >, >=, Like, Between, In or Is)");
    }

    Operand ParseOperand(const char* expected) {
        const Token& t = Cur();
        Operand o;
        if (t.kind == Tok::Text) {
            o.constant = t.text;
        } else if (t.kind == Tok::Number) {
            Num num;
            if (!ParseNumber(t.text, num)) {
                const std::string shown =
                    t.text.size() > 20 ? t.text.substr(0, 12) + "..." : t.text;
                throw DbError(DbError::Code::Syntax,
                              "Syntax error in condition at position " +
                                  std::to_string(Position(t)) + ": the number " + shown +
                                  " is too large (at most about 1.8E308)");
            }
            if (num.isInt) o.constant = num.i;
            else o.constant = num.d;
        } else if (t.kind == Tok::Ident && SameName(t.text, "null")) {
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
        if (const int c = engine::FindColumn(columns_, t.text); c >= 0) return c;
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
                while (i < s.size()) {
                    const char32_t b = Decode(s, i);
                    if (b == ']') { closed = true; break; }
                    body.push_back(b);
                }
                if (!closed) Fail(t, "a closing ] in the pattern");
                std::size_t k = 0;
                if (!body.empty() && body[0] == '!') { e.negate = true; k = 1; }
                if (k >= body.size()) Fail(t, "characters between [ and ] in the pattern");
                for (; k < body.size(); ++k) {
                    char32_t lo = Fold(body[k]), hi = lo;
                    if (k + 2 < body.size() && body[k + 1] == '-') {
                        hi = Fold(body[k + 2]);
                        if (hi < lo) Fail(t, "a range in ascending order (a-z) in the pattern");
                        k += 2;
                    }
                    e.ranges.emplace_back(lo, hi);
                }
            } else {
                e.c = Fold(c);
            }
            out.push_back(std::move(e));
        }
        return out;
    }

    std::string_view text_;
    const std::vector<std::string>& columns_;
    std::vector<Token> toks_;
    std::size_t k_ = 0;
    int depth_ = 0;
};

}  // namespace

Condition Condition::Parse(std::string_view text, const std::vector<std::string>& columns) {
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
    c.root_ = p.Parse();
    return c;
}

bool Condition::Matches(const Row& row) const {
    return root_ && root_->Eval(row) == Tri::True;
}

}  // namespace qz
