// The road and township report selections: which records a run takes under the range rule
// (tests/frame/report_selection_test.cpp holds the rule itself), in which order, with which
// layout, and what the layouts print through the report frame's outputs.
#include "screens_fixture.h"

#include "roads/road_selection.h"
#include "roads/road_selection_lookup.h"
#include "roads/road_selection_screen.h"
#include "roads/town_selection.h"
#include "roads/town_selection_screen.h"

#include "forms/lookup_context.h"
#include "forms/pick_list.h"
#include "forms/pick_list_dialog.h"
#include "forms/pick_list_session.h"
#include "report/document.h"
#include "report/layout_library.h"
#include "report/paginator.h"

#include "support/pdf_text.h"
#include "support/values.h"
#include "support/screen_pictures.h"
#include "support/text_in_sight.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <map>

namespace roads::test {
namespace {

using testsupport::pdfShot;
using testsupport::pdfText;
using testsupport::trimmedRight;

// Chooses `item` in a drop-down the way the keyboard does: Home, then Down until it shows.
void chooseByKeys(QComboBox* combo, const QString& item)
{
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < combo->count() && combo->currentText() != item; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    ASSERT_EQ(combo->currentText(), item);
}

// Whether `parts` occur in `text` one after the other.
bool inOrder(const QString& text, const QStringList& parts, QString* missing = nullptr)
{
    qsizetype at = 0;
    for (const QString& p : parts) {
        const qsizetype found = text.indexOf(p, at);
        if (found < 0) {
            if (missing)
                *missing = p;
            return false;
        }
        at = found + p.size();
    }
    return true;
}

TEST(RoadReportChoice, EveryTypeHasItsOrderAndLayout)
{
    struct Case {
        const char* type;
        const char* township; // layout with the "Township" order
        const char* other;    // with any other order
    };
    const Case cases[] = {
        {"Detail", "Rdmast", "Rdmast"},
        {"One Line Format", "Rdmastc", "Rdmastc"},
        {"Road Inspection Report", "Rdmastit", "Rdmasti"},
        {"Landscape Inspection Report", "Rdmstit2", "Rdmsti2"},
        {"Data Entry Form", "Rdmastde", "Rdmastde"},
        {"Snow Routes Report", "Rdmasts", "Rdmasts"},
        {"Custom One Line Format Report", "Rdmastc2", "Rdmastc2"},
        {"Road Evaluation Report", "Rdmstit3", "Rdmsti3"},
    };
    ASSERT_EQ(roadReportTypes().size(), qsizetype(std::size(cases)));
    for (const Case& c : cases) {
        const QString type = QString::fromLatin1(c.type);
        EXPECT_TRUE(roadReportTypes().contains(type)) << c.type;
        for (const QString& order : roadReportOrders()) {
            const QString expected = QString::fromLatin1(order == QLatin1String("Township") ? c.township : c.other);
            EXPECT_EQ(roadReportLayout(type, order), expected) << c.type << " / " << order.toStdString();
            // Every layout the screen can choose is there to be read.
            EXPECT_NE(report::LayoutLibrary::instance().load(expected), nullptr) << expected.toStdString();
        }
    }
    const frame::SortKeys snow = {"snroute", "route", "roadname"};
    for (const QString& order : roadReportOrders())
        EXPECT_EQ(roadReportSortKeys(QStringLiteral("Snow Routes Report"), order), snow) << order.toStdString();
    const QString oneLine = QStringLiteral("One Line Format");
    EXPECT_EQ(roadReportSortKeys(oneLine, "Road Name"), (frame::SortKeys{"roadname"}));
    EXPECT_EQ(roadReportSortKeys(oneLine, "Route"), (frame::SortKeys{"route", "roadname"}));
    EXPECT_EQ(roadReportSortKeys(oneLine, "Road Section"), (frame::SortKeys{"loccode"}));
    EXPECT_EQ(roadReportSortKeys(oneLine, "Township"), (frame::SortKeys{"twp", "route", "roadname"}));
    EXPECT_EQ(roadReportSortKeys(oneLine, "Snow Route"), snow);
    EXPECT_EQ(roadReportSortKeys(oneLine, "Direction/Section/Road Section"), (frame::SortKeys{"roaddir", "sec", "loccode"}));
}

class RoadReportTest : public ScreensFixture {
protected:
    void SetUp() override
    {
        ScreensFixture::SetUp();
        QDir(folder()).mkpath(QStringLiteral("pdffiles"));
        auto town = openCursor(townshipSchema(), data::Buffering::None);
        addRecord(*town, {{"unit", txt("HAR")}, {"tname", txt("HARMONY TOWNSHIP")}});
        addRecord(*town, {{"unit", txt("BRK")}, {"tname", txt("BROOK TOWNSHIP")}});
        auto roads = openCursor(roadSectionSchema(), data::Buffering::None);
        auto section = [&](int recnum, const char* route, const char* name, const char* loccode, const char* twp,
                           const char* type, const char* snroute, const char* dir, int sec, QDate indate) {
            addRecord(*roads, {{"recnum", num(recnum)}, {"route", txt(route)}, {"roadname", txt(name)},
                               {"loccode", txt(loccode)}, {"twp", txt(twp)}, {"type", txt(type)},
                               {"snroute", txt(snroute)}, {"roaddir", txt(dir)}, {"sec", num(sec)},
                               {"indate", data::Value::date(indate)}, {"class", txt("LOCAL")}, {"cond", txt("G")},
                               {"distrct", txt("1")}, {"length", dec("1.25")}, {"fromloc", txt("SR 39")},
                               {"toloc", txt("CO LINE")}, {"pavecond", dec("6.5")}, {"inspector", txt("JQP")}});
        };
        section(1, "CR 12", "CREEK RD", "HAR-0001", "HAR", "ASPHALT", "S1", "N", 2, QDate(2023, 5, 1));
        section(2, "TR 40", "ASH LN", "BRK-0002", "BRK", "GRAVEL", "S2", "E", 1, QDate());
        section(3, "TR 7", "MILL ST", "ZZZZZZZZZZ00017", "abc", "as phalt", "S1", "N", 1, QDate(2022, 9, 9));
        section(4, "TR 9", "OAK DR", "HAR-0004", "HAR", "AT", "", "E", 3, QDate(2021, 4, 4));
        section(5, "CR 1", "PINE DR", "BRK-0005", "BRK", "AR", "S2", "N", 1, QDate(2020, 1, 2));
        // Above the all-"Z" upper bounds: left out by the defaults.
        section(6, "TR 3", "[BRACKET RD", "HAR-0006", "HAR", "GRAVEL", "", "N", 1, QDate());
        section(7, "_PVT", "LANE 7", "HAR-0007", "HAR", "GRAVEL", "", "N", 1, QDate());
        section(8, "TR 8", "\xC3\x89LAN WAY", "HAR-0008", "HAR", "GRAVEL", "", "N", 1, QDate());
    }
    void TearDown() override
    {
        screen_.reset();
        town_.reset();
        ScreensFixture::TearDown();
    }

