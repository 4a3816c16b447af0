#pragma once
// Errors of the data runtime: a value that does not fit its field, an unknown alias or
// field, a commit refused because another user changed the record, a bad expression.
// Table-file errors (dbf::DbfError) pass through unchanged; both are dbf::EngineError.

#include "dbf/engine_error.h"

#include <string>

namespace data {

class DataError : public dbf::EngineError {
public:
    enum class Kind {
        TypeMismatch,   // a value of the wrong type for a field or operator
        DoesNotFit,     // too wide for its field, or an impossible date
        UnknownName,    // no such alias, field or variable
        Conflict,       // another user changed the record since we read it
        NoRecord,       // the cursor is before the first or past the last record
        Syntax,         // an expression that the restricted language refuses
        InUse,          // a lock could not be had
        NoValue,        // a number field holds another program's overflow marker where its number is needed
    };
    DataError(Kind kind, const std::string& what) : dbf::EngineError(what), kind_(kind) {}
    Kind kind() const noexcept { return kind_; }

private:
    Kind kind_;
};

} // namespace data
