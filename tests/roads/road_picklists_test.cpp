// The road-location lists as they are registered: what each shows (caption, heading, table,
// alias, order, filter, columns and their labels, key), which targets each takes as a criteria
// variable and which as a field, and the snow-route list's own filter.

#include "picklist_fixture.h"

#include "forms/description_check.h"
#include "forms/pick_list_model.h"

#include <QStringList>

namespace roads::test {
namespace {

struct Shown {
    const char* name;
    const char* caption;
    const char* heading;
    const char* alias;
    const char* file;
    const char* order;
    const char* key;
    // "field:Label" left to right; "field:" where the list shows no label above the column.
    const char* columns;
};

const Shown kShown[] = {
    {"getroad", "Select Road Section", "Select Road Section By Road Name", "rdmasts", "rdmast", "RR", "roadname",
     "roadname:Road Name|route:Route|loccode:Road Sec.|fromloc:From Location|toloc:To Location|type:Type"},
    {"getroute", "Select Road Section", "Select Road Section by Route", "rdmasts", "rdmast", "ROUTE", "route",
     "route:Route|roadname:Road Name|loccode:Road Sec.|fromloc:From Location|toloc:To Location|type:Type"},
    {"getrdsec", "Select Road Section", "Select Road Section ", "rdmasts", "rdmast", "loccode", "loccode",
     "loccode:Road Sec.|route:Route|roadname:Road Name|fromloc:From Location|toloc:To Location|type:Type"},
    {"getrdblc", "Select Road Section", "Select Road Beginning Location", "rdmasts", "rdmast", "fromloc", "fromloc",
     "fromloc:From Location|toloc:To Location|loccode:Road Sec.|route:Route|roadname:Road Name|type:Type"},
    {"getrdelc", "Select Road Section", "Select Road Ending Location", "rdmasts", "rdmast", "toloc", "toloc",
     "toloc:To Location|fromloc:From Location|loccode:Road Sec.|route:Route|roadname:Road Name|type:Type"},
    {"getsubd", "Select Road Section", "Select Subdivision ", "rdmasts", "rdmast", "subdiv", "subdiv",
     "subdiv:Subdivision|loccode:Location|route:Route|roadname:Road Name|fromloc:From Location|toloc:"},
    {"getsnrte", "Select Road Section", "Select Snow Route ", "rdmast2", "rdmast", "ROUTE", "snroute",
     "snroute:Snow Route|roadname:Road Name|loccode:Road Sec.|fromloc:From Location|toloc:To Location|type:Type"},
    {"gettwp", "Select Township", "Select Township", "town", "town", "tname", "unit",
     "unit:Township|tname:|city:City|state:State|zip:Zip"},
    {"gettname", "Select Township", "Select Township", "town", "town", "tname", "tname", "tname:Township|unit:"},
    {"gettwpr", "Select A/R Identifier", "Select A/R Identifier", "townr2", "townr", "tunit", "unit",
     "unit:A/R ID|tname:|balance:Current Balance"},
    {"gettwpr2", "Select A/R Identifier", "Select A/R Identifier", "townr2", "townr", "tname", "unit",
     "tname:A/R NAME|unit:A/R ID|balance:Current Balance"},
    {"getcity", "Select Mail Route", "Select Mail Route (by City)", "mail", "mail", "city", "city",
     "city:City|tabval:Mail Route|state:State|zip:Zip|twp:Twp"},
};

QString columnsOf(const forms::PickListDescription& d)
{
    QStringList out;
    for (const forms::PickColumn& c : d.columns)
        out << c.field + QLatin1Char(':') + c.label;
    return out.join(QLatin1Char('|'));
}

class RoadLocationLists : public PickListFixture {};

TEST_F(RoadLocationLists, EachListShowsItsTableInItsOrder)
{
    for (const Shown& s : kShown) {
        const forms::PickListDescription* d = forms::PickListRegistry::instance().find(QString::fromLatin1(s.name));
        ASSERT_NE(d, nullptr) << s.name;
        EXPECT_EQ(d->caption, QString::fromLatin1(s.caption)) << s.name;
        EXPECT_EQ(d->heading, QString::fromLatin1(s.heading)) << s.name;
        EXPECT_EQ(d->table.alias, QString::fromLatin1(s.alias)) << s.name;
        EXPECT_EQ(d->table.file, QString::fromLatin1(s.file)) << s.name;
        EXPECT_EQ(d->table.order, QString::fromLatin1(s.order)) << s.name;
        EXPECT_EQ(d->key, QString::fromLatin1(s.key)) << s.name;
        EXPECT_EQ(columnsOf(*d), QString::fromLatin1(s.columns)) << s.name;
        // Only the snow routes are filtered.
        EXPECT_EQ(d->table.filter.isEmpty(), QByteArray(s.name) != "getsnrte") << s.name;
        EXPECT_EQ(forms::checkPickList(*d), QStringList()) << s.name;
    }
    // Only the receivable lists carry "Sort by:" buttons, each pointing at the other.
    for (const forms::PickListDescription* d : forms::PickListRegistry::instance().all()) {
        if (d->name.startsWith(QLatin1String("gettwpr")))
            EXPECT_EQ(d->sortButtons.size(), 2u) << d->name.toStdString();
        else
            EXPECT_TRUE(d->sortButtons.empty()) << d->name.toStdString();
    }
}

TEST_F(RoadLocationLists, EveryOrderAndColumnIsOneTheTableHas)
{
    // Open each list's session over its table: an order, a filter or a column the table lacks
    // would throw here, long before a user met it.
    createSection();
    create(townshipSchema());
    for (const char* table : {"townr", "mail"})
        create(schemaOf(QString::fromLatin1(table)));
    for (const Shown& s : kShown) {
        const forms::PickListDescription* d = forms::PickListRegistry::instance().find(QString::fromLatin1(s.name));
        forms::LookupContext context{ws(), globals(), QStringLiteral("nothing.here"), nullptr};
        try {
            forms::PickListSession session(*d, context);
            EXPECT_EQ(session.model().columnCount(), int(d->columns.size())) << s.name;
            for (int i = 0; i < int(d->columns.size()); ++i)
                EXPECT_EQ(session.model().headerData(i, Qt::Horizontal).toString(), d->columns[size_t(i)].label)
                    << s.name << " column " << i;
        } catch (const std::exception& e) {
            ADD_FAILURE() << s.name << ": " << e.what();
        }
    }
    EXPECT_TRUE(ws().aliases().isEmpty());
}

// Which targets a list takes as a criteria variable (the key is assigned to it, padded to the
// key's width) and which as a field of the caller's record.
struct Target {
    const char* list;
    const char* target;
    bool variable;
};

const Target kTargets[] = {
    // getroad: "road" at 1, "rdnam" at 2, "road" at 2 and 3, "rdname" at 3.
    {"getroad", "roadnameb", true},       {"getroad", "roadnamee2", true},     {"getroad", "roadnameb6", true},
    {"getroad", "brdname7", true},        {"getroad", "erdname7", true},       {"getroad", "roadcb", true},
    {"getroad", "xxroad", true},          {"getroad", "xxrdname", true},       {"getroad", "roa", false},
    {"getroad", "rdmast.roadname", false}, {"getroad", "zlog.rdname", false},
    // getroute: "rout" at 1, 2 and 3.
    {"getroute", "routeb2", true},        {"getroute", "eroute7", true},       {"getroute", "srouteb2", true},
    {"getroute", "xxroute", true},        {"getroute", "rou", false},          {"getroute", "rm3det.route", false},
    // getrdsec: "locc" at 1, "loc" at 2 and 3, "roadsec" at 2.
    {"getrdsec", "loccodb2", true},       {"getrdsec", "loccode2", true},      {"getrdsec", "bloc7", true},
    {"getrdsec", "eloc7", true},          {"getrdsec", "xroadsec", true},      {"getrdsec", "loc", false},
    {"getrdsec", "rm3det.loccode", false}, {"getrdsec", "rm3head.roadsec", false},
    // getrdblc and getrdelc: "bloc" and "eloc" at 2 only.
    {"getrdblc", "xbloc", true},          {"getrdblc", "bloc7", false},        {"getrdblc", "rm3det.bloc", false},
    {"getrdelc", "xeloc", true},          {"getrdelc", "eloc7", false},        {"getrdelc", "rm3det.eloc", false},
    // getsubd: "subdiv" at 1, 3 and 2.
    {"getsubd", "subdivb", true},         {"getsubd", "bsubdiv", true},        {"getsubd", "bbsubdiv", true},
    {"getsubd", "subdi", false},          {"getsubd", "rdmast.subdiv", false}, {"getsubd", "permits.subdiv", false},
    // getsnrte: "srout" at 1, "snrout" at 2.
    {"getsnrte", "srouteb2", true},       {"getsnrte", "bsnroute7", true},     {"getsnrte", "rdmast.snroute", false},
    // gettwp: "unit" at 1, 2 and 3, "twp" at 2; names compare without regard to case.
    {"gettwp", "unitb2", true},           {"gettwp", "unitb3", true},          {"gettwp", "btwp7", true},
    {"gettwp", "xxunit", true},           {"gettwp", "UNITB", true},           {"gettwp", "rm3head.twp", false},
    {"gettwp", "culvert.unit", false},
    // gettname: "fake" at 1 only.
    {"gettname", "fakename", true},       {"gettname", "culvert.subdiv", false},
    // The receivable lists: "rtwp" at 2, "unit" at 2, "billto" at 1.
    {"gettwpr", "brtwp", true},           {"gettwpr", "xunit", true},          {"gettwpr", "billto", true},
    {"gettwpr2", "brtwp", true},          {"gettwpr", "zname.vendorno", false}, {"gettwpr2", "rm3head.invoice", false},
    // getcity: "city" at 2.
    {"getcity", "bcity", true},           {"getcity", "zname.city", false},    {"getcity", "city", false},
};

TEST_F(RoadLocationLists, CriteriaNamesTakeTheKeyAsStoredOtherNamesAreFields)
{
    createSection();
    create(townshipSchema());
    for (const char* table : {"townr", "mail"})
        create(schemaOf(QString::fromLatin1(table)));
    {
        auto town = openCursor(townshipSchema(), data::Buffering::None);
        addRecord(*town, {{"unit", txt("AB")}, {"tname", txt("ASHFORD")}});
        auto townr = openCursor(schemaOf("townr"), data::Buffering::None);
        addRecord(*townr, {{"unit", txt("AR-1")}, {"tname", txt("ACME PAVING")}});
        auto mail = openCursor(schemaOf("mail"), data::Buffering::None);
        addRecord(*mail, {{"city", txt("SPRINGFIELD")}});
    }
    for (const Target& t : kTargets) {
        ws().closeAll();
        const QString target = QString::fromLatin1(t.target);
        const forms::PickListDescription* d = forms::PickListRegistry::instance().find(QString::fromLatin1(t.list));
        ASSERT_NE(d, nullptr) << t.list;
        const dbf::FieldDef* keyField = nullptr;
        for (const dbf::FieldDef& f : schemaOf(d->table.file).fields)
            if (QString::fromStdString(f.name).compare(d->key, Qt::CaseInsensitive) == 0)
                keyField = &f;
        ASSERT_NE(keyField, nullptr) << t.list;

        const QString alias = target.section(QLatin1Char('.'), 0, 0);
        data::Cursor* caller = nullptr;
        if (target.contains(QLatin1Char('.'))) {
            caller = &openInSet(alias, alias);
            // The road master is its own list's table: the caller stays on its section rather
            // than adding a blank one the list would show first.
            if (alias == QLatin1String("rdmast"))
                caller->goTop();
            else
                caller->appendBlank();
        } else {
            globals().declare(target, data::Value::text(QStringLiteral("~")));
        }
        const forms::HandBackResult result = pick(QString::fromLatin1(t.list), target);
        ASSERT_TRUE(result.ok()) << t.list << " " << t.target << ": " << result.error.toStdString();

        if (t.variable) {
            // The key as stored: at the key field's full width, blanks kept.
            const QString value = globals().text(target);
            EXPECT_EQ(value.size(), int(keyField->length)) << t.list << " " << t.target;
            EXPECT_NE(value.trimmed(), QStringLiteral("~")) << t.list << " " << t.target;
            EXPECT_EQ(result.written, QStringList{target}) << t.list << " " << t.target;
        } else if (caller) {
            EXPECT_FALSE(result.written.isEmpty()) << t.list << " " << t.target;
            EXPECT_EQ(result.written.value(0).toLower(), target.toLower()) << t.list << " " << t.target;
            EXPECT_FALSE(caller->value(target.section(QLatin1Char('.'), 1)).asText().trimmed().isEmpty())
                << t.list << " " << t.target;
        } else {
            // A bare name that no stem takes is a field name that names nothing: nothing written.
            EXPECT_EQ(globals().text(target), QStringLiteral("~")) << t.list << " " << t.target;
            EXPECT_TRUE(result.written.isEmpty()) << t.list << " " << t.target;
        }
        if (!target.contains(QLatin1Char('.')))
            globals().remove(target);
    }
}

TEST_F(RoadLocationLists, TheSnowRouteListOffersOnlySectionsThatAreTheirOwnSnowRoute)
{
    struct Section {
        int recnum;
        const char* route;
        const char* snroute;
        bool listed;
    };
    const Section sections[] = {
        {1, "SR 12", "SR 12", true},
        {2, "SR 5", "SR 9", false},   // another section's snow route
        {3, "", "", false},           // no route at all
        {4, "SR 1", "SR 12", false},  // a route that is only the beginning of the snow route
        {5, "CR 40", "CR 40", true},
        {6, "", "SR 12", false},
    };
    for (const Section& s : sections)
        createSection({{"recnum", num(s.recnum)}, {"route", txt(s.route)}, {"snroute", txt(s.snroute)}});

    forms::LookupContext context{ws(), globals(), QStringLiteral("bsnroute7"), nullptr};
    QStringList listed;
    {
        forms::PickListSession session(*forms::PickListRegistry::instance().find("getsnrte"), context);
        for (int row = 0; row < session.model().rowCount(); ++row)
            listed << session.model().data(session.model().index(row, 0)).toString().trimmed();
    }
    // In route order.
    EXPECT_EQ(listed, (QStringList{"CR 40", "SR 12"}));

    // The snow-route target of the road section screen is a field, and takes nothing more: the
    // screen on section 2 (route SR 5) picks SR 12.
    data::Cursor& rdmast = openInSet("rdmast");
    rdmast.goTop();
    rdmast.skip(1);
    ASSERT_EQ(recnumOf(rdmast), 2);
    ws().select("rdmast");
    const forms::HandBackResult result = pick("getsnrte", "rdmast.snroute", 1);
    EXPECT_EQ(result.written, QStringList{"rdmast.snroute"});
    EXPECT_EQ(asText(rdmast.value("snroute")), "SR 12");
    EXPECT_EQ(asText(rdmast.value("route")), "SR 5");
    EXPECT_EQ(recnumOf(rdmast), 2);
}

TEST_F(RoadLocationLists, ASnowRouteListWithNoSnowRouteIsEmptyAndAPickOnItWritesNothing)
{
    createSection({{"route", txt("SR 5")}, {"snroute", txt("")}});
    globals().declare("bsnroute7", data::Value::text(QStringLiteral("~")));
    forms::LookupContext context{ws(), globals(), QStringLiteral("bsnroute7"), nullptr};
    forms::PickListSession session(*forms::PickListRegistry::instance().find("getsnrte"), context);
    EXPECT_EQ(session.model().rowCount(), 0);
    EXPECT_FALSE(session.handBack(0));
    EXPECT_EQ(globals().text("bsnroute7"), QStringLiteral("~"));
}

} // namespace
} // namespace roads::test
