#pragma once
// The input masks of the road section screen, as validators of its line edits.
//
// A numeric mask ("9,999,999.99", "999.9999", "999") takes a sign, digits and one decimal
// point, as many whole digits and decimals as the mask has; the commas of a grouped mask are
// for showing only, so a shown "1,250.00" may be left as it is or typed over, and the commas
// are taken out before the value is stored. A limit (the truck percentage's 100) lets a higher
// value be typed but never counts it as finished input, so it is never stored.
// A date mask takes digits and the separators of MM/DD/YYYY.

#include <QString>
#include <QValidator>
#include <optional>

namespace roads {

class NumberMask : public QValidator {
public:
    NumberMask(int wholeDigits, int decimals, bool sign, QObject* parent = nullptr);

    // Values above `limit` stay Intermediate.
    void setLimit(double limit) { limit_ = limit; }
    std::optional<double> limit() const { return limit_; }

    State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

    // Whether `text` stands for a number above the limit.
    bool exceedsLimit(const QString& text) const;

    // "1234567.5" -> "1,234,567.5"; texts that are not plain numbers are returned unchanged.
    static QString grouped(const QString& text);

private:
    int wholeDigits_;
    int decimals_;
    bool sign_;
    std::optional<double> limit_;
};

class DateMask : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

} // namespace roads
