#include "dbf/field_codec.h"

#include "dbf/dbf_error.h"

#include <QList>
#include <charconv>
#include <endian.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace dbf::codec {

namespace {

std::string typeText(const FieldDef& f) {
    std::string t(1, static_cast<char>(f.type));
    if (f.type == FieldType::Numeric || f.type == FieldType::Float)
        t += "(" + std::to_string(f.length) + "," + std::to_string(f.decimals) + ")";
    else if (f.type == FieldType::Character)
        t += "(" + std::to_string(f.length) + ")";
    return t;
}

[[noreturn]] void invalid(const FieldDef& f, const std::string& what) {
    throw DbfError(DbfError::Kind::Invalid, {}, "field " + f.name + " " + typeText(f) + ": " + what);
}

[[noreturn]] void damaged(const FieldDef& f, const std::string& what) {
    throw DbfError(DbfError::Kind::Damaged, {}, "field " + f.name + " " + typeText(f) + ": " + what);
}

// The field's bytes as they can be shown in a message: printable ASCII as is, the rest as \xNN.
std::string shown(const char* p, int n) {
    std::string s = "\"";
    for (int i = 0; i < n; ++i) {
        auto c = static_cast<unsigned char>(p[i]);
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            s += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            s += buf;
        }
    }
    return s + "\"";
}

bool blankByte(char c) { return c == ' ' || c == '\0'; }

// Eight stored digits are checked and turned into their value a word at a time: scans read
// dates, and latitudes and longitudes of eight decimals, in every record.
uint64_t loadWord(const char* p) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    return le64toh(word); // the first byte lowest
}

bool eightDigits(uint64_t word) {
    constexpr uint64_t kHigh = 0xF0F0F0F0F0F0F0F0ULL, kThrees = 0x3030303030303030ULL, kSixes = 0x0606060606060606ULL;
    // '0'..'9' are 0x30..0x39: the high nibble is 3, and stays 3 with six added.
    return (word & kHigh) == kThrees && ((word + kSixes) & kHigh) == kThrees;
}

// Adjacent digits of eight paired into 16-bit lanes, the first pair lowest: 10 * d0 + d1, ...
uint64_t digitPairs(uint64_t word) {
    return (((word & 0x0F0F0F0F0F0F0F0FULL) * 2561) >> 8) & 0x00FF00FF00FF00FFULL;
}

uint64_t eightDigitValue(uint64_t word) {
    const uint64_t quads = ((digitPairs(word) * 6553601) >> 16) & 0x0000FFFF0000FFFFULL; // 100 * pair + pair
    return ((quads * 42949672960001ULL) >> 32) & 0xFFFFFFFFULL;                        // 10000 * quad + quad
}

// Folds the digits from `q` on into `units` and says where they end.
[[gnu::always_inline]] inline const char* foldDigits(const char* q, const char* e, uint64_t& units) {
    while (e - q >= 8) {
        const uint64_t word = loadWord(q);
        if (!eightDigits(word))
            break;
        units = units * 100000000 + eightDigitValue(word);
        q += 8;
    }
    for (unsigned d; q < e && (d = unsigned(static_cast<unsigned char>(*q)) - unsigned('0')) < 10; ++q)
        units = units * 10 + d;
    return q;
}

