#include "roads/hxtown_masks.h"

namespace roads {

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

} // namespace roads
