// A real pick-list window, driven with keys and the mouse under the offscreen platform: opened
// by the lookup key through a dispatcher, moved with the arrow keys, handed back by Enter or a
// double-click, closed by Esc or the close box without writing, swapped for a sibling by its
// "Sort by:" button on the same target, and an empty list.

#include "forms_fixture.h"
#include "test_screens.h"

#include "forms/dispatcher.h"
#include "forms/pick_list_dialog.h"
#include "forms/pick_list_model.h"
#include "forms/pick_list_runner.h"
#include "forms/pick_list_session.h"

#include "data/globals.h"
#include "data/workspace.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QTableView>
#include <QTimer>

namespace forms::test {
namespace {

// A screen with the crash record's township and city, whose lookup goes to the township list.
class CrashFieldsScreen : public Screen {
public:
    CrashFieldsScreen()
    {
        auto* form = new QFormLayout(this);
        unit = new QLineEdit(this);
        unit->setObjectName(QStringLiteral("UNIT1"));
        form->addRow(QStringLiteral("Township:"), unit);
        bind(unit, QStringLiteral("oh1.unit"));
        city = new QLineEdit(this);
        city->setObjectName(QStringLiteral("CITY1"));
        form->addRow(QStringLiteral("City:"), city);
        bind(city, QStringLiteral("oh1.city"));
        setDispatcher([](LookupContext& c) {
            static const Dispatcher d(QStringLiteral("nrxtest"),
                                      {{{plain(QStringLiteral("oh1.unit"))}, openList(QStringLiteral("gettwp"))}});
            d.run(c);
        });
    }
    QLineEdit* unit;
    QLineEdit* city;
};

// Township lists in two orders, each with both "Sort by:" buttons.
PickListDescription townshipsBy(const char* name, const char* order)
{
    PickListDescription d = gettwp();
    d.name = QString::fromLatin1(name);
    d.table.order = QString::fromLatin1(order);
    d.sortButtons = {{QStringLiteral("Name"), QStringLiteral("tname"), QStringLiteral("twpbyname")},
                     {QStringLiteral("File"), QString(), QStringLiteral("twpbyfile")}};
    return d;
}

class PickListDialogTest : public FormsFixture {
protected:
    void SetUp() override
    {
        FormsFixture::SetUp();
        PickListRegistry::instance().add(townshipsBy("twpbyname", "tname"));
        PickListRegistry::instance().add(townshipsBy("twpbyfile", ""));
    }
    void TearDown() override
    {
        setPickListShownHook({});
        PickListRegistry::instance().remove(QStringLiteral("twpbyname"));
        PickListRegistry::instance().remove(QStringLiteral("twpbyfile"));
        FormsFixture::TearDown();
    }

    // Each list that opens runs `steps` with its window once it is up; a list left open is
    // closed after a while so that a failing step cannot hang the run.
    void drive(std::function<void(PickListDialog&, int)> steps)
    {
        shown_ = 0;
        setPickListShownHook([this, steps](PickListDialog& dialog) {
            const int n = shown_++;
            QTimer::singleShot(0, &dialog, [&dialog, steps, n] { steps(dialog, n); });
            QTimer::singleShot(5000, &dialog, [&dialog] { dialog.reject(); });
        });
    }

    static QString currentKey(PickListDialog& dialog)
    {
        const QModelIndex i = dialog.view()->currentIndex();
        return i.isValid() ? dialog.view()->model()->index(i.row(), 0).data().toString() : QString();
    }
    // The events of a double-click, sent straight to the list (the test library's double-click
    // does not reach a modal window under the offscreen platform).
    static void doubleClickAt(QWidget* viewport, const QPoint& pos)
    {
        const QPointF global = viewport->mapToGlobal(QPointF(pos));
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent e(type, QPointF(pos), global, Qt::LeftButton, held, Qt::NoModifier);
            QApplication::sendEvent(viewport, &e);
        }
    }
    static void doubleClickRow(PickListDialog& dialog, int row)
    {
        QTableView* view = dialog.view();
        doubleClickAt(view->viewport(), view->visualRect(view->model()->index(row, 1)).center());
    }

