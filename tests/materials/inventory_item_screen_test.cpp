// The inventory item screen RAW3 as a user meets it: typing through its masks, SAVE and REVERT,
// the close box asking, a save the table refuses, "Item already exists" on leaving the item
// number or the location (also against what another user saved meanwhile), right-justified item
// numbers, the vendor filled from its number, F5 and F10 through raw3pop, the maintenance code
// list on entering a blank code; the inventory lists' right-click and "Add NEW Inventory Item"
// through the real buttons, a new item reaching the table only once saved; pictures at 1280 x
// 1024 and 800 x 600 with every label whole, nothing overlapping and nothing outside.

#include "materials_fixture.h"

#include "materials/inventory_item_editing.h"
#include "materials/inventory_item_screen.h"
#include "materials/raw3pop.h"

#include "data/paths.h"
#include "dbf/table_file.h"
#include "forms/pick_list_dialog.h"
#include "forms/pick_list_runner.h"
#include "forms/seams.h"
#include "frame/markers.h"

#include "support/application.h"
#include "support/pick_list_answers.h"
#include "support/screen_pictures.h"
#include "support/text_in_sight.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace materials::test {
namespace {

QString trimmed(const data::Value& v) { return v.asText().trimmed(); }

class InventoryItemScreenTest : public MaterialsFixture {
protected:
    void SetUp() override
    {
        testsupport::application();
        MaterialsFixture::SetUp();
        auto seams = std::make_unique<forms::ScriptedSeams>();
        seams_ = seams.get();
        forms::Seams::install(std::move(seams));
        inventory();
    }
    void TearDown() override
    {
        forms::setPickListShownHook({});
        setInventoryItemEditor({});
        forms::Seams::install(std::make_unique<forms::ScriptedSeams>());
        MaterialsFixture::TearDown();
    }

    // The list's table as the screen finds it: `rawpop` in the caller's set, on record `recno`.
    data::Cursor& items(int64_t recno = 1)
    {
        data::Cursor& c = ws().isOpen("rawpop") ? ws().cursor("rawpop") : ws().openPath("rawpop", tablePath("raw"));
        c.go(recno);
        return c;
    }
    // What another user reads from the file.
    data::Value stored(int64_t recno, const char* field)
    {
        data::Cursor c("other", tablePath("raw"), data::TableCatalog::instance().find("raw"));
        c.go(recno);
        return c.value(QString::fromLatin1(field));
    }
    int64_t records() { return data::Cursor("n", tablePath("raw"), nullptr).recordCount(); }

    static void show(InventoryItemScreen& s)
    {
        s.show();
        QApplication::setActiveWindow(&s);
        QApplication::processEvents();
    }
    template <class W = QLineEdit>
    static W* control(InventoryItemScreen& s, const char* field)
    {
        auto* w = s.findChild<W*>(QString::fromLatin1(field));
        EXPECT_TRUE(w) << field;
        return w;
    }
    // The user puts the cursor in a field, types and leaves it with Tab.
    static void type(InventoryItemScreen& s, const char* field, const QString& text)
    {
        QLineEdit* edit = control(s, field);
        edit->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), edit) << field;
        edit->selectAll();
        QTest::keyClicks(edit, text);
        leave(s, edit);
    }
    static void leave(InventoryItemScreen& s, QWidget* from)
    {
        ASSERT_EQ(QApplication::focusWidget(), from);
        // Somewhere that starts nothing on entering: the description.
        QWidget* to = from->objectName() == "desc" ? control(s, "loc2") : control(s, "desc");
        to->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }

    // The test's own folder, or the one a person names in ROADOFFICE_SHOTS to look at them.
    QString shots() const { return qEnvironmentVariable("ROADOFFICE_SHOTS", folder()); }

    forms::ScriptedSeams* seams_ = nullptr;
};

