#include "data/shuffle.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "data/database.h"
#include "data/db_state.h"
#include "data/recordset.h"
#include "data/schema.h"

namespace qz {
namespace {

// A table set whose current index orders by sorrend2 moves each record as its key changes,
// so a walk over it would skip some records and meet others twice.
void RefuseOrderMovingUnderTheWalk(Recordset& items) {
    if (items.GetKind() != Recordset::Kind::Table || items.Index().empty()) return;
    const auto table = items.GetDatabase()->Internal().LoadTable(items.TableName());
    const int key = engine::FindColumn(table->columns, "sorrend2");
    for (const auto& ix : table->indexes) {
        if (!engine::SameName(ix.name, items.Index())) continue;
        for (int c : ix.columns)
            if (c == key)
                throw DbError(DbError::Code::InvalidOperation,
                              "The order cannot be changed through a table record set whose "
                              "index " + ix.name + " follows sorrend2");
    }
}

// How many items hold each order key of 1..3000; keys outside that range, or not whole
// numbers, can never meet a candidate.
class KeysHeld {
public:
    explicit KeysHeld(Database& db) : count_(kLast + 1, 0) {
        const auto table = db.Internal().LoadTable("test1");
        const int key = engine::FindColumn(table->columns, "sorrend2");
        if (key < 0) return;
        for (const auto& row : table->rows) Take(row->values[key]);
    }
    bool Taken(int key) const { return key >= 1 && key <= kLast && count_[key] > 0; }
    void Take(int key) {
        if (key >= 1 && key <= kLast) ++count_[key];
    }
    void Take(const Value& v) {
        if (const int k = Key(v)) Take(k);
    }
    void Release(const Value& v) {
        if (const int k = Key(v); k && count_[k] > 0) --count_[k];
    }

private:
    static constexpr int kLast = 3000;
    static int Key(const Value& v) {
        const auto* n = std::get_if<std::int64_t>(&v);
        return n && *n >= 1 && *n <= kLast ? static_cast<int>(*n) : 0;
    }
    std::vector<int> count_;
};

}  // namespace

bool ShuffleOrder(Recordset& items, const std::function<double()>& draw) {
    RefuseOrderMovingUnderTheWalk(items);
    auto db = items.GetDatabase();
    // One transaction: a failure or a kill half-way leaves every order key as it was.
    db->BeginTrans();
    try {
        // The set may have been opened long ago: rows another program has deleted or added
        // since are read afresh first, inside the transaction, so nobody changes them between.
        items.ReadAgainIfChanged();
        if (items.RecordCount() == 0) {
            db->Rollback();
            return false;
        }
        // More items than keys on either side of 1500: some would find no free key.
        if (items.RecordCount() > schema::kMaxItems)
            throw DbError(DbError::Code::InvalidOperation,
                          "The database '" + db->Path() + "' holds " +
                              std::to_string(items.RecordCount()) + " items, more than the " +
                              std::to_string(schema::kMaxItems) +
                              " whose order can be changed");
        // The keys every item of the table holds now, so that a taken value is stepped over
        // here instead of being refused by the file: keys that fill 1..1500 would otherwise
        // cost hundreds of refused writes per item.
        KeysHeld held(*db);
        items.MoveFirst();
        while (!items.Eof()) {
            const int drawn = static_cast<int>(3000 * draw() + 1);
            const int step = drawn < 1500 ? 1 : -1;
            int candidate = drawn;
            const Value old = items.Field("sorrend2");
            held.Release(old);  // the item's own key is free for it
            items.Edit();
            for (;;) {
                while (held.Taken(candidate)) candidate += step;
                // Only a table of more than 1500 items can run out of values on its side.
                if (candidate < 1 || candidate > 3000)
                    throw DbError(DbError::Code::Engine,
                                  "No free order key between 1 and 3000 for the item drawn " +
                                      std::to_string(drawn));
                items.SetField("sorrend2", static_cast<std::int64_t>(candidate));
                if (items.TryUpdate()) break;
                held.Take(candidate);  // held after all: step on as the file says
            }
            held.Take(candidate);
            items.MoveNext();
        }
        db->CommitTrans();
    } catch (...) {
        // The first failure is the one to report; a failing rollback leaves the journal,
        // which the next open rolls back.
        try {
            if (db->InTransaction()) db->Rollback();
        } catch (const DbError&) {
        }
        throw;
    }
    return true;
}

}  // namespace qz
