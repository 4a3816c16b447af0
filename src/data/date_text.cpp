/*
 * Formats a date for display; an invalid date gives empty text.
 */
#include "data/date_text.h"

namespace data {

QString dateText(const QDate& date)
{
    return date.isValid() ? date.toString(kDateFormat) : QString();
}

} // namespace data
