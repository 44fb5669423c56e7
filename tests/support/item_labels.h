#pragma once
// The labels that show an item's texts in the practice, test and review windows, with their
// size and font as designed, and a check that every text of an item fits them. A text that
// does not fit is cut off on the screen without notice, so the teacher is told here.
#include <QFontInfo>
#include <QString>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/content.h"
#include "platform/controls.h"
#include "support/content_rules.h"

namespace qz::labels {

enum class Field { Sentence, ChoiceAB, ChoiceCD, Solution };

struct ItemLabel {
    const char* window;
    const char* names;     // the controls, for the message
    Field field;
    int width, height;     // twips
    const char* family;
    double points;
    bool boxed;            // a border inside the size
    bool wraps;            // word wrap within the height; otherwise one line
    bool leadingBlank;     // copied from a record with one blank in front
};

// Every label is bold. The sentence wraps; the choices and the solution hold one line.
// Practice copies every text with a blank in front; the test does so in random mode (its
// sequential mode shows them as stored); the review shows them as stored.
inline const std::vector<ItemLabel>& ItemLabels() {
    using F = Field;
    static const std::vector<ItemLabel> table = {
        //  window      controls             field        width height font            size  box   wrap  blank
        {"practice", "Label13",           F::Sentence, 8535, 735, "Times New Roman", 12,   true,  true,  true},
        {"practice", "Label14/Label12",   F::ChoiceAB, 4095, 375, "MS Sans Serif",   9.75, false, false, true},
        {"practice", "Label15/Label16",   F::ChoiceCD, 4215, 375, "MS Sans Serif",   9.75, false, false, true},
        {"practice", "Label17",           F::Solution, 4695, 375, "Times New Roman", 12,   false, false, true},
        {"test",     "Label13",           F::Sentence, 8655, 735, "Times New Roman", 12,   true,  true,  true},
        {"test",     "Label14/Label12",   F::ChoiceAB, 4095, 375, "Times New Roman", 12,   true,  false, true},
        {"test",     "Label15/Label16",   F::ChoiceCD, 4215, 375, "Times New Roman", 12,   true,  false, true},
        {"review",   "Label13",           F::Sentence, 8655, 735, "Times New Roman", 12,   true,  true,  false},
        {"review",   "Label14/Label12",   F::ChoiceAB, 4095, 375, "Times New Roman", 12,   true,  false, false},
        {"review",   "Label15/Label16",   F::ChoiceCD, 4215, 375, "Times New Roman", 12,   true,  false, false},
        {"review",   "Label20",           F::Solution, 4815, 375, "Times New Roman", 12,   false, false, false},
    };
    return table;
}

// The texts of an item that a label of this field shows, with the choice letter.
inline std::vector<std::pair<std::string, const std::string*>> Texts(const ContentItem& it,
                                                                     Field field) {
    switch (field) {
        case Field::Sentence: return {{"sentence", &it.mondat}};
        case Field::ChoiceAB: return {{"choice A", &it.a}, {"choice B", &it.b}};
        case Field::ChoiceCD: return {{"choice C", &it.c}, {"choice D", &it.d}};
        case Field::Solution: return {{"solution", &it.felelet1}};
    }
    return {};
}

// A label built as the windows build it, to measure a text the way it is shown.
class Gauge {
public:
    explicit Gauge(const ItemLabel& spec) : spec_(spec), label_(std::make_unique<Label>(nullptr)) {
        label_->resize(Twips(spec.width), Twips(spec.height));
        label_->Font(spec.family, spec.points, true).Literal();
        if (spec.boxed) label_->Boxed();
        if (spec.wraps) label_->Wrap();
    }
    // The family the design font resolved to.
    QString Family() const { return QFontInfo(label_->font()).family(); }
    // Empty when the text fits; else what it needs against what it has.
    std::string Overflow(const std::string& stored) {
        const QString text = (spec_.leadingBlank ? QStringLiteral(" ") : QString()) +
                             QString::fromStdString(stored);
        label_->SetCaption(text);
        if (spec_.wraps) {
            const int needed = label_->heightForWidth(label_->width());
            if (needed <= label_->height()) return {};
            return "needs " + std::to_string(needed) + " px of height, has " +
                   std::to_string(label_->height());
        }
        const int needed = label_->sizeHint().width();
        if (needed <= label_->width()) return {};
        return "needs " + std::to_string(needed) + " px of width, has " +
               std::to_string(label_->width());
    }

private:
    ItemLabel spec_;
    std::unique_ptr<Label> label_;
};

// Every text of every item in every label that shows it. Needs a QApplication and the
// design fonts' substitutes installed.
inline rules::Violations CheckLabelsFit(const std::vector<ContentItem>& items) {
    rules::Violations v;
    for (const ItemLabel& spec : ItemLabels()) {
        Gauge gauge(spec);
        for (const ContentItem& it : items) {
            for (const auto& [what, text] : Texts(it, spec.field)) {
                const std::string over = gauge.Overflow(*text);
                if (!over.empty())
                    v.push_back(rules::Where(it) + ": " + what + " does not fit the " +
                                spec.window + " window's " + spec.names + " (" + over +
                                "): \"" + *text + "\"");
            }
        }
    }
    return v;
}

}  // namespace qz::labels
