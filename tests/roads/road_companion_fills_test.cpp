// Companion fills of the road-section lists: for every caller record the lists know, which
// fields one pick writes (and that it writes no other), the culvert's log point rule, the owner
// rule on the response log, blanks copied, criteria variables and prefix names.

#include "picklist_fixture.h"

#include <QStringList>

namespace roads::test {
namespace {

// A small crash record: the fields the road and township lists write.
dbf::FieldList crashFields()
{
    return {dbf::FieldDef::character("roadname", 32), dbf::FieldDef::character("route", 7),
            dbf::FieldDef::character("unit", 3), dbf::FieldDef::character("city", 30),
            dbf::FieldDef::character("reportno", 10)};
}

// The field sets, as the record owners' layouts name them ("field=column", or a name that is
// the same in both; "field:text" for a computed value, "_" standing for a blank in it).
const char* const kWorksheetHeader =
    "rdname=roadname rtno=route roadsec=loccode bloc=fromloc eloc=toloc log_point=beglog elog=endlog distrct sec twp length";
const char* const kWorksheetLine =
    "rdname=roadname route loccode bloc=fromloc eloc=toloc blog=beglog elog=endlog distrct sec twp length";
const char* const kProject = "roadname route loccode fromloc toloc twp beglog endlog length width sec distrct indate "
                             "type class cond surfmat adt truckpct inspector priority=pavecond";
const char* const kCulvert = "road_name=roadname route_no=route loccode fromloc toloc subdiv unit=twp log_point=beglog";
const char* const kGuard = "road_name=roadname route_no=route loccode fromloc toloc unit=twp log_point=beglog endlog";
const char* const kGuardKeepingRoute = "road_name=roadname loccode fromloc toloc unit=twp log_point=beglog endlog";
const char* const kSign = "road_name=roadname route_no=route roaddir loccode fromloc subdiv";

struct FillCase {
    const char* list;
    const char* target;  // the lookup target, alias.field
    const char* table;   // the file behind the target's alias
    QString written;     // every field the pick may change
    const char* owner = "Department of Roads";
};

QString joined(std::initializer_list<const char*> parts)
{
    QStringList out;
    for (const char* p : parts)
        out << QString::fromLatin1(p);
    return out.join(QLatin1Char(' '));
}

const char* const kOrvel = "Orvel County Engineer";

std::vector<FillCase> fillCases()
{
    return {
        // getroad
        {"getroad", "oh1.roadname", "oh1", "roadname route"},
        {"getroad", "zlog.rdname", "zlog", "rdname=roadname route twp loccode location=fromloc toloc log_point=beglog"},
        {"getroad", "culvert.road_name", "culvert", kCulvert},
        {"getroad", "guard.road_name", "guard", kGuard},
        {"getroad", "sign.road_name", "sign", kSign},
        {"getroad", "signpic.road_name", "signpic", kSign},
        {"getroad", "sign2.road_name", "sign", kSign},
        {"getroad", "sign.inter_road", "sign", "inter_road=roadname inter_rout=route"},
        {"getroad", "rm3head.rdname", "rm3head", kWorksheetHeader},
        {"getroad", "rm3det.rdname", "rm3det", kWorksheetLine},
        {"getroad", "rm3time.rdname", "rm3time", kWorksheetLine},
        {"getroad", "hinv.roadname", "hinv", "roadname route twp subdiv factor"},
        {"getroad", "project.roadname", "project", kProject},
        {"getroad", "permits.roadname", "permits", "roadname route twp subdiv"},
        // getroute
        {"getroute", "oh1.route", "oh1", "route roadname"},
        {"getroute", "zlog.route", "zlog", "route rdname=roadname twp loccode location=fromloc toloc log_point=beglog"},
        {"getroute", "culvert.route_no", "culvert", kCulvert},
        {"getroute", "guard.route_no", "guard", kGuard},
        {"getroute", "sign.route_no", "sign", kSign},
        {"getroute", "sign2.route_no", "sign", "route_no=route"},
        {"getroute", "signpic.route_no", "signpic", "route_no=route"},
        {"getroute", "sign.inter_rout", "sign", "inter_rout=route inter_road=roadname"},
        {"getroute", "rm3head.rtno", "rm3head", kWorksheetHeader},
        {"getroute", "rm3det.route", "rm3det", kWorksheetLine},
        {"getroute", "rm3time.route", "rm3time", kWorksheetLine},
        {"getroute", "hinv.route", "hinv", "route roadname twp subdiv factor"},
        {"getroute", "project.route", "project", kProject},
        {"getroute", "permits.route", "permits", "route roadname twp subdiv"},
        // getrdsec
        {"getrdsec", "zlog.loccode", "zlog", "loccode route rdname=roadname twp location=fromloc toloc log_point=beglog"},
        {"getrdsec", "sign.loccode", "sign", kSign},
        {"getrdsec", "sign2.loccode", "sign", kSign},
        {"getrdsec", "signpic.loccode", "signpic", "loccode"},
        {"getrdsec", "culvert.loccode", "culvert", kCulvert},
        {"getrdsec", "guard.loccode", "guard", kGuard},
        {"getrdsec", "rm3det.loccode", "rm3det", kWorksheetLine},
        {"getrdsec", "rm3time.loccode", "rm3time", kWorksheetLine},
        {"getrdsec", "rm3head.roadsec", "rm3head", kWorksheetHeader},
        {"getrdsec", "project.loccode", "project", kProject},
        // getrdblc
        {"getrdblc", "zlog.location", "zlog", "location=fromloc route rdname=roadname twp loccode toloc log_point=beglog"},
        {"getrdblc", "sign.fromloc", "sign", kSign},
        {"getrdblc", "signpic.fromloc", "signpic", kSign},
        {"getrdblc", "sign2.fromloc", "sign", kSign},
        {"getrdblc", "culvert.fromloc", "culvert", kCulvert},
        {"getrdblc", "guard.fromloc", "guard", kGuardKeepingRoute},
        {"getrdblc", "rm3det.bloc", "rm3det", kWorksheetLine},
        {"getrdblc", "rm3head.bloc", "rm3head", kWorksheetHeader},
        {"getrdblc", "project.fromloc", "project", kProject},
        {"getrdblc", "rm3time.bloc", "rm3time", "bloc=fromloc"},
        // getrdelc
        {"getrdelc", "culvert.toloc", "culvert", kCulvert},
        {"getrdelc", "guard.toloc", "guard", kGuardKeepingRoute},
        {"getrdelc", "rm3det.eloc", "rm3det", kWorksheetLine},
        {"getrdelc", "rm3head.eloc", "rm3head", kWorksheetHeader},
        {"getrdelc", "project.toloc", "project", kProject},
        {"getrdelc", "zlog.toloc", "zlog", "toloc location=fromloc route rdname=roadname twp loccode log_point=beglog"},
        {"getrdelc", "rm3time.eloc", "rm3time", "eloc=toloc"},
        // getsubd
        {"getsubd", "zlog.loccode", "zlog", "loccode=subdiv location:ELM_AVE-OAK_DR"},
        {"getsubd", "permits.subdiv", "permits", "subdiv route twp roadname"},
        {"getsubd", "culvert.subdiv", "culvert", "subdiv"},
        // The owner rule holds back the response log's location in three lists only.
        {"getroad", "zlog.rdname", "zlog", "rdname=roadname route twp loccode", kOrvel},
        {"getroute", "zlog.route", "zlog", "route rdname=roadname twp loccode", kOrvel},
        {"getrdsec", "zlog.loccode", "zlog", "loccode route rdname=roadname twp", kOrvel},
        {"getrdblc", "zlog.location", "zlog", "location=fromloc route rdname=roadname twp loccode toloc log_point=beglog", kOrvel},
        {"getrdelc", "zlog.toloc", "zlog", "toloc location=fromloc route rdname=roadname twp loccode log_point=beglog", kOrvel},
        {"getroad", "zlog.rdname", "zlog", "rdname=roadname route twp loccode location=fromloc toloc log_point=beglog",
         "orvel County Engineer"},
        {"getroad", "zlog.rdname", "zlog", "rdname=roadname route twp loccode location=fromloc toloc log_point=beglog", "Orve"},
        // The snow-route list copies nothing more.
        {"getsnrte", "rdmast.snroute", "rdmast", "snroute"},
    };
}

class CompanionFills : public PickListFixture {
protected:
    // The values a pick should leave in the caller's record: field -> text.
    QMap<QString, QString> expected(const QString& written)
    {
        auto section = openCursor(roadSectionSchema(), data::Buffering::None);
        section->goTop();
        QMap<QString, QString> out;
        for (const QString& item : written.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const int colon = item.indexOf(QLatin1Char(':'));
            if (colon > 0) {
                out.insert(item.left(colon), item.mid(colon + 1).replace(QLatin1Char('_'), QLatin1Char(' ')));
                continue;
            }
            const QString field = item.section(QLatin1Char('='), 0, 0);
            const QString column = item.contains(QLatin1Char('=')) ? item.section(QLatin1Char('='), 1) : field;
            out.insert(field, asText(section->value(column)));
        }
        return out;
    }

