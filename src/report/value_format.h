#pragma once
// How a field element's value is printed: text without its trailing blanks, numbers with
// fixed decimals and thousands separators when the layout asks, dates in the layout's date
// format and an empty date as nothing.

#include "data/value.h"
#include "report/layout.h"

#include <QString>

namespace report {

QString formatValue(const data::Value& value, const ValueFormat& format);

} // namespace report
