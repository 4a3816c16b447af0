// The crash selection: which forms the criteria take (each criterion at its bounds, left at its
// default, the "any of" rule), the four record orders, and the work table it writes.
#include "crash_reporting_fixture.h"

#include "data/globals.h"

#include "data/data_error.h"

#include <algorithm>

namespace crashes::test {
namespace {

TEST_F(CrashReportingFixture, CriteriaAtTheirDefaultsTakeEveryFormThatIsNotDeleted)
{
    // Among them a lower-case agency and township, a severity of "9" and forms whose codes are
    // all "99": a bound nobody touched tests nothing.
    EXPECT_EQ(selectedForms(), kEveryLiveForm);
    // A bound typed back to its default is untouched too.
    setBound("agente", txt("ZZZZZZ"));
    setBound("severee", txt("4"));
    EXPECT_EQ(selectedForms(), kEveryLiveForm);
}

TEST_F(CrashReportingFixture, EachCriterionTakesTheFormsWithinItsBounds)
{
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, data::Value>> bounds;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"report number range", {{"reportnob", txt("B2")}, {"reportnoe", txt("C3")}}, {"B2/----/1", "C3/0305/1"}},
        {"report number typed short", {{"reportnoe", txt("A1")}}, {"A1/0304/1", "A1/0304/2", "A1/0501/1", "A1/0501/2"}},
        {"dates inclusive", {{"dateb", day(2024, 3, 5)}, {"datee", day(2024, 5, 1)}}, {"A1/0501/1", "A1/0501/2", "C3/0305/1"}},
        {"upper date only: the empty date lies below", {{"datee", day(2024, 3, 4)}}, {"A1/0304/1", "A1/0304/2", "B2/----/1"}},
        {"road name compared in capitals", {{"roadnameb", txt("MAIN ST")}, {"roadnamee", txt("MAIN ST")}},
         {"A1/0304/1", "A1/0304/2", "A1/0501/1", "A1/0501/2", "B2/----/1", "C3/0305/1"}},
        {"a typed bound keeps its blanks: MAIN excludes MAIN ST", {{"roadnamee", txt("MAIN")}}, {"F6/0704/1"}},
        {"agency as stored", {{"agentb", txt("OHSP")}, {"agente", txt("OHSP")}},
         {"A1/0304/1", "A1/0304/2", "A1/0501/1", "A1/0501/2", "C3/0305/1"}},
        {"lower-case agency fails a changed upper bound", {{"agente", txt("ZZZZZY")}},
         {"A1/0304/1", "A1/0304/2", "A1/0501/1", "A1/0501/2", "C3/0305/1", "E5/0602/1", "F6/0704/1"}},
        {"severity", {{"severeb", txt("2")}, {"severee", txt("3")}}, {"A1/0304/1", "A1/0304/2", "A1/0501/1", "A1/0501/2"}},
        {"day names compare as text", {{"dayb", txt("MON")}, {"daye", txt("THU")}},
         {"A1/0304/1", "A1/0304/2", "C3/0305/1", "E5/0602/1", "F6/0704/1"}},
        {"time", {{"timeb", txt("0300")}, {"timee", txt("1200")}}, {"A1/0304/1", "A1/0304/2", "C3/0305/1", "E5/0602/1"}},
        {"weather", {{"weatherb", txt("01")}, {"weathere", txt("09")}}, {"A1/0304/1", "A1/0304/2"}},
        {"road conditions: the secondary field is enough", {{"roadcb", txt("03")}, {"roadce", txt("03")}},
         {"A1/0304/1", "A1/0304/2"}},
        {"light conditions: the secondary field is enough", {{"lightb", txt("2")}, {"lighte", txt("2")}},
         {"A1/0304/1", "A1/0304/2"}},
        {"type of intersection", {{"type_interb", txt("01")}, {"type_intere", txt("12")}}, {"A1/0304/1", "A1/0304/2"}},
        {"alcohol/drugs of either unit", {{"duib", txt("2")}, {"duie", txt("5")}}, {"A1/0304/1"}},
        {"ages: unit A 45, unit B 18", {{"ageb", num(16)}, {"agee", num(20)}}, {"A1/0304/1"}},
        {"sex of unit B", {{"sexb", txt("F")}, {"sexe", txt("F")}}, {"A1/0304/1"}},
        {"events: blank slots fail a lower bound", {{"soeb", txt("01")}, {"soee", txt("32")}}, {"A1/0304/1"}},
        {"events: eight slots above the bound fail, one blank slot passes", {{"soee", txt("50")}},
         {"A1/0304/1", "A1/0304/2", "A1/0501/1", "A1/0501/2", "B2/----/1", "C3/0305/1", "F6/0704/1"}},
        {"contributing circumstances of either unit", {{"contcb", txt("03")}, {"contce", txt("03")}},
         {"C3/0305/1", "F6/0704/1"}},
        {"township as stored", {{"UNITB", txt("ABC")}, {"UNITE", txt("ABC")}},
         {"A1/0304/1", "A1/0304/2", "A1/0501/1", "A1/0501/2"}},
        {"type of either unit", {{"typeb", txt("38")}, {"typee", txt("40")}}, {"A1/0304/2"}},
        {"a lower bound above the upper selects nothing", {{"reportnob", txt("Z")}, {"reportnoe", txt("A")}}, {}},
    };
    for (const Case& c : cases) {
        releaseCrashCriteria(globals(), true);
        declareCrashCriteria(globals(), QStringLiteral("Listing 1"));
        for (const auto& [variable, value] : c.bounds)
            setBound(variable, value);
        EXPECT_EQ(selectedForms(), c.expected) << c.what;
    }
}

