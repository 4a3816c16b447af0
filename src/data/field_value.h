#pragma once
// Conversion between Values and a field's bytes inside a record, with the checks that keep
// a value that does not fit its field out of the file: too wide for N(w,d), a date outside
// the calendar, a text longer than the field (unless the caller asks for it to be cut).
// Memo contents are not handled here: a memo field's bytes hold only its block number.

#include "data/value.h"
#include "dbf/codepage.h"
#include "dbf/field.h"

#include <QString>

namespace data::fieldvalue {

// Whether the field keeps its contents in the memo file (M, G, and B in the versions before 0x30).
inline bool isMemo(const dbf::FieldDef& f)
{
    return f.type == dbf::FieldType::Memo || f.type == dbf::FieldType::General
        || (f.type == dbf::FieldType::Double && f.length != 8);
}

// The value of a non-memo field. Blank numbers read as zero at the field's scale, blank
// logicals as false, blank dates as the empty date. A number field holding another program's
// overflow marker (asterisks) reads as Null: no value, as peers read it.
Value read(const char* record, const dbf::FieldDef& f, const dbf::CodePage& cp);
// The same value into `out`, reusing the text `out` holds: a caller decoding record after
// record into the same Values allocates nothing for text fields.
// Text fields, most fields of most tables, go straight to the code page; readOtherInto() is
// the rest of it.
void readOtherInto(Value& out, const char* record, const dbf::FieldDef& f, const dbf::CodePage& cp);
inline void readInto(Value& out, const char* record, const dbf::FieldDef& f, const dbf::CodePage& cp)
{
    if (f.type == dbf::FieldType::Character)
        cp.decodeInto(record + f.offset, f.length, out.textToFill());
    else
        readOtherInto(out, record, f, cp);
}

// The blank value of a field's type: blanks of its width, zero, empty date, false, empty
// text for memos.
Value blank(const dbf::FieldDef& f);

// Writes `v` into a non-memo field. `where` names the table in messages. Throws
// DataError(TypeMismatch) for a value of the wrong type and DataError(DoesNotFit) when it
// does not fit; the record is left unchanged then. A Null value writes the field blank.
void write(char* record, const dbf::FieldDef& f, const dbf::CodePage& cp, const Value& v, bool truncateText,
           const QString& where);

// Checks a memo text against the code page (a character it cannot hold is refused).
QByteArray encodeMemo(const dbf::FieldDef& f, const dbf::CodePage& cp, const Value& v, const QString& where);

// "N(5,2)", "C(30)", "D" for messages.
QString typeText(const dbf::FieldDef& f);

} // namespace data::fieldvalue
