#include "crashes/crash_criteria.h"

#include "data/data_error.h"
#include "data/globals.h"

#include <algorithm>
#include <cstring>

namespace crashes {

namespace {

CrashCriterion text(const char* caption, const char* stem, int width, QStringList fields, bool selects = false)
{
    CrashCriterion c;
    c.caption = QString::fromLatin1(caption);
    c.lower = QString::fromLatin1(stem) + QLatin1Char('b');
    c.upper = QString::fromLatin1(stem) + QLatin1Char('e');
    c.kind = BoundKind::Text;
    c.width = width;
    c.lowerDefault = QString(width, QLatin1Char(' '));
    c.upperDefault = QString(width, QLatin1Char('Z'));
    c.capitals = true;
    c.selectsOnEntry = selects;
    c.fields = std::move(fields);
    return c;
}

CrashCriterion code(const char* caption, const char* stem, int box, int width, const char* upperDefault,
                    QStringList fields)
{
    CrashCriterion c;
    c.caption = QString::fromLatin1(caption);
    c.lower = QString::fromLatin1(stem) + QLatin1Char('b');
    c.upper = QString::fromLatin1(stem) + QLatin1Char('e');
    c.kind = BoundKind::Code;
    c.width = width;
    c.box = box;
    c.lowerDefault = QString(width, QLatin1Char(' '));
    c.upperDefault = QString::fromLatin1(upperDefault);
    c.fields = std::move(fields);
    return c;
}

QStringList units(const char* stem)
{
    return {QString::fromLatin1(stem) + QLatin1String("_a"), QString::fromLatin1(stem) + QLatin1String("_b")};
}

std::vector<CrashCriterion> build()
{
    std::vector<CrashCriterion> out;
    out.push_back(text("Local Report #", "reportno", 14, {QStringLiteral("reportno")}, true));

    CrashCriterion date;
    date.caption = QStringLiteral("Date Of Crash");
    date.lower = QStringLiteral("dateb");
    date.upper = QStringLiteral("datee");
    date.kind = BoundKind::Date;
    date.selectsOnEntry = true;
    date.fields = {QStringLiteral("oh1date")};
    out.push_back(date);

    CrashCriterion road = text("Road Name", "roadname", 32, {QStringLiteral("roadname")}, true);
    road.fieldInCapitals = true;
    out.push_back(road);
    out.push_back(text("Reporting Agency", "agent", 6, {QStringLiteral("agent")}));
    out.push_back(code("Crash Severity", "severe", 2, 1, "4", {QStringLiteral("severe")}));
    out.push_back(text("Day", "day", 3, {QStringLiteral("oh1day")}));

    CrashCriterion time = text("Time", "time", 4, {QStringLiteral("oh1time")});
    time.upperDefault = QStringLiteral("9999");
    time.capitals = false;
    time.digitsOnly = true;
    out.push_back(time);

    out.push_back(code("Weather", "weather", 106, 2, "10", {QStringLiteral("weather")}));
    // The road-condition bounds are as wide as a road name although the fields hold two
    // characters; they compare over those two.
    CrashCriterion roadc = code("Road Conditions", "roadc", 101, 32, "", {QStringLiteral("roadc_1"), QStringLiteral("roadc_2")});
    roadc.upperDefault = QString(32, QLatin1Char('Z'));
    roadc.secondCaption = QStringLiteral("Primary");
    out.push_back(roadc);
    CrashCriterion light = code("Light Conditions", "light", 107, 1, "9", {QStringLiteral("light_1"), QStringLiteral("light_2")});
    light.secondCaption = QStringLiteral("Primary");
    out.push_back(light);
    out.push_back(code("Type Of Intersection", "type_inter", 98, 2, "13", {QStringLiteral("type_inter")}));
    out.push_back(code("Alchohol/Drugs?", "dui", 91, 1, "6", units("dui")));

    CrashCriterion age;
    age.caption = QStringLiteral("Age-");
    age.lower = QStringLiteral("ageb");
    age.upper = QStringLiteral("agee");
    age.kind = BoundKind::Number;
    age.width = 3;
    age.fields = units("age");
    out.push_back(age);

    out.push_back(text("Sex", "sex", 1, units("sex")));
    QStringList events;
    for (const char* x : {"a", "b"})
        for (int n = 1; n <= 4; ++n)
            events << QStringLiteral("soe_%1%2").arg(QLatin1String(x)).arg(n);
    out.push_back(code("Sequence Of Events", "soe", 82, 2, "33", events));
    out.push_back(code("Contributing Circumstances", "contc", 80, 2, "49", units("contc")));

    // The township pair is bound in capitals, the name the lookup hands to the dispatcher.
    CrashCriterion township = text("Township I.D.", "unit", 3, {QStringLiteral("unit")});
    township.lower = QStringLiteral("UNITB");
    township.upper = QStringLiteral("UNITE");
    out.push_back(township);

    out.push_back(code("Type Of Unit", "type", 71, 2, "42", units("type")));
    return out;
}

QString trimmedRight(QString s)
{
    while (!s.isEmpty() && s.back() == QLatin1Char(' '))
        s.chop(1);
    return s;
}

int numberIn(const char* p, int length)
{
    int i = 0;
    while (i < length && p[i] == ' ')
        ++i;
    bool negative = false;
    if (i < length && p[i] == '-') {
        negative = true;
        ++i;
    }
    int n = 0;
    for (; i < length && p[i] >= '0' && p[i] <= '9'; ++i)
        n = n * 10 + (p[i] - '0');
    return negative ? -n : n;
}

int numberOf(const data::Value& v, int fallback)
{
    if (v.type() != data::Value::Type::Number)
        return fallback;
    const dbf::Decimal d = v.asNumber();
    return int(d.toDouble());
}

} // namespace

const std::vector<CrashCriterion>& crashCriteria()
{
    static const std::vector<CrashCriterion> criteria = build();
    return criteria;
}

const QStringList& crashSortOrders()
{
    static const QStringList orders = {QStringLiteral("Road Name"), QStringLiteral("Crash Date"),
                                       QStringLiteral("Report Number"), QStringLiteral("Township")};
    return orders;
}

void declareCrashCriteria(data::Globals& globals, const QString& typeDefault)
{
    for (const CrashCriterion& c : crashCriteria()) {
        switch (c.kind) {
        case BoundKind::Date:
            globals.declare(c.lower, data::Value::date(QDate()));
            globals.declare(c.upper, data::Value::date(kDateDefaultUpper));
            break;
        case BoundKind::Number:
            globals.declare(c.lower, data::Value::number(int64_t(kAgeDefaultLower)));
            globals.declare(c.upper, data::Value::number(int64_t(kAgeDefaultUpper)));
            break;
        default:
            globals.declare(c.lower, data::Value::text(c.lowerDefault));
            globals.declare(c.upper, data::Value::text(c.upperDefault));
        }
    }
    globals.declare(kSortOrderVariable, data::Value::text(crashSortOrders().first()));
    globals.declare(kReportTypeVariable, data::Value::text(typeDefault));
    globals.declare(kReportTitleVariable, data::Value::text(QStringLiteral("Crash Report")));
}

void releaseCrashCriteria(data::Globals& globals, bool releaseTitle)
{
    for (const CrashCriterion& c : crashCriteria()) {
        globals.release(c.lower);
        globals.release(c.upper);
    }
    globals.release(kSortOrderVariable);
    globals.release(kReportTypeVariable);
    if (releaseTitle)
        globals.release(kReportTitleVariable);
}

bool boundAtDefault(const data::Globals& globals, const CrashCriterion& criterion, bool upper)
{
    const std::optional<data::Value> v = globals.find(upper ? criterion.upper : criterion.lower);
    if (!v)
        return true;
    switch (criterion.kind) {
    case BoundKind::Date:
        if (v->type() != data::Value::Type::Date)
            return true;
        return upper ? v->asDate() == kDateDefaultUpper : !v->asDate().isValid();
    case BoundKind::Number:
        return numberOf(*v, upper ? kAgeDefaultUpper : kAgeDefaultLower) == (upper ? kAgeDefaultUpper : kAgeDefaultLower);
    default:
        if (v->type() != data::Value::Type::Text)
            return true;
        return trimmedRight(v->asText()) == trimmedRight(upper ? criterion.upperDefault : criterion.lowerDefault);
    }
}

int compareOverShorter(const char* a, int aLength, const char* b, int bLength)
{
    const int n = std::min(aLength, bLength);
    const int c = n == 0 ? 0 : std::memcmp(a, b, size_t(n));
    return (c > 0) - (c < 0);
}

CrashFilter::CrashFilter(const data::Globals& globals, const dbf::FieldList& fields, const dbf::CodePage& codePage)
{
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        const QByteArray up = codePage.encode(codePage.decode(&byte, 1).toUpper());
        capitals_[b] = up.size() == 1 ? static_cast<unsigned char>(up[0]) : static_cast<unsigned char>(b);
    }
    auto sliceOf = [&fields](const QString& name) -> Slice {
        for (const dbf::FieldDef& f : fields)
            if (QString::fromStdString(f.name).compare(name, Qt::CaseInsensitive) == 0)
                return {f.offset, f.length};
        throw data::DataError(data::DataError::Kind::UnknownName,
                              QStringLiteral("The crash table has no field %1").arg(name).toStdString());
    };
    for (const CrashCriterion& c : crashCriteria()) {
        Test t;
        t.kind = c.kind;
        t.capitals = c.fieldInCapitals;
        t.hasLower = !boundAtDefault(globals, c, false);
        t.hasUpper = !boundAtDefault(globals, c, true);
        if (!t.hasLower && !t.hasUpper)
            continue;
        for (const QString& f : c.fields)
            t.fields.push_back(sliceOf(f));
        auto bound = [&](bool upper) -> QByteArray {
            const data::Value v = globals.get(upper ? c.upper : c.lower);
            if (c.kind == BoundKind::Date) {
                const QDate d = v.type() == data::Value::Type::Date ? v.asDate() : QDate();
                return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")).toLatin1() : QByteArray(8, ' ');
            }
            // A partly typed bound keeps its full width, padded with blanks.
            QByteArray bytes = codePage.encode(v.type() == data::Value::Type::Text ? v.asText() : QString());
            if (bytes.size() < c.width)
                bytes.append(QByteArray(c.width - bytes.size(), ' '));
            return bytes;
        };
        if (c.kind == BoundKind::Number) {
            t.lowerNumber = numberOf(globals.get(c.lower), kAgeDefaultLower);
            t.upperNumber = numberOf(globals.get(c.upper), kAgeDefaultUpper);
        } else {
            if (t.hasLower)
                t.lower = bound(false);
            if (t.hasUpper)
                t.upper = bound(true);
        }
        tests_.push_back(std::move(t));
    }
}

bool CrashFilter::holds(const Test& t, const char* record) const
{
    for (const Slice& s : t.fields) {
        const char* p = record + s.offset;
        bool in = true;
        if (t.kind == BoundKind::Number) {
            const int n = numberIn(p, s.length);
            in = (!t.hasLower || n >= t.lowerNumber) && (!t.hasUpper || n <= t.upperNumber);
        } else {
            char capitals[256];
            if (t.capitals) {
                const int n = std::min(s.length, int(sizeof capitals));
                for (int i = 0; i < n; ++i)
                    capitals[i] = char(capitals_[static_cast<unsigned char>(p[i])]);
                p = capitals;
            }
            in = (!t.hasLower || compareOverShorter(t.lower.constData(), int(t.lower.size()), p, s.length) <= 0)
                 && (!t.hasUpper || compareOverShorter(p, s.length, t.upper.constData(), int(t.upper.size())) <= 0);
        }
        if (in)
            return true;
    }
    return false;
}

bool CrashFilter::matches(const char* record) const
{
    for (const Test& t : tests_)
        if (!holds(t, record))
            return false;
    return true;
}

} // namespace crashes