TEST_F(CrashReportingFixture, TheVariablesCarryTheirNamesWidthsAndDefaults)
{
    const auto& all = crashCriteria();
    ASSERT_EQ(all.size(), 18u);
    struct Expect {
        const char* lower;
        const char* upper;
        const char* lowerDefault;
        const char* upperDefault;
    };
    const Expect texts[] = {
        {"reportnob", "reportnoe", "              ", "ZZZZZZZZZZZZZZ"}, {"agentb", "agente", "      ", "ZZZZZZ"},
        {"severeb", "severee", " ", "4"},     {"dayb", "daye", "   ", "ZZZ"},      {"timeb", "timee", "    ", "9999"},
        {"weatherb", "weathere", "  ", "10"}, {"lightb", "lighte", " ", "9"},      {"type_interb", "type_intere", "  ", "13"},
        {"duib", "duie", " ", "6"},           {"sexb", "sexe", " ", "Z"},          {"soeb", "soee", "  ", "33"},
        {"contcb", "contce", "  ", "49"},     {"UNITB", "UNITE", "   ", "ZZZ"},    {"typeb", "typee", "  ", "42"},
    };
    for (const Expect& e : texts) {
        EXPECT_EQ(globals().text(QString::fromLatin1(e.lower)), QString::fromLatin1(e.lowerDefault)) << e.lower;
        EXPECT_EQ(globals().text(QString::fromLatin1(e.upper)), QString::fromLatin1(e.upperDefault)) << e.upper;
    }
    EXPECT_EQ(globals().text(QStringLiteral("roadnameb")), QString(32, QLatin1Char(' ')));
    EXPECT_EQ(globals().text(QStringLiteral("roadnamee")), QString(32, QLatin1Char('Z')));
    EXPECT_EQ(globals().text(QStringLiteral("roadcb")), QString(32, QLatin1Char(' ')));
    EXPECT_EQ(globals().text(QStringLiteral("roadce")), QString(32, QLatin1Char('Z')));
    EXPECT_FALSE(globals().date(QStringLiteral("dateb")).isValid());
    EXPECT_EQ(globals().date(QStringLiteral("datee")), QDate(9999, 12, 31));
    EXPECT_EQ(globals().get(QStringLiteral("ageb")).asNumber().toDouble(), 0);
    EXPECT_EQ(globals().get(QStringLiteral("agee")).asNumber().toDouble(), 999);
    EXPECT_EQ(globals().text(kSortOrderVariable), QStringLiteral("Road Name"));
    EXPECT_EQ(globals().text(kReportTypeVariable), QStringLiteral("Listing 1"));
    EXPECT_EQ(globals().text(kReportTitleVariable), QStringLiteral("Crash Report"));

    // Released, nothing of them is left; the title stays when the screen keeps it.
    releaseCrashCriteria(globals(), false);
    for (const CrashCriterion& c : all) {
        EXPECT_FALSE(globals().has(c.lower)) << c.lower.toStdString();
        EXPECT_FALSE(globals().has(c.upper)) << c.upper.toStdString();
    }
    EXPECT_FALSE(globals().has(kSortOrderVariable));
    EXPECT_TRUE(globals().has(kReportTitleVariable));
    declareCrashCriteria(globals(), QStringLiteral("Listing 1"));
}

