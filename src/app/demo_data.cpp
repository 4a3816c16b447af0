// roadoffice-demo FOLDER: makes a ready demo data folder, so that a new user can try the
// program on a small county's road network and a year of crash reports. The folder gets every
// table the program knows (as a first start would make them), then townships, road sections
// with their inspection history, and crash forms whose codes come from the shipped code lists.
// A folder that already holds road sections is left as it is: the demo never overwrites work.

#include "app/subsystems.h"
#include "crashes/crash_computed.h"
#include "crashes/crash_fields.h"
#include "crashes/crash_tables.h"
#include "data/cursor.h"
#include "data/globals.h"
#include "data/table_catalog.h"
#include "data/workspace.h"
#include "frame/data_folder_resources.h"
#include "frame/data_folder_setup.h"
#include "roads/road_tables.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QHash>
#include <QRandomGenerator>
#include <QTextStream>

#include <cstdio>

namespace {

using data::Value;

// These three wrappers turn plain C++ values into table values, so that each put call below stays
// on one line.
Value text(const QString& s) { return Value::text(s); }
Value number(int64_t n) { return Value::number(n); }
// The parse result is dereferenced unchecked, so pass only literals that are valid decimals, such
// as "2.3500". Going from text keeps the log points exact, with no rounding through a double.
Value decimal(const char* s) { return Value::number(*dbf::Decimal::parse(s)); }

// The unit is text with leading zeros and is the key that a road section's twp repeats;
// townshipName compares it character by character, so "1" would not match "001".
struct Township {
    const char* unit;
    const char* name;
    const char* trustee;
};

// Common township names of the state; the people are made up.
const Township kTownships[] = {
    {"001", "LIBERTY TOWNSHIP", "HARRIS"},    {"002", "UNION TOWNSHIP", "KELLER"},
    {"003", "WASHINGTON TOWNSHIP", "MORGAN"}, {"004", "JACKSON TOWNSHIP", "PRICE"},
    {"005", "FRANKLIN TOWNSHIP", "DAVIS"},    {"006", "MADISON TOWNSHIP", "BROOKS"},
};

// One stretch of a route. The log points beg and end are kept as decimal text for decimal() to
// parse, and twp must be the unit of a row in kTownships.
struct RoadSection {
    const char* route;
    const char* name;
    const char* from;
    const char* to;
    const char* twp;
    const char* beg;
    const char* end;
    const char* type;
    const char* cls;
    int adt;
};

// A row's position gives its record number, so a row inserted in the middle renumbers those after
// it. Sections of one route meet at a shared log point: CR-12 ends its first section at 2.3500 and
// begins its second there.
const RoadSection kRoads[] = {
    {"CR-12", "MILLER ROAD", "SR 4", "HOOVER RD", "001", "0.0000", "2.3500", "ASPHALT", "MAJOR COLLECTOR", 2400},
    {"CR-12", "MILLER ROAD", "HOOVER RD", "COUNTY LINE", "001", "2.3500", "5.1000", "ASPHALT", "MAJOR COLLECTOR", 1850},
    {"CR-18", "OAK GROVE ROAD", "US 36", "CREEK RD", "002", "0.0000", "3.2000", "CHIP SEAL", "MINOR COLLECTOR", 640},
    {"CR-21", "HOOVER ROAD", "MILLER RD", "SR 37", "001", "0.0000", "4.0500", "ASPHALT", "MAJOR COLLECTOR", 3100},
    {"CR-25", "BIG WALNUT ROAD", "SR 61", "TOWNLINE RD", "003", "0.0000", "2.8000", "ASPHALT", "MINOR ARTERIAL", 4200},
    {"CR-25", "BIG WALNUT ROAD", "TOWNLINE RD", "US 42", "003", "2.8000", "6.4000", "ASPHALT", "MINOR ARTERIAL", 3900},
    {"CR-30", "CREEK ROAD", "OAK GROVE RD", "RIVER RD", "002", "0.0000", "1.9000", "GRAVEL", "LOCAL", 180},
    {"CR-33", "RIVER ROAD", "SR 4", "DAM RD", "004", "0.0000", "3.7500", "ASPHALT", "MINOR COLLECTOR", 920},
    {"CR-40", "TOWNLINE ROAD", "BIG WALNUT RD", "SR 37", "005", "0.0000", "5.5000", "CHIP SEAL", "MINOR COLLECTOR", 700},
    {"CR-44", "PLEASANT VALLEY ROAD", "US 36", "SR 229", "006", "0.0000", "4.6000", "ASPHALT", "MAJOR COLLECTOR", 2600},
    {"TR-101", "SCHOOLHOUSE LANE", "CR-12", "DEAD END", "001", "0.0000", "0.8000", "GRAVEL", "LOCAL", 60},
    {"TR-115", "ORCHARD ROAD", "CR-18", "CR-30", "002", "0.0000", "1.4000", "GRAVEL", "LOCAL", 95},
    {"TR-204", "CEMETERY ROAD", "CR-25", "CR-40", "003", "0.0000", "2.1000", "CHIP SEAL", "LOCAL", 150},
    {"TR-230", "MILL RACE ROAD", "CR-33", "CR-44", "004", "0.0000", "1.7500", "GRAVEL", "LOCAL", 80},
    {"TR-312", "HICKORY LANE", "CR-40", "DEAD END", "005", "0.0000", "0.6000", "GRAVEL", "LOCAL", 40},
    {"TR-318", "FAIRVIEW ROAD", "CR-44", "SR 229", "006", "0.0000", "2.9000", "CHIP SEAL", "LOCAL", 210},
};

// Returns an empty string when no township has the unit.
QString townshipName(const char* unit)
{
    for (const auto& t : kTownships)
        if (qstrcmp(t.unit, unit) == 0)
            return QString::fromLatin1(t.name);
    return {};
}

// Does not return, so callers need no else branch. std::exit leaves the locals of main
// undestroyed, so nothing may rely on their destructors after a failure.
void fail(const QString& message)
{
    std::fprintf(stderr, "roadoffice-demo: %s\n", qPrintable(message));
    std::exit(1);
}

// Sets a field when the table has it, so that the demo keeps working as tables grow.
void put(data::Cursor& c, const QString& field, const Value& v)
{
    // A field the table lacks is skipped without a message, so a misspelt name in the calls below
    // shows only as a column left blank.
    if (c.hasField(field))
        c.setValue(field, v, true);
}

// The units written here are the ones that addRoads and addCrashes store as a section's twp and a
// crash's unit.
void addTownships(data::Cursor& town)
{
    for (const auto& t : kTownships) {
        town.appendBlank();
        put(town, "unit", text(t.unit));
        put(town, "tname", text(t.name));
        put(town, "lname", text(t.trustee));
        put(town, "fname", text("PAT"));
        put(town, "city", text("MARYSVILLE"));
        put(town, "state", text("OH"));
        put(town, "zip", text("43040"));
        put(town, "meetp", text("TOWNSHIP HALL"));
        put(town, "meett", text("7:00P"));
        put(town, "meetd", text("FIRST MONDAY"));
        town.commit();
    }
}

// Writes each section and then its history, tied together by recnum. The random draws come from
// the caller's generator in a fixed order, so a draw added or removed here changes every later
// value, those of the crashes included.
void addRoads(data::Cursor& road, data::Cursor& history, QRandomGenerator& rng)
{
    // Raised before its first use, so the 16 sections get the numbers 1 to 16.
    int recnum = 0;
    for (const auto& r : kRoads) {
        ++recnum;
        road.appendBlank();
        put(road, "recnum", number(recnum));
        put(road, "route", text(r.route));
        put(road, "roadname", text(r.name));
        put(road, "fromloc", text(r.from));
        put(road, "toloc", text(r.to));
        put(road, "twp", text(r.twp));
        put(road, "beglog", decimal(r.beg));
        put(road, "endlog", decimal(r.end));
        put(road, "sec", number(recnum));
        put(road, "distrct", text("1"));
        put(road, "type", text(r.type));
        put(road, "class", text(r.cls));
        // bounded(4) yields 0 to 3, so the condition is "1" to "4", stored as text.
        put(road, "cond", text(QString::number(1 + rng.bounded(4))));
        put(road, "adt", number(r.adt));
        put(road, "truckpct", number(5 + rng.bounded(15)));
        // Gives the first of a month from 2015 to 2022.
        put(road, "indate", Value::date(QDate(2015 + rng.bounded(8), 1 + rng.bounded(12), 1)));
        put(road, "inspdue", Value::date(QDate(2027, 1 + rng.bounded(12), 15)));
        put(road, "inspector", text("JDM"));
        road.commit();

        // Five inspections for each section, one a year, which makes 80 history records for the 16
        // sections.
        for (int year = 2022; year <= 2026; ++year) {
            history.appendBlank();
            put(history, "recnum", number(recnum));
            // The month runs from April to September, and the day stops at 28 so that the date is
            // valid whatever the month.
            put(history, "date", Value::date(QDate(year, 4 + rng.bounded(6), 1 + rng.bounded(28))));
            put(history, "adt", number(r.adt - 200 + rng.bounded(400)));
            put(history, "accident", number(rng.bounded(6)));
            put(history, "inspector", text("JDM"));
            put(history, "comments", text(year == 2024 ? "RESURFACED, NEW EDGE LINES" : "ANNUAL INSPECTION"));
            history.commit();
        }
    }
}

// The code lists by box, read back from the table the first start filled.
QHash<int, QStringList> codesByBox(data::Cursor& codes)
{
    // Keyed by box number, with each box's options in the order the cursor visits them. The number
    // passes through its decimal text to become an int. A box gets an entry only when a row names
    // it, so no list in the result is empty.
    QHash<int, QStringList> out;
    for (codes.goTop(); !codes.eof(); codes.skip())
        out[QString::fromStdString(codes.value("box").asNumber().toString()).toInt()].append(codes.value("option").asText().trimmed());
    return out;
}

// Writes 240 crash forms, each placed on a random section from kRoads, so that route, road name
// and township agree with the road tables.
void addCrashes(data::Cursor& crash, data::Cursor& codes, QRandomGenerator& rng)
{
    const auto boxes = codesByBox(codes);
    const QStringList units = {"a", "b"};
    for (int n = 1; n <= 240; ++n) {
        const RoadSection& road = kRoads[rng.bounded(int(std::size(kRoads)))];
        // Offsets run from 0 to 353, so the days fall between 1 January and 20 December 2026.
        const QDate day = QDate(2026, 1, 1).addDays(rng.bounded(354));
        crash.appendBlank();
        // The random codes go in first and the fixed values after them, so that where both name
        // the same field the fixed value wins.
        for (const auto& f : crashes::crashFields()) {
            // Skips fields that are filled only by import, fields that hold no code, and boxes
            // without a code list. The last test also keeps the draw below from being made over an
            // empty list.
            if (f.importOnly || f.kind != crashes::FieldKind::Code || !boxes.contains(f.box))
                continue;
            const QStringList& list = boxes[f.box];
            put(crash, f.name, text(list[rng.bounded(int(list.size()))]));
        }
        // Pads the counter to five digits: the first report is 26-00001 and the last 26-00240.
        put(crash, "reportno", text(QStringLiteral("26-%1").arg(n, 5, 10, QLatin1Char('0'))));
        put(crash, "hpreccnt", number(1));
        put(crash, "agent", text("CSO"));
        put(crash, "veped", number(2));
        put(crash, "oh1date", Value::date(day));
        // Four digits, hours then minutes, each padded to two: from "0600" to "2159".
        put(crash, "oh1time", text(QStringLiteral("%1%2").arg(6 + rng.bounded(16), 2, 10, QLatin1Char('0'))
                                       .arg(rng.bounded(60), 2, 10, QLatin1Char('0'))));
        put(crash, "route", text(road.route));
        put(crash, "roadname", text(road.name));
        // Taken from the same day as oh1date, so the weekday and the date cannot disagree.
        put(crash, "oh1day", text(crashes::weekdayCode(day)));
        put(crash, "unit", text(road.twp));
        put(crash, "city", text(townshipName(road.twp)));
        // Fills the pair of fields for each of the two vehicles that veped counts: unit_a is "01",
        // unit_b is "02", and the ages lie between 17 and 86.
        for (const auto& u : units) {
            put(crash, "unit_" + u, text(u == "a" ? "01" : "02"));
            put(crash, "age_" + u, number(17 + rng.bounded(70)));
        }
        crash.commit();
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        fail("usage: roadoffice-demo FOLDER");
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    // Tested before anything is created, because createMissingTables below would make this table
    // itself. Finding it is a normal end, so the exit code is 0.
    if (frame::DataFolderSetup::tableExists(folder, "rdmast"))
        return 0;

    // Must come before the catalog is read below, since registration is what puts the table
    // schemas into it.
    app::registerSubsystems();

    const QString resources = frame::findResourcesFolder();
    if (resources.isEmpty())
        fail("the shipped resources folder was not found");
    const auto report = frame::DataFolderSetup(resources).createMissingTables(folder, data::TableCatalog::instance().all());
    if (!report.ok())
        fail(report.message());

    try {
        // Declared before the workspace that is built on it, so that it is destroyed after it.
        data::Globals globals;
        data::Workspace tables(globals);
        // The alias doubles as the file name: "town" opens town.dbf in the folder.
        auto open = [&](const char* alias) -> data::Cursor& {
            return tables.openPath(alias, QDir(folder).filePath(QString::fromLatin1(alias) + ".dbf"));
        };
        // A fixed seed makes each run draw the same sequence, so with the same code lists the demo
        // data comes out the same.
        QRandomGenerator rng(20261221);
        addTownships(open("town"));
        addRoads(open("rdmast"), open("rdhist"), rng);
        addCrashes(open("oh1"), open("oh1opt"), rng);
        // Closed inside the try block, so that an exception while closing is reported as a failure
        // and the ready message is not printed.
        tables.closeAll();
    } catch (const std::exception& e) {
        fail(QString::fromLocal8Bit(e.what()));
    }
    std::printf("Demo data folder ready: %s\n", qPrintable(folder));
    return 0;
}
