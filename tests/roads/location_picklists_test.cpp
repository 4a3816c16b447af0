// The township, receivable identifier and mail route lists: what one pick writes in each
// caller record they know (and that it writes nothing else), the crash record's narrower city,
// the identifier handed back whatever the order, and the mail route's thirteen cases with the
// prefix rule on rm3head.cityb.

#include "picklist_fixture.h"

namespace roads::test {
namespace {

// A small crash record: the fields the township lists read and write.
dbf::FieldList crashFields()
{
    return {dbf::FieldDef::character("unit", 3), dbf::FieldDef::character("city", 30),
            dbf::FieldDef::character("reportno", 10)};
}

class LocationLists : public PickListFixture {
protected:
    void SetUp() override
    {
        PickListFixture::SetUp();
        create(townshipSchema());
        for (const char* table : {"townr", "mail"})
            create(schemaOf(QString::fromLatin1(table)));
        dbf::TableFile::create(tablePath("oh1").toStdString(), crashFields());
    }

    void addTownship(std::initializer_list<std::pair<const char*, data::Value>> values)
    {
        auto c = openCursor(townshipSchema(), data::Buffering::None);
        addRecord(*c, values);
    }
    void addMailRoute(std::initializer_list<std::pair<const char*, data::Value>> values)
    {
        auto c = openCursor(schemaOf("mail"), data::Buffering::None);
        addRecord(*c, values);
    }

    // A caller record of `table` under `alias`, every field holding its marker.
    data::Cursor& callerRecord(const QString& table, const QString& alias)
    {
        data::Cursor& c =
            table == QLatin1String("oh1") ? ws().openPath(alias, tablePath("oh1")) : openInSet(table, alias);
        c.appendBlank();
        fillWithMarkers(c);
        return c;
    }

