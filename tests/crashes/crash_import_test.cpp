// The crash file import: the column layout, the lines of the file, the two passes with the
// unit moves of the second form, the ranges, the leading zeros, and what the user is told.

#include "crash_import_fixture.h"

#include "crashes/code_padding.h"
#include "crashes/crash_fields.h"
#include "crashes/second_form.h"
#include "data/index_tags.h"
#include "data/leading_zeros.h"
#include "dbf/table_file.h"

#include <QRegularExpression>

namespace crashes::test {
namespace {

// Feeds crash file lines to the import and reads back the crash table oh1, the work table impoh1,
// the ImportResult and the log. A typical test builds lines with line(CrashLine()...), writes them
// with writeFile(), calls import() and compares crashRecords() in record order. That order
// matters: the first pass appends the first forms, and the second appends another form for lines
// with a third or fourth unit, so second forms come last. Tables give character fields at full
// width; text() trims them, and tests that care about padding or leading zeros compare asText()
// instead.
QString text(const data::Value& v) { return v.asText().trimmed(); }

// The width is a minimum. Zeros fill up to it, so 7 becomes 07 and 0 becomes 00, while 123 at
// width 2 keeps its three digits.
TEST(LeadingZeros, lzPadsToTheWidthAndKeepsWiderNumbersWhole)
{
    EXPECT_EQ(data::text::lz(7, 2, 0), QStringLiteral("07"));
    EXPECT_EQ(data::text::lz(12, 2, 0), QStringLiteral("12"));
    EXPECT_EQ(data::text::lz(0, 2, 0), QStringLiteral("00"));
    EXPECT_EQ(data::text::lz(123, 2, 0), QStringLiteral("123"));
}

TEST(LeadingZeros, onlyOneOrTwoDigitsArePadded)
{
    // A lone digit is padded wherever it stands, so "1 " and " 1" both become "01". Blanks,
    // letters and mixtures such as "1A" stay as they are, and a full pair such as "12" reports no
    // change.
    const struct { const char* stored; const char* after; bool changed; } cases[] = {
        {"1 ", "01", true}, {" 1", "01", true}, {"7 ", "07", true}, {"12", "12", false}, {"01", "01", false},
        {"  ", "  ", false}, {"A1", "A1", false}, {"UN", "UN", false}, {"0 ", "00", true}, {"1A", "1A", false},
    };
    for (const auto& c : cases) {
        char field[2];
        // Exactly two bytes are copied, without a terminator: the function works in place on a
        // fixed-width field, and the buffer must be read back by length.
        std::memcpy(field, c.stored, 2);
        EXPECT_EQ(padTwoDigitCode(field, 2), c.changed) << c.stored;
        EXPECT_EQ(QByteArray(field, 2), QByteArray(c.after)) << c.stored;
    }
}

// ---- the column layout ----

TEST(CrashFileLayoutTest, theShippedLayoutHoldsEveryColumnTheImportNeeds)
{
    const CrashFileLayout layout = CrashFileLayout::load(shippedLayoutPath());
    for (const QString& name : CrashFileLayout::requiredColumns())
        EXPECT_TRUE(std::any_of(layout.columns().begin(), layout.columns().end(),
                                [&](const LayoutColumn& c) { return c.name == name; }))
            << name.toStdString();
    // The import's own fields come after the line's characters.
    const dbf::FieldList fields = layout.workFields();
    // Fatal, because the next checks count back from the end of the list. The import adds four
    // fields, the first of them oh1date and the last route.
    ASSERT_EQ(fields.size(), layout.columns().size() + 4);
    EXPECT_EQ(fields[fields.size() - 4].name, "oh1date");
    EXPECT_EQ(fields.back().name, "route");
    // shippedCrashFileLayout() is a separate way to the layout's path from the one loaded above,
    // so it is checked to lead to an existing file.
    EXPECT_FALSE(shippedCrashFileLayout().isEmpty());
    EXPECT_TRUE(QFileInfo(shippedCrashFileLayout()).isFile());
}

// Each case changes one line of the shipped layout in memory and leaves the rest valid, so the
// complaint can only be about that line. Both the line number and the wording are checked, because
// the user has to find the place in the file.
TEST(CrashFileLayoutTest, aMalformedLayoutIsRefusedNamingItsLine)
{
    QFile f(shippedLayoutPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray shipped = f.readAll();
    // Counts from 1, as the error messages do. Callers pass the name with its following blank, so
    // that a column whose name merely begins the same is not taken. A name that is not found gives
    // -1, which no message carries, so the case fails.
    auto lineOf = [&shipped](const QByteArray& start) {
        const QList<QByteArray> lines = shipped.split('\n');
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].startsWith(start))
                return i + 1;
        return -1;
    };
    // A line replaced by nothing stays as an empty line, so the numbers of the lines after it do
    // not move.
    auto replaced = [&shipped](const QByteArray& start, const QByteArray& with) {
        QList<QByteArray> lines = shipped.split('\n');
        for (QByteArray& l : lines)
            if (l.startsWith(start))
                l = with;
        return lines.join('\n');
    };
    // split() also counts the piece after the last line break. Text appended as "\ncity ..." ends
    // that piece first, so the added column stands on lastLine + 1.
    const int lastLine = int(shipped.split('\n').size());
    // The cases go from the form of a line, through names and widths, to what the import needs of
    // a column. A missing column has no line of its own and is reported at the last one. occ_c is
    // held against occ_a because that is the field it fills in the second form.
    const struct { QByteArray text; int line; const char* says; } cases[] = {
        {replaced("impday ", "impday X 1 0"), lineOf("impday "), "type \"X\" of column impday is unknown"},
        {replaced("city ", "city C 300 0"), lineOf("city "), "column city cannot be 300 wide"},
        {replaced("veped ", "veped N 0 0"), lineOf("veped "), "column veped cannot be 0 wide"},
        {replaced("distmiles ", "distmiles N 4 4"), lineOf("distmiles "), "cannot be 4 wide with 4 decimals"},
        {replaced("veped ", "veped N two 0"), lineOf("veped "), "must be whole numbers"},
        {replaced("veped ", "veped N 2"), lineOf("veped "), "is not a column"},
        {replaced("bus ", "2bus C 2 0"), lineOf("bus "), "is not a field name"},
        {shipped + "\ncity C 30 0\n", lastLine + 1, "column city is named already on line"},
        {replaced("age_d ", ""), lastLine, "column age_d, which the import needs, is missing"},
        {replaced("age_a ", "age_a C 3 0"), lineOf("age_a "), "the crash record's field of that name is type N"},
        {replaced("impdate ", "impdate C 6 0"), lineOf("impdate "), "must be type C, 8 wide"},
        {replaced("occ_c ", "occ_c C 2 0"), lineOf("occ_c "), "moves into the crash record's occ_a"},
        {replaced("route1 ", "route1 N 7 0"), lineOf("route1 "), "column route1 must be type C"},
        {shipped + "\noh1date C 8 0\n", lastLine + 1, "column oh1date is filled by the import"},
    };
    for (const auto& c : cases) {
        try {
            CrashFileLayout::parse(c.text, QStringLiteral("impoh1.layout"));
            // Reached only if parse() did not throw, which would mean the broken layout was taken.
            ADD_FAILURE() << "accepted: " << c.says;
        } catch (const CrashFileLayoutError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("line %1:").arg(c.line))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.says))) << e.message().toStdString();
        }
    }
}

