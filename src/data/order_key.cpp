/*
 * Turns an order's key into bytes that memcmp puts in the order of the key values. The constructor
 * parses the key and tries to compile it into segments, each one field read in one way; when that
 * works, appendDirect writes keys straight from a record. Other keys, and records appendDirect
 * refuses, go in as evaluated values through appendValue, with checkType guarding their type. Both
 * ways must give one layout within an order, which is why appendValue looks at direct_. For seeks,
 * textOf and probeOf bring stored texts and sought texts to the same plain form.
 */
#include "data/order_key.h"

#include "data/data_error.h"
#include "data/expression.h"
#include "dbf/dbf_error.h"
#include "dbf/field_codec.h"
#include "dbf/text_key.h"

#include <QRegularExpression>

#include <cstring>
#include <limits>

namespace data {

namespace {

using dbf::FieldType;
namespace textkey = dbf::textkey;

void appendBigEndian(std::string& key, uint64_t v)
{
    char b[8];
    for (int i = 7; i >= 0; --i) {
        b[i] = char(v & 0xFF);
        v >>= 8;
    }
    key.append(b, 8);
}

// Flipping the sign bit puts negatives first under memcmp: -1 becomes 7F FF ... FF, 0 becomes 80
// 00 ... 00 and 1 becomes 80 00 ... 01.
void appendOrdered(std::string& key, int64_t v)
{
    appendBigEndian(key, uint64_t(v) ^ (uint64_t(1) << 63));
}

int fieldNamed(const dbf::FieldList& fields, const QString& name)
{
    // Only the name asked for is folded to capitals, so the match relies on the field list holding
    // its names in capitals.
    const std::string upper = name.trimmed().toUpper().toStdString();
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name == upper)
            return int(i);
    return -1;
}

// The blank of a number field as the field reads it: zero at its scale.
dbf::Decimal numberOf(const char* record, const dbf::FieldDef& f, bool* noValue)
{
    auto n = dbf::codec::readNumber(record, f);
    if (!n && dbf::codec::holdsOverflowMarker(record, f)) {
        *noValue = true;
        return {};
    }
    return n ? *n : dbf::Decimal::fromUnits(0, f.type == FieldType::Currency ? 4 : f.decimals);
}

} // namespace

// The code page is kept by pointer and has to outlive this key and its copies, while the
// definition and the fields are copied.
OrderKey::OrderKey(const OrderDef& def, const dbf::FieldList& fields, const dbf::CodePage& cp)
    : def_(def), fields_(fields), cp_(&cp)
{
    key_ = Expression::parse(def.key);
    if (!def.forCondition.trimmed().isEmpty())
        condition_ = Expression::parse(def.forCondition);
    recordOnly_ = true;
    QStringList names = key_->names();
    if (condition_)
        names += condition_->names();
    for (const QString& n : names)
        if (n.contains(QLatin1Char('.')) || fieldNamed(fields, n) < 0)
            recordOnly_ = false;
    direct_ = compileDirect(fields);
}

