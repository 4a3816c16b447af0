#include "dbf/table_header.h"

#include "dbf/dbf_error.h"

#include <cstdio>
#include <cstring>
#include <set>

namespace dbf::detail {

namespace {

constexpr int kDescriptorSize = 32;
constexpr int kMaxFields = 255;
constexpr int kMaxRecordLength = 65500;

uint16_t getLE16(const char* p) {
    auto u = reinterpret_cast<const unsigned char*>(p);
    return static_cast<uint16_t>(u[0] | (u[1] << 8));
}

uint32_t getLE32(const char* p) {
    auto u = reinterpret_cast<const unsigned char*>(p);
    return uint32_t(u[0]) | (uint32_t(u[1]) << 8) | (uint32_t(u[2]) << 16) | (uint32_t(u[3]) << 24);
}

void putLE16(char* p, uint32_t v) {
    p[0] = static_cast<char>(v & 0xFF);
    p[1] = static_cast<char>((v >> 8) & 0xFF);
}

void putLE32(char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::string hex(unsigned v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02X", v);
    return buf;
}

bool isKnownType(char c) {
    switch (c) {
    case 'C': case 'N': case 'F': case 'D': case 'L': case 'M': case 'I': case 'B': case 'Y': case 'T': case 'G':
        return true;
    default:
        return false;
    }
}

// The length a field of this type must have in this variant, 0 when it varies.
int fixedLength(FieldType t, bool version30) {
    switch (t) {
    case FieldType::Date: return 8;
    case FieldType::Logical: return 1;
    case FieldType::Integer: return 4;
    case FieldType::Currency: return 8;
    case FieldType::DateTime: return 8;
    case FieldType::Double: return version30 ? 8 : 10;
    default: return 0;
    }
}

std::string upperAscii(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

} // namespace

bool isKnownVersion(uint8_t v) {
    switch (v) {
    case 0x03: case 0x83: case 0x8B: case 0xF5: case 0x30: case 0x31: case 0x32:
        return true;
    default:
        return false;
    }
}

bool isVersion30(uint8_t v) { return v == 0x30 || v == 0x31 || v == 0x32; }

bool isMemoType(const FieldDef& f) {
    return f.type == FieldType::Memo || f.type == FieldType::General || (f.type == FieldType::Double && f.length == 10);
}

TableLayout parseHeader(const char* bytes, size_t size, uint64_t fileSize, const std::string& fileName) {
    auto damaged = [&](const std::string& what) -> DbfError { return DbfError(DbfError::Kind::Damaged, fileName, what); };
    if (size < 32)
        throw damaged("the file is too short to be a table (" + std::to_string(fileSize) + " bytes)");

    TableLayout layout;
    HeaderInfo& h = layout.info;
    h.version = static_cast<uint8_t>(bytes[0]);
    if (!isKnownVersion(h.version))
        throw DbfError(DbfError::Kind::Unsupported, fileName,
                       "the version byte " + hex(h.version) + " is not one of a table file this program can read");
    const int yy = static_cast<unsigned char>(bytes[1]);
    // Years are stored as years since 1900; some writers store two digits instead.
    h.year = yy < 80 ? 2000 + yy : 1900 + yy;
    h.month = static_cast<unsigned char>(bytes[2]);
    h.day = static_cast<unsigned char>(bytes[3]);
    h.recordCount = getLE32(bytes + 4);
    h.headerLength = getLE16(bytes + 8);
    h.recordLength = getLE16(bytes + 10);
    h.tableFlags = static_cast<uint8_t>(bytes[28]);
    h.codePageByte = static_cast<uint8_t>(bytes[29]);
    const bool version30 = isVersion30(h.version);

    if (fileSize < h.headerLength)
        throw damaged("the file (" + std::to_string(fileSize) + " bytes) is shorter than its header ("
                      + std::to_string(h.headerLength) + " bytes)");

    size_t at = 32;
    int sum = 1;
    std::set<std::string> names;
    for (;;) {
        if (at >= size)
            throw damaged("the field list has no end marker");
        if (bytes[at] == kFieldTerminator)
            break;
        if (at + kDescriptorSize > size)
            throw damaged("the field list has no end marker");
        const char* d = bytes + at;
        FieldDef f;
        f.name = upperAscii(std::string(d, strnlen(d, 11)));
        const char type = d[11];
        const int length = static_cast<unsigned char>(d[16]);
        const int decimals = static_cast<unsigned char>(d[17]);
        f.flags = static_cast<uint8_t>(d[18]);
        f.offset = sum;
        at += kDescriptorSize;
        if (f.name.empty())
            throw damaged("field " + std::to_string(layout.fields.size() + 1) + " has no name");

        if (type == '0' && version30) {
            // The hidden null-flags column.
            f.type = FieldType::Character;
            f.length = length;
            sum += length;
            layout.systemFields.push_back(f);
            continue;
        }
        if (!(type >= 'A' && type <= 'Z') && !(type >= '0' && type <= '9') && type != '+' && type != '@')
            throw damaged("field " + f.name + " has no valid type (byte " + hex(static_cast<unsigned char>(type))
                          + "); the field list is damaged");
        if (!isKnownType(type))
            throw DbfError(DbfError::Kind::Unsupported, fileName,
                           "field " + f.name + " has the type '" + std::string(1, type) + "', which this program cannot read");
        f.type = static_cast<FieldType>(type);
        f.length = length;
        f.decimals = decimals;
        if (f.type == FieldType::Character && !version30) {
            // Character fields longer than 255 keep the high byte of the length in the
            // decimals byte.
            f.length = length | (decimals << 8);
            f.decimals = 0;
        }
        const auto fieldDamaged = [&](const std::string& what) {
            return damaged("field " + f.name + " (" + std::string(1, type) + ") " + what);
        };
        if (f.length <= 0)
            throw fieldDamaged("has length 0");
        if (int fixed = fixedLength(f.type, version30); fixed && f.length != fixed)
            throw fieldDamaged("is " + std::to_string(f.length) + " bytes long, not " + std::to_string(fixed));
        if ((f.type == FieldType::Memo || f.type == FieldType::General) && f.length != 4 && f.length != 10)
            throw fieldDamaged("is " + std::to_string(f.length) + " bytes long, not 4 or 10");
        if ((f.type == FieldType::Numeric || f.type == FieldType::Float)
            && (f.decimals > 18 || (f.decimals > 0 && f.decimals >= f.length)))
            throw fieldDamaged("has " + std::to_string(f.decimals) + " decimals in a width of " + std::to_string(f.length));
        if (!names.insert(f.name).second)
            throw damaged("the field name " + f.name + " appears twice");
        sum += f.length;
        layout.fields.push_back(std::move(f));
    }

    const size_t needed = at + 1;
    if (h.headerLength < needed)
        throw damaged("the header length (" + std::to_string(h.headerLength) + ") is smaller than its "
                      + std::to_string(layout.fields.size() + layout.systemFields.size()) + " field descriptors need ("
                      + std::to_string(needed) + ")");
    if (layout.fields.empty())
        throw damaged("the table has no fields");
    if (h.recordLength != sum)
        throw damaged("the record length in the header (" + std::to_string(h.recordLength)
                      + ") is not the sum of the field lengths plus one (" + std::to_string(sum) + ")");
    return layout;
}

QByteArray buildHeader(FieldList& fields, const CreateOptions& options, const std::string& fileName) {
    auto invalid = [&](const std::string& what) { return DbfError(DbfError::Kind::Invalid, fileName, what); };
    if (options.version != 0x30)
        throw DbfError(DbfError::Kind::Unsupported, fileName, "new tables are made only with version byte 0x30");
    if (fields.empty())
        throw invalid("a table needs at least one field");
    if (static_cast<int>(fields.size()) > kMaxFields)
        throw invalid("a table holds at most 255 fields");

    std::set<std::string> names;
    int offset = 1;
    bool memo = false;
    for (FieldDef& f : fields) {
        f.name = upperAscii(f.name);
        const std::string label = "field " + (f.name.empty() ? std::string("(no name)") : f.name);
        if (f.name.empty() || f.name.size() > 10)
            throw invalid(label + ": a field name has 1 to 10 characters");
        if (!(f.name[0] >= 'A' && f.name[0] <= 'Z'))
            throw invalid(label + ": a field name starts with a letter");
        for (char c : f.name)
            if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
                throw invalid(label + ": a field name has only letters, digits and _");
        if (!names.insert(f.name).second)
            throw invalid(label + " appears twice");
        const int fixed = f.type == FieldType::Memo || f.type == FieldType::General ? 4 : fixedLength(f.type, true);
        switch (f.type) {
        case FieldType::Character:
            if (f.length < 1 || f.length > 254)
                throw invalid(label + ": a character field is 1 to 254 characters wide");
            f.decimals = 0;
            break;
        case FieldType::Numeric:
        case FieldType::Float:
            if (f.length < 1 || f.length > 20)
                throw invalid(label + ": a numeric field is 1 to 20 characters wide");
            if (f.decimals < 0 || f.decimals > 18 || (f.decimals > 0 && f.decimals >= f.length))
                throw invalid(label + ": " + std::to_string(f.decimals) + " decimals do not fit a width of "
                              + std::to_string(f.length));
            break;
        case FieldType::Double:
            if (f.decimals < 0 || f.decimals > 18)
                throw invalid(label + ": a double field has 0 to 18 decimals");
            break;
        case FieldType::Date: case FieldType::Logical: case FieldType::Memo: case FieldType::Integer:
        case FieldType::Currency: case FieldType::DateTime: case FieldType::General:
            f.decimals = 0;
            break;
        default:
            throw invalid(label + ": unknown field type");
        }
        if (fixed) {
            if (f.length != 0 && f.length != fixed)
                throw invalid(label + ": a field of type " + std::string(1, static_cast<char>(f.type)) + " is "
                              + std::to_string(fixed) + " bytes long");
            f.length = fixed;
        }
        memo = memo || isMemoType(f);
        // Only the binary flag is kept: a nullable field would need a null-flags column,
        // which this engine does not write.
        f.flags &= 0x04;
        f.offset = offset;
        offset += f.length;
        if (offset > kMaxRecordLength)
            throw invalid("the record would be longer than " + std::to_string(kMaxRecordLength) + " bytes");
    }

    const int headerLength = 32 + 32 * static_cast<int>(fields.size()) + 1 + kBacklinkSize;
    QByteArray h(headerLength, '\0');
    char* p = h.data();
    p[0] = static_cast<char>(options.version);
    putHeaderDate(p + 1, QDate::currentDate());
    putLE32(p + 4, 0);
    putLE16(p + 8, static_cast<uint32_t>(headerLength));
    putLE16(p + 10, static_cast<uint32_t>(offset));
    p[28] = static_cast<char>(memo ? 0x02 : 0x00);
    p[29] = static_cast<char>(options.codePageByte);
    for (size_t i = 0; i < fields.size(); ++i) {
        const FieldDef& f = fields[i];
        char* d = p + 32 + 32 * i;
        std::memcpy(d, f.name.data(), f.name.size());
        d[11] = static_cast<char>(f.type);
        putLE32(d + 12, static_cast<uint32_t>(f.offset));
        d[16] = static_cast<char>(f.length);
        d[17] = static_cast<char>(f.decimals);
        d[18] = static_cast<char>(f.flags);
    }
    p[32 + 32 * fields.size()] = kFieldTerminator;
    return h;
}

void putHeaderDate(char* p, const QDate& date) {
    p[0] = static_cast<char>(std::clamp(date.year() - 1900, 0, 255));
    p[1] = static_cast<char>(date.month());
    p[2] = static_cast<char>(date.day());
}

} // namespace dbf::detail
