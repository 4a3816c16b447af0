#pragma once
// The road browse/filter dialog's ranges, sort orders and editing choice, and the condition
// and order they put on the road table. Below the widgets: the dialog shows these and calls
// the buttons of forms/browse_filter_buttons.h with what is built here.

#include "forms/browse_condition.h"

#include <QStringList>
#include <vector>

namespace data { class Globals; }

namespace roads {

// In the dialog's order: inspection date, road name, route, snow route, road section,
// inspection due date, township, district, road direction.
const std::vector<forms::BrowseRange>& roadBrowseRanges();
QStringList roadBrowseSortOrders();          // "Road Name" first: the default
QString roadBrowseOrderTag(const QString& sortOrder);

// Every range variable, `rpt_srt7` and `brsrd1` at their defaults; released on close.
void declareRoadBrowseVariables(data::Globals& globals);
void releaseRoadBrowseVariables(data::Globals& globals);

// The base condition (length of zero or more) and one comparison per changed bound.
QString roadBrowseCondition(const data::Globals& globals);
QString roadBrowseOrderTag(const data::Globals& globals);
bool roadBrowseEditable(const data::Globals& globals);   // `brsrd1` is "Yes"
// The remembered grid layouts: read-only and editable.
QString roadBrowseLayout(bool editable);

} // namespace roads
