#pragma once
// Dates as the user reads them: MM/DD/YYYY everywhere a screen, a list or a message shows a
// date. Typed dates are read by forms::readTypedDate (forms/typed_date.h).

#include <QDate>
#include <QString>

namespace data {

inline const QString kDateFormat = QStringLiteral("MM/dd/yyyy");
// How the format is named to the user, in messages and empty fields.
inline const QString kDateFormatName = QStringLiteral("MM/DD/YYYY");

// The date as MM/DD/YYYY; empty for the empty date.
QString dateText(const QDate& date);

} // namespace data