// ---- the import ----

class CrashImportTest : public CrashImportFixture {};

// Each input line stands for one case and is found again by its report number. Later checks use
// fixed positions: recs[0] to recs[7] are the first forms, recs[8] to recs[10] the second forms of
// 2024-0002, 2024-0003 and 2024-0004.
TEST_F(CrashImportTest, linesBecomeFirstFormsAndLinesWithMoreUnitsSecondForms)
{
    const QString file = writeFile({
        line(CrashLine()
                 .set("reportno", "  2024-0001").set("impdate", "03152024").set("impday", "6")
                 .set("roadname", " MAIN ST").set("route1", "CR-12").set("city", " BATH TWP").set("distref", "  AT ELM")
                 .set("weather", "5").set("type_a", "1").set("type_b", "01").set("age_a", "34").set("age_b", "51")
                 .set("sex_a", "M").set("veped", "2")),
        // a third unit with an age, no fourth
        line(CrashLine().set("reportno", "2024-0002").set("impdate", "03162024").set("impday", "7")
                 .set("roadname", "ELM RIDGE RD").set("age_a", "40").set("unit_c", "03").set("type_c", "2")
                 .set("age_c", "34").set("sex_c", "F").set("postspc", "55").set("hazmatrc", "1").set("hazmat_c", "2")
                 .set("postspd", "35").set("hazmatre", "9")),
        // a third unit whose age is unknown
        line(CrashLine().set("reportno", "2024-0003").set("impdate", "03172024").set("impday", "1")
                 .set("roadname", "MILL CREEK RD").set("unit_c", "03").set("type_c", "01")),
        // only a fourth unit, a non-motorist
        line(CrashLine().set("reportno", "2024-0004").set("impdate", "03182024").set("impday", "2")
                 .set("roadname", "OAK ST").set("age_d", "9").set("sex_d", "F").set("preca_d", "11")
                 .set("locnm_d", "3").set("injury_d", "2").set("dui_d", "1")),
        // no road name and no first route
        line(CrashLine().set("reportno", "2024-0005").set("impdate", "03192024").set("impday", "3")
                 .set("route2", "SR 7")),
        // an impossible date
        line(CrashLine().set("reportno", "2024-0006").set("impdate", "13322024").set("impday", "4")
                 .set("roadname", "PINE ST")),
        // a day that is no digit 1 to 7, with a good date
        line(CrashLine().set("reportno", "2024-0007").set("impdate", "07042024").set("impday", "8")
                 .set("roadname", "ASH ST")),
        "   ",
        "",
        // neither a day nor a date
        line(CrashLine().set("reportno", "2024-0009").set("impday", "0").set("roadname", "BIRCH ST")),
        "\x1a",
    });
    const ImportResult r = import(file);
    ASSERT_TRUE(r.succeeded()) << r.notice().toStdString();
    // Eleven lines are written but eight count as read: the two blank ones and the closing
    // end-of-file character (0x1A) are passed over.
    EXPECT_EQ(r.linesRead, 8);
    EXPECT_EQ(r.firstForms, 8);
    EXPECT_EQ(r.secondForms, 3);

    const auto recs = crashRecords();
    // Fatal, since the checks below index into the list.
    ASSERT_EQ(recs.size(), 11u);
    // First forms in line order, then the second forms.
    const QStringList reports = {"2024-0001", "2024-0002", "2024-0003", "2024-0004", "2024-0005",
                                 "2024-0006", "2024-0007", "2024-0009", "2024-0002", "2024-0003", "2024-0004"};
    for (size_t i = 0; i < recs.size(); ++i) {
        // The same report number appears twice for a crash with more units; hpreccnt tells its
        // forms apart, 1 for the first and 2 for the second.
        EXPECT_EQ(text(recs[i]["reportno"]), reports[int(i)]) << i;
        EXPECT_EQ(recs[i]["hpreccnt"], num(i < 8 ? 1 : 2)) << i;
    }

    const auto& l1 = recs[0];
    EXPECT_EQ(l1["oh1date"], day(2024, 3, 15));
    // The file's day digit counts from Sunday as 1, so 6 gives FRI, which agrees with March 15,
    // 2024.
    EXPECT_EQ(text(l1["oh1day"]), QStringLiteral("FRI"));
    EXPECT_EQ(text(l1["roadname"]), QStringLiteral("MAIN ST"));
    EXPECT_EQ(text(l1["route"]), QStringLiteral("CR-12"));
    // Compared at full width on purpose: the leading blank of " BATH TWP" must be gone and the
    // field filled up with blanks on the right.
    EXPECT_EQ(l1["city"].asText(), QStringLiteral("BATH TWP").leftJustified(30));
    EXPECT_EQ(l1["distref"].asText(), QStringLiteral("AT ELM").leftJustified(32));
    // The file gave a bare 5; one-digit codes get their leading zero on the way in.
    EXPECT_EQ(l1["weather"].asText(), QStringLiteral("05"));
    EXPECT_EQ(l1["type_a"].asText(), QStringLiteral("01"));
    EXPECT_EQ(l1["veped"], num(2));
    EXPECT_EQ(l1["age_b"], num(51));

    // Form 2 of a three-unit crash: unit 3 in unit A, unit B blank, unit 3's posted speed.
    const auto& f2 = recs[8];
    EXPECT_EQ(f2["oh1date"], day(2024, 3, 16));
    EXPECT_EQ(text(f2["unit_a"]), QStringLiteral("03"));
    EXPECT_EQ(f2["type_a"].asText(), QStringLiteral("02"));
    EXPECT_EQ(f2["age_a"], num(34));
    EXPECT_EQ(text(f2["sex_a"]), QStringLiteral("F"));
    // Three values of this form come from columns under other names: hazmat from hazmat_c, postspd
    // from postspc, hazmatre from hazmatrc. The line's own hazmatre of 9 and postspd of 35 are the
    // first form's, so a 9 or 35 here would mean the move was skipped.
    EXPECT_EQ(text(f2["hazmat"]), QStringLiteral("2"));
    EXPECT_EQ(f2["postspd"], num(55));
    EXPECT_EQ(text(f2["hazmatre"]), QStringLiteral("1"));
    EXPECT_EQ(text(f2["type_b"]), QString());
    EXPECT_EQ(f2["age_b"], num(0));
    EXPECT_EQ(recs[1]["postspd"], num(35)); // form 1 keeps the crash's own
    // A third unit of unknown age still makes a second form.
    EXPECT_EQ(recs[9]["type_a"].asText(), QStringLiteral("01"));
    EXPECT_EQ(text(recs[9]["type_b"]), QString());
    // Only a fourth unit: unit A from the blank unit-3 columns, unit B the non-motorist.
    const auto& f4 = recs[10];
    EXPECT_EQ(text(f4["unit_a"]), QString());
    EXPECT_EQ(text(f4["type_a"]), QString());
    EXPECT_EQ(f4["age_a"], num(0));
    // The line holds no type for the fourth unit. The second form sets the fixed code 38 whenever
    // such a unit is present.
    EXPECT_EQ(f4["type_b"].asText(), QStringLiteral("38"));
    EXPECT_EQ(f4["age_b"], num(9));
    EXPECT_EQ(text(f4["sex_b"]), QStringLiteral("F"));
    EXPECT_EQ(f4["preca_b"].asText(), QStringLiteral("11"));
    // locnm_d held a bare 3, so the zero padding must also reach values that were moved to another
    // field.
    EXPECT_EQ(f4["locnm_b"].asText(), QStringLiteral("03"));
    EXPECT_EQ(text(f4["injury_b"]), QStringLiteral("2"));
    EXPECT_EQ(text(f4["injury_d"]), QStringLiteral("2")); // the slot of the same name, in both forms
    EXPECT_EQ(text(recs[3]["injury_d"]), QStringLiteral("2"));
    EXPECT_EQ(text(f4["dui_b"]), QStringLiteral("1"));

    // The route fills a blank road name.
    EXPECT_EQ(text(recs[4]["route"]), QStringLiteral("SR 7"));
    EXPECT_EQ(text(recs[4]["roadname"]), QStringLiteral("SR 7"));
    // An impossible date gives an empty date; a day that is no digit comes from a good date,
    // and stays as the line gave it without one.
    EXPECT_EQ(recs[5]["oh1date"], data::Value::date(QDate()));
    // Month 13 and day 32 make no date, but the day digit 4 is usable by itself and gives WED.
    EXPECT_EQ(text(recs[5]["oh1day"]), QStringLiteral("WED"));
    // The digit 8 names no day, so the weekday is worked out from July 4, 2024, a Thursday.
    EXPECT_EQ(text(recs[6]["oh1day"]), QStringLiteral("THU"));
    EXPECT_EQ(text(recs[7]["oh1day"]), QString());

    // The lines without a date are told by their line numbers (the blank lines count).
    ASSERT_EQ(r.malformed.size(), 2u);
    EXPECT_EQ(r.malformed[0].line, 6);
    EXPECT_EQ(r.malformed[1].line, 10);
    EXPECT_TRUE(r.notice().contains(QStringLiteral("8 lines read, 8 first forms and 3 second forms appended")))
        << r.notice().toStdString();
    EXPECT_TRUE(r.notice().contains(QStringLiteral("lines 6, 10"))) << r.notice().toStdString();

    // The work table keeps the lines with more units, as second forms.
    data::Cursor work(QStringLiteral("impoh1"), tablePath(QStringLiteral("impoh1")), nullptr);
    // The work table outlasts the run, so it can be opened afterwards. Of the eight lines read, it
    // keeps just the three that gave a second form.
    EXPECT_EQ(work.recordCount(), 3);
    QStringList kept;
    for (work.goTop(); !work.eof(); work.skip()) {
        kept << text(work.value(QStringLiteral("reportno")));
        EXPECT_EQ(work.value(QStringLiteral("hpreccnt")), num(2));
    }
    EXPECT_EQ(kept, (QStringList{"2024-0002", "2024-0003", "2024-0004"}));
}

