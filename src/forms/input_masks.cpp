#include "forms/input_masks.h"

#include "data/text_compare.h"

#include <QRegularExpression>

namespace forms {

QValidator::State UpperCaseMask::validate(QString& input, int&) const
{
    input = data::text::upperInCodePage(input);
    return Acceptable;
}

QString PhoneMask::format(const QString& text)
{
    QString digits;
    for (QChar c : text) {
        if (c.isDigit() && digits.size() < 10)
            digits.append(c);
    }
    QString out;
    for (int i = 0; i < digits.size(); ++i) {
        if (i == 3 || i == 6)
            out.append(QLatin1Char('-'));
        out.append(digits.at(i));
    }
    return out;
}

QValidator::State PhoneMask::validate(QString& input, int& pos) const
{
    for (QChar c : input) {
        if (!c.isDigit() && c != QLatin1Char('-') && c != QLatin1Char(' '))
            return Invalid;
    }
    const QString formatted = format(input);
    // Ten digits fill the mask; more are refused rather than dropped unseen.
    int digits = 0;
    for (QChar c : input)
        digits += c.isDigit() ? 1 : 0;
    if (digits > 10)
        return Invalid;
    if (formatted != input) {
        // Keep the cursor behind the same number of digits it was behind.
        int before = 0;
        for (int i = 0; i < pos && i < input.size(); ++i)
            before += input.at(i).isDigit() ? 1 : 0;
        input = formatted;
        pos = 0;
        for (int seen = 0; pos < input.size() && seen < before; ++pos)
            seen += input.at(pos).isDigit() ? 1 : 0;
    }
    return Acceptable;
}

NumberMask::NumberMask(int wholeDigits, int decimals, bool sign, QObject* parent)
    : QValidator(parent), wholeDigits_(wholeDigits), decimals_(decimals), sign_(sign)
{
}

QValidator::State NumberMask::validate(QString& input, int&) const
{
    QString plain = input.trimmed();
    const bool hadCommas = plain.contains(QLatin1Char(','));
    plain.remove(QLatin1Char(','));
    if (plain.isEmpty())
        return Acceptable; // a blank number is zero
    int at = 0;
    if (plain.at(0) == QLatin1Char('-') || plain.at(0) == QLatin1Char('+')) {
        if (!sign_)
            return Invalid;
        at = 1;
    }
    int whole = 0, decimals = 0;
    bool point = false;
    for (; at < plain.size(); ++at) {
        const QChar c = plain.at(at);
        if (c == QLatin1Char('.')) {
            if (point || decimals_ == 0)
                return Invalid;
            point = true;
        } else if (c.isDigit()) {
            if (point ? ++decimals > decimals_ : ++whole > wholeDigits_)
                return Invalid;
        } else {
            return Invalid;
        }
    }
    if (whole == 0 && decimals == 0)
        return Intermediate; // a sign or a point alone
    if (hadCommas || exceedsLimit(plain))
        return Intermediate;
    return Acceptable;
}

void NumberMask::fixup(QString& input) const
{
    QString plain = input;
    plain.remove(QLatin1Char(','));
    int pos = 0;
    if (!plain.contains(QLatin1Char(',')) && validate(plain, pos) == Acceptable)
        input = plain.trimmed();
}

bool NumberMask::exceedsLimit(const QString& text) const
{
    if (!limit_)
        return false;
    QString plain = text.trimmed();
    plain.remove(QLatin1Char(','));
    bool ok = false;
    const double v = plain.toDouble(&ok);
    return ok && v > *limit_;
}

QString NumberMask::grouped(const QString& text)
{
    static const QRegularExpression plainNumber(QStringLiteral("^(-?)(\\d+)(\\.\\d*)?$"));
    const QRegularExpressionMatch m = plainNumber.match(text);
    if (!m.hasMatch())
        return text;
    QString whole = m.captured(2);
    for (int at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, QLatin1Char(','));
    return m.captured(1) + whole + m.captured(3);
}

} // namespace forms
