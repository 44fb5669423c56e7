#include "data/collation.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <variant>

namespace qz {
namespace collation {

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

// ---- numbers ------------------------------------------------------------------------

// "12", "-3", "2.5", ".5" (spaces around allowed); nothing else counts as a number.
bool ParseNumber(std::string_view s, Number& out) {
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

bool ToNum(const Value& v, Number& out) {
    if (const auto* i = std::get_if<std::int64_t>(&v)) { out.isInt = true; out.i = *i; return true; }
    if (const auto* d = std::get_if<double>(&v)) { out.isInt = false; out.d = *d; return true; }
    if (const auto* s = std::get_if<std::string>(&v)) return ParseNumber(*s, out);
    return false;
}

bool IsNumber(const Value& v) {
    return std::holds_alternative<std::int64_t>(v) || std::holds_alternative<double>(v);
}

}  // namespace collation

namespace {

using collation::Decode;
using collation::Fold;
using collation::IsNumber;
using collation::ToNum;
using Num = Number;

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

}  // namespace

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

}  // namespace qz
