#pragma once
// The crash browse/filter dialog's ranges and sort orders, and the condition and order they
// put on the crash table. Every grid of this dialog is editable and keeps one layout.

#include "forms/browse_condition.h"

#include <QStringList>
#include <vector>

namespace data { class Globals; }

namespace crashes {

// In the dialog's order: crash date, road name, route, township, agency, alcohol/drugs,
// severity. The alcohol/drugs range tests `dui_a`; the condition adds `dui_b` beside it.
const std::vector<forms::BrowseRange>& crashBrowseRanges();
QStringList crashBrowseSortOrders();          // "Road Name" first: the default
QString crashBrowseOrderTag(const QString& sortOrder);

void declareCrashBrowseVariables(data::Globals& globals);
void releaseCrashBrowseVariables(data::Globals& globals);

// The base condition (number of units zero or more), one comparison per changed bound, and
// the alcohol/drugs range as one group over both units when either of its bounds changed.
QString crashBrowseCondition(const data::Globals& globals);
QString crashBrowseOrderTag(const data::Globals& globals);

inline QString crashBrowseLayout() { return QStringLiteral("oh1"); }

} // namespace crashes
