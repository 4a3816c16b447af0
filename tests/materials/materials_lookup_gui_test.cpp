// One list of each kind as a user meets it: a worksheet line's field, the lookup key through
// the shared dispatcher (by the pricing switches), the list's window over the screen, its
// location, "Sort by:" or re-sort buttons, a real double-click on a row, and what the record
// holds afterwards. Each list's window is kept as a picture and checked for cut labels and
// controls lying over each other.

#include "materials_fixture.h"

#include "forms/pick_list_dialog.h"
#include "forms/pick_list_runner.h"
#include "forms/screen.h"
#include "frame/nrxmpop.h"

#include "support/application.h"
#include "support/screen_pictures.h"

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

// A screen of the family over one table (or over criteria variables, for names without a
// point), with a line edit per binding; the shared dispatcher serves its lookups.
class RecordScreen : public forms::Screen {
public:
    RecordScreen(const QString& table, const QStringList& bindings)
    {
        if (!table.isEmpty())
            declareTable({table, table, QString(), QString()});
        auto* layout = new QVBoxLayout(this);
        for (const QString& b : bindings) {
            auto* edit = new QLineEdit(this);
            edit->setObjectName(b.section(QLatin1Char('.'), -1).toUpper());
            layout->addWidget(edit);
            bind(edit, b.contains(QLatin1Char('.')) || table.isEmpty() ? b : table + QLatin1Char('.') + b);
        }
        setDispatcher([](forms::LookupContext& c) { frame::nrxmpop().run(c); });
        resize(420, 40 + 34 * int(bindings.size()));
    }
    QLineEdit* edit(const QString& field) const { return findChild<QLineEdit*>(field.toUpper()); }
};

// What the user does in each list that comes up, in order: double-click a row (>= 0), press
// Esc (kEsc), or click a "Sort by:" button (button(i)).
constexpr int kEsc = -1;
constexpr int button(int index) { return -2 - index; }

class MaterialsLookupGui : public MaterialsFixture {
protected:
    void SetUp() override
    {
        testsupport::application();
        MaterialsFixture::SetUp();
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
    void TearDown() override
    {
        forms::setPickListShownHook({});
        MaterialsFixture::TearDown();
    }

    // The steps of each list that comes up; each window is pictured as `shot`-<n>.
    void whenShown(std::vector<std::vector<int>> steps, const QString& shot)
    {
        steps_ = std::move(steps);
        shown_.clear();
        forms::setPickListShownHook([this, shot](forms::PickListDialog& dialog) {
            const size_t n = size_t(shown_.size());
            shown_.append(dialog.objectName());
            const std::vector<int> actions = n < steps_.size() ? steps_[n] : std::vector<int>{kEsc};
            QTimer::singleShot(0, &dialog, [this, &dialog, actions, shot, n] {
                testsupport::expectWholeScreen(dialog, shots(), QStringLiteral("%1-%2").arg(shot).arg(n));
                // The whole window on the screen (800 pixels wide here), the widest list too.
                EXPECT_LE(dialog.width(), dialog.screen()->availableGeometry().width()) << dialog.objectName().toStdString();
                QTableView* view = dialog.view();
                for (int action : actions) {
                    if (action >= 0) {
                        const QModelIndex index = view->model()->index(action, 0);
                        view->scrollTo(index);
                        const QPoint at = view->visualRect(index).center();
                        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
                        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
                    } else if (action == kEsc) {
                        QTest::keyClick(view, Qt::Key_Escape);
                    } else {
                        auto* b = dialog.findChild<QPushButton*>(QStringLiteral("Sort%1").arg(-2 - action + 1));
                        ASSERT_NE(b, nullptr);
                        QTest::mouseClick(b, Qt::LeftButton);
                    }
                }
                QTimer::singleShot(2000, &dialog, [&dialog] { dialog.reject(); });
            });
        });
    }
    const QStringList& shownLists() const { return shown_; }
    QStringList shownLists_;
    // The test's own folder, or the one a person names in ROADOFFICE_SHOTS to look at them.
    QString shots() const { return qEnvironmentVariable("ROADOFFICE_SHOTS", folder()); }

    static void pressIn(RecordScreen& screen, const QString& field, Qt::Key key)
    {
        screen.show();
        QApplication::setActiveWindow(&screen);
        QLineEdit* edit = screen.edit(field);
        edit->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), edit);
        QTest::keyClick(edit, key);
    }
    QString valueOf(const QString& binding)
    {
        if (!binding.contains(QLatin1Char('.')))
            return asText(globals().get(binding));
        return asText(ws().cursor(binding.section(QLatin1Char('.'), 0, 0)).value(binding.section(QLatin1Char('.'), 1)));
    }
    // A caller table of the given fields with one blank record; a table the lists read is
    // already there, and the screen works on its first record.
    void callerTable(const char* alias, const dbf::FieldList& fields)
    {
        if (QFile::exists(tablePath(alias)))
            return;
        dbf::TableFile::create(tablePath(alias).toStdString(), fields);
        data::Cursor c(alias, tablePath(alias), nullptr);
        c.appendBlank();
    }

private:
    std::vector<std::vector<int>> steps_;
    QStringList shown_;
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