    RoadSelectionScreen& open()
    {
        screen_ = std::make_unique<RoadSelectionScreen>();
        screen_->show();
        screen_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen_.get()));
        return *screen_;
    }
    void setText(const char* variable, const QString& value) { globals().set(QString::fromLatin1(variable), data::Value::text(value)); }
    // The section numbers of the last run's result, in its order.
    QList<int> resultNumbers() const
    {
        QList<int> out;
        data::Cursor* r = screen_->result();
        if (!r)
            return out;
        for (r->goTop(); !r->eof(); r->skip(1))
            out << int(r->value(QStringLiteral("recnum")).asNumber().toDouble());
        return out;
    }
    // One run to PDF with the current criteria; the text of the PDF.
    QString runToPdf(const QString& shot = {})
    {
        screen_->redraw();
        screen_->findChild<QPushButton*>(QStringLiteral("Command3"))->click();
        const QString pdf = screen_->pdfNameField()->text();
        EXPECT_TRUE(QFile::exists(pdf)) << seams().messages.join(";").toStdString();
        if (!shot.isEmpty())
            pdfShot(pdf, shot);
        return pdfText(pdf);
    }

    std::unique_ptr<RoadSelectionScreen> screen_;
    std::unique_ptr<TownSelectionScreen> town_;
};

