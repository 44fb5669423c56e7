#include "items/item_display.h"

#include "data/recordset.h"
#include "platform/controls.h"
#include "platform/data_link.h"

namespace qz {

QString WithBlank(const Recordset& record, const char* field) {
    return " " + QString::fromStdString(record.Text(field));
}

QString Required(const Recordset& record, const char* field) {
    const Value v = record.Field(field);
    if (IsNull(v))
        throw DbError(DbError::Code::InvalidOperation, std::string("Invalid use of Null: ") + field);
    return QString::fromStdString(ToText(v));
}

void ItemLabels::ShowRecord(const Recordset& record) const {
    sentence->SetCaption(WithBlank(record, "mondat"));
    a->SetCaption(WithBlank(record, "a"));
    b->SetCaption(WithBlank(record, "b"));
    c->SetCaption(WithBlank(record, "c"));
    d->SetCaption(WithBlank(record, "d"));
    // An item without a right letter is judged against its own empty key, as a bound label
    // shows it: never against the letter of the item before.
    right->SetCaption(QString::fromStdString(record.Text("felelet2")));
}

void ItemLabels::Bind(DataLink& link) const {
    link.Bind(sentence, "mondat");
    link.Bind(a, "a");
    link.Bind(b, "b");
    link.Bind(c, "c");
    link.Bind(d, "d");
    link.Bind(right, "felelet2");
}

void ItemLabels::SetVisible(bool on) const {
    for (Label* l : {sentence, a, b, c, d}) l->setVisible(on);
    for (Label* l : decoration) l->setVisible(on);
}

void ItemLabels::SetNumber(int n) const { number->SetCaption(QString::number(n)); }

}  // namespace qz
