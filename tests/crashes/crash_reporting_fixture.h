#pragma once
// A crash table of a few dozen forms for the selection, counting and report run tests, opened
// in the shared set of open tables with the criteria declared at their defaults.
//
//   A1 2024-03-04  forms 1 and 2   MON 0300 MAIN ST, ABC, severity 2, hit-skip 2, 3 units
//   A1 2024-05-01  forms 1 and 2   WED 2400 MAIN ST, ABC, severity 3, hit-skip 3, 2 units
//   B2 no date     form 1          main st (lower case), abc, agency "oh", severity 1
//   C3 2024-03-05  form 1          SR 7 MAIN ST, DEF, SAT 0301, severity 5, weather and intersection 99
//   D4 2024-03-06  form 1          deleted
//   E5 2024-06-02  form 1          OAK RD, DEF, SUN 1200, every code 99
//   F6 2024-07-04  form 1          ELM ST, no township, THU 1800, four events 99 and one blank
//
// The forms of report A1 are stored interleaved (03-04/1, 05-01/1, 03-04/2, 05-01/2), as a
// report typed in two sittings would be.

#include "crash_screen_fixture.h"

#include "crashes/crash_criteria.h"
#include "crashes/crash_selection.h"
#include "crashes/crash_work_tables.h"

#include "data/runtime.h"
#include "data/workspace.h"

#include <QDirIterator>

namespace crashes::test {

class CrashReportingFixture : public CrashScreenFixture {
protected:
    void SetUp() override
    {
        CrashScreenFixture::SetUp();
        if (HasFatalFailure())
            return;
        const Values a1March = {{"reportno", txt("A1")}, {"oh1date", day(2024, 3, 4)}, {"oh1day", txt("MON")},
                                {"oh1time", txt("0300")}, {"roadname", txt("MAIN ST")}, {"unit", txt("ABC")},
                                {"agent", txt("OHSP")}, {"severe", txt("2")}, {"hitskip", txt("2")},
                                {"veped", num(3)}, {"weather", txt("01")}, {"roadc_1", txt("01")},
                                {"roadc_2", txt("03")}, {"light_1", txt("1")}, {"light_2", txt("2")},
                                {"type_inter", txt("01")}};
        const Values a1May = {{"reportno", txt("A1")}, {"oh1date", day(2024, 5, 1)}, {"oh1day", txt("WED")},
                              {"oh1time", txt("2400")}, {"roadname", txt("MAIN ST")}, {"unit", txt("ABC")},
                              {"agent", txt("OHSP")}, {"severe", txt("3")}, {"hitskip", txt("3")}, {"veped", num(2)}};
        addCrash(a1March, {{"hpreccnt", num(1)}, {"type_a", txt("01")}, {"type_b", txt("12")}, {"dui_a", txt("2")},
                           {"dui_b", txt("1")}, {"age_a", num(45)}, {"age_b", num(18)}, {"sex_a", txt("M")},
                           {"sex_b", txt("F")}, {"soe_a1", txt("01")}, {"contc_a", txt("05")}, {"contc_b", txt("05")},
                           {"notes", txt("Westbound unit ran the stop sign.\nSecond line of the notes.")}});
        addCrash(a1May, {{"hpreccnt", num(1)}, {"type_a", txt("41")}});
        addCrash(a1March, {{"hpreccnt", num(2)}, {"type_a", txt("38")}, {"contc_a", txt("01")}, {"age_a", num(30)},
                           {"sex_a", txt("M")}});
        addCrash(a1May, {{"hpreccnt", num(2)}, {"type_a", txt("42")}});
        addCrash({{"reportno", txt("B2")}, {"hpreccnt", num(1)}, {"roadname", txt("main st")}, {"unit", txt("abc")},
                  {"agent", txt("oh")}, {"severe", txt("1")}, {"veped", num(1)}});
        addCrash({{"reportno", txt("C3")}, {"hpreccnt", num(1)}, {"oh1date", day(2024, 3, 5)}, {"oh1day", txt("SAT")},
                  {"oh1time", txt("0301")}, {"route", txt("SR 7")}, {"roadname", txt("MAIN ST")}, {"unit", txt("DEF")},
                  {"agent", txt("OHSP")}, {"severe", txt("5")}, {"weather", txt("99")}, {"type_inter", txt("99")},
                  {"type_a", txt("00")}, {"contc_a", txt("03")}, {"veped", num(1)}});
        addCrash({{"reportno", txt("D4")}, {"hpreccnt", num(1)}, {"oh1date", day(2024, 3, 6)}, {"roadname", txt("MAIN ST")},
                  {"veped", num(1)}});
        {
            auto c = openCursor(QStringLiteral("oh1"));
            c->goBottom();
            c->deleteRecord();
        }
        addCrash({{"reportno", txt("E5")}, {"hpreccnt", num(1)}, {"oh1date", day(2024, 6, 2)}, {"oh1day", txt("SUN")},
                  {"oh1time", txt("1200")}, {"roadname", txt("OAK RD")}, {"unit", txt("DEF")}, {"agent", txt("SHERIF")},
                  {"severe", txt("9")}, {"weather", txt("99")}, {"roadc_1", txt("99")}, {"roadc_2", txt("99")},
                  {"light_1", txt("9")}, {"light_2", txt("9")}, {"type_inter", txt("99")}, {"dui_a", txt("9")},
                  {"dui_b", txt("9")}, {"sex_a", txt("X")}, {"sex_b", txt("X")}, {"soe_a1", txt("99")},
                  {"soe_a2", txt("99")}, {"soe_a3", txt("99")}, {"soe_a4", txt("99")}, {"soe_b1", txt("99")},
                  {"soe_b2", txt("99")}, {"soe_b3", txt("99")}, {"soe_b4", txt("99")}, {"contc_a", txt("99")},
                  {"contc_b", txt("99")}, {"type_a", txt("99")}, {"type_b", txt("99")}, {"veped", num(1)}});
        addCrash({{"reportno", txt("F6")}, {"hpreccnt", num(1)}, {"oh1date", day(2024, 7, 4)}, {"oh1day", txt("THU")},
                  {"oh1time", txt("1800")}, {"roadname", txt("ELM ST")}, {"soe_a1", txt("99")}, {"soe_a2", txt("99")},
                  {"soe_a3", txt("99")}, {"soe_a4", txt("99")}, {"contc_a", txt("02")}, {"contc_b", txt("03")},
                  {"veped", num(1)}});

        workspace().open({QStringLiteral("oh1"), QStringLiteral("oh1"), QString(), QString()});
        workspace().open({QStringLiteral("oh1opt"), QStringLiteral("oh1opt"), QString(), QString()});
        workspace().select(QStringLiteral("oh1"));
        declareCrashCriteria(globals(), QStringLiteral("Listing 1"));
    }
    void TearDown() override
    {
        tables_.reset();
        CrashScreenFixture::TearDown();
    }