TEST_F(RoadReportTest, OpensShowingTheDefaultsOfEveryCriterion)
{
    RoadSelectionScreen& s = open();
    EXPECT_EQ(s.windowTitle(), QStringLiteral("Road Master File Report Selection"));
    EXPECT_EQ(s.objectName(), QStringLiteral("RDMAST"));
    for (const RoadCriterion& c : roadCriteria()) {
        auto* lower = s.findChild<QLineEdit*>(c.lower);
        auto* upper = s.findChild<QLineEdit*>(c.upper);
        ASSERT_NE(lower, nullptr) << c.lower.toStdString();
        ASSERT_NE(upper, nullptr) << c.upper.toStdString();
        if (c.date) {
            EXPECT_EQ(lower->text().trimmed(), QString());
            EXPECT_EQ(globals().find(c.upper)->asDate(), QDate(9999, 12, 31));
        } else {
            EXPECT_EQ(globals().text(c.lower), QString(c.lowerBlanks, QLatin1Char(' '))) << c.lower.toStdString();
            EXPECT_EQ(upper->text(), QString(c.entryWidth, QLatin1Char('Z'))) << c.upper.toStdString();
        }
        EXPECT_EQ(upper->statusTip(), c.status);
    }
    auto* order = s.findChild<QComboBox*>(QStringLiteral("rpt_srt2"));
    auto* type = s.findChild<QComboBox*>(QStringLiteral("rpt_type2"));
    ASSERT_NE(order, nullptr);
    ASSERT_NE(type, nullptr);
    EXPECT_FALSE(order->isEditable());
    EXPECT_EQ(order->currentText(), QStringLiteral("Road Name"));
    EXPECT_EQ(type->currentText(), QStringLiteral("One Line Format"));
    EXPECT_TRUE(s.pdfNameField()->text().endsWith(QStringLiteral("pdffiles/RDMAST.pdf")));
}

TEST_F(RoadReportTest, RangesSelectTheSectionsTheyHold)
{
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, QString>> bounds;
        QList<int> numbers; // in road name order
    };
    const Case cases[] = {
        {"all defaults", {}, {2, 1, 3, 4, 5}},
        {"surface type AS to AS", {{"typeb2", "AS"}, {"typee2", "AS"}}, {1, 3}},
        {"a township stored in lower case", {{"unitb2", "ABC"}, {"unite2", "ABC"}}, {3}},
        {"a typed upper township keeps its width", {{"unitb2", "BR "}, {"unite2", "BR "}}, {}},
        {"road sections from H", {{"loccodb2", "H         "}}, {1, 3, 4}},
        {"snow route S2", {{"srouteb2", "S2"}, {"sroutee2", "S2"}}, {2, 5}},
        {"lower above upper", {{"routeb2", "TR"}, {"routee2", "CR"}}, {}},
    };
    for (const Case& c : cases) {
        data::Globals& g = globals();
        declareRoadSelectionGlobals(g);
        for (const auto& [name, value] : c.bounds)
            setText(name, value);
        data::Cursor scan(QStringLiteral("rdmast_t"), tablePath(QStringLiteral("rdmast")),
                          data::TableCatalog::instance().find(QStringLiteral("rdmast")));
        const auto records = frame::selectRecords(scan, roadTextCriteria(g), roadDateCriteria(g), {QStringLiteral("roadname")});
        QList<int> numbers;
        for (int64_t r : records) {
            scan.go(r);
            numbers << int(scan.value(QStringLiteral("recnum")).asNumber().toDouble());
        }
        EXPECT_EQ(numbers, c.numbers) << c.what;
        releaseRoadSelectionGlobals(g);
    }
}

