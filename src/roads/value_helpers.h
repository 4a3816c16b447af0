#pragma once
// Small conversions between field values and plain C++ numbers and texts.

#include "data/value.h"

#include <cstdint>

namespace roads {

// Whole part of a numeric value; 0 for anything that is not a number.
inline int64_t wholeNumber(const data::Value& v)
{
    if (v.type() != data::Value::Type::Number) return 0;
    auto whole = v.asNumber().rescaled(0);
    return whole ? whole->units() : 0;
}

inline QString textOf(const data::Value& v)
{
    return v.type() == data::Value::Type::Text ? v.asText() : QString();
}

} // namespace roads
