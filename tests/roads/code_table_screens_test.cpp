// The road class and surface type tables: their entry screens (the class screen in code
// order, the type screen as stored, no lookup), their pick-lists getclass and gettype with
// the hand-back by target name, their report selections selclass and seltype through the
// report frame's outputs, and the registration that puts all of them on the menus.
#include "screens_fixture.h"

#include "roads/code_table_forms.h"
#include "roads/hxtown.h"
#include "roads/road_class_picklist.h"
#include "roads/surface_type_picklist.h"

#include "forms/lookup_context.h"
#include "forms/nav_bar.h"
#include "forms/pick_list_model.h"
#include "forms/pick_list_registry.h"
#include "forms/record_navigation.h"
#include "frame/screen_registry.h"

#include "support/pdf_text.h"
#include "support/values.h"
#include "support/screen_pictures.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

namespace roads::test {
namespace {

using testsupport::pdfShot;
using testsupport::pdfText;
using testsupport::trimmedRight;

class CodeTableTest : public ScreensFixture {
protected:
    void SetUp() override
    {
        ScreensFixture::SetUp();
        // Stored out of code order, with one code twice: the screens test nothing about codes.
        auto classes = openCursor(roadClassSchema(), data::Buffering::None);
        addRecord(*classes, {{"class", txt("MINOR ARTERIAL")}, {"desc", txt("Minor arterial")}});
        addRecord(*classes, {{"class", txt("COLLECTOR")}, {"desc", txt("Major collector")}});
        addRecord(*classes, {{"class", txt("LOCAL")}, {"desc", txt("Local road")}, {"notes", txt("Township roads")}});
        addRecord(*classes, {{"class", txt("COLLECTOR")}, {"desc", txt("Minor collector")}});
        auto types = openCursor(surfaceTypeSchema(), data::Buffering::None);
        addRecord(*types, {{"type", txt("GRAVEL")}, {"desc", txt("Stone or gravel")}});
        addRecord(*types, {{"type", txt("ASPHALT")}, {"desc", txt("Asphalt concrete")}});
        addRecord(*types, {{"type", txt("CHIP SEAL")}, {"desc", txt("Surface treatment")}});
    }
    void TearDown() override
    {
        screen_.reset();
        ScreensFixture::TearDown();
    }

    forms::CodeTableScreen& open(const forms::CodeTableForm& form)
    {
        screen_ = std::make_unique<forms::CodeTableScreen>(form);
        screen_->show();
        screen_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen_.get()));
        return *screen_;
    }
    QLineEdit* codeField() const { return screen_->findChild<QLineEdit*>(screen_->form().codeControl); }
    // The codes the screen shows, from the first record to the last by Next.
    QStringList walk()
    {
        QStringList out;
        screen_->navbar()->topButton()->click();
        while (!screen_->navigation().atEnd()) {
            out << trimmedRight(codeField()->text());
            screen_->navbar()->nextButton()->click();
        }
        return out;
    }
    QStringList storedCodes(const data::TableSchema& schema, const char* field) const
    {
        auto c = openCursor(schema, data::Buffering::None);
        QStringList out;
        for (c->goTop(); !c->eof(); c->skip(1))
            out << trimmedRight(c->value(QString::fromLatin1(field)).asText());
        return out;
    }

    std::unique_ptr<forms::CodeTableScreen> screen_;
};

TEST_F(CodeTableTest, EntryScreensCarryTheirTitlesHeadingsAndCodeLabels)
{
    struct Case {
        forms::CodeTableForm form;
        const char* object;
        const char* heading;
        const char* label;
    };
    for (const Case& c : {Case{rdclassForm(), "RDCLASS", "Road Class Table File", "Class Code:"},
                          Case{rdtypeForm(), "RDTYPE", "Road Surface Type Table File", "Surface Type:"}}) {
        forms::CodeTableScreen& s = open(c.form);
        EXPECT_EQ(s.objectName(), QString::fromLatin1(c.object));
        EXPECT_EQ(s.windowTitle(), QString::fromLatin1(c.object));
        EXPECT_EQ(s.heading()->text(), QString::fromLatin1(c.heading));
        QStringList labels;
        for (QLabel* l : s.body()->findChildren<QLabel*>())
            labels << l->text();
        EXPECT_EQ(labels, (QStringList{QString::fromLatin1(c.label), "Description:", "Notes:"})) << c.object;
        EXPECT_EQ(codeField()->maxLength(), c.form.table == QLatin1String("rdclass") ? 20 : 15);
        EXPECT_FALSE(s.isMaximized());
    }
}

