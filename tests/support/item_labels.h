#pragma once
// The fit of every item text in the learner windows' labels, as the content checks report it;
// the measuring is the editor's own (items/item_labels.h).
#include <string>
#include <vector>

#include "items/item_labels.h"
#include "support/content_rules.h"

namespace qz::labels {

inline const char* FieldName(ItemField f) {
    switch (f) {
        case ItemField::Sentence: return "sentence";
        case ItemField::ChoiceA: return "choice A";
        case ItemField::ChoiceB: return "choice B";
        case ItemField::ChoiceC: return "choice C";
        case ItemField::ChoiceD: return "choice D";
        case ItemField::Solution: return "solution";
        default: return "text";
    }
}

// Every text of every item in every label that shows it. Needs a QApplication and the
// design fonts' substitutes installed.
inline rules::Violations CheckLabelsFit(const std::vector<ContentItem>& items) {
    rules::Violations v;
    FitCheck fit;
    std::vector<std::vector<Misfit>> misfits;
    for (const ContentItem& it : items) misfits.push_back(fit.Check(it));
    // By label, then by item, so one window's problems stand together.
    for (const ItemLabel& spec : ItemLabels())
        for (std::size_t i = 0; i < items.size(); ++i)
            for (const Misfit& m : misfits[i]) {
                const ContentItem& it = items[i];
                if (m.label != &spec) continue;
                const std::string* text = nullptr;
                for (const auto& [field, t] : Texts(it, spec.field))
                    if (field == m.field) text = t;
                v.push_back(rules::Where(it) + ": " + FieldName(m.field) + " does not fit the " + spec.window +
                            " window's " + spec.names + " (" + m.over + "): \"" + *text + "\"");
            }
    return v;
}

}  // namespace qz::labels
