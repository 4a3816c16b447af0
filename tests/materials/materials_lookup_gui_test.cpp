// One list of each kind as a user meets it: a worksheet line's field, the lookup key through
// the shared dispatcher (by the pricing switches), the list's window over the screen, its
// location, "Sort by:" or re-sort buttons, a real double-click on a row, and what the record
// holds afterwards. Each list's window is kept as a picture and checked for cut labels and
// controls lying over each other.

#include "materials_fixture.h"

#include "support/lookup_gui_fixture.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace materials::test {
namespace {

using RecordScreen = testsupport::LookupTestScreen;
using testsupport::button;
using testsupport::kEsc;

class MaterialsLookupGui : public testsupport::LookupGuiFixture<MaterialsFixture> {
protected:
    void SetUp() override
    {
        LookupGuiFixture::SetUp();
        inventory();
        setLocation("GARAGE");
        source(costTableSchema(),
               {{{"cd", txt("GRAV")}, {"cdtype", txt("M")}, {"matdesc", txt("Gravel")}, {"unit", dec("12.5")},
                 {"vendor", txt("ZENITH QUARRY")}},
                {{"cd", txt("ASPH")}, {"cdtype", txt("M")}, {"matdesc", txt("Asphalt")}, {"unit", num(80)},
                 {"vendor", txt("ACME PAVING")}}});
        source(vehicleSchema(), {{{"inv_no", txt("T-20")}, {"make", txt("INTL")}, {"rental", num(60)}, {"cpm", dec("0.9")}},
                                 {{"inv_no", txt("T-10")}, {"make", txt("FORD")}, {"rental", num(45)}}});
        source(inventoryLocationSchema(), {{{"loc", txt("NORTH")}, {"cname", txt("North garage")}},
                                           {{"loc", txt("GARAGE")}, {"cname", txt("Main garage")}}});
        source(maintenanceCodeSchema(), {{{"code", txt("BRK1")}, {"intcode", txt("200")}},
                                         {{"code", txt("OIL")}, {"intcode", txt("100")}}});
    }
    QStringList shownLists_;
};

using F = dbf::FieldDef;

dbf::FieldList lineFields()
{
    return {F::character("mat1", 18),   F::character("mat1loc", 10), F::numeric("mat1cost", 10, 3),
            F::character("eq1", 18),    F::numeric("eq1cost", 10, 3), F::numeric("eq1cpm", 10, 3),
            F::character("vemcode", 6)};
}

TEST_F(MaterialsLookupGui, AnInventoryItemOfAllLocationsFillsTheLinesMaterial)
{
    callerTable("rm3det", lineFields());
    RecordScreen screen("rm3det", {"mat1", "mat1loc", "mat1cost"});
    globals().set("cfmatp", txt("Inventory"));
    // "Show ALL Locations" (the second location button), then SALT at NORTH, the third row.
    forms::setPickListShownHook([this](forms::PickListDialog& dialog) {
        shownLists_ << dialog.objectName();
        QTimer::singleShot(0, &dialog, [this, &dialog] {
            testsupport::expectWholeScreen(dialog, shots(), QStringLiteral("getmatgp"));
            EXPECT_TRUE(dialog.windowState() & Qt::WindowMaximized);
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("Rows2")), Qt::LeftButton);
            QTableView* view = dialog.view();
            EXPECT_EQ(view->model()->rowCount(), 3);
            const QPoint at = view->visualRect(view->model()->index(2, 0)).center();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
            QTimer::singleShot(2000, &dialog, [&dialog] { dialog.reject(); });
        });
    });
    pressIn(screen, "mat1", Qt::Key_F5);
    EXPECT_EQ(shownLists_, QStringList{"getmatgp"});
    EXPECT_EQ(valueOf("rm3det.mat1"), "SALT");
    EXPECT_EQ(valueOf("rm3det.mat1loc"), "NORTH");
    EXPECT_EQ(valueOf("rm3det.mat1cost"), "57");
    EXPECT_EQ(screen.edit("mat1loc")->text().trimmed(), "NORTH");
}

TEST_F(MaterialsLookupGui, ACostTableMaterialByDescriptionPricesTheLine)
{
    callerTable("rm3det", lineFields());
    RecordScreen screen("rm3det", {"mat1", "mat1cost"});
    globals().set("cfmatp", txt("Cost Table File"));
    whenShown({{button(0)}, {1}}, "getmat"); // "Description" opens the sibling; Gravel second
    pressIn(screen, "mat1", Qt::Key_F5);
    EXPECT_EQ(shownLists(), (QStringList{"getmat", "getmat2"}));
    EXPECT_EQ(valueOf("rm3det.mat1"), "GRAV");
    EXPECT_EQ(valueOf("rm3det.mat1cost"), "12.5");
}

TEST_F(MaterialsLookupGui, AVehiclePricesTheLinesEquipment)
{
    callerTable("rm3det", lineFields());
    RecordScreen screen("rm3det", {"eq1", "eq1cost", "eq1cpm"});
    globals().set("cfeqpp", txt("Vehicle File"));
    whenShown({{1}}, "getveh");
    pressIn(screen, "eq1", Qt::Key_F10);
    EXPECT_EQ(shownLists(), QStringList{"getveh"});
    EXPECT_EQ(valueOf("rm3det.eq1"), "T-20");
    EXPECT_EQ(valueOf("rm3det.eq1cost"), "60");
    EXPECT_EQ(valueOf("rm3det.eq1cpm"), "0.9");
}

TEST_F(MaterialsLookupGui, ALocationAndAMaintenanceCodeResortedInPlace)
{
    callerTable("rm3det", lineFields());
    RecordScreen screen("rm3det", {"mat1loc", "vemcode"});
    whenShown({{0}}, "getinvl"); // GARAGE comes first by code
    pressIn(screen, "mat1loc", Qt::Key_F5);
    EXPECT_EQ(valueOf("rm3det.mat1loc"), "GARAGE");
    whenShown({{button(0), 0}}, "getvcode"); // by internal code OIL comes first
    pressIn(screen, "vemcode", Qt::Key_F5);
    EXPECT_EQ(shownLists(), QStringList{"getvcode"});
    EXPECT_EQ(valueOf("rm3det.vemcode"), "OIL");
}

} // namespace
} // namespace materials::test
