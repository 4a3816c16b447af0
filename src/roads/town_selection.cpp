#include "roads/town_selection.h"

#include "data/globals.h"

namespace roads {

const QStringList& townReportOrders()
{
    static const QStringList orders = {QStringLiteral("Township Name"), QStringLiteral("Township I.D.")};
    return orders;
}

const QStringList& townReportTypes()
{
    static const QStringList types = {QStringLiteral("Detail"), QStringLiteral("One Line Format")};
    return types;
}

void declareTownSelectionGlobals(data::Globals& globals)
{
    globals.declare(kTownLower, data::Value::text(QStringLiteral("    ")));
    globals.declare(kTownUpper, data::Value::text(QStringLiteral("ZZZ")));
    globals.declare(kTownOrderVariable, data::Value::text(QStringLiteral("Township Name")));
    globals.declare(kTownTypeVariable, data::Value::text(QStringLiteral("One Line Format")));
}

void releaseTownSelectionGlobals(data::Globals& globals)
{
    for (const QString& name : {kTownLower, kTownUpper, kTownOrderVariable, kTownTypeVariable})
        globals.release(name);
}

frame::TextCriterion townCriterion(const data::Globals& globals)
{
    return {QStringLiteral("unit"), globals.text(kTownLower), globals.text(kTownUpper), true};
}

frame::SortKeys townReportSortKeys(const QString& order)
{
    if (order == QLatin1String("Township Name"))
        return {QStringLiteral("tname")};
    return {QStringLiteral("unit")};
}

QString townReportLayout(const QString& type)
{
    return type == QLatin1String("Detail") ? QStringLiteral("Town") : QStringLiteral("Townc");
}

} // namespace roads