TEST_F(CrashImportTest, everyColumnReachesItsFieldInBothForms)
{
    // Every column holds a value of its own, so a column that lands in the wrong field shows.
    CrashLine full;
    // Column name to the text put in the line. The expectations below are worked out from this
    // map, so it must hold exactly what the line holds.
    std::map<QString, QString> given;
    int n = 0;
    for (const LayoutColumn& c : layout().columns()) {
        ++n;
        QString v;
        // With n at 27, a number column gets 37, a one-wide column B and a wider one B7. Numbers
        // have two digits and texts begin with a letter, so zero padding cannot alter them.
        if (c.type == dbf::FieldType::Numeric)
            v = QString::number(10 + n % 80);
        else if (c.width == 1)
            v = QString(QChar('A' + n % 26));
        else
            v = QStringLiteral("%1%2").arg(QChar('A' + n % 26)).arg(n % 10);
        given[c.name] = v;
    }
    // These columns are interpreted and not just copied, so they need values that make sense: May
    // 6, 2024 is a Monday, and day digit 2 says the same.
    given["impdate"] = QStringLiteral("05062024");
    given["impday"] = QStringLiteral("2");
    given["route1"] = QStringLiteral("CR-99");
    for (const auto& [name, v] : given)
        full.set(name.toLatin1().constData(), v);
    const ImportResult r = import(writeFile({line(full)}, "\n"));
    ASSERT_TRUE(r.succeeded()) << r.notice().toStdString();
    ASSERT_EQ(r.firstForms, 1);
    // Every unit column is filled, so the line must give a second form as well.
    ASSERT_EQ(r.secondForms, 1);
    // gtest evaluates the streamed text only when the check fails, so malformed[0] exists whenever
    // it is read.
    EXPECT_TRUE(r.malformed.empty()) << r.malformed[0].reason.toStdString();
    const auto recs = crashRecords();
    ASSERT_EQ(recs.size(), 2u);

    std::map<QString, QString> moved; // target -> source for the second form
    // An equals sign marks a fixed value, so one map can hold both fixed values and source
    // columns.
    for (const SecondFormField& f : secondFormFields())
        moved[f.target] = f.source.isEmpty() ? QStringLiteral("=") + f.fixed : f.source;
    // Works out a field's value independently of the import. Derived fields come first. For the
    // second form a move is looked up before the column of the same name, because a target such as
    // postspd exists as a column too and would otherwise be expected unmoved. A field that nothing
    // fills keeps an empty v.
    auto expected = [&](const CrashField& f, bool second) -> data::Value {
        QString v;
        if (f.name == QLatin1String("oh1date"))
            return day(2024, 5, 6);
        if (f.name == QLatin1String("oh1day"))
            v = QStringLiteral("MON");
        else if (f.name == QLatin1String("hpreccnt"))
            return num(second ? 2 : 1);
        else if (f.name == QLatin1String("route"))
            v = QStringLiteral("CR-99");
        else if (second && moved.count(f.name)) {
            const QString& source = moved[f.name];
            v = source.startsWith(QLatin1Char('=')) ? source.mid(1) : given[source];
        } else if (given.count(f.name))
            v = given[f.name];
        // An empty v turns into the blank of the field's type: 0 for a number, no date, an empty
        // memo, or blanks to the full width.
        if (f.type == dbf::FieldType::Numeric)
            return num(v.trimmed().toLongLong());
        if (f.type == dbf::FieldType::Date)
            return data::Value::date(QDate());
        if (f.type == dbf::FieldType::Memo)
            return txt("");
        // The code padding applies here too, so a lone digit in one of these fields is expected
        // with a zero before it.
        if (zeroPaddedCodeFields().contains(f.name) && v.size() == 1 && v[0].isDigit())
            v = QStringLiteral("0") + v;
        // leftJustified() pads but does not cut, so a value wider than its field shows up as a
        // difference.
        return txt(v.leftJustified(f.width));
    };
    // The loop runs over the crash record's fields, not the layout's columns, so fields that no
    // column fills are checked to be blank.
    for (const CrashField& f : crashFields()) {
        EXPECT_EQ(recs[0][f.name], expected(f, false)) << "form 1 " << f.name.toStdString();
        EXPECT_EQ(recs[1][f.name], expected(f, true)) << "form 2 " << f.name.toStdString();
    }
}