TEST_F(InventoryItemScreenTest, TypedValuesWaitForSaveAndRevertDropsThem)
{
    globals().declare("keepedit", data::Value::logical(false));
    data::Cursor& item = items(1); // PIPE12 at GARAGE
    {
        InventoryItemScreen s(ws(), item, InventoryItemEdit::Start::CurrentItem);
        show(s);
        EXPECT_EQ(s.windowTitle(), "RAW3");
        EXPECT_EQ(s.Label1->text(), "Edit Inventory Master File");
        EXPECT_EQ(control(s, "tagnum")->text(), "PIPE12");
        EXPECT_EQ(control(s, "qtyhand")->text(), "40.000");
        EXPECT_TRUE(control(s, "qtyhand")->isReadOnly());
        type(s, "desc", "Pipe, 12 inch");
        type(s, "acost", "1234.5");
        EXPECT_EQ(control(s, "acost")->text(), "1,234.500"); // shown through its mask
        type(s, "phone", "5551234567");
        type(s, "rcvdate", "6/1/2024");
        type(s, "qtyord", "1,250");
        auto* active = control<QComboBox>(s, "acode");
        active->setCurrentIndex(active->findText("N"));
        emit active->activated(active->currentIndex());
        auto* comments = control<QPlainTextEdit>(s, "comments");
        comments->setFocus(Qt::MouseFocusReason);
        comments->setPlainText("Two lines\nof comments");
        EXPECT_EQ(trimmed(stored(1, "desc")), "Culvert pipe 12 in"); // nothing saved yet
        s.findChild<QPushButton*>("cmdsave")->click();
        EXPECT_FALSE(s.isVisible());
        EXPECT_EQ(s.outcome(), InventoryItemScreen::Outcome::Saved);
    }
    EXPECT_EQ(trimmed(stored(1, "desc")), "Pipe, 12 inch");
    EXPECT_EQ(asText(stored(1, "acost")), "1234.5");
    EXPECT_EQ(trimmed(stored(1, "phone")), "555-123-4567");
    EXPECT_EQ(stored(1, "rcvdate").asDate(), QDate(2024, 6, 1));
    EXPECT_EQ(asText(stored(1, "qtyord")), "1250");
    EXPECT_EQ(trimmed(stored(1, "acode")), "N");
    EXPECT_EQ(stored(1, "comments").asText(), "Two lines\nof comments");
    EXPECT_TRUE(globals().get("keepedit").asLogical());
    EXPECT_EQ(item.buffering(), data::Buffering::None);

    {
        InventoryItemScreen s(ws(), items(1), InventoryItemEdit::Start::CurrentItem);
        show(s);
        type(s, "desc", "Something else");
        type(s, "supname", "NEW VENDOR");
        s.findChild<QPushButton*>("cmdrevert")->click();
        EXPECT_FALSE(s.isVisible());
    }
    EXPECT_EQ(trimmed(stored(1, "desc")), "Pipe, 12 inch");
    EXPECT_EQ(trimmed(stored(1, "supname")), "ACME PAVING");
    EXPECT_FALSE(globals().get("keepedit").asLogical());
    EXPECT_EQ(trimmed(items(1).value("desc")), "Pipe, 12 inch");
}