// The common case of a stored number, read in one pass over the field: blanks, an optional
// minus, at most 18 digits with at most one point among them and no more decimals than the
// field has, blanks; or a field of blanks alone. Anything else (NUL padding, a plus sign, more
// digits, the overflow marker, damage) is Other, left to the general reading and its checks.
// The value comes through `out` rather than as an optional: copying an optional out of a
// helper costs a stalled load of its flag on every field read.
enum class Plain { Number, Blank, Other };
Plain parsePlainNumber(const char* q, const char* e, int decimals, Decimal& out) {
    if (decimals < 0 || decimals > 18)
        return Plain::Other;
    while (q < e && *q == ' ')
        ++q;
    if (q == e)
        return Plain::Blank;
    const bool negative = q < e && *q == '-';
    if (negative)
        ++q;
    // Unsigned, so that a run of more digits than are kept wraps harmlessly before it is
    // refused below: 19- and 20-digit numbers take the exact path.
    uint64_t units = 0;
    const char* const wholeStart = q;
    q = foldDigits(q, e, units);
    int digits = int(q - wholeStart), scale = 0;
    if (q < e && *q == '.') {
        const char* const fracStart = ++q;
        q = foldDigits(q, e, units);
        scale = int(q - fracStart);
        digits += scale;
    }
    while (q < e && *q == ' ')
        ++q;
    if (q != e || digits == 0 || scale > decimals || digits + (decimals - scale) > 18)
        return Plain::Other;
    static constexpr uint64_t pow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000,
                                         10000000000ULL, 100000000000ULL, 1000000000000ULL, 10000000000000ULL,
                                         100000000000000ULL, 1000000000000000ULL, 10000000000000000ULL,
                                         100000000000000000ULL, 1000000000000000000ULL};
    units *= pow10[decimals - scale];
    const auto signedUnits = static_cast<int64_t>(units);
    out = Decimal::fromUnits(negative ? -signedUnits : signedUnits, decimals);
    return Plain::Number;
}

// The overflow marker other programs store when a value did not fit: asterisks, perhaps with
// the decimal point where it belongs ("*****", "***.**").
bool isOverflowMarker(const char* p, int n) {
    bool star = false, point = false;
    for (int i = 0; i < n; ++i) {
        if (p[i] == '*')
            star = true;
        else if (p[i] == '.' && !point)
            point = true;
        else if (!blankByte(p[i]))
            return false;
    }
    return star;
}

// A stored number as other programs write it and as peers read it: a plain decimal, a decimal
// comma ("1,50"), or exponent notation ("1e3", "-1.5E-02"), turned exactly into a Decimal
// (the exponent only moves the point). nullopt when it is none of these or does not fit 64 bits
// at any scale that keeps its whole part.
std::optional<Decimal> peerNumber(std::string_view text) {
    if (auto d = Decimal::parse(text))
        return d;
    std::string t(text);
    const size_t comma = t.find(',');
    if (comma != std::string::npos && t.find(',', comma + 1) == std::string::npos && t.find('.') == std::string::npos)
        t[comma] = '.';
    int exponent = 0;
    const size_t e = t.find_first_of("eE");
    if (e != std::string::npos) {
        std::string_view ex(t.data() + e + 1, t.size() - e - 1);
        if (!ex.empty() && ex.front() == '+')
            ex.remove_prefix(1);
        auto res = std::from_chars(ex.data(), ex.data() + ex.size(), exponent);
        if (ex.empty() || res.ec != std::errc() || res.ptr != ex.data() + ex.size() || exponent < -40 || exponent > 40)
            return std::nullopt;
        t.resize(e);
    }
    bool negative = false;
    if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
        negative = t.front() == '-';
        t.erase(0, 1);
    }
    const size_t point = t.find('.');
    std::string whole = t.substr(0, point);
    std::string frac = point == std::string::npos ? std::string() : t.substr(point + 1);
    if ((whole.empty() && frac.empty()) || frac.find('.') != std::string::npos)
        return std::nullopt;
    for (const std::string* part : {&whole, &frac})
        for (char c : *part)
            if (c < '0' || c > '9')
                return std::nullopt;
    if (exponent > 0) {
        const size_t move = std::min<size_t>(size_t(exponent), frac.size());
        whole += frac.substr(0, move);
        frac.erase(0, move);
        whole.append(size_t(exponent) - move, '0');
    } else if (exponent < 0) {
        const size_t move = std::min<size_t>(size_t(-exponent), whole.size());
        frac.insert(0, whole.substr(whole.size() - move));
        whole.erase(whole.size() - move);
        frac.insert(0, size_t(-exponent) - move, '0');
    }
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    if (whole.size() > 19)
        return std::nullopt;
    // Decimals past what 64 bits hold (or past 18) are rounded off rather than the number
    // refused; the 19th decimal is the last that can decide the rounding.
    if (frac.size() > 19)
        frac.resize(19);
    __int128 units = 0;
    for (const std::string* part : {&whole, &frac})
        for (char c : *part)
            units = units * 10 + (c - '0');
    const int scale = static_cast<int>(frac.size());
    const __int128 limit = __int128(std::numeric_limits<int64_t>::max()) + (negative ? 1 : 0);
    for (int drop = std::max(0, scale - 18); drop <= scale; ++drop) {
        const __int128 unit = powerOfTen(drop);
        __int128 q = units / unit;
        if (2 * (units % unit) >= unit && drop > 0)
            ++q;
        if (q <= limit)
            return Decimal::fromUnits(static_cast<int64_t>(negative ? -q : q), scale - drop);
    }
    return std::nullopt;
}