TEST_F(CrashImportTest, malformedLinesAreToldByNumberAndImportedAsFarAsTheyCanBeRead)
{
    const QByteArray good = line(CrashLine().set("reportno", "R1").set("impdate", "01022024").set("roadname", "MAIN"));
    QByteArray shortLine = line(CrashLine().set("reportno", "R2").set("impdate", "01032024").set("roadname", "ELM"));
    // The first 80 characters still hold the report number and the date; what lies beyond the cut
    // is missing.
    shortLine.truncate(80);
    // The second character of "4O" is the letter O, not a zero.
    QByteArray textInNumber = line(CrashLine().set("reportno", "R3").set("impdate", "01042024").set("age_a", "4O").set("age_b", "22"));
    const QByteArray longLine = line(CrashLine().set("reportno", "R4").set("impdate", "01052024")) + "EXTRA";
    const QByteArray tooWideSpeed = line(CrashLine().set("reportno", "R5").set("impdate", "01062024").set("distmiles", "1.23456"));
    const ImportResult r = import(writeFile({good, shortLine, textInNumber, longLine, tooWideSpeed}));
    ASSERT_TRUE(r.succeeded()) << r.notice().toStdString();
    EXPECT_EQ(r.firstForms, 5);
    // Five lines are imported and three are told of. The fifth is not among them, since too many
    // decimals are rounded without complaint.
    ASSERT_EQ(r.malformed.size(), 3u);
    EXPECT_EQ(r.malformed[0].line, 2);
    EXPECT_TRUE(r.malformed[0].reason.contains(QStringLiteral("80 of the layout's"))) << r.malformed[0].reason.toStdString();
    EXPECT_EQ(r.malformed[1].line, 3);
    EXPECT_TRUE(r.malformed[1].reason.contains(QStringLiteral("age_a holds \"4O\", which is not a number")));
    EXPECT_EQ(r.malformed[2].line, 4);
    EXPECT_TRUE(r.malformed[2].reason.contains(QStringLiteral("more than the layout's")));
    EXPECT_TRUE(r.notice().contains(QStringLiteral("3 lines could not be read whole"))) << r.notice().toStdString();
    EXPECT_TRUE(r.notice().contains(QStringLiteral("lines 2, 3, 4")));
    const QStringList log = logged();
    // The notice gives just the line numbers; the reason for each line has to be looked up in the
    // log.
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const QString& m) {
        return m.contains(QStringLiteral("line 3: age_a holds"));
    })) << log.join(QLatin1Char('\n')).toStdString();

    const auto recs = crashRecords();
    ASSERT_EQ(recs.size(), 5u);
    EXPECT_EQ(text(recs[1]["reportno"]), QStringLiteral("R2"));
    EXPECT_EQ(recs[1]["oh1date"], day(2024, 1, 3));
    // Only the unreadable column falls back to 0. Its neighbour age_b on the same line keeps 22.
    EXPECT_EQ(recs[2]["age_a"], num(0));
    EXPECT_EQ(recs[2]["age_b"], num(22));
    EXPECT_EQ(recs[4]["distmiles"], dec("1.2346")); // a number the field rounds is no fault
}

