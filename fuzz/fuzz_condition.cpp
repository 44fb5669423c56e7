// libFuzzer target for the condition and sort parsers. The first byte chooses which one gets
// the rest of the input: even, a condition (parsed, then tried on a few rows); odd, a sort
// (parsed, then used to sort those rows). Any exception other than DbError is a fault, as is
// every crash or sanitizer report.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/condition.h"
#include "data/db_error.h"
#include "data/recordset.h"
#include "data/schema.h"
#include "data/sort.h"

namespace {

const std::vector<std::string>& Columns() {
    static const std::vector<std::string> columns(qz::schema::kItemFields.begin(),
                                                  qz::schema::kItemFields.end());
    return columns;
}

std::vector<qz::RowPtr> Rows() {
    using qz::Value;
    auto row = [](std::int64_t id, std::vector<Value> v) {
        auto r = std::make_shared<qz::Row>();
        r->rowid = id;
        r->values = std::move(v);
        return qz::RowPtr(r);
    };
    const Value null;
    return {
        row(1, {Value{std::int64_t{1}}, Value{std::int64_t{280}}, Value{std::int64_t{1}},
                Value{std::string("Él _____ aquí.")}, Value{std::string("está")},
                Value{std::string("es")}, Value{std::string("ñ")}, null,
                Value{std::string("está")}, Value{std::string("A")}, Value{std::string("1")},
                Value{std::string("1")}}),
        row(2, {Value{std::int64_t{2}}, Value{2.5}, Value{std::string("3")}, null,
                Value{std::string("")}, Value{std::int64_t{-9}}, Value{std::string("12")},
                Value{std::string("x")}, null, Value{std::string("b")}, Value{std::string("a")},
                Value{std::string("9")}}),
        row(3, {Value{std::int64_t{9223372036854775807LL}}, null, Value{-1e308}, null, null,
                null, null, null, null, null, null, null}),
    };
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    static const std::vector<qz::RowPtr> rows = Rows();
    try {
        if ((data[0] & 1) == 0) {
            const qz::Condition c = qz::Condition::Parse(text, Columns());
            for (const auto& r : rows) (void)c.Matches(*r);
        } else {
            const auto keys = qz::ParseSort(text, Columns(), "test1");
            std::vector<qz::RowPtr> sorted = rows;
            qz::SortRows(sorted, keys);
        }
    } catch (const qz::DbError&) {
        // a refusal with its message: the expected answer to a bad condition or sort
    }
    return 0;
}