TEST_F(InventoryItemScreenTest, PicturesAtBothSizes)
{
    InventoryItemScreen s(ws(), items(1), InventoryItemEdit::Start::CurrentItem);
    s.resize(1280, 1024);
    show(s);
    control(s, "supnum")->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(s.statusLine()->text(), "Press F10 for Popup of Vendors");
    testsupport::expectWholeScreen(s, shots(), "raw3-1280");
    s.resize(800, 600);
    QApplication::processEvents();
    EXPECT_EQ(s.size(), QSize(800, 600));
    testsupport::expectWholeScreen(s, shots(), "raw3-800");
    testsupport::expectTextInSight(s, "Press F10 for Popup of Vendors");
    // Every field in sight at 800 x 600: nothing to scroll to.
    auto* fields = s.findChild<QScrollArea*>();
    ASSERT_TRUE(fields);
    EXPECT_FALSE(fields->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(fields->verticalScrollBar()->isVisible());
    s.revertAndClose();
}

TEST_F(InventoryItemScreenTest, TheCloseBoxAsksOnlyWhenSomethingWouldBeLost)
{
    globals().declare("keepedit", data::Value::logical(true));
    const std::tuple<forms::MessageAnswer, bool, const char*, bool> cases[] = {
        {forms::MessageAnswer::Cancel, true, "Culvert pipe 12 in", true},
        {forms::MessageAnswer::No, false, "Culvert pipe 12 in", false},
        {forms::MessageAnswer::Yes, false, "ASKED", true},
    };
    for (const auto& [answer, staysOpen, stays, keepedit] : cases) {
        InventoryItemScreen s(ws(), items(1), InventoryItemEdit::Start::CurrentItem);
        show(s);
        type(s, "desc", "ASKED");
        seams_->answers = {answer};
        seams_->messages.clear();
        s.close();
        EXPECT_EQ(s.isVisible(), staysOpen);
        ASSERT_EQ(seams_->messages.size(), 1);
        EXPECT_EQ(seams_->messages.first(), "RAW3|Save the changes to this inventory item before closing?");
        EXPECT_EQ(control(s, "desc")->text(), "ASKED"); // Cancel keeps what was typed
        if (staysOpen)
            s.revertAndClose();
        EXPECT_EQ(trimmed(stored(1, "desc")), QString::fromLatin1(stays));
        if (!staysOpen)
            EXPECT_EQ(globals().get("keepedit").asLogical(), keepedit);
        globals().set("keepedit", data::Value::logical(true));
    }
    // Esc is the close box too; with nothing changed, nor for a new item left as it came, no
    // question, no record and `keepedit` as it was.
    for (auto start : {InventoryItemEdit::Start::CurrentItem, InventoryItemEdit::Start::NewItem}) {
        seams_->messages.clear();
        InventoryItemScreen s(ws(), items(1), start);
        show(s);
        control(s, "desc")->setFocus(Qt::OtherFocusReason); // the user's Esc goes to the field they are in
        QTest::keyClick(control(s, "desc"), Qt::Key_Escape);
        EXPECT_FALSE(s.isVisible());
        EXPECT_TRUE(seams_->messages.isEmpty());
        EXPECT_EQ(s.outcome(), InventoryItemScreen::Outcome::Reverted);
    }
    EXPECT_EQ(records(), 4);
    EXPECT_TRUE(globals().get("keepedit").asLogical());
}

TEST_F(InventoryItemScreenTest, ASaveTheTableRefusesKeepsTheScreenOpenWithTheEdit)
{
    InventoryItemScreen s(ws(), items(1), InventoryItemEdit::Start::CurrentItem);
    show(s);
    type(s, "desc", "MINE");
    auto holder = dbf::TableFile::open(tablePath("raw").toStdString()); // another program holds the item
    ASSERT_TRUE(holder->lockRecord(1));
    EXPECT_FALSE(s.saveAndClose());
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(s.outcome(), InventoryItemScreen::Outcome::Editing);
    ASSERT_EQ(seams_->messages.size(), 1);
    EXPECT_TRUE(seams_->messages.first().contains("The inventory item was not saved"));
    EXPECT_EQ(forms::Notices::instance().last(), seams_->messages.first().section('|', 1));
    EXPECT_EQ(control(s, "desc")->text(), "MINE");
    EXPECT_EQ(trimmed(stored(1, "desc")), "Culvert pipe 12 in");
    holder->unlockRecord(1);
    EXPECT_TRUE(s.saveAndClose());
    EXPECT_EQ(trimmed(stored(1, "desc")), "MINE");
}

TEST_F(InventoryItemScreenTest, ItemAlreadyExistsOnLeavingTheItemNumberOrTheLocation)
{
    setLocation("GARAGE");
    InventoryItemScreen s(ws(), items(), InventoryItemEdit::Start::NewItem);
    show(s);
    EXPECT_EQ(control(s, "loc")->text(), "GARAGE");
    EXPECT_EQ(control<QComboBox>(s, "acode")->currentText(), "Y");
    // Another user saves CULV24 at GARAGE while this one types it.
    {
        data::Cursor other("rawpop", tablePath("raw"), data::TableCatalog::instance().find("raw"));
        InventoryItemEdit theirs(other, globals(), InventoryItemEdit::Start::NewItem);
        other.setValue("tagnum", txt("CULV24"));
        ASSERT_EQ(theirs.save(), InventoryItemEdit::Outcome::Saved);
    }
    type(s, "tagnum", "culv24");
    EXPECT_EQ(control(s, "tagnum")->text(), "CULV24"); // capitals as typed
    EXPECT_EQ(forms::Notices::instance().last(), "Item already exists");
    EXPECT_EQ(QApplication::focusWidget(), control(s, "tagnum")); // kept in the field
    // Leaving it unchanged asks again; SAVE is refused the same way.
    forms::Notices::instance().clear();
    leave(s, control(s, "tagnum"));
    EXPECT_EQ(forms::Notices::instance().last(), "Item already exists");
    EXPECT_EQ(QApplication::focusWidget(), control(s, "tagnum"));
    EXPECT_FALSE(s.saveAndClose());
    EXPECT_EQ(forms::Notices::instance().last(), "Item already exists");
    EXPECT_EQ(records(), 5);
    // The other half of the pair is where it can be mended too: the focus may go there, and
    // moved to another location it is another item, which the location's leaving lets go.
    forms::Notices::instance().clear();
    type(s, "loc", "NORTH");
    EXPECT_EQ(forms::Notices::instance().history(), QStringList{"Item already exists"}); // the item number's
    EXPECT_EQ(QApplication::focusWidget(), control(s, "desc"));
    // And back onto a pair another item holds: the location keeps the focus now.
    type(s, "loc", "GARAGE");
    EXPECT_EQ(QApplication::focusWidget(), control(s, "loc"));
    type(s, "loc", "NORTH");
    EXPECT_TRUE(s.saveAndClose());
    EXPECT_EQ(records(), 6);
    EXPECT_EQ(trimmed(stored(6, "tagnum")), "CULV24");
    EXPECT_EQ(trimmed(stored(6, "loc")), "NORTH");
    EXPECT_EQ(trimmed(stored(6, "acode")), "Y");
}

TEST_F(InventoryItemScreenTest, AFieldHoldingADuplicateDoesNotStopRevert)
{
    InventoryItemScreen s(ws(), items(1), InventoryItemEdit::Start::CurrentItem); // PIPE12 at GARAGE
    show(s);
    type(s, "tagnum", "SALT"); // SALT at GARAGE is another item
    ASSERT_EQ(QApplication::focusWidget(), control(s, "tagnum"));
    QTest::mouseClick(s.findChild<QPushButton*>("cmdrevert"), Qt::LeftButton);
    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(trimmed(stored(1, "tagnum")), "PIPE12");
}

TEST_F(InventoryItemScreenTest, ItemNumbersAreRightJustifiedUnderTheMarker)
{
    InventoryItemScreen s(ws(), items(1), InventoryItemEdit::Start::CurrentItem);
    show(s);
    type(s, "tagnum", "ab12");
    EXPECT_EQ(items(1).value("tagnum").asText(), QStringLiteral("AB12").leftJustified(18)); // no marker: as typed
    QFile marker(data::paths::toFileSystem(frame::markerPath(frame::Marker::Rightj, globals())));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    type(s, "tagnum", "ab12");
    EXPECT_EQ(items(1).value("tagnum").asText(), QStringLiteral("AB12").rightJustified(18));
    EXPECT_EQ(control(s, "tagnum")->text(), QStringLiteral("AB12").rightJustified(18));
    // The right-justified form of an item another one holds left-justified is that item.
    type(s, "tagnum", "SALT");
    EXPECT_EQ(forms::Notices::instance().last(), "Item already exists");
    s.revertAndClose();
}

TEST_F(InventoryItemScreenTest, TheVendorNumberFillsNameAndPhoneAndAccountOnlyIntoABlankName)
{
    source(work::vendorSchema(),
           {{{"vendorno", num(1001)}, {"supnam", txt("ACME PAVING")}, {"hphone", txt("555-111-2222")},
             {"account", txt("4100-22")}, {"acode", txt("Y")}},
            {{"vendorno", num(2002)}, {"supnam", txt("BETA SUPPLY")}, {"hphone", txt("555-333-4444")},
             {"account", txt("4100-33")}, {"acode", txt("Y")}}});
    struct Case {
        const char* alias;   // the vendor table the caller holds open, if any
        const char* name;    // the item's vendor name before
        const char* number;  // typed
        const char* after;   // the vendor name after
        const char* account;
    };
    const Case cases[] = {
        {"name", "", "2002", "BETA SUPPLY", "4100-33"},
        {"name2", "", "1001", "ACME PAVING", "4100-22"},
        {"name", "", "3003", "", ""},                        // no such vendor
        {"name", "OLD VENDOR", "2002", "OLD VENDOR", ""},   // a name there: left as it is
        {"", "", "2002", "", ""},                            // no vendor table held
        {"name", "", "0", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.alias) + " " + c.number);
        for (const char* alias : {"name", "name2"})
            if (ws().isOpen(alias))
                ws().close(alias);
        int64_t vendorAt = 0;
        if (*c.alias) {
            data::Cursor& vendors = ws().openPath(c.alias, tablePath("name"));
            vendors.setOrder("name8"); // by name: the number is still found
            vendors.goBottom();
            vendorAt = vendors.recno();
        }
        data::Cursor& item = items(2); // SALT at GARAGE
        item.setValue("supname", txt(c.name));
        item.setValue("code", txt(""));
        InventoryItemScreen s(ws(), item, InventoryItemEdit::Start::CurrentItem);
        show(s);
        type(s, "supnum", c.number);
        EXPECT_EQ(control(s, "supname")->text(), QString::fromLatin1(c.after));
        EXPECT_EQ(trimmed(item.value("code")), QString::fromLatin1(c.account));
        if (*c.alias) // the caller's vendor table has not moved
            EXPECT_EQ(ws().cursor(c.alias).recno(), vendorAt);
        s.revertAndClose();
    }
}

