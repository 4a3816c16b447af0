#pragma once
// The rules of the road report selection `selrdmast`, without its screen: the eleven criteria
// with their variables and defaults, the report orders and types, the order of the result and
// the layout each report type prints with.

#include "frame/report_selection.h"

#include <QStringList>
#include <vector>

namespace data {
class Globals;
}

namespace roads {

struct RoadCriterion {
    QString caption;      // "Township I.D."
    QString lower;        // variable of the lower bound, "unitb2"
    QString upper;        // variable of the upper bound, "unite2"
    QString field;        // road section field tested, "twp"
    int entryWidth = 0;   // characters typed into a bound (0 for the date)
    int lowerBlanks = 0;  // width of the blank lower default
    bool date = false;
    QString status;       // lookup status text; empty where the bound has no lookup
};

// In the order the query tests them.
const std::vector<RoadCriterion>& roadCriteria();

inline const QString kRoadOrderVariable = QStringLiteral("rpt_srt2");
inline const QString kRoadTypeVariable = QStringLiteral("rpt_type2");
const QStringList& roadReportOrders(); // "Road Name" first, the default
const QStringList& roadReportTypes();  // "Detail", "One Line Format" (the default), ...

// Declares every variable the screen binds with its default (the bounds, the order and the
// type); release undoes that.
void declareRoadSelectionGlobals(data::Globals& globals);
void releaseRoadSelectionGlobals(data::Globals& globals);

// The ranges as the globals hold them now.
std::vector<frame::TextCriterion> roadTextCriteria(const data::Globals& globals);
std::vector<frame::DateCriterion> roadDateCriteria(const data::Globals& globals);

// The order of the result: the snow route report always by snow route, route and road name;
// otherwise by the report order.
frame::SortKeys roadReportSortKeys(const QString& type, const QString& order);
// The layout of a report type; the inspection and evaluation reports have their own layouts,
// grouped by township, for the "Township" order.
QString roadReportLayout(const QString& type, const QString& order);

} // namespace roads
