#include "materials/fuel_price.h"

#include "data/cursor.h"
#include "data/workspace.h"

namespace materials {

namespace {

const QString kLine = QStringLiteral("rm3det");

bool lineHasQuantity(const forms::HandBackContext& c)
{
    if (!c.workspace.isOpen(kLine))
        return false;
    const data::Cursor& line = c.workspace.cursor(kLine);
    return !line.eof() && line.hasField(QStringLiteral("fuelqty"));
}

} // namespace

forms::CompanionFill pricedFuel()
{
    forms::CompanionFill f = forms::fill(QStringLiteral("fuel"), QString());
    f.when = [](const forms::HandBackContext& c) {
        const QString alias = c.targetAlias();
        return lineHasQuantity(c) && c.workspace.isOpen(alias) && !c.workspace.cursor(alias).eof();
    };
    f.compute = [](const forms::HandBackContext& c) {
        const data::Value quantity = c.workspace.cursor(kLine).value(QStringLiteral("fuelqty"));
        const data::Value price = c.workspace.cursor(c.targetAlias()).value(QStringLiteral("fuelunit"));
        return data::Value::number(quantity.asNumber() * price.asNumber());
    };
    return f;
}

} // namespace materials
