#pragma once
// The labels that show an item's texts in the practice, test and review windows, with their
// size and font as designed, and a check that every text of an item fits them. A text that
// does not fit is cut off on the screen without notice, so the editor refuses it and the
// content checks name it.
#include <QString>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/content.h"
#include "data/item_rules.h"

namespace qz {

class Label;

namespace labels {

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

const std::vector<ItemLabel>& ItemLabels();

// The texts of an item that a label of this field shows.
std::vector<std::pair<ItemField, const std::string*>> Texts(const ContentItem& it, Field field);

// A label built as the windows build it, to measure a text the way it is shown.
class Gauge {
public:
    explicit Gauge(const ItemLabel& spec);
    ~Gauge();
    Gauge(Gauge&&) noexcept;
    // The family the design font resolved to.
    QString Family() const;
    // Empty when the text fits; else what it needs against what it has.
    std::string Overflow(const std::string& stored);

private:
    ItemLabel spec_;
    std::unique_ptr<Label> label_;
};

struct Misfit {
    ItemField field;
    const ItemLabel* label;
    std::string over;  // "needs 80 px of width, has 63"
};

// Every label of every learner window, measured at the design fonts. Needs a QApplication and
// the design fonts' substitutes installed.
class FitCheck {
public:
    FitCheck();
    ~FitCheck();
    // Every text of the item that does not fit a label showing it, in label order.
    std::vector<Misfit> Check(const ContentItem& it);

private:
    std::vector<Gauge> gauges_;
};

}  // namespace labels
}  // namespace qz