TEST_F(InventoryItemScreenTest, AnInventoryFileThatMayNotBeWrittenIsNotOpenedForTyping)
{
    data::Cursor& item = ws().openPath("rawpop", tablePath("raw"), false, true);
    item.go(1);
    for (auto start : {InventoryItemEdit::Start::CurrentItem, InventoryItemEdit::Start::NewItem}) {
        forms::Notices::instance().clear();
        forms::LookupContext context{ws(), globals(), QStringLiteral("rm3det.mat1"), nullptr};
        EXPECT_FALSE(InventoryItemScreen::editItem(context, item, start, nullptr));
        EXPECT_TRUE(forms::Notices::instance().last().startsWith("The inventory item cannot be changed: "));
        EXPECT_EQ(item.buffering(), data::Buffering::None);
    }
    EXPECT_EQ(records(), 4);
}

TEST_F(InventoryItemScreenTest, AListReadingACursorOfItsOwnDoesNotEditTheCallersItem)
{
    // The asking screen holds `rawpop` itself, so the list read a cursor of its own: the
    // screen's fields would name the caller's record, not the list's.
    items(2);
    data::Cursor own("rawpop", tablePath("raw"), data::TableCatalog::instance().find("raw"));
    own.go(1);
    forms::LookupContext context{ws(), globals(), QStringLiteral("rm3det.mat1"), nullptr};
    EXPECT_FALSE(InventoryItemScreen::editItem(context, own, InventoryItemEdit::Start::CurrentItem, nullptr));
    EXPECT_TRUE(forms::Notices::instance().last().startsWith("This inventory item cannot be edited from here"));
    EXPECT_EQ(own.buffering(), data::Buffering::None);
    EXPECT_EQ(items(2).buffering(), data::Buffering::None);
}