TEST_F(RoadReportTest, DateRangeAndTheEmptyDate)
{
    declareRoadSelectionGlobals(globals());
    data::Cursor scan(QStringLiteral("rdmast_t"), tablePath(QStringLiteral("rdmast")),
                      data::TableCatalog::instance().find(QStringLiteral("rdmast")));
    auto numbers = [&] {
        QList<int> out;
        for (int64_t r : frame::selectRecords(scan, roadTextCriteria(globals()), roadDateCriteria(globals()), {QStringLiteral("recnum")})) {
            scan.go(r);
            out << int(scan.value(QStringLiteral("recnum")).asNumber().toDouble());
        }
        return out;
    };
    globals().set(QStringLiteral("datee2"), data::Value::date(QDate()));
    EXPECT_EQ(numbers(), (QList<int>{2})) << "an empty upper date: the undated sections only";
    globals().set(QStringLiteral("dateb2"), data::Value::date(QDate(2022, 1, 1)));
    globals().set(QStringLiteral("datee2"), data::Value::date(QDate(2023, 12, 31)));
    EXPECT_EQ(numbers(), (QList<int>{1, 3}));
    releaseRoadSelectionGlobals(globals());
}

TEST_F(RoadReportTest, RunOrdersTheResultAndRelatesEachSectionToItsTownship)
{
    RoadSelectionScreen& s = open();
    struct Case {
        const char* type;
        const char* order;
        QList<int> numbers;
    };
    const Case cases[] = {
        {"One Line Format", "Road Name", {2, 1, 3, 4, 5}},
        {"One Line Format", "Route", {5, 1, 2, 3, 4}},
        {"One Line Format", "Road Section", {2, 5, 1, 4, 3}},
        {"One Line Format", "Township", {3, 5, 2, 1, 4}},
        {"One Line Format", "Direction/Section/Road Section", {2, 4, 5, 3, 1}},
        {"Snow Routes Report", "Road Name", {4, 1, 3, 5, 2}},
    };
    for (const Case& c : cases) {
        setText("rpt_type2", QString::fromLatin1(c.type));
        setText("rpt_srt2", QString::fromLatin1(c.order));
        runToPdf();
        EXPECT_EQ(resultNumbers(), c.numbers) << c.type << " / " << c.order;
    }
    EXPECT_TRUE(s.isVisible()) << "Create File leaves the screen open";
}

