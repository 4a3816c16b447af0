// A road section and a township picked into a crash record as a clerk does it: the lookup key
// in the road name or township field of a form being edited, the list, a double-click on a
// row, and the form's companion field filled; the form stored holds both.
#include "crash_screen_fixture.h"

#include "crashes/crash_entry_screen.h"

#include "forms/nav_bar.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace crashes::test {
namespace {

class CrashRoadLookup : public CrashScreenFixture {
protected:
    // The next list that opens is double-clicked on `row`, as the mouse would.
    void doubleClickWhenShown(int row)
    {
        forms::setPickListShownHook([this, row](forms::PickListDialog& dialog) {
            shown_.append(dialog.objectName());
            QTimer::singleShot(0, &dialog, [&dialog, row] { testsupport::doubleClickRow(dialog, row); });
        });
    }

    static QLineEdit* field(CrashEntryScreen& s, const char* name)
    {
        auto* w = qobject_cast<QLineEdit*>(s.fieldControl(QString::fromLatin1(name)));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Focus in the field, its page shown and the window active, then the key.
    static void pressIn(CrashEntryScreen& s, QWidget* w, Qt::Key key)
    {
        for (int i = 0; i < s.hxframe1()->count(); ++i)
            if (s.hxframe1()->widget(i)->isAncestorOf(w))
                s.hxframe1()->setCurrentIndex(i);
        s.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
        w->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), w);
        QTest::keyClick(w, key);
    }

    QStringList shown_;
};

TEST_F(CrashRoadLookup, ARoadNameAndATownshipPickedIntoAFormAreStoredWithTheirCompanions)
{
    addCrash({{"reportno", txt("2024-0077")}, {"roadname", txt("OLD ROAD")}, {"route", txt("OLD-1")}});
    auto s = std::make_unique<CrashEntryScreen>();
    s->show();
    s->activateWindow();
    QApplication::processEvents();
    QTest::mouseClick(s->navbar()->editButton(), Qt::LeftButton);

    // By road name the second row is MILL CREEK RD, route TR-104.
    doubleClickWhenShown(1);
    pressIn(*s, field(*s, "roadname"), Qt::Key_F10);
    EXPECT_EQ(shown_, QStringList{"getroad"});
    EXPECT_EQ(field(*s, "roadname")->text().trimmed(), "MILL CREEK RD");
    EXPECT_EQ(field(*s, "route")->text().trimmed(), "TR-104");

    // By township name the second row is Clay Township, whose name is cut to the city's 30.
    doubleClickWhenShown(1);
    pressIn(*s, field(*s, "unit"), Qt::Key_F10);
    EXPECT_EQ(shown_, (QStringList{"getroad", "gettwp"}));
    EXPECT_EQ(field(*s, "unit")->text().trimmed(), "CLY");
    EXPECT_EQ(field(*s, "city")->text(), "Clay Township of the Long Name");

    QTest::mouseClick(s->navbar()->addButton(), Qt::LeftButton); // store
    EXPECT_EQ(storedText(1, "roadname"), "MILL CREEK RD");
    EXPECT_EQ(storedText(1, "route"), "TR-104");
    EXPECT_EQ(storedText(1, "unit"), "CLY");
    EXPECT_EQ(storedText(1, "city"), "Clay Township of the Long Name");
    EXPECT_EQ(storedText(1, "reportno"), "2024-0077");
}

} // namespace
} // namespace crashes::test