bool allBlank(const char* p, int n) {
    for (int i = 0; i < n; ++i)
        if (!blankByte(p[i]))
            return false;
    return true;
}

uint32_t getLE32(const char* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return le32toh(v);
}

uint64_t getLE64(const char* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return le64toh(v);
}

void putLE32(char* p, uint32_t v) {
    v = htole32(v);
    std::memcpy(p, &v, 4);
}

void putLE64(char* p, uint64_t v) {
    v = htole64(v);
    std::memcpy(p, &v, 8);
}

[[noreturn, gnu::noinline]] void wrongLength(const FieldDef& f, int length) {
    damaged(f, "a field of this type is " + std::to_string(length) + " bytes long, not " + std::to_string(f.length));
}

// Checked on every date read: the message is made apart, so that the check itself is inlined.
inline void needLength(const FieldDef& f, int length) {
    if (f.length != length)
        wrongLength(f, length);
}

bool isTextStored(FieldType t) {
    return t == FieldType::Character || t == FieldType::Numeric || t == FieldType::Float || t == FieldType::Date
        || t == FieldType::Logical;
}

// A stored double as the shortest decimal that reads back as the same double.
Decimal decimalFromDouble(const FieldDef& f, double v) {
    if (!std::isfinite(v))
        damaged(f, "holds a number that is not finite");
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    std::string_view text(buf, res.ec == std::errc() ? static_cast<size_t>(res.ptr - buf) : 0);
    auto point = text.find('.');
    int scale = point == std::string_view::npos ? 0 : static_cast<int>(text.size() - point - 1);
    for (scale = std::min(scale, 18); scale >= 0; --scale) {
        try {
            return Decimal::fromDouble(v, scale);
        } catch (const DbfError&) {
            // too many digits at this scale: try with fewer decimals
        }
    }
    invalid(f, "holds " + std::string(text) + ", which is too large for this program");
}

} // namespace

QString readText(const char* record, const FieldDef& f, const CodePage& cp) {
    if (!isTextStored(f.type))
        invalid(f, "is not a text field");
    return cp.decode(record + f.offset, f.length);
}

void writeText(char* record, const FieldDef& f, const CodePage& cp, const QString& text, bool truncate) {
    if (f.type != FieldType::Character)
        invalid(f, "is not a character field");
    bool lossless = true;
    QByteArray bytes = cp.encode(text, &lossless);
    if (!lossless) {
        QString bad;
        for (char32_t c : text.toUcs4()) {
            bool ok = true;
            cp.encode(QString::fromUcs4(&c, 1), &ok);
            if (!ok) {
                bad = QString::fromUcs4(&c, 1);
                break;
            }
        }
        invalid(f, "the character \"" + bad.toStdString() + "\" cannot be stored in code page " + std::to_string(cp.number()));
    }
    if (bytes.size() > f.length) {
        if (!truncate)
            invalid(f, "the text is " + std::to_string(bytes.size()) + " characters long, the field holds "
                           + std::to_string(f.length));
        bytes.truncate(f.length);
    }
    char* dst = record + f.offset;
    std::memcpy(dst, bytes.constData(), static_cast<size_t>(bytes.size()));
    std::memset(dst + bytes.size(), ' ', static_cast<size_t>(f.length - bytes.size()));
}

