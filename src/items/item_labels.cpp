#include "items/item_labels.h"

#include <QFontInfo>

#include "platform/controls.h"
#include "platform/geometry.h"

namespace qz::labels {

// Every label is bold. The sentence wraps; the choices and the solution hold one line.
// Practice copies every text with a blank in front; the test does so in random mode (its
// sequential mode shows them as stored); the review shows them as stored.
const std::vector<ItemLabel>& ItemLabels() {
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

std::vector<std::pair<ItemField, const std::string*>> Texts(const ContentItem& it, Field field) {
    switch (field) {
        case Field::Sentence: return {{ItemField::Sentence, &it.mondat}};
        case Field::ChoiceAB: return {{ItemField::ChoiceA, &it.a}, {ItemField::ChoiceB, &it.b}};
        case Field::ChoiceCD: return {{ItemField::ChoiceC, &it.c}, {ItemField::ChoiceD, &it.d}};
        case Field::Solution: return {{ItemField::Solution, &it.felelet1}};
    }
    return {};
}

Gauge::Gauge(const ItemLabel& spec) : spec_(spec), label_(std::make_unique<Label>(nullptr)) {
    label_->resize(Twips(spec.width), Twips(spec.height));
    label_->Font(spec.family, spec.points, true).Literal();
    if (spec.boxed) label_->Boxed();
    if (spec.wraps) label_->Wrap();
}

Gauge::~Gauge() = default;
Gauge::Gauge(Gauge&&) noexcept = default;

QString Gauge::Family() const { return QFontInfo(label_->font()).family(); }

std::string Gauge::Overflow(const std::string& stored) {
    const QString text = (spec_.leadingBlank ? QStringLiteral(" ") : QString()) + QString::fromStdString(stored);
    label_->SetCaption(text);
    if (spec_.wraps) {
        const int needed = label_->heightForWidth(label_->width());
        if (needed <= label_->height()) return {};
        return "needs " + std::to_string(needed) + " px of height, has " + std::to_string(label_->height());
    }
    const int needed = label_->sizeHint().width();
    if (needed <= label_->width()) return {};
    return "needs " + std::to_string(needed) + " px of width, has " + std::to_string(label_->width());
}

FitCheck::FitCheck() {
    for (const ItemLabel& spec : ItemLabels()) gauges_.emplace_back(spec);
}

FitCheck::~FitCheck() = default;

std::vector<Misfit> FitCheck::Check(const ContentItem& it) {
    std::vector<Misfit> out;
    const auto& specs = ItemLabels();
    for (std::size_t i = 0; i < specs.size(); ++i)
        for (const auto& [field, text] : Texts(it, specs[i].field)) {
            std::string over = gauges_[i].Overflow(*text);
            if (!over.empty()) out.push_back({field, &specs[i], std::move(over)});
        }
    return out;
}

}  // namespace qz::labels