// Closed while a code is being edited, each screen asks in its own words; Cancel keeps it open
// with what was typed, Yes then stores it.
TEST_F(CodeTableTest, ClosingWhileEditingAsksInTheScreensOwnWords)
{
    struct Case {
        forms::CodeTableForm form;
        const char* question;
        const data::TableSchema& schema;
        const char* field;
        QStringList stored;
    };
    for (const Case& c : {Case{rdclassForm(), "RDCLASS|Save the changes to this road class before closing?",
                               roadClassSchema(), "class", {"MINOR ARTERIAL", "COLLECTOR", "LOCAL", "COLLECTOR"}},
                          Case{rdtypeForm(), "RDTYPE|Save the changes to this surface type before closing?",
                               surfaceTypeSchema(), "type", {"GRAVEL", "ASPHALT", "CHIP SEAL"}}}) {
        forms::CodeTableScreen& s = open(c.form);
        s.navbar()->editButton()->click();
        QLineEdit* code = codeField();
        code->setFocus(Qt::OtherFocusReason);
        code->selectAll();
        QTest::keyClicks(code, QStringLiteral("PAVED"));
        const QString typed = code->text();
        seams().messages.clear();
        seams().answers = {forms::MessageAnswer::Cancel, forms::MessageAnswer::Yes};
        EXPECT_FALSE(s.close());
        EXPECT_EQ(seams().messages, QStringList{QString::fromLatin1(c.question)});
        EXPECT_TRUE(s.navigation().editing());
        EXPECT_EQ(code->text(), typed);
        EXPECT_EQ(storedCodes(c.schema, c.field), c.stored) << "nothing is stored before the answer";
        EXPECT_TRUE(s.close());
        screen_.reset();
        // The class screen shows its codes in code order: COLLECTOR, stored second, came first.
        QStringList expected = c.stored;
        expected[c.form.table == QLatin1String("rdclass") ? 1 : 0] = QStringLiteral("PAVED");
        EXPECT_EQ(storedCodes(c.schema, c.field), expected) << c.form.objectName.toStdString();
    }
}