bool OrderKey::compileDirect(const dbf::FieldList& fields)
{
    // A key of fields, UPPER(field), DTOS(date field) and STR(number field, width, decimals)
    // joined with +: the shapes the program's orders are written in.
    static const QRegularExpression term(
        QStringLiteral("^\\s*(?:(UPPER|DTOS)\\s*\\(\\s*(\\w+)\\s*\\)|STR\\s*\\(\\s*(\\w+)\\s*(?:,\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?)?\\)|(\\w+))\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    // The split knows nothing of brackets or quotes, but a + inside them leaves pieces that do not
    // match term: STR(A+B) gives "STR(A" and "B)". Such a key returns false and has to be
    // evaluated.
    const QStringList terms = def_.key.split(QLatin1Char('+'));
    std::vector<Segment> segments;
    for (const QString& t : terms) {
        const QRegularExpressionMatch m = term.match(t);
        if (!m.hasMatch())
            return false;
        if (!m.captured(1).isEmpty()) {
            const int f = fieldNamed(fields, m.captured(2));
            if (f < 0)
                return false;
            const bool upper = m.captured(1).compare(QLatin1String("UPPER"), Qt::CaseInsensitive) == 0;
            const FieldType type = fields[size_t(f)].type;
            if (upper ? type != FieldType::Character : type != FieldType::Date || fields[size_t(f)].length != 8)
                return false;
            segments.push_back({upper ? Part::Upper : Part::Dtos, f});
        } else if (!m.captured(3).isEmpty()) {
            const int f = fieldNamed(fields, m.captured(3));
            if (f < 0 || !dbf::holdsNumber(fields[size_t(f)].type))
                return false;
            // STR(QTY,8,2) on a field with 2 decimals compiles to width 8, decimals 2. STR(QTY)
            // means width 10 and no decimals, so the same field fails the test below, 2 being more
            // than 0, and the key is left to evaluation.
            const int width = m.captured(4).isEmpty() ? 10 : m.captured(4).toInt();
            const int decimals = m.captured(5).isEmpty() ? 0 : m.captured(5).toInt();
            // Only where no digit is rounded off: how STR rounds is the language's to say.
            if (width < 1 || width > 255 || decimals > 18 || fields[size_t(f)].decimals > decimals
                || fields[size_t(f)].type == FieldType::Double || fields[size_t(f)].type == FieldType::Currency)
                return false;
            segments.push_back({Part::Str, f, width, decimals});
        } else {
            const int f = fieldNamed(fields, m.captured(6));
            if (f < 0)
                return false;
            // A bare number, date or logical field is compiled only as the whole key; beside other
            // terms, + would not be a joining of texts.
            const dbf::FieldDef& d = fields[size_t(f)];
            if (d.type == FieldType::Character)
                segments.push_back({Part::Field, f});
            else if (terms.size() == 1 && (d.type == FieldType::Numeric || d.type == FieldType::Float
                                           || d.type == FieldType::Integer))
                segments.push_back({Part::Number, f});
            else if (terms.size() == 1 && d.type == FieldType::Date && d.length == 8)
                segments.push_back({Part::Date, f});
            else if (terms.size() == 1 && d.type == FieldType::Logical)
                segments.push_back({Part::Logical, f});
            else
                return false;
        }
    }
    if (segments.empty())
        return false;
    switch (segments.front().part) {
    case Part::Number: directType_ = Value::Type::Number; break;
    case Part::Date: directType_ = Value::Type::Date; break;
    case Part::Logical: directType_ = Value::Type::Logical; break;
    default: directType_ = Value::Type::Text; break;
    }
    segments_ = std::move(segments);
    return true;
}

bool OrderKey::appendDirect(std::string& key, const char* record) const
{
    if (!direct_)
        return false;
    // The string may already hold other records' keys, as the arena of a build does, so a refusal
    // cuts back to this point and no further. With NAME+STR(QTY,5), the bytes of NAME are already
    // in when QTY is refused.
    const size_t start = key.size();
    for (const Segment& s : segments_) {
        const dbf::FieldDef& f = fields_[size_t(s.field)];
        switch (s.part) {
        case Part::Field:
            textkey::appendField(key, record, f, textkey::kOwnWidth, textkey::Case::AsStored, *cp_);
            break;
        case Part::Upper:
            textkey::appendField(key, record, f, textkey::kOwnWidth, textkey::Case::Upper, *cp_);
            break;
        case Part::Dtos: {
            const QDate d = dbf::codec::readDate(record, f);
            if (d.isNull()) {
                key.append(8, ' ');
                break;
            }
            char digits[8];
            int v = d.year() * 10000 + d.month() * 100 + d.day();
            for (int i = 7; i >= 0; --i, v /= 10)
                digits[i] = char('0' + v % 10);
            key.append(digits, 8);
            break;
        }
        case Part::Str: {
            bool noValue = false;
            const dbf::Decimal n = numberOf(record, f, &noValue);
            if (noValue) {
                key.resize(start);
                return false;
            }
            // The language's STR: the most decimals up to those asked that fit the width,
            // else asterisks.
            bool written = false;
            for (int d = s.decimals; d >= 0 && !written; --d) {
                // A decimal part needs the point and at least one digit before it. With width 4
                // and 3 decimals, 3 + 2 is over 4 and is passed over, so 2 decimals are tried
                // first, then 1, then 0.
                if (d > 0 && d + 2 > s.width)
                    continue;
                if (auto text = n.toFieldText(s.width, d)) {
                    key.append(*text);
                    written = true;
                }
            }
            if (!written)
                key.append(size_t(s.width), '*');
            break;
        }
        case Part::Number: {
            bool noValue = false;
            const dbf::Decimal n = numberOf(record, f, &noValue);
            if (noValue) {
                key.resize(start);
                return false;
            }
            appendNumber(key, n);
            break;
        }
        case Part::Date: appendDate(key, dbf::codec::readDate(record, f)); break;
        case Part::Logical: key.push_back(dbf::codec::readLogical(record, f).value_or(false) ? '\1' : '\0'); break;
        }
    }
    return true;
}

// Although const, this records the first evaluated type in the mutable seenType_, and later values
// are held to it until forgetType. In a compiled order even the first evaluated value is checked,
// against the type of the key's shape.
void OrderKey::checkType(const Value& v) const
{
    const std::optional<Value::Type> expected = keyType();
    if (!expected) {
        seenType_ = v.type();
        return;
    }
    if (*expected != v.type())
        throw DataError(DataError::Kind::TypeMismatch,
                        QStringLiteral("The key \"%1\" of order %2 gives values of different types")
                            .arg(def_.key, def_.tag)
                            .toStdString());
}

void OrderKey::appendValue(std::string& key, const Value& v) const
{
    switch (v.type()) {
    case Value::Type::Text: {
        const QString& s = v.asText();
        const size_t at = key.size();
        textkey::appendText(key, s, textkey::kOwnWidth, textkey::Case::AsStored, *cp_);
        if (direct_)
            return; // written at the order's one width
        // Escaped in place: the plain bytes are copied out first.
        const std::string plain = key.substr(at);
        key.resize(at);
        appendPaddedText(key, plain.data(), plain.size());
        return;
    }
    case Value::Type::Number: appendNumber(key, v.asNumber()); return;
    case Value::Type::Date: appendDate(key, v.asDate()); return;
    case Value::Type::DateTime: appendDateTime(key, v.asDateTime()); return;
    case Value::Type::Logical: key.push_back(v.asLogical() ? '\1' : '\0'); return;
    // Nothing is written, and an empty key compares below each longer one before any reversal for
    // a descending order.
    case Value::Type::Null: return;
    }
}

void OrderKey::textOf(std::string_view key, std::string& out) const
{
    out.clear();
    if (direct_) {
        out.assign(key);
        return;
    }
    // Undoes appendPaddedText: a blank and its mark stand for one blank, and two blanks end the
    // text, so 41 20 21 42 20 20 reads back as "A B". Trailing blanks dropped on writing do not
    // come back.
    for (size_t i = 0; i < key.size(); ++i) {
        if (key[i] != ' ') {
            out.push_back(key[i]);
            continue;
        }
        if (i + 1 >= key.size() || key[i + 1] == ' ')
            return; // the end mark
        out.push_back(' ');
        ++i;
    }
}

void OrderKey::probeOf(const Value& v, std::string& out) const
{
    out.clear();
    if (v.type() == Value::Type::Text) {
        // Written without escapes, to be compared with what textOf returns and not with the stored
        // bytes of an escaped key.
        textkey::appendText(out, v.asText(), textkey::kOwnWidth, textkey::Case::AsStored, *cp_);
        return;
    }
    appendValue(out, v);
}

// Bringing numbers to one scale gives equal values equal bytes: 1.5 held as 15 at scale 1 or as
// 150 at scale 2 becomes 1500000000000000000 either way. The scale must lie within 0 to 18.
void OrderKey::appendNumber(std::string& key, const Decimal& n)
{
    // 18 decimals: |units| < 2^63 and 10^18 < 2^60, so the product fits in 127 bits.
    const __int128 v = __int128(n.units()) * dbf::powerOfTen(18 - n.scale());
    const unsigned __int128 u = (unsigned __int128)v ^ ((unsigned __int128)1 << 127);
    appendBigEndian(key, uint64_t(u >> 64));
    appendBigEndian(key, uint64_t(u));
}

void OrderKey::appendDate(std::string& key, const QDate& d)
{
    appendOrdered(key, d.isNull() ? std::numeric_limits<int64_t>::min() : d.toJulianDay());
}

void OrderKey::appendDateTime(std::string& key, const QDateTime& t)
{
    // Milliseconds since the epoch name an instant, so one moment given in two time zones yields
    // the same bytes.
    appendOrdered(key, t.isNull() ? std::numeric_limits<int64_t>::min() : t.toMSecsSinceEpoch());
}

void OrderKey::appendPaddedText(std::string& key, const char* bytes, size_t size)
{
    while (size > 0 && bytes[size - 1] == ' ')
        --size;
    for (size_t i = 0; i < size;) {
        if (bytes[i] != ' ') {
            key.push_back(bytes[i++]);
            continue;
        }
        size_t end = i;
        while (bytes[end] == ' ') // a non-blank ends every run: trailing blanks are gone
            ++end;
        // The blanks of a run all get the mark of the byte that ends it. "AB C" becomes 41 42 20
        // 21 43 20 20 and sorts after "AB", 41 42 20 20; with a tab in place of C the mark is 01
        // and it sorts before. The cast makes bytes from 0x80 up count as above a blank.
        const char mark = static_cast<unsigned char>(bytes[end]) < 0x20 ? '\x01' : '\x21';
        for (; i < end; ++i) {
            key.push_back(' ');
            key.push_back(mark);
        }
    }
    key.append("  ", 2);
}

} // namespace data