// Every type and order chosen on the screen itself, longest names first so that a shorter
// choice follows a longer one: the variable holds exactly the item, so the run takes the
// layout and order of what was chosen.
TEST_F(RoadReportTest, EveryTypeAndOrderChosenOnTheScreenRunsWhatWasChosen)
{
    RoadSelectionScreen& s = open();
    auto* orderBox = s.findChild<QComboBox*>(QStringLiteral("rpt_srt2"));
    auto* typeBox = s.findChild<QComboBox*>(QStringLiteral("rpt_type2"));
    const std::map<QString, QList<int>> byOrder = {
        {QStringLiteral("Road Name"), {2, 1, 3, 4, 5}},    {QStringLiteral("Route"), {5, 1, 2, 3, 4}},
        {QStringLiteral("Road Section"), {2, 5, 1, 4, 3}}, {QStringLiteral("Township"), {3, 5, 2, 1, 4}},
        {QStringLiteral("Snow Route"), {4, 1, 3, 5, 2}},   {QStringLiteral("Direction/Section/Road Section"), {2, 4, 5, 3, 1}},
    };
    auto longestFirst = [](QStringList items) {
        std::stable_sort(items.begin(), items.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
        return items;
    };
    for (const QString& type : longestFirst(roadReportTypes())) {
        for (const QString& order : longestFirst(roadReportOrders())) {
            chooseByKeys(typeBox, type);
            chooseByKeys(orderBox, order);
            EXPECT_EQ(globals().text(QStringLiteral("rpt_type2")), type);
            EXPECT_EQ(globals().text(QStringLiteral("rpt_srt2")), order);
            s.findChild<QPushButton*>(QStringLiteral("Command3"))->click();
            EXPECT_EQ(s.ReportFileName, roadReportLayout(type, order)) << type.toStdString() << " / " << order.toStdString();
            const QList<int> expected = type == QLatin1String("Snow Routes Report") ? byOrder.at(QStringLiteral("Snow Route")) : byOrder.at(order);
            EXPECT_EQ(resultNumbers(), expected) << type.toStdString() << " / " << order.toStdString();
        }
    }
    EXPECT_EQ(s.ReportFileName, QStringLiteral("Rdmast")) << "Detail, the shortest type, chosen last";
}

TEST_F(RoadReportTest, EveryLayoutPrintsTheSelectedSections)
{
    open();
    struct Case {
        const char* type;
        const char* order;
        const char* shot;
        QStringList texts; // in this order in the PDF's text
    };
    const Case cases[] = {
        {"Detail", "Road Name", "rpt-Rdmast", {"ASH LN", "BRK BROOK TOWNSHIP", "CREEK RD", "HAR HARMONY TOWNSHIP", "MILL ST"}},
        {"One Line Format", "Road Name", "rpt-Rdmastc", {"ASH LN", "CREEK RD", "MILL ST", "OAK DR", "PINE DR"}},
        {"Road Inspection Report", "Road Name", "rpt-Rdmasti", {"ASH LN", "CREEK RD", "MILL ST"}},
        {"Road Inspection Report", "Township", "rpt-Rdmastit", {"abc", "MILL ST", "BRK BROOK TOWNSHIP", "PINE DR", "ASH LN", "HAR HARMONY TOWNSHIP", "CREEK RD", "OAK DR"}},
        {"Landscape Inspection Report", "Route", "rpt-Rdmsti2", {"CR 1", "CR 12", "TR 40", "TR 7", "TR 9"}},
        {"Landscape Inspection Report", "Township", "rpt-Rdmstit2", {"BRK BROOK TOWNSHIP", "ASH LN", "HAR HARMONY TOWNSHIP", "CREEK RD"}},
        {"Data Entry Form", "Road Name", "rpt-Rdmastde", {"ASH LN", "CREEK RD"}},
        {"Snow Routes Report", "Road Name", "rpt-Rdmasts", {"(none)", "OAK DR", "S1", "CREEK RD", "MILL ST", "S2", "PINE DR", "ASH LN"}},
        {"Custom One Line Format Report", "Road Name", "rpt-Rdmastc2", {"ASH LN", "CREEK RD", "MILL ST"}},
        {"Road Evaluation Report", "Road Name", "rpt-Rdmsti3", {"ASH LN", "CREEK RD", "MILL ST"}},
        {"Road Evaluation Report", "Township", "rpt-Rdmstit3", {"BRK BROOK TOWNSHIP", "ASH LN", "HAR HARMONY TOWNSHIP", "CREEK RD"}},
    };
    for (const Case& c : cases) {
        setText("rpt_type2", QString::fromLatin1(c.type));
        setText("rpt_srt2", QString::fromLatin1(c.order));
        const QString text = runToPdf(QString::fromLatin1(c.shot));
        QString missing;
        EXPECT_TRUE(inOrder(text, c.texts, &missing)) << c.shot << ": '" << missing.toStdString() << "'\n" << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Halvorn County Engineer"))) << c.shot;
        for (const char* left : {"[BRACKET RD", "LANE 7"})
            EXPECT_FALSE(text.contains(QString::fromLatin1(left))) << c.shot << " " << left;
    }
}

TEST_F(RoadReportTest, TypedBoundsCountAsTheUserSeesThem)
{
    RoadSelectionScreen& s = open();
    auto typeInto = [&](const char* name, const QString& text) {
        auto* e = s.findChild<QLineEdit*>(QString::fromLatin1(name));
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, text);
        s.writeBack(e);
    };
    typeInto("dateb2", QStringLiteral("01/01/2022"));
    typeInto("datee2", QStringLiteral("12/31/2023"));
    EXPECT_EQ(globals().find(QStringLiteral("dateb2"))->asDate(), QDate(2022, 1, 1));
    runToPdf();
    EXPECT_EQ(resultNumbers(), (QList<int>{1, 3}));

    typeInto("dateb2", QString());
    typeInto("datee2", QStringLiteral("12/31/9999"));
    EXPECT_FALSE(globals().find(QStringLiteral("dateb2"))->asDate().isValid()) << "a cleared date is the empty date";
    typeInto("unitb2", QStringLiteral("h"));
    typeInto("unite2", QStringLiteral("h"));
    EXPECT_EQ(globals().text(QStringLiteral("unitb2")), QStringLiteral("H   ")) << "capitals, the bound's width kept";
    EXPECT_EQ(globals().text(QStringLiteral("unite2")), QStringLiteral("H  "));
    runToPdf();
    EXPECT_EQ(resultNumbers(), QList<int>{}) << "'HAR' lies above the upper bound 'H  '";
    typeInto("unitb2", QStringLiteral("HAR"));
    typeInto("unite2", QStringLiteral("HAR"));
    runToPdf();
    EXPECT_EQ(resultNumbers(), (QList<int>{1, 4}));
}