std::optional<Decimal> readNumber(const char* record, const FieldDef& f) {
    bool overflowMarker;
    return readNumber(record, f, overflowMarker);
}

namespace {

// A stored N or F number that is not in the plain form: blank with NUL bytes, the overflow
// marker, a plus sign, a decimal comma, exponent notation, more digits than 64 bits hold at the
// field's scale, or damage. Kept apart from the plain form's path, which every scan takes.
[[gnu::noinline]] std::optional<Decimal> otherStoredNumber(const char* p, const FieldDef& f, bool& overflowMarker) {
    int b = 0, e = f.length;
    while (b < e && blankByte(p[b]))
        ++b;
    while (e > b && blankByte(p[e - 1]))
        --e;
    if (b == e)
        return std::nullopt;
    if (isOverflowMarker(p + b, e - b)) {
        overflowMarker = true;
        return std::nullopt;
    }
    std::optional<Decimal> value = peerNumber(std::string_view(p + b, static_cast<size_t>(e - b)));
    if (!value)
        damaged(f, "holds " + shown(p, f.length) + ", which is not a number this program can hold");
    if (value->scale() < f.decimals) {
        if (auto r = value->rescaled(f.decimals))
            value = r;
    }
    return value;
}

} // namespace

std::optional<Decimal> readNumber(const char* record, const FieldDef& f, bool& overflowMarker) {
    overflowMarker = false;
    const char* p = record + f.offset;
    if (f.type == FieldType::Numeric || f.type == FieldType::Float) {
        Decimal plain;
        switch (parsePlainNumber(p, p + f.length, f.decimals, plain)) {
        case Plain::Number: return plain;
        case Plain::Blank: return std::nullopt;
        case Plain::Other: break;
        }
        return otherStoredNumber(p, f, overflowMarker);
    }
    switch (f.type) {
    case FieldType::Integer:
        needLength(f, 4);
        return Decimal::fromInt(static_cast<int32_t>(getLE32(p)));
    case FieldType::Currency:
        needLength(f, 8);
        return Decimal::fromUnits(static_cast<int64_t>(getLE64(p)), 4);
    case FieldType::Double: {
        if (f.length != 8)
            invalid(f, "is a memo field in this table, not a number");
        uint64_t bits = getLE64(p);
        double d;
        std::memcpy(&d, &bits, 8);
        return decimalFromDouble(f, d);
    }
    default:
        invalid(f, "is not a numeric field");
    }
}

bool holdsOverflowMarker(const char* record, const FieldDef& f) {
    return (f.type == FieldType::Numeric || f.type == FieldType::Float) && isOverflowMarker(record + f.offset, f.length);
}

void writeNumber(char* record, const FieldDef& f, const std::optional<Decimal>& value) {
    char* p = record + f.offset;
    switch (f.type) {
    case FieldType::Numeric:
    case FieldType::Float: {
        if (!value) {
            std::memset(p, ' ', static_cast<size_t>(f.length));
            return;
        }
        auto text = value->toFieldText(f.length, f.decimals);
        if (!text)
            invalid(f, "the value " + value->toString() + " does not fit");
        std::memcpy(p, text->data(), static_cast<size_t>(f.length));
        return;
    }
    case FieldType::Integer: {
        needLength(f, 4);
        int64_t v = 0;
        if (value) {
            auto r = value->rescaled(0);
            if (!r || r->units() < std::numeric_limits<int32_t>::min() || r->units() > std::numeric_limits<int32_t>::max())
                invalid(f, "the value " + value->toString() + " does not fit");
            v = r->units();
        }
        putLE32(p, static_cast<uint32_t>(static_cast<int32_t>(v)));
        return;
    }
    case FieldType::Currency: {
        needLength(f, 8);
        int64_t v = 0;
        if (value) {
            auto r = value->rescaled(4);
            if (!r)
                invalid(f, "the value " + value->toString() + " does not fit");
            v = r->units();
        }
        putLE64(p, static_cast<uint64_t>(v));
        return;
    }
    case FieldType::Double: {
        if (f.length != 8)
            invalid(f, "is a memo field in this table, not a number");
        double d = value ? value->toDouble() : 0.0;
        uint64_t bits;
        std::memcpy(&bits, &d, 8);
        putLE64(p, bits);
        return;
    }
    default:
        invalid(f, "is not a numeric field");
    }
}

