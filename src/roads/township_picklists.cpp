#include "roads/township_picklists.h"

#include "forms/pick_list_registry.h"

namespace roads {

namespace {

forms::PickListDescription townshipList(const char* name, const QString& key)
{
    forms::PickListDescription d;
    d.name = QString::fromLatin1(name);
    d.caption = d.heading = QStringLiteral("Select Township");
    d.table.alias = QStringLiteral("town");
    d.table.file = QStringLiteral("town");
    d.table.order = QStringLiteral("tname");
    d.key = key;
    d.handBack.fallback = forms::Fallback::WriteField;
    return d;
}

} // namespace

forms::PickListDescription gettwp()
{
    using namespace forms;
    auto d = townshipList("gettwp", QStringLiteral("unit"));
    // Four labels over five columns: the code's label stands for the name beside it too.
    d.columns = {
        {QStringLiteral("unit"), QStringLiteral("Township"), 70},
        {QStringLiteral("tname"), QString(), 280},
        {QStringLiteral("city"), QStringLiteral("City"), 140},
        {QStringLiteral("state"), QStringLiteral("State"), 50},
        {QStringLiteral("zip"), QStringLiteral("Zip"), 90},
    };
    d.handBack.keyRules = {
        assignVariable(stem(QStringLiteral("unit"), 1)),
        assignVariable(stem(QStringLiteral("unit"), 2)),
        assignVariable(stem(QStringLiteral("unit"), 3)),
        assignVariable(stem(QStringLiteral("twp"), 2)),
    };
    d.handBack.companions = {
        // The crash record's city is narrower than the name: the name's first characters.
        {plain(QStringLiteral("oh1.unit")), {fill(QStringLiteral("city"), QStringLiteral("tname"))}},
        {plain(QStringLiteral("mail.twp")),
         {fill(QStringLiteral("city"), QStringLiteral("city")), fill(QStringLiteral("state"), QStringLiteral("state")),
          fill(QStringLiteral("zip"), QStringLiteral("zip"))}},
    };
    return d;
}

forms::PickListDescription gettname()
{
    using namespace forms;
    auto d = townshipList("gettname", QStringLiteral("tname"));
    d.columns = {
        {QStringLiteral("tname"), QStringLiteral("Township"), 300},
        {QStringLiteral("unit"), QString(), 70},
    };
    // No criteria variable of this product takes a township name; only "fake" names one.
    d.handBack.keyRules = {assignVariable(stem(QStringLiteral("fake"), 1))};
    d.handBack.companions = {
        {plain(QStringLiteral("oh1.city")), {fill(QStringLiteral("unit"), QStringLiteral("unit"))}},
    };
    return d;
}

void registerTownshipPickLists()
{
    auto& registry = forms::PickListRegistry::instance();
    registry.add(gettwp());
    registry.add(gettname());
}

} // namespace roads
