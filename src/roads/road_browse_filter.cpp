#include "roads/road_browse_filter.h"

#include "data/globals.h"
#include "data/value.h"

namespace roads {

namespace {

using Kind = forms::BrowseRange::Kind;

const QString kSort = QStringLiteral("rpt_srt7");
const QString kEditing = QStringLiteral("brsrd1");
const QString kRoadNames = QStringLiteral("Press F10 or RIGHT MOUSE CLICK for Popup of Valid Road Names");
const QString kRoutes = QStringLiteral("Press F10 or RIGHT MOUSE CLICK for Popup of Valid Routes");
const QString kSnowRoutes = QStringLiteral("Press F10 or RIGHT MOUSE CLICK for Popup of Valid Snow Routes");
const QString kSections = QStringLiteral("Press F10  or RIGHT MOUSE CLICK for Popup of Valid Road Sections");

} // namespace

const std::vector<forms::BrowseRange>& roadBrowseRanges()
{
    static const std::vector<forms::BrowseRange> ranges = {
        {"Inspection Date", "bindate7", "eindate7", "indate", Kind::Date},
        {"Road Name", "brdname7", "erdname7", "roadname", Kind::Text, 32, 0, {}, kRoadNames, kRoadNames},
        {"Route", "broute7", "eroute7", "route", Kind::Text, 7, 0, {}, kRoutes, kRoutes},
        {"Snow Route", "bsnroute7", "esnroute7", "snroute", Kind::Text, 7, 0, {}, kSnowRoutes, kSnowRoutes},
        {"Road Section", "bloc7", "eloc7", "loccode", Kind::Text, 15, 0, {}, kSections, kSections},
        {"Inspection Due Date", "binspdue7", "einspdue7", "inspdue", Kind::Date},
        {"Township", "btwp7", "etwp7", "twp", Kind::Text, 3, 0, {},
         QStringLiteral("Press F10  or RIGHT MOUSE CLICK for Popup of Valid Townships"),
         QStringLiteral("Press F10 or RIGHT MOUSE CLICK for Popup of Valid Townships")},
        {"District", "bdistrct7", "edistrct7", "distrct", Kind::Text, 1},
        {"Road Direction", "bdir7", "edir7", "roaddir", Kind::Text, 2},
    };
    return ranges;
}

QStringList roadBrowseSortOrders()
{
    return {QStringLiteral("Road Name"), QStringLiteral("Route"), QStringLiteral("Road Section"),
            QStringLiteral("Snow Route"), QStringLiteral("Direction/Section/Road Section")};
}

QString roadBrowseOrderTag(const QString& sortOrder)
{
    const QString s = sortOrder.trimmed();
    if (s == QLatin1String("Route")) return QStringLiteral("route");
    if (s == QLatin1String("Road Name")) return QStringLiteral("roadname");
    if (s == QLatin1String("Direction/Section/Road Section")) return QStringLiteral("roaddir");
    if (s == QLatin1String("Road Section")) return QStringLiteral("loccode");
    return QStringLiteral("snroute");
}

void declareRoadBrowseVariables(data::Globals& globals)
{
    forms::declareRangeVariables(globals, roadBrowseRanges());
    globals.declare(kSort, data::Value::text(QStringLiteral("Road Name")));
    globals.declare(kEditing, data::Value::text(QStringLiteral("No")));
}

void releaseRoadBrowseVariables(data::Globals& globals)
{
    forms::releaseRangeVariables(globals, roadBrowseRanges());
    globals.release(kSort);
    globals.release(kEditing);
}

QString roadBrowseCondition(const data::Globals& globals)
{
    const auto& r = roadBrowseRanges();
    forms::BrowseCondition condition(QStringLiteral("length >= 0"));
    // The comparisons' order: names and routes first, then the dates, then the codes.
    for (int i : {1, 2, 3, 0, 5, 4, 6, 7, 8})
        condition.addRange(r[size_t(i)], globals);
    return condition.text();
}

QString roadBrowseOrderTag(const data::Globals& globals)
{
    return roadBrowseOrderTag(globals.text(kSort, QStringLiteral("Road Name")));
}

bool roadBrowseEditable(const data::Globals& globals)
{
    return globals.text(kEditing).trimmed() == QLatin1String("Yes");
}

QString roadBrowseLayout(bool editable)
{
    return editable ? QStringLiteral("rdmast") : QStringLiteral("rdmastne");
}

} // namespace roads
