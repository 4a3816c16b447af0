#pragma once
// The byte keys a compound index stores for numeric, date, integer and logical values. Keys
// of every type are compared with memcmp, so numbers are turned into bytes whose unsigned
// order is their numeric order: a big-endian IEEE double with the sign bit flipped for
// values >= 0 and every bit inverted for negative values. Dates are their Julian day number
// encoded the same way. Text keys are the table's code-page bytes, padded with blanks; they
// come from the shared byte-key builder, not from here.

#include <cstdint>
#include <string>

class QDate;

namespace dbf::indexkey {

constexpr int kNumericKeyLength = 8;
constexpr int kDateKeyLength = 8;
constexpr int kIntegerKeyLength = 4;
constexpr int kLogicalKeyLength = 1;

// N, F and B values. -0.0 is stored as 0.0 so that both sort as one key; a blank numeric
// field is 0.
std::string numeric(double value);
// The value a numeric or date key encodes (the inverse of numeric()).
double numericValue(const std::string& key);
// D values: the Julian day number (2000-01-01 is 2451545) as a numeric key; an empty or
// invalid date is day 0.
std::string date(const QDate& value);
// The Julian day number for a D field's "YYYYMMDD" text; 0 for blanks or a date that does
// not exist.
int64_t julianDayOfText(const char* yyyymmdd);
std::string dateOfText(const char* yyyymmdd);
// I values: value + 0x80000000 as an unsigned big-endian number.
std::string integer(int32_t value);
// L values: 'T' or 'F'.
std::string logical(bool value);

} // namespace dbf::indexkey