TEST(ImportRangesTest, roadNamesCompareOverTheToTextAndDatesByTheCalendar)
{
    // Names are compared over the length of the upper text. With MAIN as both ends, MAINVILLE RD
    // counts as MAIN and is inside, MAPLE counts as MAPL and lies beyond, and MAI sorts below the
    // lower end. An empty upper text compares no characters and so sets no limit. Case and
    // surrounding blanks do not matter.
    const struct { const char* from; const char* to; const char* name; bool inside; } roads[] = {
        {"MAIN", "MAIN", "MAIN", true},
        {"MAIN", "MAIN", "MAIN ST", true},
        {"MAIN", "MAIN", "MAINVILLE RD", true},
        {"MAIN", "MAIN", "MAPLE", false},
        {"MAIN", "MAIN", "MAI", false},
        {"main", " main ", "Main St", true},
        {"MAIN", "", "ZEBRA LN", true},
        {"MAIN", "", "ELM", false},
        {"", "", "", true},
        {"", "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZ", "SR 7", true},
    };
    for (const auto& c : roads) {
        // A fresh object leaves the date range open, so the road name alone decides.
        ImportRanges r;
        r.roadFrom = QString::fromLatin1(c.from);
        r.roadTo = QString::fromLatin1(c.to);
        EXPECT_EQ(r.inside(QString::fromLatin1(c.name), QDate(2024, 1, 1)), c.inside)
            << c.from << ".." << c.to << " " << c.name;
    }
    ImportRanges dates;
    // Untouched ranges take even a crash without a date. Once the dates are bounded such a crash
    // falls outside, while both end days count as inside.
    EXPECT_TRUE(dates.inside(QStringLiteral("MAIN"), QDate()));
    dates.dateFrom = QDate(2024, 1, 1);
    dates.dateTo = QDate(2024, 12, 31);
    EXPECT_FALSE(dates.inside(QStringLiteral("MAIN"), QDate()));
    EXPECT_TRUE(dates.inside(QStringLiteral("MAIN"), QDate(2024, 1, 1)));
    EXPECT_TRUE(dates.inside(QStringLiteral("MAIN"), QDate(2024, 12, 31)));
    EXPECT_FALSE(dates.inside(QStringLiteral("MAIN"), QDate(2025, 1, 1)));
}

// A is the only line inside both ranges: B fails on the road, C on the year, and D has no date. B
// and C carry a third or fourth unit, so a second pass that ignored the ranges would add forms for
// them.
TEST_F(CrashImportTest, bothPassesKeepToTheRangesWhateverTheComparisonSetting)
{
    const QString file = writeFile({
        line(CrashLine().set("reportno", "A").set("impdate", "01012024").set("roadname", "MAIN ST").set("age_c", "30")),
        line(CrashLine().set("reportno", "B").set("impdate", "01012024").set("roadname", "MAPLE").set("age_c", "30")),
        line(CrashLine().set("reportno", "C").set("impdate", "06012023").set("roadname", "MAIN").set("age_d", "8")),
        line(CrashLine().set("reportno", "D").set("impdate", "xx").set("roadname", "MAIN")),
    });
    // The shared set's exact comparison, which a crash selection screen turns on, plays no part.
    data::Runtime::current().shared().setExact(true);
    ImportRanges ranges;
    ranges.roadFrom = QStringLiteral("MAIN");
    ranges.roadTo = QStringLiteral("MAIN");
    // The upper date is left unset, which leaves that end open.
    ranges.dateFrom = QDate(2024, 1, 1);
    const ImportResult r = import(file, ranges);
    ASSERT_TRUE(r.succeeded());
    EXPECT_EQ(r.firstForms, 1);
    EXPECT_EQ(r.secondForms, 1);
    const auto recs = crashRecords();
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(text(recs[0]["reportno"]), QStringLiteral("A"));
    // The second record is A's second form, not another line's first.
    EXPECT_EQ(text(recs[1]["reportno"]), QStringLiteral("A"));

    // Nothing inside the ranges is no success to announce.
    ranges.dateFrom = QDate(2030, 1, 1);
    // The same file runs again with nothing in range. Its four lines still count as read, so the
    // user can tell this from an empty file.
    const QString none = import(file, ranges).notice();
    EXPECT_TRUE(none.startsWith(
        QStringLiteral("No OH-1 records were appended: 4 lines read, 0 first forms and 0 second forms appended.")))
        << none.toStdString();
}

