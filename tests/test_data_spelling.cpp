// Every Spanish word of the items is spelt as Hunspell's Spanish dictionary or the reviewed
// list content/accepted-words.list has it.
#include <gtest/gtest.h>
#include <hunspell/hunspell.hxx>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "support/content_rules.h"
#include "support/fixtures.h"

namespace qz {
namespace {

const char* const kAff = "/usr/share/hunspell/es_ES.aff";
const char* const kDic = "/usr/share/hunspell/es_ES.dic";
// Not *.txt: the content reader takes every *.txt in the folder for items.
const std::string kAcceptedFile = rules::ContentDir() + "/accepted-words.list";

// A letter of a word: ASCII letters and the Latin-1 letters (á é í ó ú ü ñ and their
// capitals among them), so that a foreign word is reported whole rather than in pieces.
std::size_t LetterLength(const std::string& s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return 1;
    if (c == 0xC3 && i + 1 < s.size()) {
        const auto n = static_cast<unsigned char>(s[i + 1]);
        if (n >= 0x80 && n <= 0xBF && n != 0x97 && n != 0xB7) return 2;  // not × ÷
    }
    return 0;
}

std::size_t NonLetterLength(const std::string& s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = 1;
    if (c >= 0xC0)  // a lead byte: keep its continuation bytes with it
        while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
    return n;
}

// The words of a text: runs of letters. Underscores, digits, punctuation and blanks split
// words; a single capital letter (a letter named in a sentence) is no word.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    auto flush = [&] {
        if (!(word.size() == 1 && word[0] >= 'A' && word[0] <= 'Z') && !word.empty())
            words.push_back(word);
        word.clear();
    };
    for (std::size_t i = 0; i < text.size();) {
        if (const auto n = LetterLength(text, i)) {
            word.append(text, i, n);
            i += n;
        } else {
            flush();
            i += NonLetterLength(text, i);
        }
    }
    flush();
    return words;
}

struct Accepted {
    std::vector<std::string> words;
    std::vector<std::string> errors;  // malformed lines
};

// One word per line; "#" starts a comment, on a line of its own or after the word.
Accepted ReadAccepted(const std::string& path) {
    Accepted out;
    std::ifstream in(path);
    if (!in) {
        out.errors.push_back(path + ": cannot be read");
        return out;
    }
    std::string line;
    for (int no = 1; std::getline(in, line); ++no) {
        const std::string entry = rules::Trim(line.substr(0, line.find('#')));
        if (entry.empty()) continue;
        const auto w = Words(entry);
        if (w.size() != 1 || w[0] != entry)
            out.errors.push_back("accepted-words.list:" + std::to_string(no) + ": \"" + entry +
                                 "\" is not one word");
        else
            out.words.push_back(entry);
    }
    return out;
}

class Speller {
public:
    Speller() : h_(std::make_unique<Hunspell>(kAff, kDic)) {}
    bool Knows(const std::string& w) { return h_->spell(w); }
    void Accept(const std::string& w) { h_->add(w); }

private:
    std::unique_ptr<Hunspell> h_;
};

bool DictionaryPresent() {
    return std::filesystem::exists(kAff) && std::filesystem::exists(kDic);
}
const char* const kInstallHint =
    "the Spanish Hunspell dictionary is missing (/usr/share/hunspell/es_ES.aff, .dic): "
    "install the Debian package hunspell-es";

// Unknown word -> the items it occurs in.
std::map<std::string, std::vector<std::string>> UnknownWords(
    Speller& speller, const std::vector<ContentItem>& items) {
    std::map<std::string, std::vector<std::string>> unknown;
    for (const auto& it : items) {
        std::set<std::string> inItem;
        for (const std::string* field : {&it.mondat, &it.a, &it.b, &it.c, &it.d, &it.felelet1})
            for (const auto& w : Words(*field))
                if (!speller.Knows(w)) inItem.insert(w);
        for (const auto& w : inItem) unknown[w].push_back(rules::Where(it));
    }
    return unknown;
}

std::string Report(const std::map<std::string, std::vector<std::string>>& unknown) {
    std::string out;
    for (const auto& [word, where] : unknown) {
        out += "\n  " + word + ":";
        for (const auto& w : where) out += " " + w + ";";
    }
    return out;
}