    data::Cursor& callerRecord(const QString& table, const QString& alias)
    {
        if (table == QLatin1String("oh1") && !QFile::exists(tablePath("oh1")))
            dbf::TableFile::create(tablePath("oh1").toStdString(), crashFields());
        data::Cursor& c = table == QLatin1String("oh1")
                              ? ws().openPath(alias, tablePath("oh1"))
                              : openInSet(table, alias);
        c.appendBlank();
        fillWithMarkers(c);
        return c;
    }
};

TEST_F(CompanionFills, EachCaseWritesItsFieldSetAndNothingElse)
{
    createSection();
    for (const FillCase& fc : fillCases()) {
        const QString target = QString::fromLatin1(fc.target);
        const QString alias = target.section(QLatin1Char('.'), 0, 0);
        globals().set("cfcompany", data::Value::text(fc.owner));
        ws().closeAll();
        data::Cursor& caller = callerRecord(QString::fromLatin1(fc.table), alias);
        const forms::HandBackResult result = pick(QString::fromLatin1(fc.list), target);
        EXPECT_TRUE(result.ok()) << fc.list << " " << fc.target << ": " << result.error.toStdString();
        EXPECT_EQ(changedFields(caller), expected(fc.written)) << fc.list << " " << fc.target << " (" << fc.owner << ")";
    }
}

TEST_F(CompanionFills, ACulvertKeepsItsLogPointWhenTheSectionHasNoneAGuardrailDoesNot)
{
    createSection({{"beglog", dec("0")}});
    ws().closeAll();
    data::Cursor& culvert = openInSet("culvert");
    culvert.appendBlank();
    culvert.setValue("log_point", dec("4.2000"));
    data::Cursor& guard = openInSet("guard");
    guard.appendBlank();
    guard.setValue("log_point", dec("4.2000"));

    pick("getroad", "culvert.road_name");
    pick("getroad", "guard.road_name");
    EXPECT_EQ(culvert.value("log_point").asNumber(), *dbf::Decimal::parse("4.2"));
    EXPECT_EQ(guard.value("log_point").asNumber(), dbf::Decimal::fromInt(0));
    EXPECT_EQ(culvert.value("road_name").asText().trimmed(), "MAIN STREET");
}

TEST_F(CompanionFills, BlanksAreCopiedToo)
{
    createSection({{"toloc", txt("")}, {"subdiv", txt("")}});
    ws().closeAll();
    data::Cursor& head = openInSet("rm3head");
    head.appendBlank();
    fillWithMarkers(head);
    data::Cursor& culvert = openInSet("culvert");
    culvert.appendBlank();
    fillWithMarkers(culvert);
    pick("getroad", "rm3head.rdname");
    pick("getroute", "culvert.route_no");
    EXPECT_EQ(asText(head.value("eloc")), "");
    EXPECT_EQ(asText(culvert.value("toloc")), "");
    EXPECT_EQ(asText(culvert.value("subdiv")), "");
    // A blank pair still joins with the hyphen.
    data::Cursor& zlog = openInSet("zlog");
    zlog.appendBlank();
    ws().close("rdmast");
    auto section = openCursor(roadSectionSchema(), data::Buffering::None);
    section->goTop();
    section->setValue("fromloc", txt(""));
    pick("getsubd", "zlog.loccode");
    EXPECT_EQ(asText(zlog.value("location")), "-");
}

TEST_F(CompanionFills, ACriteriaVariableGetsTheKeyAsStoredAndNoFill)
{
    createSection();
    ws().closeAll();
    data::Cursor& head = openInSet("rm3head");
    head.appendBlank();
    fillWithMarkers(head);
    const std::pair<const char*, const char*> criteria[] = {
        {"getroad", "roadnameb2"}, {"getroute", "routeb2"}, {"getrdsec", "bloc7"}, {"getroute", "srouteb2"},
        {"getsnrte", "srouteb2"},
    };
    for (const auto& [list, variable] : criteria) {
        globals().declare(variable, data::Value::text(""));
        pick(list, variable);
    }
    EXPECT_EQ(globals().text("roadnameb2"), QString("MAIN STREET").leftJustified(32));
    EXPECT_EQ(globals().text("routeb2"), QString("SR 12").leftJustified(7));
    EXPECT_EQ(globals().text("bloc7"), QString("LC-100").leftJustified(15));
    // The same name takes the key of whichever list its dispatcher opens.
    EXPECT_EQ(globals().text("srouteb2"), QString("SR 12").leftJustified(7));
    EXPECT_TRUE(changedFields(head).isEmpty());
}

TEST_F(CompanionFills, ALongerNameRunsTheCaseOnlyWhileExactComparisonIsOff)
{
    createSection();
    ws().closeAll();
    data::Cursor& det = openInSet("rm3det");
    det.appendBlank();
    fillWithMarkers(det);
    // No such field: the key goes nowhere, but the case of rm3det.route takes the name.
    pick("getroute", "rm3det.routex");
    EXPECT_EQ(changedFields(det).value("rdname"), "MAIN STREET");
    EXPECT_FALSE(changedFields(det).contains("route"));

    fillWithMarkers(det);
    ws().setExact(true);
    pick("getroute", "rm3det.routex");
    EXPECT_TRUE(changedFields(det).isEmpty());
    pick("getroute", "rm3det.route");
    EXPECT_EQ(changedFields(det).value("rdname"), "MAIN STREET");
}

TEST_F(CompanionFills, AFieldThatDoesNotFitStopsThePickWithAClearMessage)
{
    // A caller whose product made its log point narrower than the section's.
    createSection({{"beglog", dec("123.4567")}});
    ws().closeAll();
    dbf::TableFile::create(tablePath("narrow").toStdString(),
                           {dbf::FieldDef::character("rdname", 32), dbf::FieldDef::character("route", 7),
                            dbf::FieldDef::numeric("log_point", 4, 1)});
    data::Cursor& log = ws().openPath("zlog", tablePath("narrow"));
    log.appendBlank();
    const forms::HandBackResult result = pick("getroad", "zlog.rdname");
    EXPECT_FALSE(result.ok());
    EXPECT_FALSE(result.error.isEmpty());
    // Nothing out of range was stored.
    EXPECT_TRUE(log.value("log_point").isEmpty());
}

TEST_F(CompanionFills, TheCallersOwnRoadSectionStaysWhereItWas)
{
    createSection();
    createSection({{"recnum", num(8)}, {"fromloc", txt("ASH ST")}, {"roadname", txt("ZED ROAD")}});
    ws().closeAll();
    data::Cursor& rdmast = openInSet("rdmast");
    rdmast.setOrder("RR");
    rdmast.goBottom();
    ASSERT_EQ(recnumOf(rdmast), 8);
    data::Cursor& head = openInSet("rm3head");
    head.appendBlank();
    ws().select("rm3head");
    pick("getrdblc", "rm3head.bloc"); // first by beginning location: ASH ST, section 8
    EXPECT_EQ(asText(head.value("bloc")), "ASH ST");
    pick("getroad", "rm3head.rdname"); // first by road name: MAIN STREET, section 7
    EXPECT_EQ(asText(head.value("rdname")), "MAIN STREET");
    EXPECT_EQ(asText(head.value("bloc")), "ELM AVE");
    EXPECT_EQ(recnumOf(rdmast), 8);
    EXPECT_EQ(rdmast.order().toUpper(), "RR");
    EXPECT_FALSE(ws().isOpen("rdmasts"));
    EXPECT_EQ(ws().selected(), "rm3head");
}

} // namespace
} // namespace roads::test