TEST_F(RoadReportTest, TownshipBoundLookupStoresThePickedCode)
{
    RoadSelectionScreen& s = open();
    auto* lower = s.findChild<QLineEdit*>(QStringLiteral("unitb2"));
    lower->setFocus();
    pickWhenShown(0); // name order: BROOK first
    pressKey(lower, Qt::Key_F5);
    EXPECT_EQ(shownLists().size(), 1);
    EXPECT_EQ(globals().text(QStringLiteral("unitb2")), QStringLiteral("BRK"));
    EXPECT_EQ(lower->text(), QStringLiteral("BRK")) << "the screen shows what the list stored";
    EXPECT_EQ(globals().text(QStringLiteral("popfield1")), QStringLiteral("unitb2"));

    forms::Notices::instance().clear();
    auto* type = s.findChild<QComboBox*>(QStringLiteral("rpt_type2"));
    type->setFocus();
    pressKey(type, Qt::Key_F5);
    EXPECT_EQ(forms::Notices::instance().last(), QStringLiteral("Place cursor in textbox first"));
    EXPECT_EQ(shownLists().size(), 1);
}

TEST_F(RoadReportTest, PoproadrOpensTheListOfEachBound)
{
    QStringList opened;
    forms::setPickListShownHook([&opened](forms::PickListDialog& dialog) {
        opened << dialog.session().description().name;
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.reject(); });
    });
    const std::pair<const char*, const char*> cases[] = {
        {"unitb2", "gettwp"},       {"unite2", "gettwp"},       {"etwp7", "gettwp"},
        {"roadnameb2", "getroad"},  {"erdname7", "getroad"},    {"routeb2", "getroute"},
        {"eroute7", "getroute"},    {"loccodb2", "getrdsec"},   {"loccode2", "getrdsec"},
        {"bloc7", "getrdsec"},      {"srouteb2", "getsnrte"},   {"esnroute7", "getsnrte"},
        {"classb2", "getclass"},    {"classe2", "getclass"},    {"typeb2", "gettype"},
        {"typee2", "gettype"},
    };
    for (const auto& [target, list] : cases) {
        opened.clear();
        forms::LookupContext context{ws(), globals(), QString::fromLatin1(target), nullptr};
        poproadr().run(context);
        EXPECT_EQ(opened, QStringList{QString::fromLatin1(list)}) << target;
    }
    for (const char* target : {"condb2", "dire2", "dateb2", "pdffilename"}) {
        opened.clear();
        forms::Notices::instance().clear();
        forms::LookupContext context{ws(), globals(), QString::fromLatin1(target), nullptr};
        poproadr().run(context);
        EXPECT_TRUE(opened.isEmpty()) << target;
        EXPECT_EQ(forms::Notices::instance().last(), QStringLiteral("Popup selection is not available for this field"))
            << target;
    }
}