// ---- lookups ----

class InventoryItemLookups : public InventoryItemScreenTest {
protected:
    void SetUp() override
    {
        InventoryItemScreenTest::SetUp();
        source(work::vendorSchema(),
               {{{"vendorno", num(1001)}, {"supnam", txt("ACME PAVING")}, {"hphone", txt("555-111-2222")},
                 {"account", txt("4100-22")}, {"acode", txt("Y")}},
                {{"vendorno", num(2002)}, {"supnam", txt("BETA SUPPLY")}, {"hphone", txt("555-333-4444")},
                 {"account", txt("4100-33")}, {"acode", txt("Y")}}});
        source(inventoryLocationSchema(), {{{"loc", txt("NORTH")}, {"cname", txt("North garage")}},
                                           {{"loc", txt("GARAGE")}, {"cname", txt("Main garage")}}});
        source(inventoryTypeSchema(), {{{"type", txt("PIPE")}, {"desc", txt("Pipe")}},
                                       {{"type", txt("BULK")}, {"desc", txt("Bulk")}}});
        source(maintenanceCodeSchema(), {{{"code", txt("OIL")}, {"descript", txt("Oil change")}},
                                         {{"code", txt("BRK1")}, {"descript", txt("Brakes")}}});
    }
    // Each list that comes up gets the next answer: a row double-clicked, or Esc (-1).
    void answer(QList<int> rows)
    {
        answers_ = std::move(rows);
        opened_.clear();
        forms::setPickListShownHook([this](forms::PickListDialog& list) {
            opened_ << list.objectName();
            const int row = answers_.isEmpty() ? -1 : answers_.takeFirst();
            QTimer::singleShot(0, &list, [&list, row] {
                if (row >= 0)
                    testsupport::doubleClickRow(list, row);
                else
                    QTest::keyClick(list.view(), Qt::Key_Escape);
            });
        });
    }
    static void press(InventoryItemScreen& s, const char* field, Qt::Key key)
    {
        QApplication::setActiveWindow(&s);
        QLineEdit* edit = control(s, field);
        edit->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), edit);
        QTest::keyClick(edit, key);
        QApplication::processEvents();
    }
    QList<int> answers_;
    QStringList opened_;
};

