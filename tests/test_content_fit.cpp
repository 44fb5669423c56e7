// Every text of the items in content/ fits the labels that show it, at the design fonts; a
// teacher's long item is named before a learner meets it cut off.
#include <gtest/gtest.h>

#include "platform/geometry.h"
#include "support/content_rules.h"
#include "support/fixtures.h"
#include "support/item_labels.h"

namespace qz {
namespace {

class ContentFit : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InstallFontSubstitutes(); }
};

TEST_F(ContentFit, DesignFontsResolveToTheirMetricTwins) {
    for (const auto& spec : labels::ItemLabels()) {
        const QString family = labels::Gauge(spec).Family();
        const QString expected = QString(spec.family) == "Times New Roman" ? "Liberation Serif" : "Liberation Sans";
        EXPECT_EQ(family, expected) << spec.window << " " << spec.names;
    }
}

TEST_F(ContentFit, EveryItemTextFitsItsLabels) {
    ASSERT_EQ(rules::LoadContent().error, "") << "content/ cannot be read";
    const auto& items = rules::LoadContent().items;
    ASSERT_FALSE(items.empty());
    const rules::Violations v = labels::CheckLabelsFit(items);
    EXPECT_TRUE(v.empty()) << v.size() << " do not fit:" << rules::Join(v);
}

// The check itself: a plain item passes; each text made too long is named with its window.
TEST_F(ContentFit, CatchesTextsTooLongForTheirLabels) {
    ContentItem good = testing::Item(7, 70);
    good.file = "hand.txt";
    good.line = 3;
    ASSERT_EQ(rules::Join(labels::CheckLabelsFit({good})), "");

    const std::string longWord(60, 'm');
    std::string longSentence = "Frase _____";
    for (int i = 0; i < 40; ++i) longSentence += " con muchas palabras";
    struct Case {
        const char* name;
        void (*breakIt)(ContentItem&, const std::string&, const std::string&);
        std::vector<std::string> mentions;
    } cases[] = {
        {"sentence of many lines", [](ContentItem& it, const std::string&, const std::string& s) { it.mondat = s; },
         {"sentence does not fit the practice window's Label13", "test window's Label13", "review window's Label13"}},
        {"long choice B", [](ContentItem& it, const std::string& w, const std::string&) { it.b = w; },
         {"choice B does not fit the practice window's Label14/Label12", "test window's Label14/Label12"}},
        {"long choice D", [](ContentItem& it, const std::string& w, const std::string&) { it.d = w; },
         {"choice D does not fit the review window's Label15/Label16"}},
        {"long solution", [](ContentItem& it, const std::string& w, const std::string&) { it.felelet1 = w; },
         {"solution does not fit the practice window's Label17", "review window's Label20"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ContentItem broken = good;
        c.breakIt(broken, longWord, longSentence);
        const std::string all = rules::Join(labels::CheckLabelsFit({good, broken}));
        EXPECT_EQ(all.find("hand.txt:3 (serial 7)"), 1u + 2u) << all;  // after "\n  "
        for (const auto& m : c.mentions) EXPECT_NE(all.find(m), std::string::npos) << m << all;
    }
}

}  // namespace
}  // namespace qz