TEST(Spelling, EveryWordOfTheItemsIsKnown) {
    ASSERT_TRUE(DictionaryPresent()) << kInstallHint;
    const auto& content = rules::LoadContent();
    ASSERT_EQ(content.error, "") << "content/ cannot be read";
    const Accepted accepted = ReadAccepted(kAcceptedFile);
    ASSERT_TRUE(accepted.errors.empty()) << rules::Join(accepted.errors);

    Speller speller;
    for (const auto& w : accepted.words) speller.Accept(w);
    const auto unknown = UnknownWords(speller, content.items);
    EXPECT_TRUE(unknown.empty())
        << unknown.size() << " words are neither in the dictionary nor in "
        << "content/accepted-words.list (correct the item, or add a correct word with a "
        << "comment saying why):" << Report(unknown);
}

// The list stays short and reviewed: no word the dictionary knows anyway, none that no item
// uses any more.
TEST(Spelling, EveryAcceptedWordIsNeeded) {
    ASSERT_TRUE(DictionaryPresent()) << kInstallHint;
    const auto& content = rules::LoadContent();
    ASSERT_EQ(content.error, "") << "content/ cannot be read";
    const Accepted accepted = ReadAccepted(kAcceptedFile);
    ASSERT_TRUE(accepted.errors.empty()) << rules::Join(accepted.errors);

    Speller plain;
    const auto unknown = UnknownWords(plain, content.items);
    std::vector<std::string> needless;
    std::set<std::string> seen;
    for (const auto& w : accepted.words) {
        if (!seen.insert(w).second)
            needless.push_back(w + ": listed twice");
        else if (plain.Knows(w))
            needless.push_back(w + ": the dictionary knows it");
        else if (!unknown.count(w))
            needless.push_back(w + ": no item uses it");
    }
    EXPECT_TRUE(needless.empty()) << "remove from content/accepted-words.list:"
                                  << rules::Join(needless);
}

// --- the checker itself -------------------------------------------------------------------

TEST(Spelling, WordsSplitOnEverythingButLetters) {
    const struct {
        const char* text;
        std::vector<std::string> words;
    } cases[] = {
        {"¿A qué hora _____ tú de casa?", {"qué", "hora", "tú", "de", "casa"}},
        {"Él vivió en el año 1999, en el 2.º piso.", {"Él", "vivió", "en", "el", "año", "en",
                                                     "el", "piso"}},
        {"ÑANDÚ, pingüino; franco-alemán", {"ÑANDÚ", "pingüino", "franco", "alemán"}},
        {"la letra B y la a", {"la", "letra", "y", "la", "a"}},
        {"«Hola»—dijo—«¡adiós!»", {"Hola", "dijo", "adiós"}},
        {"façade", {"façade"}},
        {"_____", {}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Words(c.text), c.words) << c.text;
}

// The dictionary is really loaded (UTF-8, capitals of known words accepted), a misspelling
// is caught with its item, and the list accepts exactly its words.
TEST(Spelling, CatchesMisspellingsAndHonoursTheList) {
    ASSERT_TRUE(DictionaryPresent()) << kInstallHint;
    Speller speller;
    for (const char* w : {"Nosotros", "vivimos", "pequeño", "cigüeña", "Él", "acción"})
        EXPECT_TRUE(speller.Knows(w)) << w;

    ContentItem it = testing::Item(7, 7);
    it.file = "hand.txt";
    it.line = 3;
    it.mondat = "Vivimos en una cassa _____ cerca de Fuenteovejunilla.";
    it.a = "pequeña";
    it.b = "pequena";
    auto unknown = UnknownWords(speller, {it});
    EXPECT_EQ(unknown.count("cassa"), 1u) << Report(unknown);
    EXPECT_EQ(unknown.count("pequena"), 1u) << Report(unknown);
    EXPECT_EQ(unknown.count("Fuenteovejunilla"), 1u) << Report(unknown);
    EXPECT_EQ(unknown.count("pequeña"), 0u) << Report(unknown);
    ASSERT_EQ(unknown["cassa"], std::vector<std::string>{"hand.txt:3 (serial 7)"});

    speller.Accept("Fuenteovejunilla");
    unknown = UnknownWords(speller, {it});
    EXPECT_EQ(unknown.count("Fuenteovejunilla"), 0u) << Report(unknown);
    EXPECT_EQ(unknown.count("cassa"), 1u) << Report(unknown);
}

}  // namespace
}  // namespace qz
