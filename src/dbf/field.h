#pragma once
// Field descriptors of an xBase table.

#include <cstdint>
#include <string>
#include <vector>

namespace dbf {

enum class FieldType : char {
    Character = 'C',
    Numeric = 'N',
    Float = 'F',
    Date = 'D',
    Logical = 'L',
    Memo = 'M',
    Integer = 'I',   // 4-byte little-endian signed
    Double = 'B',    // 8-byte IEEE double in 0x30 tables; a memo block number in older ones
    Currency = 'Y',  // 8-byte little-endian integer, 4 implied decimals
    DateTime = 'T',  // 4-byte Julian day + 4-byte milliseconds since midnight
    General = 'G',   // memo block number, binary content
};

// Whether a field of this type holds a number, whatever its storage.
inline bool holdsNumber(FieldType t)
{
    return t == FieldType::Numeric || t == FieldType::Float || t == FieldType::Integer || t == FieldType::Currency
        || t == FieldType::Double;
}

struct FieldDef {
    std::string name;      // at most 10 characters, stored upper case
    FieldType type = FieldType::Character;
    int length = 0;        // bytes in the record
    int decimals = 0;
    int offset = 0;        // from the start of the record, the deletion flag being byte 0
    uint8_t flags = 0;     // 0x30 tables: 0x02 nullable, 0x04 binary

    // Convenience constructors for schemas declared in code.
    static FieldDef character(std::string name, int length) { return {std::move(name), FieldType::Character, length, 0}; }
    static FieldDef numeric(std::string name, int length, int decimals = 0) { return {std::move(name), FieldType::Numeric, length, decimals}; }
    static FieldDef date(std::string name) { return {std::move(name), FieldType::Date, 8, 0}; }
    static FieldDef logical(std::string name) { return {std::move(name), FieldType::Logical, 1, 0}; }
    static FieldDef memo(std::string name) { return {std::move(name), FieldType::Memo, 4, 0}; }
};

using FieldList = std::vector<FieldDef>;

} // namespace dbf
