#pragma once
// The pick-lists the forms tests drive, over a small township master: shaped as a subsystem
// declares its lists (a code list handing back the code to criteria variables and fields with
// companion fills into a crash record and a mail route, a name list handing back the name), so
// the engine is tested on real shapes without building any subsystem.

#include "forms/pick_list.h"

#include "data/table_schema.h"

namespace forms::test {

// town: what the lists show and the companion fills copy, in the widths a township master has.
inline data::TableSchema townshipSchema()
{
    using dbf::FieldDef;
    data::TableSchema s;
    s.name = QStringLiteral("town");
    s.description = QStringLiteral("Townships");
    s.fields = {
        FieldDef::character("unit", 3),  FieldDef::character("tname", 40),    FieldDef::character("city", 15),
        FieldDef::character("state", 2), FieldDef::character("zip", 10),      FieldDef::character("phone", 12),
        FieldDef::character("fax", 12),  FieldDef::character("comments", 30), FieldDef::numeric("balance", 12, 2),
        FieldDef::memo("notes"),
    };
    s.orders = {
        {QStringLiteral("tunit"), QStringLiteral("UPPER(unit)")},
        {QStringLiteral("tname"), QStringLiteral("UPPER(tname)")},
    };
    return s;
}

// mail: a caller whose township pick fills its city, state and zip.
inline dbf::FieldList mailRouteFields()
{
    using dbf::FieldDef;
    return {FieldDef::character("city", 15), FieldDef::character("tabval", 10), FieldDef::character("state", 2),
            FieldDef::character("zip", 10), FieldDef::character("twp", 3)};
}

inline PickListDescription townshipList(const char* name, const QString& key)
{
    PickListDescription d;
    d.name = QString::fromLatin1(name);
    d.caption = d.heading = QStringLiteral("Select Township");
    d.table.alias = QStringLiteral("town");
    d.table.file = QStringLiteral("town");
    d.table.order = QStringLiteral("tname");
    d.key = key;
    d.handBack.fallback = Fallback::WriteField;
    return d;
}

inline PickListDescription gettwp()
{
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

inline PickListDescription gettname()
{
    auto d = townshipList("gettname", QStringLiteral("tname"));
    d.columns = {
        {QStringLiteral("tname"), QStringLiteral("Township"), 300},
        {QStringLiteral("unit"), QString(), 70},
    };
    d.handBack.keyRules = {assignVariable(stem(QStringLiteral("fake"), 1))};
    d.handBack.companions = {
        {plain(QStringLiteral("oh1.city")), {fill(QStringLiteral("unit"), QStringLiteral("unit"))}},
    };
    return d;
}

} // namespace forms::test