TEST_F(InventoryItemLookups, F5AndF10OpenEachFieldsListAndThePickWaitsForSave)
{
    data::Cursor& item = items(1); // PIPE12 at GARAGE, ACME PAVING 1001
    InventoryItemScreen s(ws(), item, InventoryItemEdit::Start::CurrentItem);
    show(s);
    answer({1, 1, 0});
    press(s, "supnum", Qt::Key_F5); // by number: 2002 second
    press(s, "loc", Qt::Key_F10);   // by code: NORTH second
    press(s, "type", Qt::Key_F5);   // BULK first
    EXPECT_EQ(opened_, (QStringList{"getvend", "getinvl", "getrawt"}));
    EXPECT_EQ(globals().text("popfield1"), "rawpop.type");
    EXPECT_EQ(control(s, "supnum")->text(), "2002");
    EXPECT_EQ(control(s, "supname")->text(), "BETA SUPPLY");
    EXPECT_EQ(control(s, "phone")->text(), "555-333-4444");
    EXPECT_EQ(control(s, "code")->text(), ""); // the list keeps the item's account as it was
    EXPECT_EQ(control(s, "loc")->text(), "NORTH");
    EXPECT_EQ(control(s, "type")->text(), "BULK");
    // Leaving the vendor number after the pick looks nothing up: the name is there.
    QApplication::setActiveWindow(&s);
    control(s, "supnum")->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    leave(s, control(s, "supnum"));
    EXPECT_EQ(control(s, "code")->text(), "");
    EXPECT_EQ(trimmed(stored(1, "supname")), "ACME PAVING"); // all in the buffer
    // A field no list serves says so; nothing opens.
    answer({});
    press(s, "desc", Qt::Key_F5);
    EXPECT_TRUE(opened_.isEmpty());
    EXPECT_EQ(forms::Notices::instance().last(), "Popup selection is not available for this field");
    s.revertAndClose();
    EXPECT_EQ(trimmed(stored(1, "supname")), "ACME PAVING");
    EXPECT_EQ(trimmed(stored(1, "loc")), "GARAGE");
}

