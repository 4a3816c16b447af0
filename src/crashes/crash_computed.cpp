#include "crashes/crash_computed.h"

#include "data/cursor.h"
#include "data/value.h"

#include <QStringList>

namespace crashes {

namespace {

// n / d rounded half away from zero, d > 0.
int64_t divideRounded(int64_t n, int64_t d)
{
    const int64_t a = n < 0 ? -n : n;
    const int64_t q = (2 * a + d) / (2 * d);
    return n < 0 ? -q : q;
}

constexpr int kTownNameWidth = 30;

} // namespace

const QStringList& weekdayCodes()
{
    static const QStringList codes = {QStringLiteral("SUN"), QStringLiteral("MON"), QStringLiteral("TUE"),
                                      QStringLiteral("WED"), QStringLiteral("THU"), QStringLiteral("FRI"),
                                      QStringLiteral("SAT")};
    return codes;
}

QString weekdayName(const QString& code)
{
    static const QStringList names = {QStringLiteral("Sunday"),   QStringLiteral("Monday"),
                                      QStringLiteral("Tuesday"),  QStringLiteral("Wednesday"),
                                      QStringLiteral("Thursday"), QStringLiteral("Friday"),
                                      QStringLiteral("Saturday")};
    const int i = weekdayCodes().indexOf(code.trimmed());
    return i < 0 ? QString() : names[i];
}

QString weekdayCode(const QDate& date)
{
    if (!date.isValid())
        return {};
    // Qt numbers Monday 1 to Sunday 7; the crash record counts from Sunday.
    return weekdayCodes()[date.dayOfWeek() % 7];
}

std::optional<int> ageAt(const QDate& birth, const QDate& crash)
{
    if (!birth.isValid() || !crash.isValid())
        return std::nullopt;
    int years = crash.year() - birth.year();
    if (crash.month() < birth.month() || (crash.month() == birth.month() && crash.day() < birth.day()))
        --years;
    if (years < 0 || years > 999)
        return std::nullopt;
    return years;
}

std::optional<dbf::Decimal> feetToMiles(const dbf::Decimal& feet)
{
    const auto cents = feet.rescaled(2);
    if (!cents || cents->units() < 0 || cents->units() > kMaxFeetUnits)
        return std::nullopt;
    // miles x 10^4 = cents x 10^4 / (100 x 5280) = cents x 10 / 528
    const int64_t miles = divideRounded(cents->units() * 10, 528);
    if (miles > kMaxMilesUnits)
        return std::nullopt;
    return dbf::Decimal::fromUnits(miles, 4);
}

std::optional<dbf::Decimal> milesToFeet(const dbf::Decimal& miles)
{
    const auto tenThousandths = miles.rescaled(4);
    if (!tenThousandths || tenThousandths->units() < 0 || tenThousandths->units() > kMaxMilesUnits)
        return std::nullopt;
    // feet x 100 = miles x 10^4 x 5280 / 10^4 x 100 / 10^4 = units x 528 / 10
    const int64_t cents = divideRounded(tenThousandths->units() * 528, 10);
    if (cents > kMaxFeetUnits)
        return std::nullopt;
    return dbf::Decimal::fromUnits(cents, 2);
}

std::optional<QString> townshipName(data::Cursor& town, const QString& code)
{
    const QString key = code.trimmed().toUpper();
    if (key.isEmpty())
        return std::nullopt;
    // The township code is three characters; compare all of them, never a shorter beginning.
    if (!town.seek(data::Value::text(key.leftJustified(3, QLatin1Char(' '))), false, true))
        return std::nullopt;
    return town.value(QStringLiteral("tname")).asText().left(kTownNameWidth).trimmed();
}

} // namespace crashes