TEST_F(CrashImportTest, codesOfEveryCrashRecordAreZeroPaddedWhereTheyChangeAndLockedRecordsAreCounted)
{
    // HAND-1 has two codes to pad, " 5" and "7", beside A1, which must stay. HAND-3 is padded
    // already and needs no write.
    addCrash({{"reportno", txt("HAND-1")}, {"weather", txt(" 5")}, {"type_inter", txt("A1")}, {"soe_b3", txt("7")}});
    addCrash({{"reportno", txt("HAND-2")}, {"weather", txt("3")}});
    addCrash({{"reportno", txt("HAND-3")}, {"weather", txt("04")}});
    // Another user holds the second record locked.
    auto other = dbf::TableFile::open(tablePath(QStringLiteral("oh1")).toStdString());
    // The lock is taken through a second opening of the same table and held throughout the import,
    // as another user's would be.
    ASSERT_TRUE(other->lockRecord(2));
    const ImportResult r = import(writeFile({line(CrashLine().set("reportno", "NEW").set("impdate", "01012024").set("weather", "2"))}));
    other->unlockRecord(2);
    ASSERT_TRUE(r.succeeded()) << r.notice().toStdString();
    // Records are counted, not codes: HAND-1 counts once for its two changes. The new record's 2
    // also ends as 02 without adding to the count.
    EXPECT_EQ(r.codesRewritten, 1);
    EXPECT_EQ(r.lockedRecords, 1);
    EXPECT_TRUE(r.notice().contains(QStringLiteral("1 crash record was in use by another user"))) << r.notice().toStdString();
    const auto recs = crashRecords();
    ASSERT_EQ(recs.size(), 4u);
    EXPECT_EQ(recs[0]["weather"].asText(), QStringLiteral("05"));
    EXPECT_EQ(recs[0]["type_inter"].asText(), QStringLiteral("A1"));
    // A blank code stays blank and does not become 00.
    EXPECT_EQ(recs[0]["roadc_1"].asText(), QStringLiteral("  "));
    EXPECT_EQ(recs[0]["soe_b3"].asText(), QStringLiteral("07"));
    // The locked record keeps its code, and the import neither fails nor changes it behind the
    // other user's back.
    EXPECT_EQ(recs[1]["weather"].asText(), QStringLiteral("3 "));
    EXPECT_EQ(recs[2]["weather"].asText(), QStringLiteral("04"));
    EXPECT_EQ(recs[3]["weather"].asText(), QStringLiteral("02"));
}

// The import does not look for crashes already present. Each run adds two first forms and one
// second form, so two runs leave six records.
TEST_F(CrashImportTest, aSecondImportOfTheSameFileAddsItsCrashesAgain)
{
    const QString file = writeFile({line(CrashLine().set("reportno", "R1").set("impdate", "01012024").set("age_c", "3")),
                                    line(CrashLine().set("reportno", "R2").set("impdate", "01022024"))});
    ASSERT_TRUE(import(file).succeeded());
    const ImportResult again = import(file);
    ASSERT_TRUE(again.succeeded()) << again.notice().toStdString();
    EXPECT_EQ(again.firstForms, 2);
    EXPECT_EQ(again.secondForms, 1);
    EXPECT_EQ(crashCount(), 6);
}

// A crash table whose index has a tag that cannot take a change: every crash is imported, the
// other tags hold them, and the summary names the tag and says the index wants rebuilding (a
// few notices in it, every one in the error log).
TEST_F(CrashImportTest, crashesTheIndexCouldNotTakeAreImportedAndTheSummarySaysWhichTagToRebuild)
{
    indexCrashTableWithADamagedTag("ROADNAME");

    QList<QByteArray> lines;
    for (int i = 1; i <= 4; ++i)
        lines << line(CrashLine().set("reportno", QStringLiteral("R%1").arg(i)).set("impdate", "01012024")
                          .set("roadname", "MAIN ST"));
    // The age_c makes a second form, so five lines give six records, and the index is asked to
    // take six changes.
    lines << line(CrashLine().set("reportno", "R5").set("impdate", "01022024").set("roadname", "ELM ST").set("age_c", "3"));
    const ImportResult r = import(writeFile(lines));
    ASSERT_TRUE(r.succeeded()) << r.notice().toStdString();
    EXPECT_EQ(r.firstForms, 5);
    EXPECT_EQ(r.secondForms, 1);
    EXPECT_EQ(crashCount(), 6);

    // One notice per appended record, the second form's included, in record order.
    ASSERT_EQ(r.indexNotices.size(), 6) << r.indexNotices.join(QLatin1Char('\n')).toStdString();
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(r.indexNotices[i].startsWith(
            QStringLiteral("Record %1 was saved, but tag ROADNAME of oh1.cdx could not take the change (").arg(i + 1)))
            << r.indexNotices[i].toStdString();
    const QString summary = r.notice();
    EXPECT_TRUE(summary.startsWith(QStringLiteral("OH-1 records have been appended: 5 lines read, 5 first forms and 1 "
                                                  "second form appended. Record 1 was saved, but tag ROADNAME")))
        << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("rebuild the index to mend it.")));
    // The summary quotes the first three notices and gives the remaining three, 6 less 3, as a
    // number pointing to the log.
    EXPECT_TRUE(summary.contains(QStringLiteral("Record 3 was saved")));
    EXPECT_FALSE(summary.contains(QStringLiteral("Record 4 was saved")));
    EXPECT_TRUE(summary.endsWith(QStringLiteral(" 3 more index notices are in the error log."))) << summary.toStdString();
    for (const QString& n : r.indexNotices)
        EXPECT_TRUE(logged().contains(n)) << n.toStdString();

    // The sound tags took every crash.
    auto crash = data::openTableFile(tablePath(QStringLiteral("oh1")).toStdString());
    const auto difference = crash->checkIndex();
    // The damaged tag must still differ from the table: the import reports it but does not rebuild
    // it.
    ASSERT_TRUE(difference);
    EXPECT_EQ(difference->tag, "ROADNAME");
    dbf::CompoundIndex& index = *crash->structuralIndex();
    // Index keys have a fixed length, so R5 is filled up with blanks; the 2 taken off is its own
    // length. Record 5 is the first form of that crash.
    EXPECT_TRUE(index.contains("REPORTNO", std::string("R5").append(size_t(index.tag("REPORTNO")->keyLength) - 2, ' '), 5));
}