    // "field=column ..." read from the first row of `source` in its list's order.
    QMap<QString, QString> expectedFrom(const QString& listName, const QString& written)
    {
        const forms::PickListDescription* d = forms::PickListRegistry::instance().find(listName);
        auto row = std::make_unique<data::Cursor>(d->table.file, tablePath(d->table.file),
                                                  data::TableCatalog::instance().find(d->table.file));
        row->setOrder(d->table.order);
        row->goTop();
        QMap<QString, QString> out;
        for (const QString& item : written.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString field = item.section(QLatin1Char('='), 0, 0);
            const QString column = item.contains(QLatin1Char('=')) ? item.section(QLatin1Char('='), 1) : field;
            out.insert(field, asText(row->value(column)));
        }
        return out;
    }
};

TEST_F(LocationLists, TheTownshipCodeFillsTheCrashCityWithTheNamesFirstThirtyCharacters)
{
    addTownship({{"unit", txt("NWT")}, {"tname", txt("NORTHWESTERN TOWNSHIP OF GREATER HALVORN")},
                 {"city", txt("HALVORN")}, {"state", txt("OH")}, {"zip", txt("45501")}});
    data::Cursor& crash = callerRecord("oh1", "oh1");
    pick("gettwp", "oh1.unit");
    EXPECT_EQ(changedFields(crash),
              (QMap<QString, QString>{{"unit", "NWT"}, {"city", "NORTHWESTERN TOWNSHIP OF GREAT"}}));

    // The township's name picked into the city: the same cut, and the code beside it.
    fillWithMarkers(crash);
    pick("gettname", "oh1.city");
    EXPECT_EQ(changedFields(crash),
              (QMap<QString, QString>{{"unit", "NWT"}, {"city", "NORTHWESTERN TOWNSHIP OF GREAT"}}));
}

TEST_F(LocationLists, TheTownshipCodeOfAMailRouteBringsTheTownshipsAddressBlanksIncluded)
{
    addTownship({{"unit", txt("AB")}, {"tname", txt("ASHFORD")}, {"city", txt("ASHFORD")}, {"state", txt("OH")},
                 {"zip", txt("")}});
    data::Cursor& route = callerRecord("mail", "mail");
    pick("gettwp", "mail.twp");
    EXPECT_EQ(changedFields(route),
              (QMap<QString, QString>{{"twp", "AB"}, {"city", "ASHFORD"}, {"state", "OH"}, {"zip", ""}}));

    // Elsewhere the code goes alone.
    ws().closeAll();
    for (const char* target : {"rm3head.twp", "rm3det.twp", "culvert.unit", "guard.unit"}) {
        const QString alias = QString::fromLatin1(target).section(QLatin1Char('.'), 0, 0);
        data::Cursor& caller = callerRecord(alias, alias);
        pick("gettwp", QString::fromLatin1(target));
        EXPECT_EQ(changedFields(caller),
                  (QMap<QString, QString>{{QString::fromLatin1(target).section(QLatin1Char('.'), 1), "AB"}}))
            << target;
    }
    // A criteria variable gets the code at its width.
    globals().declare("unitb3", txt(""));
    pick("gettwp", "unitb3");
    EXPECT_EQ(globals().text("unitb3"), QStringLiteral("AB "));
}

TEST_F(LocationLists, BothReceivableListsHandBackTheIdentifier)
{
    {
        auto c = openCursor(schemaOf("townr"), data::Buffering::None);
        addRecord(*c, {{"unit", txt("A-100")}, {"tname", txt("ZENITH QUARRY")}, {"balance", dec("12.50")}});
        addRecord(*c, {{"unit", txt("B-200")}, {"tname", txt("ACME PAVING")}, {"balance", dec("0")}});
    }
    globals().declare("brtwp", txt(""));
    pick("gettwpr", "brtwp"); // first by identifier
    EXPECT_EQ(globals().text("brtwp").trimmed(), "A-100");
    pick("gettwpr2", "brtwp"); // first by company name: ACME PAVING
    EXPECT_EQ(globals().text("brtwp").trimmed(), "B-200");

    // Into a field: the identifier, and nothing else of the account.
    data::Cursor& zlog = callerRecord("zlog", "zlog");
    const forms::HandBackResult result = pick("gettwpr2", "zlog.wonumber");
    EXPECT_EQ(result.written, QStringList{"zlog.wonumber"});
    EXPECT_EQ(changedFields(zlog), (QMap<QString, QString>{{"wonumber", "B-200"}}));
}

struct MailCase {
    const char* target;
    const char* table; // the file behind the target's alias
    const char* written;
};

// Each case overwrites its fields from the mail route; the target's own field takes the city.
const MailCase kMailCases[] = {
    {"hinv.city", "hinv", "city mail=tabval state zip twp"},
    {"zlog.city", "zlog", "city state zip twp"},
    {"zname.city", "zname", "city state zip unit=twp"},
    {"rm3head.city", "rm3head", "city state zip twp"},
    {"town.city", "town", "city state zip"},
    {"vemdept.city", "vemdept", "city state zipcode=zip"},
    {"vjob.city", "vjob", "city state zip"},
    {"vjobout.city", "vjobout", "city state zip"},
    {"ttranpay.city", "ttranpay", "city state zip"},
    {"townr.city", "townr", "city state zip"},
    {"rinvloc.city", "rinvloc", "city state zip"},
    {"permits.city", "permits", "city state zip"},
    {"permits.ccity", "permits", "ccity=city cstate=state czip=zip"},
    // No case: the city alone.
    {"culvert.subdiv", "culvert", "subdiv=city"},
    // A longer name runs the case it begins with while exact comparison is off.
    {"rm3head.cityb", "rm3head", "cityb=city state zip twp"},
};

TEST_F(LocationLists, EachMailRouteCaseWritesItsFieldsAndNothingElse)
{
    addMailRoute({{"city", txt("SPRINGFIELD")}, {"tabval", txt("R-7")}, {"state", txt("OH")}, {"zip", txt("45501")},
                  {"twp", txt("ABC")}});
    for (const MailCase& mc : kMailCases) {
        ws().closeAll();
        const QString target = QString::fromLatin1(mc.target);
        data::Cursor& caller = callerRecord(QString::fromLatin1(mc.table), target.section(QLatin1Char('.'), 0, 0));
        const forms::HandBackResult result = pick("getcity", target);
        EXPECT_TRUE(result.ok()) << mc.target << ": " << result.error.toStdString();
        EXPECT_EQ(changedFields(caller), expectedFrom("getcity", QString::fromLatin1(mc.written))) << mc.target;
    }
}

TEST_F(LocationLists, WithExactComparisonOnTheBillingCityIsWrittenAlone)
{
    addMailRoute({{"city", txt("SPRINGFIELD")}, {"state", txt("OH")}, {"zip", txt("45501")}, {"twp", txt("ABC")}});
    data::Cursor& head = callerRecord("rm3head", "rm3head");
    ws().setExact(true);
    pick("getcity", "rm3head.cityb");
    EXPECT_EQ(changedFields(head), (QMap<QString, QString>{{"cityb", "SPRINGFIELD"}}));
    // The worksheet's own city still fills its address.
    pick("getcity", "rm3head.city");
    EXPECT_EQ(changedFields(head), (QMap<QString, QString>{{"cityb", "SPRINGFIELD"}, {"city", "SPRINGFIELD"},
                                                          {"state", "OH"}, {"zip", "45501"}, {"twp", "ABC"}}));
}

TEST_F(LocationLists, AMailRouteOverwritesWithBlanksAndACriteriaVariableGetsTheCityAlone)
{
    addMailRoute({{"city", txt("DAYTON")}, {"state", txt("")}, {"zip", txt("")}, {"twp", txt("")}});
    data::Cursor& town = callerRecord("town", "town");
    pick("getcity", "town.city");
    EXPECT_EQ(changedFields(town), (QMap<QString, QString>{{"city", "DAYTON"}, {"state", ""}, {"zip", ""}}));

    data::Cursor& zname = callerRecord("zname", "zname");
    globals().declare("bcity", txt(""));
    const forms::HandBackResult result = pick("getcity", "bcity");
    EXPECT_EQ(result.written, QStringList{"bcity"});
    EXPECT_EQ(globals().text("bcity").trimmed(), "DAYTON");
    EXPECT_TRUE(changedFields(zname).isEmpty());
}

TEST_F(LocationLists, ACallerHoldingTheListsOwnTableKeepsItsOrderAndRecord)
{
    // The township screens hold `town`, another product's mail route screen `mail`: the lists
    // open those tables under the same names, and the callers must not notice.
    addTownship({{"unit", txt("ZZT")}, {"tname", txt("ASHFORD")}});
    addTownship({{"unit", txt("AAA")}, {"tname", txt("ZEBULON")}});
    addTownship({{"unit", txt("MMM")}, {"tname", txt("MADISON")}});
    addMailRoute({{"city", txt("XENIA")}, {"twp", txt("XEN")}});
    addMailRoute({{"city", txt("ADA")}, {"twp", txt("ADA")}});

    data::Cursor& town = openInSet("town");
    town.setOrder("tunit");
    town.goBottom(); // ZZT, record 1
    ASSERT_EQ(town.recno(), 1);
    data::Cursor& mail = openInSet("mail");
    mail.goTop(); // record order: XENIA
    ws().select("town");

    pick("getcity", "town.city"); // first by city: ADA
    EXPECT_EQ(asText(town.value("city")), "ADA");
    pick("gettwp", "mail.twp"); // first by name: ASHFORD, ZZT, the township just given its city
    EXPECT_EQ(asText(mail.value("twp")), "ZZT");
    EXPECT_EQ(asText(mail.value("city")), "ADA");

    EXPECT_EQ(town.order().toLower(), "tunit");
    EXPECT_EQ(town.recno(), 1);
    EXPECT_EQ(mail.recno(), 1);
    EXPECT_EQ(ws().selected(), "town");
}

TEST_F(LocationLists, DeletedRowsAreNotOffered)
{
    addTownship({{"unit", txt("OLD")}, {"tname", txt("ABANDONED")}});
    addTownship({{"unit", txt("NEW")}, {"tname", txt("BRIGHTON")}});
    {
        auto c = openCursor(townshipSchema(), data::Buffering::None);
        c->go(1);
        c->deleteRecord();
    }
    createSection({{"roadname", txt("AARDVARK LN")}});
    createSection({{"recnum", num(8)}, {"roadname", txt("BIRCH LN")}});
    {
        auto c = openCursor(roadSectionSchema(), data::Buffering::None);
        c->go(1);
        c->deleteRecord();
    }
    globals().declare("unitb3", txt(""));
    globals().declare("roadnameb2", txt(""));
    pick("gettwp", "unitb3");
    pick("getroad", "roadnameb2");
    EXPECT_EQ(globals().text("unitb3"), "NEW");
    EXPECT_EQ(globals().text("roadnameb2").trimmed(), "BIRCH LN");
}

} // namespace
} // namespace roads::test
