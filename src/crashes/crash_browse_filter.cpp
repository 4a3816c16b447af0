#include "crashes/crash_browse_filter.h"

#include "data/globals.h"
#include "data/value.h"

namespace crashes {

namespace {

using Kind = forms::BrowseRange::Kind;
const QString kSort = QStringLiteral("rpt_srt7");

enum { CrashDate, RoadName, Route, Township, Agency, AlcoholDrugs, Severity };

} // namespace

const std::vector<forms::BrowseRange>& crashBrowseRanges()
{
    static const std::vector<forms::BrowseRange> ranges = {
        {"Crash Date", "bindate7", "eindate7", "oh1date", Kind::Date},
        // Typed 30 wide over the record's 32: all "Z" of any length is still the open bound.
        {"Road Name", "brdname7", "erdname7", "roadname", Kind::Text, 32, 30},
        {"Route", "broute7", "eroute7", "route", Kind::Text, 7},
        {"Township", "btwp7", "etwp7", "unit", Kind::Text, 3},
        {"Agency", "bagency7", "eagency7", "agent", Kind::Text, 6},
        {"Alchohol/Drugs?", "duib7", "duie7", "dui_a", Kind::Code, 1, 0, QStringLiteral("6")},
        {"Crash Severity", "severeb7", "severee7", "severe", Kind::Code, 1, 0, QStringLiteral("4")},
    };
    return ranges;
}

QStringList crashBrowseSortOrders()
{
    return {QStringLiteral("Road Name"), QStringLiteral("Route"), QStringLiteral("Agency"),
            QStringLiteral("Township"), QStringLiteral("Report Number"), QStringLiteral("Date")};
}

QString crashBrowseOrderTag(const QString& sortOrder)
{
    const QString s = sortOrder.trimmed();
    if (s == QLatin1String("Route")) return QStringLiteral("route");
    if (s == QLatin1String("Road Name")) return QStringLiteral("roadname");
    if (s == QLatin1String("Township")) return QStringLiteral("unit");
    if (s == QLatin1String("Report Number")) return QStringLiteral("reportno");
    if (s == QLatin1String("Date")) return QStringLiteral("oh1date");
    return QStringLiteral("agent");
}

void declareCrashBrowseVariables(data::Globals& globals)
{
    forms::declareRangeVariables(globals, crashBrowseRanges());
    globals.declare(kSort, data::Value::text(QStringLiteral("Road Name")));
}

void releaseCrashBrowseVariables(data::Globals& globals)
{
    forms::releaseRangeVariables(globals, crashBrowseRanges());
    globals.release(kSort);
}

QString crashBrowseCondition(const data::Globals& globals)
{
    const auto& r = crashBrowseRanges();
    forms::BrowseCondition condition(QStringLiteral("veped >= 0"));
    condition.addRange(r[RoadName], globals);
    condition.addRange(r[Route], globals);
    condition.addRange(r[CrashDate], globals);
    condition.addRange(r[Township], globals);
    condition.addRange(r[Agency], globals);

    const forms::BrowseRange& dui = r[AlcoholDrugs];
    const QString lower = globals.text(dui.lower, QStringLiteral(" "));
    const QString upper = globals.text(dui.upper, dui.upperDefault);
    // Both bounds take part in both halves, even when only one of them was changed.
    if (!forms::BrowseCondition::isLowerDefault(lower, 1)
        || forms::BrowseCondition::boundText(upper, 1) != dui.upperDefault)
        condition.add(QStringLiteral("(%1 OR %2)")
                          .arg(forms::BrowseCondition::textBetween(QStringLiteral("dui_a"), lower, upper, 1),
                               forms::BrowseCondition::textBetween(QStringLiteral("dui_b"), lower, upper, 1)));

    condition.addRange(r[Severity], globals);
    return condition.text();
}

QString crashBrowseOrderTag(const data::Globals& globals)
{
    return crashBrowseOrderTag(globals.text(kSort, QStringLiteral("Road Name")));
}

} // namespace crashes
