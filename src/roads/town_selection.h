#pragma once
// The rules of the township report selection `seltown`, without its screen: the one range
// on the township code, the report orders and types, the order of the result and the layout.

#include "frame/report_selection.h"

#include <QStringList>

namespace data {
class Globals;
}

namespace roads {

inline const QString kTownLower = QStringLiteral("unitb3");
inline const QString kTownUpper = QStringLiteral("unite3");
inline const QString kTownOrderVariable = QStringLiteral("rpt_srt3");
inline const QString kTownTypeVariable = QStringLiteral("rpt_type3");
inline const QString kTownStatus = QStringLiteral("Press F10 or RIGHT MOUSE CLICK for Popup of Valid Townships");

const QStringList& townReportOrders(); // "Township Name" (the default), "Township I.D."
const QStringList& townReportTypes();  // "Detail", "One Line Format" (the default)

void declareTownSelectionGlobals(data::Globals& globals);
void releaseTownSelectionGlobals(data::Globals& globals);

// The code range as the globals hold it. Both sides are compared in capitals, so a township
// whose code was stored in lower case is found by its own code picked from the list.
frame::TextCriterion townCriterion(const data::Globals& globals);
frame::SortKeys townReportSortKeys(const QString& order);
QString townReportLayout(const QString& type);

} // namespace roads
