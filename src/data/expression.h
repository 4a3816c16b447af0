#pragma once
// The restricted expression language of filters, order keys, report fields and stored browse
// filters. It has field names (plain or alias.field), global variables, literals (strings in
// '..', ".." or [..], numbers, {^YYYY-MM-DD} and {MM/DD/YYYY} dates, .T./.F.), the operators
// + - * / % ^, comparisons = == <> != # < <= > >= $, AND OR NOT (and .AND. .OR. .NOT. !),
// parentheses, and a fixed set of functions:
//   UPPER LOWER TRIM RTRIM LTRIM ALLTRIM SUBSTR LEFT RIGHT LEN AT PADL PADR PADC SPACE REPLICATE
//   STR VAL DTOS DTOC CTOD DATE YEAR MONTH DAY DOW CDOW EMPTY BETWEEN INLIST IIF MIN MAX ABS INT
//   ROUND RECNO DELETED TRANSFORM NVL
// Anything else is refused with DataError(Syntax): a stored filter can never run a command.
//
// Text comparison with `=` follows the xBase rule: unless exact comparison is on, the
// comparison runs over the length of the right-hand text, so "ABCD" = "AB" is true; `==`
// compares whole texts (trailing blanks ignored only by `=` with exact on).

#include "data/value.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace data {

// An expression builds no text (PADL, SPACE, REPLICATE, +, ...) longer than kLongestText,
// the longest memo the program stores; longer is refused as an error of the expression.
// How deeply an expression may nest (parentheses, calls, NOT, chains of operators).
constexpr int kMaxDepth = 200;

class Cursor;
class Globals;
class Workspace;

// A record read without a cursor (an index tag's key computed from the bytes about to be
// written): its fields by name, its deletion mark and its number.
class FieldSource {
public:
    // Sources that return the same layout number the same field by the same index.
    virtual const void* layout() const = 0;
    virtual int fieldIndex(const QString& name) const = 0; // -1 when absent
    virtual Value value(int field) const = 0;
    virtual bool deleted() const = 0;
    virtual int64_t recno() const = 0;
    virtual QString describe(int field) const = 0;        // "Table t, record n, field f" for messages
protected:
    ~FieldSource() = default;
};

// Where names in an expression are looked up.
struct EvalContext {
    const FieldSource* record = nullptr; // when set: plain field names, RECNO() and DELETED()
    Cursor* cursor = nullptr;        // plain field names and RECNO()/DELETED() use this
    Workspace* workspace = nullptr;  // alias.field names
    Globals* globals = nullptr;      // variables, after fields
    bool exact = false;              // the exact-comparison setting of the set of open tables
};

class Expression {
public:
    // Throws DataError(Syntax) with the position and the offending text.
    static std::shared_ptr<const Expression> parse(const QString& text);
    // Throws DataError(UnknownName / TypeMismatch) when evaluation fails.
    virtual Value evaluate(const EvalContext& context) const = 0;
    // Names (fields and variables) the expression reads, as written.
    virtual QStringList names() const = 0;
    // Functions the expression calls, by their full upper-case names.
    virtual QStringList functions() const = 0;
    const QString& text() const { return text_; }
    virtual ~Expression() = default;

protected:
    QString text_;
};

// Compares two values by the language's rules; texts per `exact` as described above.
// Returns <0, 0, >0. Throws DataError(TypeMismatch) for values of different types.
int compareValues(const Value& a, const Value& b, bool exact);

} // namespace data
