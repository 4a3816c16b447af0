#pragma once
// The input masks of the township screen, as validators of its line edits: "!!!" turns every
// typed letter to a capital, "999-999-9999" takes digits and puts the dashes in (the dashes
// are stored with the number), "999,999,999.99" takes an amount of up to nine whole digits and
// two decimals. Each accepts every stage of typing, so what stands in the field when the user
// leaves it is what is stored.

#include "forms/input_masks.h"

#include <QValidator>

namespace roads {

using forms::NumberMask;
using forms::UpperCaseMask;

class PhoneMask : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
    // The digits of `text` (at most ten) laid into "999-999-9999", as far as they go:
    // "5551234" -> "555-123-4". Empty when there are no digits.
    static QString format(const QString& text);
};

} // namespace roads
