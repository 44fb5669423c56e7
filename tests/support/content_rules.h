#pragma once
// Rules that the items in content/ must keep so that every menu of the practice and the test
// finds enough items. Each rule returns every violation it finds, one readable line each, so
// that a teacher sees all broken items at once.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstddef>
#include <initializer_list>
#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "data/catalogue.h"
#include "data/condition.h"
#include "data/content.h"
#include "data/item_rules.h"
#include "data/recordset.h"
#include "data/schema.h"

namespace qz::rules {

using Violations = std::vector<std::string>;

// "10-verbos.txt:17 (serial 16)"; hand-made items have no file.
inline std::string Where(const ContentItem& it) {
    const std::string serial = "serial " + std::to_string(it.sorszam);
    if (it.file.empty()) return serial;
    return std::filesystem::path(it.file).filename().string() + ":" + std::to_string(it.line) +
           " (" + serial + ")";
}

inline std::string Join(const Violations& v) {
    std::string out;
    for (const auto& s : v) out += "\n  " + s;
    return out;
}

inline std::string Trim(std::string_view s) {
    const char* ws = " \t\r\n\v\f";
    const auto b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(ws);
    return std::string(s.substr(b, e - b + 1));
}

inline std::string Lower(std::string_view s) { return LowerSpanish(std::string(s)); }

inline std::string Folded(std::string_view s) { return Lower(Trim(s)); }

inline std::size_t Utf8Length(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// --- the Topic menu of the practice and the test --------------------------------------------

// The item as a row of test1, for the conditions the windows select with.
inline Row ItemRow(const ContentItem& it) {
    Row r;
    r.values = {Value(std::int64_t{it.sorszam}), Value(std::int64_t{it.sorrend2}), Value(std::int64_t{it.szint}),
                Value(it.mondat), Value(it.a), Value(it.b), Value(it.c), Value(it.d), Value(it.felelet1),
                Value(it.felelet2), Value(it.kulcs1), Value(it.kulcs2)};
    return r;
}

inline const std::vector<std::string>& ItemColumns() {
    static const std::vector<std::string> columns(schema::kItemFields.begin(), schema::kItemFields.end());
    return columns;
}

// The topics' own conditions, as the windows apply them.
inline const std::vector<Condition>& TopicConditions() {
    static const std::vector<Condition> conditions = [] {
        std::vector<Condition> out;
        for (const auto& t : catalogue::kTopics) out.push_back(Condition::Parse(t.condition, ItemColumns()));
        return out;
    }();
    return conditions;
}

inline bool Selects(std::size_t topic, const ContentItem& it) {
    return TopicConditions()[topic].Matches(ItemRow(it));
}

inline constexpr std::size_t kMinPerTopic = 20;

// Every topic of the menu offers enough items, and so do verbs in general (kulcs2 "0", which
// the editor writes and no sub-topic selects).
inline Violations CheckTopicSizes(const std::vector<ContentItem>& items) {
    Violations v;
    auto count = [&](auto pred) {
        return static_cast<std::size_t>(std::count_if(items.begin(), items.end(), pred));
    };
    for (std::size_t t = 0; t < catalogue::kTopics.size(); ++t) {
        const auto n = count([&](const ContentItem& it) { return Selects(t, it); });
        if (n < kMinPerTopic)
            v.push_back(std::string("topic ") + std::to_string(t) + " (" + catalogue::kTopics[t].condition +
                        ") holds " + std::to_string(n) + " items, needs " + std::to_string(kMinPerTopic));
    }
    const auto general =
        count([](const ContentItem& it) { return it.kulcs1 == "1" && it.kulcs2 == "0"; });
    if (general < kMinPerTopic)
        v.push_back("verbs in general (kulcs1 '1', kulcs2 '0') hold " + std::to_string(general) +
                    " items, needs " + std::to_string(kMinPerTopic));
    return v;
}

// An item that no topic selects is never practised by topic. A verb also needs a kulcs2 that
// the editor writes: "0" or one of the sub-topics ("5" in particular selects nothing).
inline Violations CheckTopicKeys(const std::vector<ContentItem>& items) {
    static const std::set<std::string> verbKeys = {"0", "1", "2", "3", "4", "6", "7", "8"};
    Violations v;
    for (const auto& it : items) {
        bool inTopic = false;
        for (std::size_t t = 0; t < catalogue::kTopics.size() && !inTopic; ++t) inTopic = Selects(t, it);
        if (!inTopic)
            v.push_back(Where(it) + ": kulcs1 '" + it.kulcs1 + "', kulcs2 '" + it.kulcs2 +
                        "' belongs to no topic");
        else if (it.kulcs1 == "1" && !verbKeys.count(it.kulcs2))
            v.push_back(Where(it) + ": verb with kulcs2 '" + it.kulcs2 +
                        "', which no verb sub-topic uses (0, 1, 2, 3, 4, 6, 7, 8)");
    }
    return v;
}

// --- the rules of one item, shared with the builder and the editor ------------------------

// The items' breaches of the given rules, one line each.
inline Violations ItemRules(const std::vector<ContentItem>& items, std::initializer_list<ItemRule> which) {
    Violations v;
    for (const auto& it : items)
        for (const ItemProblem& p : CheckItem(it))
            if (std::find(which.begin(), which.end(), p.rule) != which.end())
                v.push_back(Where(it) + ": " + p.message);
    return v;
}

// Every text on one line without outer blanks, as the content files can carry it.
inline Violations CheckOneLine(const std::vector<ContentItem>& items) {
    return ItemRules(items, {ItemRule::OneLine, ItemRule::NoOuterBlanks});
}

// --- levels, the "Level:" selection, counts -------------------------------------------------

inline constexpr std::size_t kMinItems = 550;
inline constexpr std::size_t kMinPerLevel = 120;
inline constexpr std::size_t kMinKulcs2Nine = 20;

inline Violations CheckItemCount(const std::vector<ContentItem>& items) {
    if (items.size() >= kMinItems) return {};
    return {"there are " + std::to_string(items.size()) + " items, needs at least " +
            std::to_string(kMinItems)};
}

inline Violations CheckLevels(const std::vector<ContentItem>& items) {
    Violations v;
    std::map<int, std::size_t> perLevel{{1, 0}, {2, 0}, {3, 0}};
    v = ItemRules(items, {ItemRule::LevelRange});
    for (const auto& it : items)
        if (it.szint >= 1 && it.szint <= 3) ++perLevel[it.szint];
    for (const auto& [level, n] : perLevel)
        if (n < kMinPerLevel)
            v.push_back("level " + std::to_string(level) + " holds " + std::to_string(n) +
                        " items, needs " + std::to_string(kMinPerLevel));
    return v;
}

// kulcs2 "9" is a selection of its own; only topics that ignore kulcs2 can carry it without
// moving the item out of a verb sub-topic or out of Comparison / Word order.
inline Violations CheckKulcs2Nine(const std::vector<ContentItem>& items) {
    Violations v;
    std::size_t n = 0;
    for (const auto& it : items) {
        if (it.kulcs2 != "9") continue;
        ++n;
        if (it.kulcs1.size() != 1 || it.kulcs1[0] < '2' || it.kulcs1[0] > '9')
            v.push_back(Where(it) + ": kulcs2 '9' with kulcs1 '" + it.kulcs1 +
                        "'; only kulcs1 '2' to '9' ignore kulcs2");
    }
    if (n < kMinKulcs2Nine)
        v.push_back(std::to_string(n) + " items carry kulcs2 '9', needs " +
                    std::to_string(kMinKulcs2Nine));
    return v;
}

// --- serials and order keys -----------------------------------------------------------------

inline Violations CheckSerials(const std::vector<ContentItem>& items) {
    Violations v;
    std::map<int, const ContentItem*> seen;
    for (const auto& it : items) {
        if (it.sorszam < 1 || it.sorszam > 32767)
            v.push_back(Where(it) + ": sorszam outside 1..32767");
        auto [pos, fresh] = seen.emplace(it.sorszam, &it);
        if (!fresh) v.push_back(Where(it) + ": sorszam also used at " + Where(*pos->second));
    }
    if (seen.empty()) return v;
    if (seen.begin()->first != 1) v.push_back("no item has sorszam 1");
    // The random draw skips serials that hold no item; real data must have such a gap.
    const int largest = seen.rbegin()->first;
    if (largest >= 1 && static_cast<std::size_t>(largest) == seen.size() &&
        seen.begin()->first == 1)
        v.push_back("serials run 1.." + std::to_string(largest) + " without a gap");
    return v;
}

// The starting points of practice and test search for the first sorrend2 above these.
inline const std::vector<int>& StartThresholds() {
    static const std::vector<int> t = {0,    280,  560,  840,  1120, 1400,
                                       1680, 1960, 2240, 2500, 2750};
    return t;
}

inline Violations CheckOrderKeys(const std::vector<ContentItem>& items) {
    Violations v;
    std::map<int, const ContentItem*> seen;
    for (const auto& it : items) {
        if (it.sorrend2 < 1 || it.sorrend2 > 3000)
            v.push_back(Where(it) + ": sorrend2 " + std::to_string(it.sorrend2) +
                        " is outside 1..3000");
        auto [pos, fresh] = seen.emplace(it.sorrend2, &it);
        if (!fresh)
            v.push_back(Where(it) + ": sorrend2 " + std::to_string(it.sorrend2) +
                        " also used at " + Where(*pos->second));
    }
    const auto& t = StartThresholds();
    for (std::size_t i = 0; i < t.size(); ++i) {
        const int lo = t[i];
        const int hi = i + 1 < t.size() ? t[i + 1] : 3000;
        const bool any = std::any_of(items.begin(), items.end(), [&](const ContentItem& it) {
            return it.sorrend2 > lo && it.sorrend2 <= hi;
        });
        if (!any)
            v.push_back("no item has sorrend2 in (" + std::to_string(lo) + ", " +
                        std::to_string(hi) + "]: starting point " + std::to_string(i + 1) +
                        " finds nothing of its own");
    }
    return v;
}

// --- each item's texts ----------------------------------------------------------------------

// Exactly one gap, written with exactly five underscores.
inline Violations CheckGap(const std::vector<ContentItem>& items) {
    return ItemRules(items, {ItemRule::OneGap});
}

inline Violations CheckChoices(const std::vector<ContentItem>& items) {
    Violations v;
    for (const auto& it : items)
        for (const ItemProblem& p : CheckItem(it))
            if (p.rule == ItemRule::DifferentChoices || p.rule == ItemRule::NotEmpty)
                v.push_back(Where(it) + ": " + p.message);
    return v;
}

inline Violations CheckRightLetter(const std::vector<ContentItem>& items) {
    return ItemRules(items, {ItemRule::LetterAtoD});
}

// A file saved in another encoding (Latin-1 from an old editor) shows as garbage in the
// program; such bytes are not UTF-8.
inline bool IsUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t n = 0;
        char32_t cp = 0;
        if (c < 0x80) n = 1, cp = c;
        else if ((c & 0xE0) == 0xC0) n = 2, cp = c & 0x1F;
        else if ((c & 0xF0) == 0xE0) n = 3, cp = c & 0x0F;
        else if ((c & 0xF8) == 0xF0) n = 4, cp = c & 0x07;
        else return false;
        if (i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kLeast[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += n;
    }
    return true;
}

inline Violations CheckEncoding(const std::vector<ContentItem>& items) {
    Violations v;
    for (const auto& it : items)
        for (const std::string* f : {&it.kulcs1, &it.kulcs2, &it.mondat, &it.a, &it.b, &it.c,
                                     &it.d, &it.felelet1})
            if (!IsUtf8(*f)) {
                v.push_back(Where(it) + ": text is not UTF-8; save the file as UTF-8");
                break;
            }
    return v;
}

inline constexpr std::size_t kMaxSolutionLength = 40;

// The solution names the right choice, optionally with a short note: "sé (presente de saber)".
inline Violations CheckSolutionText(const std::vector<ContentItem>& items) {
    Violations v;
    for (const auto& it : items) {
        const std::string& s = it.felelet1;
        if (s.empty()) {
            v.push_back(Where(it) + ": felelet1 is empty");
            continue;
        }
        if (Utf8Length(s) > kMaxSolutionLength)
            v.push_back(Where(it) + ": felelet1 has " + std::to_string(Utf8Length(s)) +
                        " characters, at most " + std::to_string(kMaxSolutionLength) + ": \"" +
                        s + "\"");
        const std::string* right = nullptr;
        if (it.felelet2.size() == 1 && it.felelet2[0] >= 'A' && it.felelet2[0] <= 'D') {
            const std::string* choice[4] = {&it.a, &it.b, &it.c, &it.d};
            right = choice[it.felelet2[0] - 'A'];
        }
        if (!right) continue;  // the letter rule reports it
        const bool plain = s == *right;
        const std::size_t n = right->size();
        const bool noted = s.size() > n + 3 && s.compare(0, n, *right) == 0 &&
                           s.compare(n, 2, " (") == 0 && s.back() == ')';
        if (!plain && !noted)
            v.push_back(Where(it) + ": felelet1 \"" + s + "\" is not the right choice " +
                        it.felelet2 + " \"" + *right + "\" (optionally followed by \" (...)\")");
    }
    return v;
}

inline Violations CheckDuplicateSentences(const std::vector<ContentItem>& items) {
    Violations v;
    std::map<std::string, const ContentItem*> seen;
    for (const auto& it : items) {
        auto [pos, fresh] = seen.emplace(Folded(it.mondat), &it);
        if (!fresh)
            v.push_back(Where(it) + ": same sentence as " + Where(*pos->second) + ": \"" +
                        it.mondat + "\"");
    }
    return v;
}

// --- near-duplicates ----------------------------------------------------------------------------

// A sentence as the words that carry its point: lower case, without punctuation, every number
// "#" and every capitalised word inside a sentence (a name) "N". Two sentences that differ only
// in names and numbers then read the same.
inline std::vector<std::string> PointWords(const std::string& mondat) {
    std::vector<std::string> out;
    std::string word;
    bool sentenceStart = true;
    auto flush = [&] {
        if (word.empty()) return;
        const auto c0 = static_cast<unsigned char>(word[0]);
        const bool capital = (c0 >= 'A' && c0 <= 'Z') ||
                             (c0 == 0xC3 && word.size() > 1 && static_cast<unsigned char>(word[1]) >= 0x80 &&
                              static_cast<unsigned char>(word[1]) <= 0x9E);
        const bool number = word.find_first_not_of("0123456789") == std::string::npos;
        out.push_back(number ? "#" : capital && !sentenceStart ? "N" : Lower(word));
        sentenceStart = false;
        word.clear();
    };
    for (std::size_t i = 0; i < mondat.size(); ++i) {
        const auto c = static_cast<unsigned char>(mondat[i]);
        const auto next = i + 1 < mondat.size() ? static_cast<unsigned char>(mondat[i + 1]) : 0;
        if (c == 0xC2 && (next == 0xA1 || next == 0xBF || next == 0xAB || next == 0xBB)) {  // ¡ ¿ « »
            flush();
            ++i;
        } else if (c == 0xE2) {  // dashes, quotes, ellipsis
            flush();
            i += 2;
        } else if (c >= 0x80 || std::isalnum(c) || c == '_') {
            word += static_cast<char>(c);
        } else {
            flush();
            if (c == '.' || c == '?' || c == '!' || c == ':') sentenceStart = true;
        }
    }
    flush();
    return out;
}

// Words to insert, delete or replace to turn one sentence into the other.
inline std::size_t WordDistance(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// Two items with the same right choice whose sentences differ, after names and numbers, in at
// most kNearWords words train one point twice: the second gives a learner nothing new.
inline constexpr std::size_t kNearWords = 2;

inline Violations CheckNearDuplicates(const std::vector<ContentItem>& items) {
    Violations v;
    std::map<std::string, std::vector<const ContentItem*>> byKey;
    for (const auto& it : items) {
        if (it.felelet2.size() != 1 || it.felelet2[0] < 'A' || it.felelet2[0] > 'D') continue;
        const std::string* choices[4] = {&it.a, &it.b, &it.c, &it.d};
        byKey[Folded(*choices[it.felelet2[0] - 'A'])].push_back(&it);
    }
    for (const auto& [key, group] : byKey) {
        std::vector<std::vector<std::string>> words;
        for (const ContentItem* it : group) words.push_back(PointWords(it->mondat));
        for (std::size_t i = 0; i < group.size(); ++i)
            for (std::size_t j = i + 1; j < group.size(); ++j) {
                const std::size_t d = WordDistance(words[i], words[j]);
                if (d <= kNearWords)
                    v.push_back(Where(*group[j]) + ": near-duplicate of " + Where(*group[i]) + " (key \"" +
                                key + "\", " + std::to_string(d) + " words apart): \"" + group[j]->mondat +
                                "\" / \"" + group[i]->mondat + "\"");
            }
    }
    return v;
}

// A learner who always picks the same letter must not score well.
inline Violations CheckLetterSpread(const std::vector<ContentItem>& items) {
    Violations v;
    if (items.empty()) return v;
    std::map<std::string, std::size_t> n{{"A", 0}, {"B", 0}, {"C", 0}, {"D", 0}};
    for (const auto& it : items)
        if (n.count(it.felelet2)) ++n[it.felelet2];
    for (const auto& [letter, count] : n) {
        // 20% <= count / size <= 30%, in whole numbers
        if (count * 5 < items.size() || count * 10 > items.size() * 3)
            v.push_back("letter " + letter + " is right in " + std::to_string(count) + " of " +
                        std::to_string(items.size()) + " items; keep each letter within 20-30%");
    }
    return v;
}

// --- wrong choices that differ from the key only in person ------------------------------------

// The persons of one tense: endings after a shared stem, or whole forms of an irregular verb.
// Two forms of one row differ only in person. The ending "o" of the first person is left out:
// without the infinitive, "hablo" and "hable" or "digo" and "diga" cannot be told from two
// persons of one tense, and the check must not refuse a sound item.
struct PersonRow {
    bool endings;
    std::vector<std::string> forms;
};

inline const std::vector<PersonRow>& PersonRows() {
    static const std::vector<PersonRow> rows = {
        // present, preterite, imperfect, future, conditional, subjunctives
        {true, {"as", "a", "amos", "áis", "an"}},
        {true, {"es", "e", "emos", "éis", "en"}},
        {true, {"es", "e", "imos", "ís", "en"}},
        {true, {"é", "aste", "ó", "amos", "asteis", "aron"}},
        {true, {"í", "iste", "ió", "imos", "isteis", "ieron"}},
        {true, {"e", "iste", "o", "imos", "isteis", "ieron", "eron"}},
        {true, {"aba", "abas", "aba", "ábamos", "abais", "aban"}},
        {true, {"ía", "ías", "ía", "íamos", "íais", "ían"}},
        {true, {"é", "ás", "á", "emos", "éis", "án"}},
        {true, {"e", "es", "e", "emos", "éis", "en"}},
        {true, {"a", "as", "a", "amos", "áis", "an"}},
        {true, {"ra", "ras", "ra", "ramos", "rais", "ran"}},
        {true, {"se", "ses", "se", "semos", "seis", "sen"}},
        {true, {"a", "ad"}},  // imperative: tú, vosotros
        {true, {"e", "ed"}},
        {true, {"e", "id"}},
        // irregular verbs, whole forms
        {false, {"soy", "eres", "es", "somos", "sois", "son"}},
        {false, {"era", "eras", "éramos", "erais", "eran"}},
        {false, {"fui", "fuiste", "fue", "fuimos", "fuisteis", "fueron"}},
        {false, {"estoy", "estás", "está", "estamos", "estáis", "están"}},
        {false, {"esté", "estés", "estemos", "estéis", "estén"}},
        {false, {"voy", "vas", "va", "vamos", "vais", "van"}},
        {false, {"he", "has", "ha", "hemos", "habéis", "han"}},
        {false, {"haya", "hayas", "hayamos", "hayáis", "hayan"}},
        {false, {"tengo", "tienes", "tiene", "tenemos", "tenéis", "tienen"}},
        {false, {"hago", "haces", "hace", "hacemos", "hacéis", "hacen"}},
        {false, {"hice", "hiciste", "hizo", "hicimos", "hicisteis", "hicieron"}},
        {false, {"puedo", "puedes", "puede", "podemos", "podéis", "pueden"}},
        {false, {"quiero", "quieres", "quiere", "queremos", "queréis", "quieren"}},
        {false, {"digo", "dices", "dice", "decimos", "decís", "dicen"}},
        {false, {"vengo", "vienes", "viene", "venimos", "venís", "vienen"}},
        {false, {"sé", "sabes", "sabe", "sabemos", "sabéis", "saben"}},
        {false, {"doy", "das", "da", "damos", "dais", "dan"}},
        {false, {"veo", "ves", "ve", "vemos", "veis", "ven"}},
        {false, {"me", "te", "se", "nos", "os"}},  // reflexive pronouns beside the verb
    };
    return rows;
}

// Participles and adjectives change for gender and number, not person: "cerrada", "escritos".
inline bool LooksLikeParticiple(const std::string& w) {
    // The regular endings and those of the irregular participles (escrito, abierto, vuelto,
    // puesto, roto, visto, hecho, dicho), each with its four forms.
    for (const char* stem : {"ad", "id", "it", "ert", "elt", "est", "ot", "ist", "ech", "ich"})
        for (const char* end : {"o", "a", "os", "as"}) {
            const std::string e = std::string(stem) + end;
            if (w.size() > e.size() && w.compare(w.size() - e.size(), e.size(), e) == 0) return true;
        }
    return false;
}

inline bool SamePersonRow(const std::string& x, const std::string& y) {
    if (x == y) return false;
    const bool participles = LooksLikeParticiple(x) && LooksLikeParticiple(y);
    for (const PersonRow& row : PersonRows()) {
        if (!row.endings) {
            if (std::find(row.forms.begin(), row.forms.end(), x) != row.forms.end() &&
                std::find(row.forms.begin(), row.forms.end(), y) != row.forms.end())
                return true;
            continue;
        }
        if (participles) continue;
        for (const std::string& ex : row.forms)
            for (const std::string& ey : row.forms) {
                if (ex == ey || x.size() <= ex.size() + 1 || y.size() <= ey.size() + 1) continue;
                if (x.compare(x.size() - ex.size(), ex.size(), ex) != 0 ||
                    y.compare(y.size() - ey.size(), ey.size(), ey) != 0)
                    continue;
                if (x.compare(0, x.size() - ex.size(), y, 0, y.size() - ey.size()) == 0) return true;
            }
    }
    return false;
}

inline std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> out;
    std::string word;
    for (char ch : Lower(Trim(text)) + " ") {
        if (ch == ' ') {
            if (!word.empty()) out.push_back(word);
            word.clear();
        } else {
            word += ch;
        }
    }
    return out;
}

// "vivimos" and "vivís", "me levanto" and "se levanta": the same words but for the person.
inline bool DiffersOnlyInPerson(const std::string& key, const std::string& other) {
    const auto a = Words(key), b = Words(other);
    if (a.size() != b.size() || a == b) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && !SamePersonRow(a[i], b[i])) return false;
    return true;
}

// A verb item whose wrong choices differ from the key only in person trains agreement alone:
// one such choice may stay, a second is thrown away.
inline Violations CheckPersonOnlyChoices(const std::vector<ContentItem>& items) {
    Violations v;
    for (const auto& it : items) {
        if (it.kulcs1 != "1" || it.felelet2.size() != 1 || it.felelet2[0] < 'A' || it.felelet2[0] > 'D') continue;
        const std::string* choices[4] = {&it.a, &it.b, &it.c, &it.d};
        const std::string& key = *choices[it.felelet2[0] - 'A'];
        std::vector<std::string> same;
        for (const std::string* c : choices)
            if (c != &key && DiffersOnlyInPerson(key, *c)) same.push_back(*c);
        if (same.size() > 1) {
            std::string list;
            for (const auto& s : same) list += (list.empty() ? "\"" : ", \"") + s + "\"";
            v.push_back(Where(it) + ": " + list + " differ from the key \"" + key +
                        "\" only in person; at most one such wrong choice");
        }
    }
    return v;
}

// --- reading --------------------------------------------------------------------------------

struct Content {
    std::vector<ContentItem> items;
    std::string error;  // the reader's message when a line is malformed
};

// The folder checked: content/ of this checkout, or QUIZORA_CONTENT_DIR from the environment,
// so that a teacher's draft folder can be checked with a built test program.
inline std::string ContentDir() {
    const char* dir = std::getenv("QUIZORA_CONTENT_DIR");
    return dir && *dir ? dir : QUIZORA_CONTENT_DIR;
}

// content/ read once per test program.
inline const Content& LoadContent() {
    static const Content content = [] {
        Content c;
        try {
            c.items = ReadContentFolder(ContentDir());
        } catch (const std::exception& e) {
            c.error = e.what();
        }
        return c;
    }();
    return content;
}

}  // namespace qz::rules