TEST_F(CrashImportTest, anImportThatFailsMidwayTellsExactlyWhatItAppended)
{
    QList<QByteArray> lines;
    for (int i = 0; i < 300; ++i)
        lines << line(CrashLine().set("reportno", QStringLiteral("R%1").arg(i)).set("impdate", "01012024"));
    // Declared outside the callback so that the lock lasts beyond the call that takes it.
    std::unique_ptr<dbf::TableFile> other;
    // After 256 first forms, another program holds the crash table's append lock and keeps it.
    const ImportResult r = import(writeFile(lines), {}, [&](CrashImport::Stage stage, int64_t done, int64_t) {
        // The test relies on progress being reported when exactly 256 first forms are done. With
        // 300 lines, 44 are still to come.
        if (stage == CrashImport::Stage::FirstForms && done == 256) {
            other = dbf::TableFile::open(tablePath(QStringLiteral("oh1")).toStdString());
            EXPECT_TRUE(other->lockHeader());
        }
        // Returning true lets the import go on; false would cancel it.
        return true;
    });
    EXPECT_EQ(r.outcome, ImportResult::Outcome::Failed);
    EXPECT_EQ(r.firstForms, 256);
    EXPECT_TRUE(r.notice().startsWith(QStringLiteral("Appending to the crash table failed"))) << r.notice().toStdString();
    EXPECT_TRUE(r.notice().contains(QStringLiteral("256 first forms and 0 second forms had been appended")))
        << r.notice().toStdString();
    // Shows that the callback did reach 256. Without it there would be no lock to release.
    ASSERT_TRUE(other);
    other->unlockHeader();
    // What was appended before the failure stays, and the table must agree with the count told to
    // the user.
    EXPECT_EQ(crashCount(), 256);
}

TEST_F(CrashImportTest, whatStopsTheImportBeforeAnythingIsAppended)
{
    const QString file = writeFile({line(CrashLine().set("reportno", "R1").set("impdate", "01012024"))});

    ImportResult missing = import(QDir(folder()).filePath(QStringLiteral("nothere.txt")));
    EXPECT_EQ(missing.outcome, ImportResult::Outcome::MissingFile);
    EXPECT_EQ(missing.notice(), QStringLiteral("File %1 does not exist").arg(QDir(folder()).filePath(QStringLiteral("nothere.txt"))));
    // A name of blanks only is trimmed to nothing, which leaves two spaces in the notice.
    EXPECT_EQ(import(QStringLiteral("   ")).notice(), QStringLiteral("File  does not exist"));

    // Another user importing holds the work table.
    ASSERT_TRUE(import(file).succeeded());
    {
        // The braces limit how long the table is held; the runs after them need it free again.
        auto held = dbf::TableFile::open(tablePath(QStringLiteral("impoh1")).toStdString(), dbf::OpenMode::Exclusive);
        const ImportResult busy = import(file);
        EXPECT_EQ(busy.outcome, ImportResult::Outcome::WorkTableInUse);
        EXPECT_TRUE(busy.notice().contains(QStringLiteral("is in use"))) << busy.notice().toStdString();
    }

    // A CrashImport is built directly here so that it can be given a layout of its own.
    CrashImport badLayout(globals());
    const QString layoutPath = QDir(folder()).filePath(QStringLiteral("bad.layout"));
    QFile bad(layoutPath);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("reportno C 14 0\nimpdate Q 8 0\n");
    // Closing writes the text out before the import reads the file.
    bad.close();
    badLayout.setLayoutFile(layoutPath);
    const ImportResult refused = badLayout.run(file, {});
    EXPECT_EQ(refused.outcome, ImportResult::Outcome::LayoutRefused);
    EXPECT_TRUE(refused.notice().contains(QStringLiteral("line 2:"))) << refused.notice().toStdString();

    // A callback that returns false at its first call stops the run before the first append.
    const ImportResult cancelled = import(file, {}, [](CrashImport::Stage, int64_t, int64_t) { return false; });
    EXPECT_EQ(cancelled.outcome, ImportResult::Outcome::Cancelled);
    EXPECT_TRUE(cancelled.notice().contains(QStringLiteral("Nothing was appended"))) << cancelled.notice().toStdString();

    EXPECT_EQ(crashCount(), 1); // the one good import only
}

TEST_F(CrashImportTest, aLeftoverWorkTableOfAnotherLayoutIsReplaced)
{
    // The leftover shares age_c with the layout but also has a column the layout lacks, so the
    // table must be built anew and not merely reused.
    dbf::TableFile::create(tablePath(QStringLiteral("impoh1")).toStdString(),
                           {dbf::FieldDef::character("oldcol", 5), dbf::FieldDef::numeric("age_c", 2)});
    const ImportResult r = import(writeFile({line(CrashLine().set("reportno", "R1").set("impdate", "01012024"))}));
    ASSERT_TRUE(r.succeeded()) << r.notice().toStdString();
    auto work = dbf::TableFile::open(tablePath(QStringLiteral("impoh1")).toStdString());
    EXPECT_EQ(work->fields().size(), layout().workFields().size());
    // fieldIndex() gives -1 for an unknown name, which shows that the old column is gone.
    EXPECT_EQ(work->fieldIndex("oldcol"), -1);
}