namespace {

// The day number of a date the calendar holds, worked out here rather than by the calendar
// classes, which are several times slower at it; 0 for a day the month does not have.
int64_t julianDay(int year, int month, int day) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || month < 1 || month > 12 || day < 1)
        return 0;
    if (day > kDays[month - 1]) {
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        if (!(month == 2 && day == 29 && leap))
            return 0;
    }
    const int a = (14 - month) / 12;
    const int64_t y = int64_t(year) + 4800 - a;
    const int m = month + 12 * a - 3;
    return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

} // namespace

namespace {

// A stored date that is not eight digits of a calendar day: blanks, zeros, or damage. Kept apart
// from the path of eight digits, which every scan takes.
[[gnu::noinline]] QDate otherStoredDate(const char* p, const FieldDef& f) {
    bool blank = true;
    bool digits = true;
    for (int i = 0; i < 8; ++i) {
        if (!blankByte(p[i]) && p[i] != '0')
            blank = false;
        if (p[i] < '0' || p[i] > '9')
            digits = false;
    }
    // Some programs write zeros for an empty date.
    if (blank)
        return {};
    if (!digits)
        damaged(f, "holds " + shown(p, 8) + ", which is not a date");
    auto num = [p](int from, int n) {
        int v = 0;
        for (int i = from; i < from + n; ++i)
            v = v * 10 + (p[i] - '0');
        return v;
    };
    const int year = num(0, 4), month = num(4, 2), day = num(6, 2);
    QDate d(year, month, day);
    if (!d.isValid())
        damaged(f, "holds " + shown(p, 8) + ", which is not a date in the calendar");
    return d;
}

} // namespace

QDate readDate(const char* record, const FieldDef& f) {
    if (f.type != FieldType::Date)
        invalid(f, "is not a date field");
    needLength(f, 8);
    const char* p = record + f.offset;
    // Eight digits are read a word at a time; anything else (blanks, zeros, damage) takes the
    // checks apart.
    if (const uint64_t word = loadWord(p); eightDigits(word)) {
        const uint64_t pairs = digitPairs(word);
        const int year = int(pairs & 0xFF) * 100 + int((pairs >> 16) & 0xFF);
        const int month = int((pairs >> 32) & 0xFF), day = int((pairs >> 48) & 0xFF);
        if (const int64_t jd = julianDay(year, month, day))
            return QDate::fromJulianDay(jd);
    }
    return otherStoredDate(p, f);
}

void writeDate(char* record, const FieldDef& f, const QDate& date) {
    if (f.type != FieldType::Date)
        invalid(f, "is not a date field");
    needLength(f, 8);
    char* p = record + f.offset;
    if (date.isNull()) {
        std::memset(p, ' ', 8);
        return;
    }
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        invalid(f, "the date is outside the years 1 to 9999");
    char buf[12];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", date.year(), date.month(), date.day());
    std::memcpy(p, buf, 8);
}

