#pragma once
#include <stdexcept>
#include <string>

namespace qz {

// Every engine failure is one of these; the handlers of the windows catch it.
class DbError : public std::runtime_error {
public:
    enum class Code {
        NoCurrentRecord,   // "No current record."
        DuplicateKey,      // an Update refused by a unique index: "Duplicate value in index"
        FileMissing,       // the database file does not exist
        NotADatabase,      // not an SQLite file, or empty, or damaged
        MissingTable,      // no test1 / hiba1, or an unknown table asked for
        WrongSchema,       // a column, type or unique index missing; too many items
        ReadOnly,          // a write to a read-only record set or file
        Syntax,            // a condition that does not parse (message names the position)
        UnknownField,      // a field name that the table does not have
        InvalidOperation,  // Update without Edit/AddNew, Seek without index, ...
        Locked,            // another program holds a lock on the file past our wait
        Engine,            // anything else SQLite reports
    };
    DbError(Code code, const std::string& message) : std::runtime_error(message), code_(code) {}
    Code code() const { return code_; }

private:
    Code code_;
};

}  // namespace qz