TEST_F(InventoryItemLookups, AMissingCodeFileIsNamed)
{
    QFile::remove(tablePath("vemtab"));
    InventoryItemScreen s(ws(), items(1), InventoryItemEdit::Start::CurrentItem);
    show(s);
    answer({});
    press(s, "vcode", Qt::Key_F5);
    EXPECT_TRUE(opened_.isEmpty());
    EXPECT_EQ(forms::Notices::instance().last(), "Vehicle Maintenance Code File not found");
    s.revertAndClose();
}

TEST_F(InventoryItemLookups, EnteringABlankMaintenanceCodeOpensItsList)
{
    data::Cursor& item = items(2); // SALT at GARAGE, no maintenance code
    InventoryItemScreen s(ws(), item, InventoryItemEdit::Start::CurrentItem);
    show(s);
    auto tabIntoCode = [&] {
        QApplication::setActiveWindow(&s); // back from the list, as the desktop does
        control(s, "units")->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        QTest::keyClick(control(s, "units"), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), control(s, "vcode"));
        QApplication::processEvents(); // the list, if any, comes up and is answered
    };
    answer({-1}); // the user closes the list: the field is entered, the list does not come back
    tabIntoCode();
    QApplication::processEvents();
    EXPECT_EQ(opened_, QStringList{"getvcode"});
    EXPECT_EQ(control(s, "vcode")->text(), "");
    QApplication::setActiveWindow(&s); // the focus comes back into the field from the list
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), control(s, "vcode"));
    EXPECT_EQ(opened_, QStringList{"getvcode"});
    answer({0}); // entered blank again: the list again; BRK1 comes first by code
    tabIntoCode();
    EXPECT_EQ(opened_, QStringList{"getvcode"});
    EXPECT_EQ(globals().text("popfield1"), "rawpop.vcode");
    EXPECT_EQ(control(s, "vcode")->text(), "BRK1");
    answer({0}); // a code there: entering does nothing more
    tabIntoCode();
    EXPECT_TRUE(opened_.isEmpty());
    EXPECT_TRUE(s.saveAndClose());
    EXPECT_EQ(trimmed(stored(2, "vcode")), "BRK1");
}

// ---- from the inventory lists ----

class ItemsFromTheLists : public InventoryItemLookups {
protected:
    void SetUp() override
    {
        InventoryItemLookups::SetUp();
        setInventoryItemEditor(InventoryItemScreen::editItem);
        caller("rm3det", {"mat1", "mat1loc"});
    }
    // While the item screen is open, `work` runs on it as the user would.
    void onItemScreen(std::function<void(InventoryItemScreen&)> work)
    {
        QTimer::singleShot(0, [this, work] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* screen = qobject_cast<InventoryItemScreen*>(w); screen && screen->isVisible()) {
                    ++screensSeen_;
                    show(*screen);
                    work(*screen);
                    return;
                }
            ADD_FAILURE() << "no inventory item screen";
        });
    }
    int screensSeen_ = 0;
};