    int shown_ = 0;
};

TEST_F(PickListDialogTest, TheLookupKeyOpensTheListAndEnterHandsBackTheRow)
{
    createTownships();
    data::Cursor& oh1 = openCrashes({{"", ""}});
    CrashFieldsScreen screen;
    showActive(screen);
    QStringList seen;
    drive([&](PickListDialog& dialog, int) {
        QAbstractItemModelTester tester(dialog.view()->model(), QAbstractItemModelTester::FailureReportingMode::Warning);
        seen << dialog.windowTitle() << dialog.findChild<QLabel*>(QStringLiteral("Label1"))->text();
        seen << dialog.view()->model()->headerData(0, Qt::Horizontal).toString();
        seen << currentKey(dialog); // the first row of the name order
        QTest::keyClick(dialog.view(), Qt::Key_Down);
        QTest::keyClick(dialog.view(), Qt::Key_Down);
        QTest::keyClick(dialog.view(), Qt::Key_Up);
        seen << currentKey(dialog);
        saveShot(dialog, folder(), QStringLiteral("picklist_gettwp"));
        QTest::keyClick(dialog.view(), Qt::Key_Return);
    });
    screen.unit->setFocus();
    QTest::keyClick(screen.unit, Qt::Key_F5);

    EXPECT_EQ(shown_, 1);
    EXPECT_EQ(seen, (QStringList{"Select Township", "Select Township", "Township", "AMS", "BTH"}));
    EXPECT_EQ(globals().text(kLookupTarget), QStringLiteral("oh1.unit"));
    EXPECT_EQ(trimmed(oh1.value(QStringLiteral("unit"))), QStringLiteral("BTH"));
    EXPECT_EQ(trimmed(oh1.value(QStringLiteral("city"))), QStringLiteral("Bath Township"));
    // The screen redrew after its dispatcher returned; the list's table is closed again.
    EXPECT_EQ(screen.unit->text(), QStringLiteral("BTH"));
    EXPECT_EQ(screen.city->text(), QStringLiteral("Bath Township"));
    EXPECT_FALSE(workspace().isOpen(QStringLiteral("town")));
    EXPECT_EQ(workspace().selected().toLower(), QStringLiteral("oh1"));
}

// Type-ahead goes by the list's order: in a list by name, typed letters find the name, not a
// code that begins with them; letters past every name leave the list where the keys put it.
TEST_F(PickListDialogTest, TypeAheadFollowsTheListsOrder)
{
    createTownships({{"005", "Franklin Township", "", "", ""}, {"009", "Jackson Township", "", "", ""},
                     {"JAX", "Ames Township", "", "", ""}, {"012", "Bath Township", "", "", ""}});
    openCrashes({{"", ""}});
    QStringList seen;
    drive([&](PickListDialog& dialog, int) {
        QTest::keyClicks(dialog.view(), QStringLiteral("jack"));
        seen << currentKey(dialog);
        QTest::qWait(QApplication::keyboardInputInterval() + 50);
        QTest::keyClicks(dialog.view(), QStringLiteral("F"));
        seen << currentKey(dialog);
        QTest::qWait(QApplication::keyboardInputInterval() + 50);
        QTest::keyClicks(dialog.view(), QStringLiteral("c")); // no name begins so: the next one
        seen << currentKey(dialog);
        dialog.reject();
    });
    LookupContext c{workspace(), globals(), QStringLiteral("oh1.unit"), nullptr};
    runPickList(QStringLiteral("gettwp"), c);
    EXPECT_EQ(seen, (QStringList{"009", "005", "005"}));
}

TEST_F(PickListDialogTest, ADoubleClickHandsBackTheRowUnderThePointer)
{
    createTownships();
    data::Cursor& oh1 = openCrashes({{"", ""}});
    drive([&](PickListDialog& dialog, int) { doubleClickRow(dialog, 2); });
    LookupContext c{workspace(), globals(), QStringLiteral("oh1.unit"), nullptr};
    EXPECT_TRUE(runPickList(QStringLiteral("gettwp"), c));
    EXPECT_EQ(trimmed(oh1.value(QStringLiteral("unit"))), QStringLiteral("CLY"));
    EXPECT_EQ(trimmed(oh1.value(QStringLiteral("city"))), QStringLiteral("Clay Township"));
}

// However the list is closed without a choice, the caller's record and variables stay as they were.
TEST_F(PickListDialogTest, EscAndTheCloseBoxWriteNothing)
{
    createTownships();
    data::Cursor& oh1 = openCrashes({{"OLD", "Old city"}});
    globals().declare(QStringLiteral("btwp7"), txt("XYZ"));
    const std::vector<std::pair<const char*, std::function<void(PickListDialog&)>>> ways = {
        {"Esc on the list", [](PickListDialog& d) { QTest::keyClick(d.view(), Qt::Key_Escape); }},
        {"Esc on a sort button",
         [](PickListDialog& d) { QTest::keyClick(d.findChild<QPushButton*>(QStringLiteral("Sort1")), Qt::Key_Escape); }},
        {"Esc after moving", [](PickListDialog& d) {
             QTest::keyClick(d.view(), Qt::Key_End, Qt::ControlModifier);
             QTest::keyClick(&d, Qt::Key_Escape); // to the window itself
         }},
        {"the close box", [](PickListDialog& d) { d.close(); }},
    };
    for (const char* target : {"oh1.unit", "btwp7"}) {
        for (const auto& [how, close] : ways) {
            SCOPED_TRACE(std::string(target) + ", " + how);
            PickListDialog::Outcome outcome = PickListDialog::Outcome::HandedBack;
            drive([&, close = close](PickListDialog& d, int) {
                close(d);
                outcome = d.outcome();
            });
            LookupContext c{workspace(), globals(), QString::fromLatin1(target), nullptr};
            EXPECT_TRUE(runPickList(QStringLiteral("twpbyname"), c));
            EXPECT_EQ(shown_, 1);
            EXPECT_EQ(outcome, PickListDialog::Outcome::Cancelled);
            EXPECT_EQ(trimmed(oh1.value(QStringLiteral("unit"))), QStringLiteral("OLD"));
            EXPECT_EQ(trimmed(oh1.value(QStringLiteral("city"))), QStringLiteral("Old city"));
            EXPECT_EQ(trimmed(globals().get(QStringLiteral("btwp7"))), QStringLiteral("XYZ"));
            EXPECT_FALSE(oh1.hasPendingChanges());
        }
    }
}

// "Sort by:": the list's own order re-sorts in place and shows the first row; another order
// closes the list and opens its sibling, which hands back to the same target.
TEST_F(PickListDialogTest, ASortButtonResortsInPlaceOrOpensTheSiblingOnTheSameTarget)
{
    createTownships(); // file order BTH, CLY, AMS, DOV
    globals().declare(QStringLiteral("btwp7"), txt(""));
    QStringList seen;
    drive([&](PickListDialog& dialog, int n) {
        seen << dialog.objectName() + ":" + currentKey(dialog) + ":" + dialog.session().context().popfield;
        if (n == 0) {
            QTest::keyClick(dialog.view(), Qt::Key_End, Qt::ControlModifier);
            seen << currentKey(dialog);
            dialog.findChild<QPushButton*>(QStringLiteral("Sort1"))->click(); // its own order
            seen << currentKey(dialog) + "@" + QString::number(dialog.session().cursor().viewPosition());
            EXPECT_TRUE(dialog.isVisible());
            dialog.findChild<QPushButton*>(QStringLiteral("Sort2"))->click(); // the sibling
            return;
        }
        QTest::keyClick(dialog.view(), Qt::Key_Down);
        seen << currentKey(dialog);
        QTest::keyClick(dialog.view(), Qt::Key_Enter);
    });
    LookupContext c{workspace(), globals(), QStringLiteral("btwp7"), nullptr};
    EXPECT_TRUE(runPickList(QStringLiteral("twpbyname"), c));
    EXPECT_EQ(shown_, 2);
    EXPECT_EQ(seen, (QStringList{"twpbyname:AMS:btwp7", "DOV", "AMS@0", "twpbyfile:BTH:btwp7", "CLY"}));
    EXPECT_EQ(trimmed(globals().get(QStringLiteral("btwp7"))), QStringLiteral("CLY"));
    EXPECT_FALSE(workspace().isOpen(QStringLiteral("town")));
}

// The lists that re-sort in place for every order (work orders, the response log): each button
// re-sorts the same window, shows the first row of its order and stays pressed.
TEST_F(PickListDialogTest, AListThatResortsInPlaceForEveryOrderKeepsItsWindow)
{
    createTownships(); // file order BTH, CLY, AMS, DOV
    globals().declare(QStringLiteral("btwp7"), txt(""));
    PickListDescription d = townshipsBy("twpinplace", "tname");
    for (SortButton& b : d.sortButtons)
        b.sibling.clear();
    PickListRegistry::instance().add(d);
    QStringList seen;
    drive([&](PickListDialog& dialog, int) {
        auto* byName = dialog.findChild<QPushButton*>(QStringLiteral("Sort1"));
        auto* byFile = dialog.findChild<QPushButton*>(QStringLiteral("Sort2"));
        seen << currentKey(dialog) + (byName->isChecked() ? "+" : "-") + (byFile->isChecked() ? "+" : "-");
        byFile->click();
        QTest::keyClick(dialog.view(), Qt::Key_Down);
        seen << currentKey(dialog) + (byName->isChecked() ? "+" : "-") + (byFile->isChecked() ? "+" : "-");
        byName->click();
        seen << currentKey(dialog) + (byName->isChecked() ? "+" : "-") + (byFile->isChecked() ? "+" : "-");
        QTest::keyClick(dialog.view(), Qt::Key_Return);
    });
    LookupContext c{workspace(), globals(), QStringLiteral("btwp7"), nullptr};
    EXPECT_TRUE(runPickList(QStringLiteral("twpinplace"), c));
    PickListRegistry::instance().remove(QStringLiteral("twpinplace"));
    EXPECT_EQ(shown_, 1);
    EXPECT_EQ(seen, (QStringList{"AMS+-", "CLY-+", "AMS+-"}));
    EXPECT_EQ(trimmed(globals().get(QStringLiteral("btwp7"))), QStringLiteral("AMS"));
}

TEST_F(PickListDialogTest, AnEmptyListStaysOpenOnADoubleClickAndWritesNothing)
{
    createTownships({});
    data::Cursor& oh1 = openCrashes({{"OLD", "Old city"}});
    bool stayedOpen = false;
    drive([&](PickListDialog& dialog, int) {
        EXPECT_EQ(dialog.view()->model()->rowCount(), 0);
        doubleClickAt(dialog.view()->viewport(), QPoint(20, 10));
        QTest::keyClick(dialog.view(), Qt::Key_Return);
        EXPECT_FALSE(dialog.chooseRow(0));
        stayedOpen = dialog.isVisible();
        QTest::keyClick(dialog.view(), Qt::Key_Escape);
    });
    LookupContext c{workspace(), globals(), QStringLiteral("oh1.unit"), nullptr};
    EXPECT_TRUE(runPickList(QStringLiteral("gettwp"), c));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(trimmed(oh1.value(QStringLiteral("unit"))), QStringLiteral("OLD"));
}

// A target that names nothing open: the row is chosen and the list closes, and nothing is
// written anywhere (no other table, no variable made up for it).
TEST_F(PickListDialogTest, AnUnresolvableTargetWritesNothing)
{
    createTownships();
    data::Cursor& oh1 = openCrashes({{"OLD", "Old city"}});
    for (const char* target : {"nosuch.unit", "oh1.nofield", "btwp9"}) {
        SCOPED_TRACE(target);
        PickListDialog::Outcome outcome = PickListDialog::Outcome::Cancelled;
        drive([&](PickListDialog& dialog, int) {
            QTest::keyClick(dialog.view(), Qt::Key_Return);
            outcome = dialog.outcome();
        });
        LookupContext c{workspace(), globals(), QString::fromLatin1(target), nullptr};
        EXPECT_TRUE(runPickList(QStringLiteral("gettwp"), c));
        EXPECT_EQ(outcome, PickListDialog::Outcome::HandedBack);
        EXPECT_EQ(trimmed(oh1.value(QStringLiteral("unit"))), QStringLiteral("OLD"));
        EXPECT_FALSE(globals().has(QStringLiteral("btwp9")));
    }
}

TEST_F(PickListDialogTest, AListWhoseTableIsMissingSaysSoAndOpensNothing)
{
    LookupContext c{workspace(), globals(), QStringLiteral("oh1.unit"), nullptr};
    drive([](PickListDialog& dialog, int) { dialog.reject(); });
    EXPECT_FALSE(runPickList(QStringLiteral("gettwp"), c));
    EXPECT_EQ(shown_, 0);
    EXPECT_EQ(Notices::instance().last(), QStringLiteral("Town File not found"));
    EXPECT_FALSE(runPickList(QStringLiteral("getnothing"), c));
    EXPECT_EQ(Notices::instance().last(), kPopupNotAvailable);
    // A list may name its table as the office knows it.
    PickListDescription named = gettwp();
    named.name = QStringLiteral("gettwpnamed");
    named.missingNotice = QStringLiteral("Township File not found");
    PickListRegistry::instance().add(named);
    EXPECT_FALSE(runPickList(QStringLiteral("gettwpnamed"), c));
    EXPECT_EQ(shown_, 0);
    EXPECT_EQ(Notices::instance().last(), QStringLiteral("Township File not found"));
    PickListRegistry::instance().remove(QStringLiteral("gettwpnamed"));
}

// Rows buttons change the rows a list shows in the same order, from the first row, until the
// list closes; such a list may open maximised.
TEST_F(PickListDialogTest, RowsButtonsChangeTheRowsShownInTheSameOrder)
{
    createTownships(); // by name AMS, BTH, CLY, DOV
    PickListDescription d = townshipsBy("twprows", "tname");
    d.sortButtons.clear();
    d.maximised = true;
    d.rowFilter = [](data::Cursor& row, const LookupContext&) {
        return trimmed(row.value(QStringLiteral("unit"))) != QLatin1String("DOV");
    };
    d.rowsButtons = {{QStringLiteral("Only B and C"),
                      [](data::Cursor& row, const LookupContext&) {
                          const QString u = trimmed(row.value(QStringLiteral("unit")));
                          return u == QLatin1String("BTH") || u == QLatin1String("CLY");
                      }},
                     {QStringLiteral("All"), [](data::Cursor&, const LookupContext&) { return true; }}};
    PickListRegistry::instance().add(d);
    QStringList seen;
    drive([&](PickListDialog& dialog, int) {
        EXPECT_TRUE(dialog.windowState() & Qt::WindowMaximized);
        auto rows = [&] {
            QStringList out;
            for (int r = 0; r < dialog.view()->model()->rowCount(); ++r)
                out << dialog.view()->model()->index(r, 0).data().toString();
            return out.join(QLatin1Char(' ')) + "@" + currentKey(dialog);
        };
        seen << rows();
        QTest::keyClick(dialog.view(), Qt::Key_Down);
        dialog.findChild<QPushButton*>(QStringLiteral("Rows1"))->click();
        seen << rows();
        QTest::keyClick(dialog.view(), Qt::Key_Down);
        dialog.findChild<QPushButton*>(QStringLiteral("Rows2"))->click();
        seen << rows();
        dialog.reject();
    });
    LookupContext c{workspace(), globals(), QStringLiteral("oh1.unit"), nullptr};
    EXPECT_TRUE(runPickList(QStringLiteral("twprows"), c));
    EXPECT_EQ(seen, (QStringList{"AMS BTH CLY@AMS", "BTH CLY@BTH", "AMS BTH CLY DOV@AMS"}));
    PickListRegistry::instance().remove(QStringLiteral("twprows"));
}

TEST_F(PickListDialogTest, ShotOfAListWithSortButtons)
{
    createTownships();
    globals().declare(QStringLiteral("btwp7"), txt(""));
    drive([&](PickListDialog& dialog, int) {
        saveShot(dialog, folder(), QStringLiteral("picklist_sortby"));
        dialog.reject();
    });
    LookupContext c{workspace(), globals(), QStringLiteral("btwp7"), nullptr};
    EXPECT_TRUE(runPickList(QStringLiteral("twpbyname"), c));
}

} // namespace
} // namespace forms::test