TEST_F(CodeTableTest, EveryEntryScreenOpensMaximisedWhenTheMarkerIsThere)
{
    // The marker lies in the program folder; the data folder is the same folder here.
    globals().set(QStringLiteral("cfsysdrv"), txt((folder() + QLatin1Char('/')).toUtf8().constData()));
    globals().set(QStringLiteral("cfi"), txt(""));
    auto maximised = [](QWidget& w) { return w.windowState().testFlag(Qt::WindowMaximized); };
    for (bool marker : {false, true}) {
        if (marker) {
            QFile f(QDir(folder()).filePath(QStringLiteral("maxk")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        for (const forms::CodeTableForm& form : {rdclassForm(), rdtypeForm()}) {
            forms::CodeTableScreen& s = open(form);
            EXPECT_EQ(maximised(s), marker) << form.objectName.toStdString();
            EXPECT_FALSE(codeField()->text().isEmpty()) << "the tables still open from the data folder";
        }
        screen_.reset();
        TownScreen town;
        town.show();
        EXPECT_EQ(maximised(town), marker) << "TOWN";
    }
}

TEST_F(CodeTableTest, ClassScreenMovesInCodeOrderAndTypeScreenAsStored)
{
    open(rdclassForm());
    EXPECT_EQ(walk(), (QStringList{"COLLECTOR", "COLLECTOR", "LOCAL", "MINOR ARTERIAL"}));
    open(rdtypeForm());
    EXPECT_EQ(walk(), (QStringList{"GRAVEL", "ASPHALT", "CHIP SEAL"}));

    // A code added last is reached last on the type screen, whatever its text.
    forms::CodeTableScreen& s = *screen_;
    s.navbar()->addButton()->click();
    EXPECT_EQ(QApplication::focusWidget(), codeField()) << "the cursor goes to the code after Add";
    QTest::keyClicks(codeField(), QStringLiteral("AGGREGATE"));
    s.navbar()->addButton()->click();
    EXPECT_EQ(walk(), (QStringList{"GRAVEL", "ASPHALT", "CHIP SEAL", "AGGREGATE"}));
    EXPECT_EQ(storedCodes(surfaceTypeSchema(), "type"), (QStringList{"GRAVEL", "ASPHALT", "CHIP SEAL", "AGGREGATE"}));
}

TEST_F(CodeTableTest, EditStoresTheDescriptionAndNotesAndRevertPutsThemBack)
{
    forms::CodeTableScreen& s = open(rdclassForm());
    s.navbar()->endButton()->click(); // MINOR ARTERIAL, last in code order
    s.navbar()->editButton()->click();
    EXPECT_EQ(QApplication::focusWidget(), codeField()) << "and after Edit";
    auto* desc = s.findChild<QLineEdit*>(QStringLiteral("desc1"));
    auto* notes = s.findChild<QPlainTextEdit*>(QStringLiteral("notes1"));
    desc->setFocus();
    desc->selectAll();
    QTest::keyClicks(desc, QStringLiteral("Not stored"));
    s.navbar()->editButton()->click();
    EXPECT_EQ(trimmedRight(desc->text()), QStringLiteral("Minor arterial"));
    EXPECT_EQ(trimmedRight(codeField()->text()), QStringLiteral("MINOR ARTERIAL")) << "back on the record edited";

    s.navbar()->editButton()->click();
    desc->setFocus();
    desc->selectAll();
    QTest::keyClicks(desc, QStringLiteral("Arterial between towns"));
    notes->setFocus();
    QTest::keyClicks(notes, QStringLiteral("Two lanes,"));
    QTest::keyClick(notes, Qt::Key_Return);
    QTest::keyClicks(notes, QStringLiteral("striped"));
    desc->setFocus(); // the memo is written when it loses the focus
    s.navbar()->addButton()->click();
    EXPECT_FALSE(s.navigation().editing());
    auto c = openCursor(roadClassSchema(), data::Buffering::None);
    c->go(1);
    EXPECT_EQ(trimmedRight(c->value(QStringLiteral("desc")).asText()), QStringLiteral("Arterial between towns"));
    EXPECT_EQ(c->value(QStringLiteral("notes")).asText(), QStringLiteral("Two lanes,\nstriped"));
}

TEST_F(CodeTableTest, LookupKeyDoesNothingInAnyMode)
{
    forms::CodeTableScreen& s = open(rdclassForm());
    pickWhenShown(0);
    for (bool editing : {false, true}) {
        if (editing)
            s.navbar()->editButton()->click();
        for (QWidget* w : {static_cast<QWidget*>(codeField()), static_cast<QWidget*>(s.findChild<QPlainTextEdit*>("notes1"))}) {
            w->setFocus();
            pressKey(w, Qt::Key_F5);
            pressKey(w, Qt::Key_F10);
            QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(3, 3));
            QApplication::sendEvent(w, &menu);
        }
    }
    EXPECT_TRUE(shownLists().isEmpty());
    EXPECT_TRUE(forms::Notices::instance().history().isEmpty()) << forms::Notices::instance().last().toStdString();
}

// The pick-lists, through their own sessions and through the dialog.
class CodeTablePickListTest : public CodeTableTest {
protected:
    void SetUp() override
    {
        CodeTableTest::SetUp();
        auto roads = openCursor(roadSectionSchema(), data::Buffering::None);
        addRecord(*roads, {{"recnum", num(1)}, {"roadname", txt("CREEK RD")}, {"class", txt("LOCAL")},
                           {"type", txt("GRAVEL")}});
        ws().open({QStringLiteral("rdmast"), QStringLiteral("rdmast"), QString(), QString()});
        ws().cursor(QStringLiteral("rdmast")).goTop();
    }
    // Opens the list as its dispatcher would, with the dialog; picks `row` (-1: Esc).
    void lookup(const QString& list, const QString& target, int row)
    {
        pickWhenShown(row);
        forms::LookupContext context{ws(), globals(), target, nullptr};
        forms::runPickList(list, context);
    }
    QString section(const char* field) { return trimmedRight(ws().cursor(QStringLiteral("rdmast")).value(QString::fromLatin1(field)).asText()); }
};

TEST_F(CodeTablePickListTest, ListsShowEveryRowInTagOrderUnderTheirCaptions)
{
    struct Case {
        const char* list;
        const char* caption;
        const char* heading;
        const char* firstColumn;
        QStringList keys;
    };
    const Case cases[] = {
        {"getclass", "Select Road Class", "Select Road Class", "Class", {"COLLECTOR", "COLLECTOR", "LOCAL", "MINOR ARTERIAL"}},
        {"gettype", "Select Road Surface Type", "Select Road Surface Type ", "Surface Type", {"ASPHALT", "CHIP SEAL", "GRAVEL"}},
    };
    for (const Case& c : cases) {
        const forms::PickListDescription* d = forms::PickListRegistry::instance().find(QString::fromLatin1(c.list));
        ASSERT_NE(d, nullptr) << c.list;
        EXPECT_EQ(d->caption, QString::fromLatin1(c.caption));
        EXPECT_EQ(d->heading, QString::fromLatin1(c.heading));
        ASSERT_EQ(d->columns.size(), 2u);
        EXPECT_EQ(d->columns[0].label, QString::fromLatin1(c.firstColumn));
        EXPECT_EQ(d->columns[1].label, QStringLiteral("Description"));
        forms::LookupContext context{ws(), globals(), QStringLiteral("classb2"), nullptr};
        forms::PickListSession session(*d, context);
        QStringList keys;
        for (int row = 0; row < session.model().rowCount(); ++row)
            keys << trimmedRight(session.model().data(session.model().index(row, 0)).toString());
        EXPECT_EQ(keys, c.keys) << c.list;
    }
}

TEST_F(CodeTablePickListTest, HandBackGoesToTheVariableOrTheFieldByTheTargetsName)
{
    struct Case {
        const char* list;
        const char* target;
        int row;
        const char* variable; // the variable that must receive the code, or nullptr
        const char* field;    // the road section field that must receive it, or nullptr
        const char* expected;
    };
    const Case cases[] = {
        {"getclass", "classb2", 2, "classb2", nullptr, "LOCAL"},
        {"getclass", "classe2", 3, "classe2", nullptr, "MINOR ARTERIAL"},
        {"getclass", "rdmast.class", 0, nullptr, "class", "COLLECTOR"},
        {"gettype", "typee2", 0, "typee2", nullptr, "ASPHALT"},
        {"gettype", "typeb2", 1, "typeb2", nullptr, "CHIP SEAL"},
        {"gettype", "rdmast.type", 1, nullptr, "type", "CHIP SEAL"},
        // Not a variable of the list's: written as a field of the caller's current record.
        {"gettype", "rdmast.roadname", 0, nullptr, "roadname", "ASPHALT"},
    };
    for (const Case& c : cases) {
        for (const char* v : {"classb2", "classe2", "typeb2", "typee2"})
            globals().declare(QString::fromLatin1(v), txt("    "));
        data::Cursor& road = ws().cursor(QStringLiteral("rdmast"));
        road.setValue(QStringLiteral("class"), txt("LOCAL"));
        road.setValue(QStringLiteral("type"), txt("GRAVEL"));
        road.setValue(QStringLiteral("roadname"), txt("CREEK RD"));
        lookup(QString::fromLatin1(c.list), QString::fromLatin1(c.target), c.row);
        const QString expected = QString::fromLatin1(c.expected);
        if (c.variable) {
            EXPECT_EQ(trimmedRight(globals().text(QString::fromLatin1(c.variable))), expected) << c.target;
            EXPECT_EQ(section("class"), QStringLiteral("LOCAL")) << c.target << ": no record is changed";
            EXPECT_EQ(section("type"), QStringLiteral("GRAVEL")) << c.target;
        } else {
            EXPECT_EQ(section(c.field), expected) << c.target;
            for (const char* v : {"classb2", "classe2", "typeb2", "typee2"})
                EXPECT_EQ(globals().text(QString::fromLatin1(v)), QStringLiteral("    ")) << c.target;
        }
    }
}

TEST_F(CodeTablePickListTest, ACriteriaVariableReceivesTheCodeAtTheFieldsWidth)
{
    globals().declare(QStringLiteral("classb2"), txt("    "));
    lookup(QStringLiteral("getclass"), QStringLiteral("classb2"), 2);
    EXPECT_EQ(globals().text(QStringLiteral("classb2")), QStringLiteral("LOCAL").leftJustified(20));
}

TEST_F(CodeTablePickListTest, EscLeavesTheAskingFieldAndVariableAlone)
{
    globals().declare(QStringLiteral("typee2"), txt("ZZ"));
    lookup(QStringLiteral("gettype"), QStringLiteral("typee2"), -1);
    lookup(QStringLiteral("getclass"), QStringLiteral("rdmast.class"), -1);
    EXPECT_EQ(shownLists(), (QStringList{"Select Road Surface Type", "Select Road Class"}));
    EXPECT_EQ(globals().text(QStringLiteral("typee2")), QStringLiteral("ZZ"));
    EXPECT_EQ(section("class"), QStringLiteral("LOCAL"));
}

TEST_F(CodeTablePickListTest, ListLeavesTheCallersCodeTableCursorWhereItWas)
{
    // The class entry screen has the table open in code order on its last record.
    data::Cursor& shown = ws().open({QStringLiteral("rdclass"), QStringLiteral("rdclass"), QStringLiteral("class"), QString()});
    shown.goBottom();
    const int64_t recno = shown.recno();
    lookup(QStringLiteral("getclass"), QStringLiteral("rdmast.class"), 0);
    EXPECT_EQ(section("class"), QStringLiteral("COLLECTOR"));
    EXPECT_EQ(shown.recno(), recno);
    EXPECT_EQ(shown.order(), QStringLiteral("class"));
}

// The report selections, through the buttons of the report frame.
class CodeTableReportTest : public CodeTableTest {
protected:
    void SetUp() override
    {
        CodeTableTest::SetUp();
        QDir(folder()).mkpath(QStringLiteral("pdffiles"));
    }
    void TearDown() override
    {
        report_.reset();
        CodeTableTest::TearDown();
    }
    frame::CodeTableSelection& openReport(const frame::CodeTableReport& r)
    {
        report_.reset(); // one report screen at a time, as the menus open them
        report_ = std::make_unique<frame::CodeTableSelection>(r);
        report_->show();
        return *report_;
    }
    QPushButton* button(const char* name) const { return report_->findChild<QPushButton*>(QString::fromLatin1(name)); }

    std::unique_ptr<frame::CodeTableSelection> report_;
};

TEST_F(CodeTableReportTest, CreateFileWritesTheWholeTableInCodeOrderAndStaysOpen)
{
    struct Case {
        frame::CodeTableReport report;
        const char* title;
        const char* pdf;
        QStringList codes; // in the order the report must list them
        const char* shot;
    };
    const Case cases[] = {
        {selclassReport(), "Road Class Table File Report Selection", "WORKCODE.pdf",
         {"COLLECTOR", "COLLECTOR", "LOCAL", "MINOR ARTERIAL"}, "selclass-report"},
        {seltypeReport(), "Road Surface Type Table File Report Selection", "SELTYPE.pdf",
         {"ASPHALT", "CHIP SEAL", "GRAVEL"}, "seltype-report"},
    };
    for (const Case& c : cases) {
        frame::CodeTableSelection& s = openReport(c.report);
        EXPECT_EQ(s.windowTitle(), QString::fromLatin1(c.title));
        const QString pdf = QDir(folder()).filePath(QStringLiteral("pdffiles/") + QString::fromLatin1(c.pdf));
        EXPECT_EQ(QDir::cleanPath(s.pdfNameField()->text()).toStdString(), QDir::cleanPath(pdf).toStdString());
        ASSERT_NE(button("Command3"), nullptr);
        button("Command3")->click();
        EXPECT_TRUE(s.isVisible()) << "Create File leaves the screen open";
        ASSERT_TRUE(QFile::exists(pdf)) << c.pdf << " " << seams().messages.join(";").toStdString();
        EXPECT_EQ(seams().openedDocuments.last(), pdf);
        const QString text = pdfText(pdf);
        qsizetype at = 0;
        for (const QString& code : c.codes) {
            const qsizetype found = text.indexOf(code, at);
            EXPECT_GE(found, 0) << c.pdf << ": " << code.toStdString() << " in order\n" << text.toStdString();
            at = found < 0 ? at : found + code.size();
        }
        EXPECT_TRUE(text.contains(QStringLiteral("Halvorn County Engineer"))) << "the company heads the page";
        pdfShot(pdf, QString::fromLatin1(c.shot));
    }
}

TEST_F(CodeTableReportTest, ReportLeavesTheEntryScreensCursorAsItWas)
{
    data::Cursor& shown = ws().open({QStringLiteral("rdtype"), QStringLiteral("rdtype"), QString(), QString()});
    shown.go(2);
    frame::CodeTableSelection& s = openReport(seltypeReport());
    (void)s;
    button("Command3")->click();
    EXPECT_EQ(shown.recno(), 2);
    EXPECT_EQ(shown.order(), QString()) << "the type screen keeps its stored order";
}

TEST_F(CodeTableReportTest, CreateFileWithoutAValidNameSaysSoAndStaysOpen)
{
    for (const QString& name : {QString(), QDir(folder()).filePath(QStringLiteral("nofolder/WORKCODE.pdf"))}) {
        seams().messages.clear();
        frame::CodeTableSelection& s = openReport(selclassReport());
        s.pdfNameField()->setText(name);
        button("Command3")->click();
        EXPECT_TRUE(s.isVisible());
        ASSERT_EQ(seams().messages.size(), 1) << name.toStdString();
        EXPECT_TRUE(seams().messages.first().endsWith(QStringLiteral("Please Enter a Valid Name of the PDF to Create")))
            << seams().messages.first().toStdString();
    }
}

TEST_F(CodeTableReportTest, CreateXlsFileExportsTheLayoutsColumnsAndCloses)
{
    frame::CodeTableSelection& s = openReport(selclassReport());
    ASSERT_NE(button("XLSCOM"), nullptr);
    button("XLSCOM")->click();
    EXPECT_FALSE(s.isVisible()) << seams().messages.join(";").toStdString();
    ASSERT_EQ(seams().openedDocuments.size(), 1);
    EXPECT_TRUE(seams().openedDocuments.first().endsWith(QStringLiteral("RDCLASS.xlsx")))
        << seams().openedDocuments.first().toStdString();
    EXPECT_TRUE(QFile::exists(seams().openedDocuments.first()));
}

TEST_F(CodeTableReportTest, ExitClosesWithoutOutput)
{
    frame::CodeTableSelection& s = openReport(seltypeReport());
    button("cmdexit")->click();
    EXPECT_FALSE(s.isVisible());
    EXPECT_TRUE(seams().openedDocuments.isEmpty());
    EXPECT_FALSE(globals().find(QStringLiteral("pdffilename")).has_value()) << "released on closing";
}

TEST_F(CodeTableReportTest, ShotsOfTheEntryAndSelectionScreens)
{
    for (const auto& [form, name] : {std::pair{rdclassForm(), "rdclass"}, std::pair{rdtypeForm(), "rdtype"}}) {
        forms::CodeTableScreen& s = open(form);
        s.navbar()->endButton()->click();
        QApplication::processEvents();
        testsupport::expectWholeScreen(s, folder(), QString::fromLatin1(name));
    }
    frame::CodeTableSelection& r = openReport(selclassReport());
    QApplication::processEvents();
    testsupport::expectWholeScreen(r, folder(), QStringLiteral("selclass"));
}

// What the menus see once the registration has run.
TEST_F(CodeTableTest, RegistrationPutsEveryScreenOnTheMenusAndTheListsOnTheDispatchers)
{
    const struct {
        const char* id;
        const char* object;
    } screens[] = {{"hxtown", "TOWN"},         {"rdclass", "RDCLASS"},  {"rdtype", "RDTYPE"}, {"selrdmast", "RDMAST"},
                   {"seltown", "TOWNSHIP"},    {"selclass", "WORKCODE"}, {"seltype", "SELTYPE"}};
    QWidget parent;
    for (const auto& s : screens) {
        const frame::ScreenEntry* entry = frame::ScreenRegistry::instance().find(QString::fromLatin1(s.id));
        ASSERT_NE(entry, nullptr) << s.id;
        EXPECT_FALSE(entry->caption.isEmpty());
        entry->open(&parent);
        QWidget* opened = parent.findChild<QWidget*>(QString::fromLatin1(s.object), Qt::FindDirectChildrenOnly);
        ASSERT_NE(opened, nullptr) << s.id;
        EXPECT_TRUE(opened->isWindow());
        EXPECT_TRUE(opened->isVisible());
        // The report screens share their globals with one another: one at a time.
        EXPECT_EQ(opened->isModal(), QByteArray(s.id).startsWith("sel")) << s.id;
        opened->close(); // deletes itself
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    for (const char* list : {"getclass", "gettype"})
        EXPECT_NE(forms::PickListRegistry::instance().find(QString::fromLatin1(list)), nullptr) << list;
}

} // namespace
} // namespace roads::test
