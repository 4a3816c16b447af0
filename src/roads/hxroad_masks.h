#pragma once
// The input masks of the road section screen, as validators of its line edits: the numeric
// masks are the shared NumberMask; a date mask takes digits and the separators of MM/DD/YYYY.

#include "forms/input_masks.h"

#include <QValidator>

namespace roads {

using forms::NumberMask;

class DateMask : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

} // namespace roads
