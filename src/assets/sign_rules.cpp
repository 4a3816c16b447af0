/*
 * Does the calculations behind the sign screen's field rules on decimals and texts alone, without
 * touching a record or showing a message. The conversions round to the decimals of the target
 * field first and test the width afterwards, so a value that rounding pushes over the limit is
 * refused as well. A refusal comes back as a text in place of the value, and the caller decides
 * how to show it.
 */
#include "assets/sign_rules.h"


namespace assets {

namespace {

// The log point field: N(8,4).
constexpr int kLogPointWidth = 8;
// Three whole digits, the point and four decimals fill the width of 8, hence the limit of
// 999.9999.
constexpr int kLogPointDecimals = 4;

bool fits(const dbf::Decimal& v, int width, int decimals)
{
    return v.toFieldText(width, decimals).has_value();
}

QString tooWideForLogPoint(const dbf::Decimal& miles)
{
    return QStringLiteral("A log point of %1 miles does not fit the Log Point field (at most 999.9999); nothing was filled in")
        .arg(QString::fromStdString(miles.toString()));
}

QString tooWideForFeet(const dbf::Decimal& feet, int width)
{
    return QStringLiteral("%1 feet do not fit the feet field (at most %2 digits); nothing was filled in")
        .arg(QString::fromStdString(feet.toString()))
        .arg(width);
}

// 1320 feet give 0.25. The result is empty when either rescaling fails, so callers must test it
// before use.
std::optional<dbf::Decimal> milesOf(const dbf::Decimal& feet)
{
    // Divide with room to spare, then round once to the field's decimals.
    const auto precise = feet.rescaled(8);
    if (!precise)
        return std::nullopt;
    return (*precise / dbf::Decimal::fromInt(kFeetPerMile)).rescaled(kLogPointDecimals);
}

} // namespace

RuleResult feetFromMiles(const dbf::Decimal& miles, int feetWidth)
{
    const auto feet = (miles * dbf::Decimal::fromInt(kFeetPerMile)).rescaled(0);
    // If the rounding itself gave nothing, the message shows the unrounded product instead.
    if (!feet || !fits(*feet, feetWidth, 0))
        return {std::nullopt, tooWideForFeet(feet.value_or(miles * dbf::Decimal::fromInt(kFeetPerMile)), feetWidth)};
    return {feet, {}};
}

RuleResult milesFromFeet(const dbf::Decimal& feet)
{
    const auto miles = milesOf(feet);
    if (!miles || !fits(*miles, kLogPointWidth, kLogPointDecimals))
        return {std::nullopt, tooWideForLogPoint(miles.value_or(feet))};
    return {miles, {}};
}

QString rightJustified(const QString& signNumber, int width)
{
    // Pads or cuts to the width first, so both returns have exactly that length: in a width of 5,
    // "12A" becomes "12A" and two blanks, then two blanks and "12A".
    QString text = signNumber.leftJustified(width, QLatin1Char(' '), true);
    int end = int(text.size());
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    if (end == 0)
        return text; // blank: nothing to move
    return text.left(end).rightJustified(width, QLatin1Char(' '));
}

dbf::Decimal leadingNumber(const QString& text)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n && text.at(i) == QLatin1Char(' '))
        ++i;
    const int start = i;
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        ++i;
    bool digits = false, point = false;
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        // isDigit() also accepts digits of other scripts; the limit of 128 keeps to 0 to 9.
        if (c.isDigit() && c.unicode() < 128)
            digits = true;
        else if (c == QLatin1Char('.') && !point)
            point = true;
        else
            break;
    }
    // A lone sign or point counts as no number.
    if (!digits)
        return dbf::Decimal::fromInt(0);
    QString number = text.mid(start, i - start);
    // "12." is parsed as "12".
    if (number.endsWith(QLatin1Char('.')))
        number.chop(1);
    return dbf::Decimal::parse(number.toStdString()).value_or(dbf::Decimal::fromInt(0));
}

std::optional<InstallationLogPoint> installationLogPoint(const QString& intersectingRoute, const QString& offset,
                                                         QString* refusal)
{
    // "5280" and "100 ft" add up to 5380, which gives a log point of 1.0189 and 5380 feet.
    const dbf::Decimal sum = leadingNumber(intersectingRoute) + leadingNumber(offset);
    const auto miles = milesOf(sum);
    const auto feet = sum.rescaled(0);
    QString why;
    if (!miles || !fits(*miles, kLogPointWidth, kLogPointDecimals))
        why = tooWideForLogPoint(miles.value_or(sum));
    else if (!feet || !fits(*feet, 7, 0))
        why = tooWideForFeet(sum, 7);
    if (!why.isEmpty()) {
        // The caller may pass null if it has no use for the reason.
        if (refusal)
            *refusal = why;
        return std::nullopt;
    }
    return InstallationLogPoint{*miles, *feet};
}

} // namespace assets
