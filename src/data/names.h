#pragma once
// Lookup targets and name tests: the one module every dispatcher and pick-list calls.
//
// Names are compared without regard to case (the lists' literals stand in mixed case while
// the screens bind lower case); a plain full-name test is a prefix test unless the set's exact
// comparison is on; an exact full-name test compares whole names; a stem test looks at the
// characters from a 1-based position.

#include "data/value.h"
#include "dbf/field.h"

#include <QString>

namespace data {

class Globals;
class Workspace;
class Cursor;

namespace names {

// `target` begins with `listed` (exact off), or equals it ignoring trailing blanks (exact on).
bool plain(const QString& target, const QString& listed, bool exact);
// `target` and `listed` are the same name.
bool exactName(const QString& target, const QString& listed);
// The characters of `target` from 1-based `position` are `stem`; a name too short fails.
bool stem(const QString& target, const QString& stem, int position);

// Blank tests of the lists' value tests.
// All characters blank (an empty text is blank too).
bool isBlank(const QString& text);
// The lists' comparison with a single blank: blank when the first character is a blank
// (or the text is empty), unless exact comparison is on, when every character must be.
bool blankBySingleSpace(const QString& text, bool exact);

} // namespace names

// What a name of a screen's control or a lookup target stands for: a field of a table open in
// a set, or a declared global variable. Never an expression. The one reading of `alias.field`.
class Target {
public:
    enum class Kind { None, Field, Variable };
    // Whether a field needs a current record to count (writing does; showing does not).
    enum class Record { Current, Any };

    // `alias.field` resolves to a field when the alias is open in `ws` with that field and,
    // unless `record` is Any, a current record (not at eof); a name without a point resolves to
    // a variable when one is declared (with Any, also one that a store will declare). Anything
    // else resolves to None.
    static Target resolve(const QString& name, Workspace& ws, Globals& globals, Record record = Record::Current);
    // A field of a cursor, named `alias.field`.
    static Target ofField(Cursor& cursor, int field);

    Kind kind() const { return kind_; }
    bool valid() const { return kind_ != Kind::None; }
    const QString& name() const { return name_; }
    Cursor* cursor() const { return cursor_; }
    int field() const { return field_; }
    // The field's definition; nullptr for a variable or None.
    const dbf::FieldDef* fieldDef() const;
    // A field on a record of its table (not at eof), or a variable.
    bool atRecord() const;

    Value read() const;
    // Writes the value (a field through Cursor::setValue, text cut to the field's width as
    // a pick-list's hand-back does; a variable replaced). Returns false and writes nothing
    // when the target is None.
    bool write(const Value& v) const;

private:
    Kind kind_ = Kind::None;
    QString name_;
    Cursor* cursor_ = nullptr;
    int field_ = -1;
    Globals* globals_ = nullptr;
};

} // namespace data
