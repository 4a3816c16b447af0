#pragma once
// Typed reading and writing of one field inside a record's bytes. The engine never turns
// a value that does not fit into an overflow marker or silently cuts it: writes that do not
// fit throw DbfError(Invalid); reads of bytes that no writer could have produced throw
// DbfError(Damaged).

#include "dbf/codepage.h"
#include "dbf/decimal.h"
#include "dbf/field.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace dbf {

namespace codec {

// C: the full width, trailing blanks kept.
QString readText(const char* record, const FieldDef& f, const CodePage& cp);
// Text longer than the field is refused unless `truncate` is set; shorter is blank-padded.
void writeText(char* record, const FieldDef& f, const CodePage& cp, const QString& text, bool truncate = false);

// N, F: nullopt when blank or when the field holds the overflow marker other programs store
// ("*****", "***.**"): no value, as peers read it. Numbers are read as peers read them: a
// decimal comma ("1,50") and exponent notation ("1e3") too, exactly; decimals past what the
// engine's numbers hold are rounded off. I, Y, B (double in 0x30 tables) are read into a
// Decimal too.
std::optional<Decimal> readNumber(const char* record, const FieldDef& f);
// The same, saying at once whether a field without a value holds the overflow marker: a scan
// reads both for every field.
std::optional<Decimal> readNumber(const char* record, const FieldDef& f, bool& overflowMarker);
// N, F: whether the field holds that overflow marker (readNumber() gives nullopt for it).
bool holdsOverflowMarker(const char* record, const FieldDef& f);
void writeNumber(char* record, const FieldDef& f, const std::optional<Decimal>& value);

// D: null QDate when blank.
QDate readDate(const char* record, const FieldDef& f);
void writeDate(char* record, const FieldDef& f, const QDate& date);

// L: nullopt for '?' or blank.
std::optional<bool> readLogical(const char* record, const FieldDef& f);
void writeLogical(char* record, const FieldDef& f, std::optional<bool> value);

// T: null when zero.
QDateTime readDateTime(const char* record, const FieldDef& f);
void writeDateTime(char* record, const FieldDef& f, const QDateTime& value);

// M, G (and B in the versions before 0x30): the memo block number, 0 when empty. Stored as
// 4-byte little-endian in 0x30 tables and as 10 ASCII digits in older ones.
uint32_t readMemoBlock(const char* record, const FieldDef& f);
void writeMemoBlock(char* record, const FieldDef& f, uint32_t block);

inline bool isDeleted(const char* record) { return record[0] == '*'; }
inline void setDeleted(char* record, bool deleted) { record[0] = deleted ? '*' : ' '; }

} // namespace codec

} // namespace dbf