TEST_F(RoadReportTest, CreateXlsFileExportsAndClosesAndClosingReleasesTheCriteria)
{
    RoadSelectionScreen& s = open();
    s.findChild<QPushButton*>(QStringLiteral("XLSCOM"))->click();
    EXPECT_FALSE(s.isVisible()) << seams().messages.join(";").toStdString();
    ASSERT_EQ(seams().openedDocuments.size(), 1);
    EXPECT_TRUE(seams().openedDocuments.first().endsWith(QStringLiteral("RDMASTC.xlsx")))
        << seams().openedDocuments.first().toStdString();
    for (const char* name : {"unitb2", "dire2", "rpt_srt2", "rpt_type2", "pdffilename"})
        EXPECT_FALSE(globals().find(QString::fromLatin1(name)).has_value()) << name;
    EXPECT_FALSE(ws().isOpen(QStringLiteral("mycursor")));
}

TEST_F(RoadReportTest, ShotOfTheSelectionScreen)
{
    RoadSelectionScreen& s = open();
    QApplication::processEvents();
    testsupport::expectWholeScreen(s, folder(), QStringLiteral("selrdmast"));
}

// The township report selection.
class TownReportTest : public RoadReportTest {
protected:
    TownSelectionScreen& openTown()
    {
        screen_.reset();
        town_ = std::make_unique<TownSelectionScreen>();
        town_->show();
        return *town_;
    }
    void addTownships()
    {
        auto town = openCursor(townshipSchema(), data::Buffering::None);
        addRecord(*town, {{"unit", txt("abc")}, {"tname", txt("ALDER TOWNSHIP")}, {"phone", txt("330-555-0100")}});
        addRecord(*town, {{"unit", txt("[XY")}, {"tname", txt("ODD TOWNSHIP")}});
    }
    QStringList resultUnits() const
    {
        QStringList out;
        data::Cursor* r = town_->result();
        for (r->goTop(); r && !r->eof(); r->skip(1))
            out << trimmedRight(r->value(QStringLiteral("unit")).asText());
        return out;
    }
};

TEST_F(TownReportTest, OrdersLayoutsAndTheCodeRange)
{
    addTownships();
    TownSelectionScreen& s = openTown();
    EXPECT_EQ(s.windowTitle(), QStringLiteral("Township Master File Report Selection"));
    EXPECT_TRUE(s.pdfNameField()->text().endsWith(QStringLiteral("pdffiles/TOWNSHIP.pdf")));
    EXPECT_EQ(globals().text(QStringLiteral("unitb3")), QStringLiteral("    "));
    EXPECT_EQ(globals().text(QStringLiteral("unite3")), QStringLiteral("ZZZ"));
    EXPECT_EQ(townReportLayout(QStringLiteral("Detail")), QStringLiteral("Town"));
    EXPECT_EQ(townReportLayout(QStringLiteral("One Line Format")), QStringLiteral("Townc"));

    auto run = [&](const QString& shot) {
        s.redraw();
        s.findChild<QPushButton*>(QStringLiteral("Command3"))->click();
        const QString pdf = s.pdfNameField()->text();
        EXPECT_TRUE(QFile::exists(pdf));
        if (!shot.isEmpty())
            pdfShot(pdf, shot);
        return pdfText(pdf);
    };
    setText("rpt_srt3", QStringLiteral("Township Name"));
    setText("rpt_type3", QStringLiteral("Detail"));
    QString text = run(QStringLiteral("rpt-Town"));
    EXPECT_EQ(resultUnits(), (QStringList{"abc", "BRK", "HAR"})) << "the defaults leave out a code above ZZZ";
    EXPECT_TRUE(inOrder(text, {"ALDER TOWNSHIP", "BROOK TOWNSHIP", "HARMONY TOWNSHIP"})) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("ODD TOWNSHIP")));

    setText("rpt_srt3", QStringLiteral("Township I.D."));
    setText("rpt_type3", QStringLiteral("One Line Format"));
    text = run(QStringLiteral("rpt-Townc"));
    EXPECT_EQ(resultUnits(), (QStringList{"abc", "BRK", "HAR"})) << "codes compare without regard to case";
    EXPECT_TRUE(inOrder(text, {"abc", "ALDER TOWNSHIP", "330-555-0100", "BRK", "HAR"})) << text.toStdString();

    // A code stored in lower case, picked from the list as both bounds, finds its township.
    setText("unitb3", QStringLiteral("abc"));
    setText("unite3", QStringLiteral("abc"));
    run({});
    EXPECT_EQ(resultUnits(), QStringList{"abc"});
}