TEST_F(CrashImportTest, linesAreWindows1252WithEitherLineEnding)
{
    // The escape names the character É; the line must carry it as the single byte 0xC9, its
    // Windows-1252 code.
    QByteArray withAccent = line(CrashLine().set("reportno", "R1").set("impdate", "01012024").set("roadname", "CAF\u00c9 RD"));
    // The line ending is passed here explicitly as a bare newline, where other tests take the
    // default of writeFile().
    const QString file = writeFile({withAccent, line(CrashLine().set("reportno", "R2").set("impdate", "01012024"))}, "\n");
    // Guards the test itself: were the line written as UTF-8, the import would be checked against
    // the wrong bytes.
    ASSERT_EQ(withAccent.count('\xc9'), 1);
    const ImportResult r = import(file);
    ASSERT_TRUE(r.succeeded());
    EXPECT_EQ(r.firstForms, 2);
    EXPECT_TRUE(r.malformed.empty());
    EXPECT_EQ(text(crashRecords()[0]["roadname"]), QStringLiteral("CAF\u00c9 RD"));
}

TEST_F(CrashImportTest, aFourthUnitOfUnknownAgeStillMakesASecondForm)
{
    // R1 has no age for its fourth unit but has other columns of it, which is enough for a second
    // form. R2 has only ages of 0, and these do not count as a unit.
    const ImportResult r = import(writeFile({
        line(CrashLine().set("reportno", "R1").set("impdate", "01012024").set("preca_d", "05").set("sex_d", "M")),
        line(CrashLine().set("reportno", "R2").set("impdate", "01012024").set("age_d", "0").set("age_c", "0")),
    }));
    ASSERT_TRUE(r.succeeded());
    EXPECT_EQ(r.firstForms, 2);
    EXPECT_EQ(r.secondForms, 1);
    const auto recs = crashRecords();
    ASSERT_EQ(recs.size(), 3u);
    // Record 3 is the one second form and belongs to R1; the first two records are the first
    // forms.
    EXPECT_EQ(text(recs[2]["reportno"]), QStringLiteral("R1"));
    EXPECT_EQ(recs[2]["type_b"].asText(), QStringLiteral("38"));
    EXPECT_EQ(recs[2]["preca_b"].asText(), QStringLiteral("05"));
    EXPECT_EQ(text(recs[2]["sex_b"]), QStringLiteral("M"));
}

TEST_F(CrashImportTest, otherUsersKeepWorkingOnTheCrashTableDuringTheImport)
{
    addCrash({{"reportno", txt("HAND-1")}, {"agent", txt("OHP")}});
    // Opened before the import and used during it, so the import has to share the table.
    auto other = openCursor(QStringLiteral("oh1"));
    // The callback may be called more than once in the second stage; the flag keeps the other
    // user's work to a single time.
    bool worked = false;
    const QString file = writeFile({line(CrashLine().set("reportno", "R1").set("impdate", "01012024").set("age_c", "20"))});
    const ImportResult r = import(file, {}, [&](CrashImport::Stage stage, int64_t, int64_t) {
        if (stage == CrashImport::Stage::SecondForms && !worked) {
            // Between the passes another user changes a record and adds one of their own.
            worked = true;
            // The cursor was opened before the first pass appended its record, so it is refreshed
            // before it moves and writes.
            other->refresh();
            other->go(1);
            other->setValue(QStringLiteral("agent"), txt("SHERIF"));
            addRecord(*other, {{"reportno", txt("HAND-2")}});
        }
        return true;
    });
    ASSERT_TRUE(r.succeeded()) << r.notice().toStdString();
    // Without this, a callback that never reached the second stage would leave nothing tested.
    ASSERT_TRUE(worked);
    const auto recs = crashRecords();
    ASSERT_EQ(recs.size(), 4u);
    // The import must not write back an older copy of the record over the other user's change.
    EXPECT_EQ(text(recs[0]["agent"]), QStringLiteral("SHERIF"));
    EXPECT_EQ(text(recs[1]["reportno"]), QStringLiteral("R1"));
    // The other user's record lies between the two forms of R1, so the import cannot count on its
    // forms standing next to each other.
    EXPECT_EQ(text(recs[2]["reportno"]), QStringLiteral("HAND-2"));
    EXPECT_EQ(text(recs[3]["reportno"]), QStringLiteral("R1"));
    EXPECT_EQ(recs[3]["hpreccnt"], num(2));
}

TEST_F(CrashImportTest, aCrashTableThatCannotBeOpenedIsToldAndNothingIsRead)
{
    const QString file = writeFile({line(CrashLine().set("reportno", "R1").set("impdate", "01012024"))});
    // Removing the table makes opening it fail, while the crash file itself is good.
    dbf::TableFile::drop(tablePath(QStringLiteral("oh1")).toStdString());
    const ImportResult r = import(file);
    EXPECT_EQ(r.outcome, ImportResult::Outcome::Failed);
    EXPECT_TRUE(r.notice().startsWith(QStringLiteral("The crash table could not be opened for the import")))
        << r.notice().toStdString();
    EXPECT_TRUE(r.notice().contains(QStringLiteral("Nothing was appended")));
    // The work table was not even created, which shows that the crash table is opened before any
    // line is taken in.
    EXPECT_FALSE(QFileInfo::exists(tablePath(QStringLiteral("impoh1"))));
}

} // namespace
} // namespace crashes::test
