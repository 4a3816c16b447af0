#include "roads/road_selection.h"

#include "data/globals.h"

#include <QDate>

namespace roads {

namespace {

const QString kTownships = QStringLiteral("Press F10 or RIGHT MOUSE CLICK for Popup of Valid Townships");
const QString kRoadNames = QStringLiteral("Press F10 or RIGHT MOUSE CLICK for Popup of Valid Road Names");
const QString kRoutes = QStringLiteral("Press F10 or RIGHT MOUSE CLICK for Popup of Valid Routes");
const QString kSections = QStringLiteral("Press F10 or RIGHT MOUSE CLICK for Popup of Valid Road Sections");

QString textOf(const data::Globals& g, const QString& name)
{
    const auto v = g.find(name);
    return v && v->type() == data::Value::Type::Text ? v->asText() : QString();
}

QDate dateOf(const data::Globals& g, const QString& name)
{
    const auto v = g.find(name);
    return v && v->type() == data::Value::Type::Date ? v->asDate() : QDate();
}

} // namespace

const std::vector<RoadCriterion>& roadCriteria()
{
    // The blank lower bounds are one wider than the entry (the class's four blanks excepted);
    // under the comparison rule a blank bound of any width lets every value through.
    static const std::vector<RoadCriterion> criteria = {
        {QStringLiteral("Township I.D."), QStringLiteral("unitb2"), QStringLiteral("unite2"), QStringLiteral("twp"), 3, 4, false, kTownships},
        {QStringLiteral("Date Of Inspection"), QStringLiteral("dateb2"), QStringLiteral("datee2"), QStringLiteral("indate"), 0, 0, true, {}},
        {QStringLiteral("Road Name"), QStringLiteral("roadnameb2"), QStringLiteral("roadnamee2"), QStringLiteral("roadname"), 32, 32, false, kRoadNames},
        {QStringLiteral("Route"), QStringLiteral("routeb2"), QStringLiteral("routee2"), QStringLiteral("route"), 7, 7, false, kRoutes},
        {QStringLiteral("Road Section"), QStringLiteral("loccodb2"), QStringLiteral("loccode2"), QStringLiteral("loccode"), 10, 11, false, kSections},
        {QStringLiteral("Class"), QStringLiteral("classb2"), QStringLiteral("classe2"), QStringLiteral("class"), 20, 4, false, {}},
        {QStringLiteral("Surface Type"), QStringLiteral("typeb2"), QStringLiteral("typee2"), QStringLiteral("type"), 2, 3, false, {}},
        {QStringLiteral("Condition"), QStringLiteral("condb2"), QStringLiteral("conde2"), QStringLiteral("cond"), 1, 2, false, {}},
        {QStringLiteral("Snow Route"), QStringLiteral("srouteb2"), QStringLiteral("sroutee2"), QStringLiteral("snroute"), 7, 7, false, kRoutes},
        {QStringLiteral("District"), QStringLiteral("distrctb2"), QStringLiteral("distrcte2"), QStringLiteral("distrct"), 1, 2, false, {}},
        {QStringLiteral("Road Direction"), QStringLiteral("dirb2"), QStringLiteral("dire2"), QStringLiteral("roaddir"), 2, 3, false, {}},
    };
    return criteria;
}

const QStringList& roadReportOrders()
{
    static const QStringList orders = {
        QStringLiteral("Road Name"), QStringLiteral("Route"),      QStringLiteral("Road Section"),
        QStringLiteral("Township"),  QStringLiteral("Snow Route"), QStringLiteral("Direction/Section/Road Section"),
    };
    return orders;
}

const QStringList& roadReportTypes()
{
    static const QStringList types = {
        QStringLiteral("Detail"),
        QStringLiteral("One Line Format"),
        QStringLiteral("Road Inspection Report"),
        QStringLiteral("Landscape Inspection Report"),
        QStringLiteral("Data Entry Form"),
        QStringLiteral("Snow Routes Report"),
        QStringLiteral("Custom One Line Format Report"),
        QStringLiteral("Road Evaluation Report"),
    };
    return types;
}

void declareRoadSelectionGlobals(data::Globals& globals)
{
    for (const RoadCriterion& c : roadCriteria()) {
        if (c.date) {
            globals.declare(c.lower, data::Value::date(QDate()));
            globals.declare(c.upper, data::Value::date(QDate(9999, 12, 31)));
        } else {
            globals.declare(c.lower, data::Value::text(QString(c.lowerBlanks, QLatin1Char(' '))));
            globals.declare(c.upper, data::Value::text(QString(c.entryWidth, QLatin1Char('Z'))));
        }
    }
    globals.declare(kRoadOrderVariable, data::Value::text(QStringLiteral("Road Name")));
    globals.declare(kRoadTypeVariable, data::Value::text(QStringLiteral("One Line Format")));
}

void releaseRoadSelectionGlobals(data::Globals& globals)
{
    for (const RoadCriterion& c : roadCriteria()) {
        globals.release(c.lower);
        globals.release(c.upper);
    }
    globals.release(kRoadOrderVariable);
    globals.release(kRoadTypeVariable);
}

std::vector<frame::TextCriterion> roadTextCriteria(const data::Globals& globals)
{
    std::vector<frame::TextCriterion> out;
    for (const RoadCriterion& c : roadCriteria()) {
        if (!c.date)
            out.push_back({c.field, textOf(globals, c.lower), textOf(globals, c.upper), true});
    }
    return out;
}

std::vector<frame::DateCriterion> roadDateCriteria(const data::Globals& globals)
{
    std::vector<frame::DateCriterion> out;
    for (const RoadCriterion& c : roadCriteria()) {
        if (c.date)
            out.push_back({c.field, dateOf(globals, c.lower), dateOf(globals, c.upper)});
    }
    return out;
}

frame::SortKeys roadReportSortKeys(const QString& type, const QString& order)
{
    const frame::SortKeys bySnowRoute = {QStringLiteral("snroute"), QStringLiteral("route"), QStringLiteral("roadname")};
    if (type == QLatin1String("Snow Routes Report"))
        return bySnowRoute;
    if (order == QLatin1String("Road Name"))
        return {QStringLiteral("roadname")};
    if (order == QLatin1String("Route"))
        return {QStringLiteral("route"), QStringLiteral("roadname")};
    if (order == QLatin1String("Road Section"))
        return {QStringLiteral("loccode")};
    if (order == QLatin1String("Snow Route"))
        return bySnowRoute;
    if (order == QLatin1String("Direction/Section/Road Section"))
        return {QStringLiteral("roaddir"), QStringLiteral("sec"), QStringLiteral("loccode")};
    return {QStringLiteral("twp"), QStringLiteral("route"), QStringLiteral("roadname")};
}

QString roadReportLayout(const QString& type, const QString& order)
{
    const bool township = order == QLatin1String("Township");
    if (type == QLatin1String("Detail"))
        return QStringLiteral("Rdmast");
    if (type == QLatin1String("Road Inspection Report"))
        return township ? QStringLiteral("Rdmastit") : QStringLiteral("Rdmasti");
    if (type == QLatin1String("Landscape Inspection Report"))
        return township ? QStringLiteral("Rdmstit2") : QStringLiteral("Rdmsti2");
    if (type == QLatin1String("Road Evaluation Report"))
        return township ? QStringLiteral("Rdmstit3") : QStringLiteral("Rdmsti3");
    if (type == QLatin1String("Data Entry Form"))
        return QStringLiteral("Rdmastde");
    if (type == QLatin1String("Snow Routes Report"))
        return QStringLiteral("Rdmasts");
    if (type == QLatin1String("Custom One Line Format Report"))
        return QStringLiteral("Rdmastc2");
    return QStringLiteral("Rdmastc");
}

} // namespace roads