std::optional<bool> readLogical(const char* record, const FieldDef& f) {
    if (f.type != FieldType::Logical)
        invalid(f, "is not a logical field");
    const char c = record[f.offset];
    switch (c) {
    case 'T': case 't': case 'Y': case 'y':
        return true;
    case 'F': case 'f': case 'N': case 'n':
        return false;
    case '?': case ' ': case '\0':
        return std::nullopt;
    default:
        damaged(f, "holds " + shown(&c, 1) + ", which is not a logical value");
    }
}

void writeLogical(char* record, const FieldDef& f, std::optional<bool> value) {
    if (f.type != FieldType::Logical)
        invalid(f, "is not a logical field");
    record[f.offset] = value ? (*value ? 'T' : 'F') : ' ';
}

QDateTime readDateTime(const char* record, const FieldDef& f) {
    if (f.type != FieldType::DateTime)
        invalid(f, "is not a date-time field");
    needLength(f, 8);
    const char* p = record + f.offset;
    if (allBlank(p, 8))
        return {};
    const auto day = static_cast<int32_t>(getLE32(p));
    const auto ms = static_cast<int32_t>(getLE32(p + 4));
    if (day == 0 && ms == 0)
        return {};
    if (day <= 0 || ms < 0 || ms >= 86'400'000)
        damaged(f, "holds " + shown(p, 8) + ", which is not a date and time");
    return QDateTime(QDate::fromJulianDay(day), QTime::fromMSecsSinceStartOfDay(ms));
}

void writeDateTime(char* record, const FieldDef& f, const QDateTime& value) {
    if (f.type != FieldType::DateTime)
        invalid(f, "is not a date-time field");
    needLength(f, 8);
    char* p = record + f.offset;
    if (value.isNull()) {
        std::memset(p, 0, 8);
        return;
    }
    if (!value.isValid())
        invalid(f, "the date and time are not valid");
    const qint64 day = value.date().toJulianDay();
    if (day <= 0 || day > std::numeric_limits<int32_t>::max())
        invalid(f, "the date is outside the range of the field");
    putLE32(p, static_cast<uint32_t>(day));
    putLE32(p + 4, static_cast<uint32_t>(value.time().msecsSinceStartOfDay()));
}

uint32_t readMemoBlock(const char* record, const FieldDef& f) {
    const bool memoType = f.type == FieldType::Memo || f.type == FieldType::General
        || (f.type == FieldType::Double && f.length == 10);
    if (!memoType)
        invalid(f, "is not a memo field");
    const char* p = record + f.offset;
    if (f.length == 4)
        return getLE32(p);
    if (f.length != 10)
        damaged(f, "a memo field is 4 or 10 bytes long, not " + std::to_string(f.length));
    uint64_t v = 0;
    int i = 0, end = 10;
    while (i < end && blankByte(p[i]))
        ++i;
    while (end > i && blankByte(p[end - 1]))
        --end;
    if (i == end)
        return 0;
    for (; i < end; ++i) {
        if (p[i] < '0' || p[i] > '9')
            damaged(f, "holds " + shown(p, 10) + ", which is not a memo block number");
        v = v * 10 + static_cast<uint64_t>(p[i] - '0');
    }
    if (v > std::numeric_limits<uint32_t>::max())
        damaged(f, "holds " + shown(p, 10) + ", which is not a memo block number");
    return static_cast<uint32_t>(v);
}

void writeMemoBlock(char* record, const FieldDef& f, uint32_t block) {
    const bool memoType = f.type == FieldType::Memo || f.type == FieldType::General
        || (f.type == FieldType::Double && f.length == 10);
    if (!memoType)
        invalid(f, "is not a memo field");
    char* p = record + f.offset;
    if (f.length == 4) {
        putLE32(p, block);
        return;
    }
    if (f.length != 10)
        invalid(f, "a memo field is 4 or 10 bytes long, not " + std::to_string(f.length));
    if (block == 0) {
        std::memset(p, ' ', 10);
        return;
    }
    char buf[16];
    std::snprintf(buf, sizeof buf, "%10u", block);
    std::memcpy(p, buf, 10);
}

} // namespace dbf::codec
