#pragma once
// The condition language of Filter and the Find methods, parsed by us into a small tree and
// evaluated in C++ against a row: user text never reaches the SQL engine.
//
//   szint >= 1    kulcs1 = '1' And kulcs2 = '8'    mondat Like "*ser*"    [a] Is Null
//   Not (szint Between 2 And 3) Or sorszam In (1, 5, 9)
//
// Text equality ignores case but not accents (si <> sí); the order of texts (<, Between, and
// sorts) goes by the letters first, accents only breaking ties, with ñ after n. A number field
// compared with a text that holds a number compares as numbers, with any other text it is
// unknown, as a comparison with Null is: such a row does not match.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/collation.h"  // the ordering the conditions compare by
#include "data/value.h"

namespace qz {

struct Row;

class Condition {
public:
    // Parses once; field names are checked against `columns` without regard to case.
    // Throws DbError Syntax ("... at position N: expected ...") or UnknownField.
    static Condition Parse(std::string_view text, const std::vector<std::string>& columns);

    // True only when the condition holds (unknown counts as not met).
    bool Matches(const Row& row) const;

    struct Node;

private:
    std::shared_ptr<const Node> root_;
};

}  // namespace qz
