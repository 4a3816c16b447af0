#pragma once
// `lz`: a whole number of 0 or more as text of the given width, padded on the left with
// zeros (7 at width 2 is "07", 12 is "12", 0 is "00"). A number with more digits than the
// width is written whole rather than cut. The third argument is kept for the callers that
// pass it; they always pass 0.

#include <QString>
#include <cstdint>

namespace data::text {

inline QString lz(int64_t number, int width, int = 0)
{
    return QString::number(number < 0 ? 0 : number).rightJustified(width, QLatin1Char('0'));
}

} // namespace data::text