    data::Workspace& workspace() { return data::Runtime::current().shared(); }

    // A crash form: the crash-level values of its report and its own.
    void addCrash(Values crash, Values own = {})
    {
        auto c = openCursor(QStringLiteral("oh1"));
        c->setBuffering(data::Buffering::Row);
        c->appendBlank();
        for (const auto& [field, value] : crash)
            c->setValue(QString::fromUtf8(field), value);
        for (const auto& [field, value] : own)
            c->setValue(QString::fromUtf8(field), value);
        c->commit();
    }
    using CrashScreenFixture::addCrash;

    void setBound(const char* variable, const data::Value& value) { globals().set(QString::fromLatin1(variable), value); }

    // A fresh selection with the criteria as they stand, in `order`.
    data::Cursor& select(const QString& order = QStringLiteral("Report Number"))
    {
        tables_.reset();
        tables_ = std::make_unique<CrashWorkTables>(workspace(), folder());
        data::Cursor& crashes = workspace().cursor(QStringLiteral("oh1"));
        const CrashFilter filter(globals(), crashes.file().fields(), crashes.file().codePage());
        return selectCrashes(crashes, filter, order, *tables_);
    }
    // Each row of a table as "reportno/MMDD/form" ("A1/0304/1", "B2/----/1"), in its order.
    static QStringList forms(data::Cursor& c)
    {
        QStringList out;
        for (c.goTop(); !c.eof(); c.skip()) {
            const QDate d = c.value(QStringLiteral("oh1date")).asDate();
            out << QStringLiteral("%1/%2/%3")
                       .arg(c.value(QStringLiteral("reportno")).asText().trimmed(),
                            d.isValid() ? d.toString(QStringLiteral("MMdd")) : QStringLiteral("----"))
                       .arg(c.value(QStringLiteral("hpreccnt")).asNumber().toDouble());
        }
        return out;
    }
    QStringList selectedForms(const QString& order = QStringLiteral("Report Number")) { return forms(select(order)); }

    // The temporary tables (and their companions) left in the data folder.
    QStringList temporaryFiles() const
    {
        QStringList out;
        for (const QString& f : QDir(folder()).entryList(QDir::Files))
            if (f.startsWith(QLatin1Char('_')))
                out << f;
        return out;
    }

    std::unique_ptr<CrashWorkTables> tables_;
};

inline const QStringList kEveryLiveForm = {"A1/0304/1", "A1/0304/2", "A1/0501/1", "A1/0501/2",
                                           "B2/----/1", "C3/0305/1", "E5/0602/1", "F6/0704/1"};

} // namespace crashes::test
