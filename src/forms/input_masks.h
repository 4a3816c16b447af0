#pragma once
// Input masks the entry screens share, as validators of their line edits.
//
// UpperCaseMask ("!" pictures) turns every typed letter to a capital as it is typed, one
// character for one and only within the tables' code page, so a code keeps its width.
//
// PhoneMask ("999-999-9999") takes digits and puts the dashes in, which are stored with the
// number; it accepts every stage of typing, so what stands in the field when the user leaves it
// is what is stored.
//
// NumberMask ("9,999,999.99", "999.9999", "999") takes a sign, digits and one decimal point,
// as many whole digits and decimals as the mask has; the commas of a grouped mask are for
// showing only, so a shown "1,250.00" may be left as it is or typed over, and the commas are
// taken out before the value is stored. A limit (the truck percentage's 100) lets a higher
// value be typed but never counts it as finished input, so it is never stored.

#include <QString>
#include <QValidator>
#include <optional>

namespace forms {

class UpperCaseMask : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

class PhoneMask : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
    // The digits of `text` (at most ten) laid into "999-999-9999", as far as they go:
    // "5551234" -> "555-123-4". Empty when there are no digits.
    static QString format(const QString& text);
};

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

} // namespace forms