TEST_F(ItemsFromTheLists, AddNewInventoryItemWritesOneRecordOnlyOnceSaved)
{
    setLocation("GARAGE");
    for (bool saveIt : {false, true}) {
        SCOPED_TRACE(saveIt ? "saved" : "reverted");
        forms::LookupContext context{ws(), globals(), QStringLiteral("rm3det.mat1"), nullptr};
        forms::PickListSession session(*forms::PickListRegistry::instance().find("getmatgp"), context);
        forms::PickListDialog list(session);
        list.show();
        auto* add = list.findChild<QPushButton*>("Action1");
        ASSERT_TRUE(add);
        EXPECT_EQ(add->text(), "Add NEW Inventory Item");
        onItemScreen([&](InventoryItemScreen& s) {
            EXPECT_EQ(control(s, "loc")->text(), "GARAGE");
            EXPECT_EQ(records(), 4); // not in the table while it is edited
            type(s, "tagnum", "gravel");
            type(s, "desc", "Crushed gravel");
            type(s, "loc", "NORTH"); // out of the list's rows: still the item being edited
            list.repaint();
            QTest::mouseClick(s.findChild<QPushButton*>(saveIt ? "cmdsave" : "cmdrevert"), Qt::LeftButton);
        });
        QTest::mouseClick(add, Qt::LeftButton);
        EXPECT_FALSE(list.isVisible()); // the list closes after the edit
        EXPECT_EQ(records(), saveIt ? 5 : 4);
        // Nothing handed back: the asking line keeps what it had.
        EXPECT_EQ(trimmed(ws().cursor("rm3det").value("mat1")), "~");
        EXPECT_EQ(trimmed(ws().cursor("rm3det").value("mat1loc")), "~");
    }
    EXPECT_EQ(screensSeen_, 2);
    EXPECT_EQ(trimmed(stored(5, "tagnum")), "GRAVEL");
    EXPECT_EQ(trimmed(stored(5, "loc")), "NORTH");
    EXPECT_EQ(trimmed(stored(5, "acode")), "Y");
    EXPECT_EQ(trimmed(stored(5, "desc")), "Crushed gravel");
}

TEST_F(ItemsFromTheLists, ARightClickEditsTheItemAndTheListShowsItAfterwards)
{
    forms::LookupContext context{ws(), globals(), QStringLiteral("rm3det.mat1"), nullptr};
    forms::PickListSession session(*forms::PickListRegistry::instance().find("getmatgp"), context);
    forms::PickListDialog list(session);
    list.show();
    QTableView* view = list.view();
    const QModelIndex salt = view->model()->index(1, 0); // SALT at GARAGE, by item number
    ASSERT_EQ(view->model()->data(salt).toString().trimmed(), "SALT");
    onItemScreen([&](InventoryItemScreen& s) {
        EXPECT_EQ(control(s, "tagnum")->text(), "SALT");
        EXPECT_EQ(control(s, "loc")->text(), "GARAGE");
        type(s, "desc", "Rock salt");
        QTest::mouseClick(s.findChild<QPushButton*>("cmdsave"), Qt::LeftButton);
    });
    QContextMenuEvent click(QContextMenuEvent::Mouse, view->visualRect(salt).center());
    QApplication::sendEvent(view->viewport(), &click);
    EXPECT_EQ(screensSeen_, 1);
    EXPECT_TRUE(list.isVisible()); // the list stays for a pick
    EXPECT_EQ(trimmed(stored(2, "desc")), "Rock salt");
    const int descColumn = 4;
    EXPECT_EQ(view->model()->data(view->model()->index(1, descColumn)).toString().trimmed(), "Rock salt");
    // And a double-click on it hands the item back as the edit left it.
    ASSERT_TRUE(list.chooseRow(1));
    EXPECT_EQ(trimmed(ws().cursor("rm3det").value("mat1")), "SALT");
    EXPECT_EQ(trimmed(ws().cursor("rm3det").value("mat1loc")), "GARAGE");
}

} // namespace
} // namespace materials::test