TEST_F(TownReportTest, EveryTypeAndOrderChosenOnTheScreenRunsWhatWasChosen)
{
    addTownships();
    auto town = openCursor(townshipSchema(), data::Buffering::None);
    addRecord(*town, {{"unit", txt("AAA")}, {"tname", txt("ZION TOWNSHIP")}});
    town.reset();
    TownSelectionScreen& s = openTown();
    auto* orderBox = s.findChild<QComboBox*>(QStringLiteral("rpt_srt3"));
    auto* typeBox = s.findChild<QComboBox*>(QStringLiteral("rpt_type3"));
    struct Case {
        const char* type;
        const char* order;
        const char* layout;
        QStringList units;
    };
    const Case cases[] = {
        {"One Line Format", "Township Name", "Townc", {"abc", "BRK", "HAR", "AAA"}},
        {"Detail", "Township Name", "Town", {"abc", "BRK", "HAR", "AAA"}},
        {"One Line Format", "Township I.D.", "Townc", {"AAA", "abc", "BRK", "HAR"}},
        {"Detail", "Township I.D.", "Town", {"AAA", "abc", "BRK", "HAR"}},
    };
    for (const Case& c : cases) {
        chooseByKeys(typeBox, QString::fromLatin1(c.type));
        chooseByKeys(orderBox, QString::fromLatin1(c.order));
        s.findChild<QPushButton*>(QStringLiteral("Command3"))->click();
        EXPECT_EQ(s.ReportFileName, QString::fromLatin1(c.layout)) << c.type << " / " << c.order;
        EXPECT_EQ(resultUnits(), c.units) << c.type << " / " << c.order;
    }
}

TEST_F(TownReportTest, TownshipBoundsLookUpThroughPoptown)
{
    TownSelectionScreen& s = openTown();
    s.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
    auto* upper = s.findChild<QLineEdit*>(QStringLiteral("unite3"));
    EXPECT_EQ(upper->statusTip(), QStringLiteral("Press F10 or RIGHT MOUSE CLICK for Popup of Valid Townships"));
    upper->setFocus();
    pickWhenShown(1); // name order: BROOK, HARMONY
    pressKey(upper, Qt::Key_F5);
    EXPECT_EQ(globals().text(QStringLiteral("unite3")), QStringLiteral("HAR"));
    EXPECT_EQ(upper->text(), QStringLiteral("HAR"));
    testsupport::expectWholeScreen(s, folder(), QStringLiteral("seltown"));
}

TEST_F(RoadReportTest, ACriterionsHintShowsInSightOnASmallScreen)
{
    RoadSelectionScreen& s = open();
    s.resize(800, 600);
    for (const RoadCriterion& c : roadCriteria()) {
        if (c.status.isEmpty())
            continue;
        auto* upper = s.findChild<QLineEdit*>(c.upper);
        QTest::mouseClick(upper, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), upper) << c.upper.toStdString();
        testsupport::expectTextInSight(s, c.status);
    }
}

} // namespace
} // namespace roads::test
