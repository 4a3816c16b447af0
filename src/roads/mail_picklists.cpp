#include "roads/mail_picklists.h"

#include "forms/pick_list_registry.h"

namespace roads {

namespace {

forms::CompanionFill copy(const char* target, const char* source)
{
    return forms::fill(QString::fromLatin1(target), QString::fromLatin1(source));
}

// The usual case: state and zip under their own names.
forms::CompanionCase stateAndZip(const char* name)
{
    return {forms::plain(QString::fromLatin1(name)), {copy("state", "state"), copy("zip", "zip")}};
}

} // namespace

forms::PickListDescription getcity()
{
    using namespace forms;
    PickListDescription d;
    d.name = QStringLiteral("getcity");
    d.caption = QStringLiteral("Select Mail Route");
    d.heading = QStringLiteral("Select Mail Route (by City)");
    d.table.alias = QStringLiteral("mail");
    d.table.file = QStringLiteral("mail");
    d.table.order = QStringLiteral("city");
    d.key = QStringLiteral("city");
    d.columns = {
        {QStringLiteral("city"), QStringLiteral("City"), 150},
        {QStringLiteral("tabval"), QStringLiteral("Mail Route"), 100},
        {QStringLiteral("state"), QStringLiteral("State"), 50},
        {QStringLiteral("zip"), QStringLiteral("Zip"), 90},
        {QStringLiteral("twp"), QStringLiteral("Twp"), 50},
    };
    d.handBack.keyRules = {assignVariable(stem(QStringLiteral("city"), 2))};
    d.handBack.fallback = Fallback::WriteField;
    d.handBack.companions = {
        {plain(QStringLiteral("hinv.city")),
         {copy("mail", "tabval"), copy("state", "state"), copy("zip", "zip"), copy("twp", "twp")}},
        {plain(QStringLiteral("zlog.city")), {copy("state", "state"), copy("zip", "zip"), copy("twp", "twp")}},
        {plain(QStringLiteral("zname.city")), {copy("state", "state"), copy("zip", "zip"), copy("unit", "twp")}},
        {plain(QStringLiteral("rm3head.city")), {copy("state", "state"), copy("zip", "zip"), copy("twp", "twp")}},
        stateAndZip("town.city"),
        {plain(QStringLiteral("vemdept.city")), {copy("state", "state"), copy("zipcode", "zip")}},
        stateAndZip("vjob.city"),
        stateAndZip("vjobout.city"),
        stateAndZip("ttranpay.city"),
        stateAndZip("townr.city"),
        stateAndZip("rinvloc.city"),
        stateAndZip("permits.city"),
        {plain(QStringLiteral("permits.ccity")), {copy("cstate", "state"), copy("czip", "zip")}},
    };
    return d;
}

void registerMailPickLists()
{
    forms::PickListRegistry::instance().add(getcity());
}

} // namespace roads
