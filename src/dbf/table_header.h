#pragma once
// The table file's header: 32 bytes of table facts, one 32-byte descriptor per field, the
// 0x0D terminator and, in the 0x30 variant, a 263-byte backlink area.

#include "dbf/field.h"
#include "dbf/table_file.h"

#include <QByteArray>
#include <QDate>
#include <cstdint>
#include <string>

namespace dbf::detail {

constexpr int kBacklinkSize = 263;
constexpr char kFieldTerminator = 0x0D;
constexpr char kEndOfFile = 0x1A;

bool isKnownVersion(uint8_t version);
// Versions 0x30, 0x31 and 0x32: binary memo pointers, B as double, backlink area.
bool isVersion30(uint8_t version);
bool isMemoType(const FieldDef& f);

struct TableLayout {
    HeaderInfo info;
    FieldList fields;       // what callers see
    FieldList systemFields; // hidden fields such as the null-flags column of 0x30 tables
};

// Parses the header bytes read from the start of the file (`size` bytes, all of the header
// or the whole file when shorter). Throws DbfError naming `fileName` when the header is
// damaged or of an unknown version.
TableLayout parseHeader(const char* bytes, size_t size, uint64_t fileSize, const std::string& fileName);

// Header of a new empty 0x30 table; `fields` get their offsets here and are validated
// (DbfError Invalid naming `fileName`).
QByteArray buildHeader(FieldList& fields, const CreateOptions& options, const std::string& fileName);

// The three last-update bytes (years since 1900, month, day).
void putHeaderDate(char* p, const QDate& date);

} // namespace dbf::detail