TEST_F(CrashReportingFixture, EveryOrderKeepsTheFormsOfAReportTogetherWhereItsKeysAgree)
{
    struct Case {
        const char* order;
        const char* title;
        QStringList expected;
    };
    const Case cases[] = {
        // Lower-case names after the capitals: the order reads the stored text.
        {"Road Name", "Route / Road Name",
         {"F6/0704/1", "A1/0304/1", "A1/0304/2", "C3/0305/1", "A1/0501/1", "A1/0501/2", "E5/0602/1", "B2/----/1"}},
        {"Crash Date", "Crash Date",
         {"B2/----/1", "A1/0304/1", "A1/0304/2", "C3/0305/1", "A1/0501/1", "A1/0501/2", "E5/0602/1", "F6/0704/1"}},
        // By township, road, number and form: a blank township first, and two reports that
        // share a number and a road interleave by form.
        {"Township", "Township",
         {"F6/0704/1", "A1/0304/1", "A1/0501/1", "A1/0304/2", "A1/0501/2", "C3/0305/1", "E5/0602/1", "B2/----/1"}},
        // The report number order keeps each report's forms together: number, date, form.
        {"Report Number", "Report Number", kEveryLiveForm},
        {"anything else", "Report Number", kEveryLiveForm},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(selectedForms(QString::fromLatin1(c.order)), c.expected) << c.order;
        EXPECT_EQ(crashSortTitle(QString::fromLatin1(c.order)), QString::fromLatin1(c.title)) << c.order;
    }
}

TEST_F(CrashReportingFixture, TheWorkTableHoldsEveryFieldAndTheNotesInATableOfItsOwn)
{
    data::Cursor& work = select();
    EXPECT_EQ(work.alias(), kWorkFileAlias);
    const data::Cursor& crashes = workspace().cursor(QStringLiteral("oh1"));
    ASSERT_EQ(work.fields().size(), crashes.fields().size());
    for (size_t i = 0; i < work.fields().size(); ++i) {
        EXPECT_EQ(work.fields()[i].name, crashes.fields()[i].name);
        EXPECT_EQ(work.fields()[i].type, crashes.fields()[i].type);
        EXPECT_EQ(work.fields()[i].length, crashes.fields()[i].length);
    }
    work.goTop();
    EXPECT_EQ(work.value(QStringLiteral("notes")).asText(),
              QStringLiteral("Westbound unit ran the stop sign.\nSecond line of the notes."));
    EXPECT_EQ(work.value(QStringLiteral("age_a")).asNumber().toDouble(), 45);
    EXPECT_EQ(testsupport::trimmedRight(work.value(QStringLiteral("type_b")).asText()), QStringLiteral("12"));
    // A name of its own in the data folder, beside the crash table, gone with its memo file.
    const QString path = tables_->pathOf(kWorkFileAlias);
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QLatin1Char('_')));
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(tablePath(QStringLiteral("oh1"))).absolutePath());
    EXPECT_FALSE(temporaryFiles().isEmpty());
    tables_->removeAll();
    EXPECT_FALSE(workspace().isOpen(kWorkFileAlias));
    EXPECT_EQ(temporaryFiles(), QStringList());
}

TEST_F(CrashReportingFixture, AChangedBoundOverAFieldTheTableLacksIsReported)
{
    dbf::FieldList fields = workspace().cursor(QStringLiteral("oh1")).fields();
    fields.erase(std::remove_if(fields.begin(), fields.end(), [](const dbf::FieldDef& f) { return f.name == "WEATHER"; }),
                 fields.end());
    // Left at its defaults, the missing field is never read.
    EXPECT_NO_THROW(CrashFilter(globals(), fields, dbf::CodePage::windows1252()));
    setBound("weatherb", txt("01"));
    EXPECT_THROW(CrashFilter(globals(), fields, dbf::CodePage::windows1252()), data::DataError);
}

} // namespace
} // namespace crashes::test
