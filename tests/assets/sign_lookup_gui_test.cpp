// The sign record screen and the lists as a user meets them: F5 in a field opens its list, a
// double-click picks, the screen shows what the pick wrote and SAVE stores it; pictures of the
// screen and a list show every label whole and no control over another.

#include "asset_fixture.h"

#include "assets/assets_registration.h"
#include "assets/sign_adding.h"
#include "assets/sign_record_screen.h"

#include "forms/pick_list_dialog.h"
#include "forms/pick_list_runner.h"
#include "forms/seams.h"
#include "frame/nrxmpop.h"
#include "support/application.h"
#include "support/pick_list_answers.h"
#include "support/screen_pictures.h"
#include "support/text_in_sight.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace assets::test {
namespace {

class SignLookupGui : public AssetFixture {
protected:
    void SetUp() override
    {
        testsupport::application();
        AssetFixture::SetUp();
        registerRoadsideAssets();
        forms::Seams::install(std::make_unique<forms::ScriptedSeams>());
        source(signSchema(), {{{"sign_id", txt("1")}, {"sign_no", txt("N-1")}, {"road_name", txt("ELM ST")}},
                              {{"sign_id", txt("2")}, {"sign_no", txt("N-2")}, {"road_name", txt("ASH RD")}}});
        source(legendSchema(), {{{"legend", txt("R1-1")}, {"ldesc", txt("STOP")}, {"back_color", txt("RED")}},
                                {{"legend", txt("W1-1")}, {"ldesc", txt("CURVE")}, {"back_color", txt("YELLOW")}}});
        data::TableSchema types = signCodeSchema(signCodeTables().front());
        source(types, {{{"sign_type", txt("WARNING")}}, {{"sign_type", txt("REGULATORY")}}});
    }
    void TearDown() override
    {
        forms::setPickListShownHook({});
        setSignEditor({});
        AssetFixture::TearDown();
    }
    QString shots() const { return qEnvironmentVariable("ROADOFFICE_SHOTS", folder()); }
};

TEST_F(SignLookupGui, F5InTheRecordScreenOpensTheFieldsListAndADoubleClickFillsTheSign)
{
    data::Cursor& sign = ws().openPath("sign2", tablePath("sign"));
    sign.go(1);
    SignRecordScreen screen(ws());
    screen.resize(1280, 1024);
    screen.show();
    QStringList opened;
    forms::setPickListShownHook([&](forms::PickListDialog& list) {
        opened << list.objectName();
        QTimer::singleShot(0, &list, [&list, &opened, this] {
            if (opened.size() == 1) {
                list.resize(1280, 1024);
                testsupport::expectWholeScreen(list, shots(), "getsleg-1280");
            }
            testsupport::doubleClickRow(list, 1);
        });
    });
    for (const char* field : {"legend", "type"}) {
        QApplication::setActiveWindow(&screen);
        auto* edit = screen.findChild<QLineEdit*>(QString::fromLatin1(field));
        edit->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), edit);
        QTest::keyClick(edit, Qt::Key_F5);
    }
    EXPECT_EQ(opened, (QStringList{"getsleg", "getstype"}));
    EXPECT_EQ(screen.findChild<QLineEdit*>("legend")->text().trimmed(), "W1-1");
    EXPECT_EQ(screen.findChild<QLineEdit*>("desc")->text().trimmed(), "CURVE");
    EXPECT_EQ(screen.findChild<QLineEdit*>("back_color")->text().trimmed(), "YELLOW");
    EXPECT_EQ(screen.findChild<QLineEdit*>("type")->text().trimmed(), "WARNING");
    // The status line tells what F10 (and F5) does in the focused field.
    QApplication::setActiveWindow(&screen);
    screen.findChild<QLineEdit*>("legend")->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(screen.statusLine()->text(), "Press F10 for Popup of Valid Legends");

    testsupport::expectWholeScreen(screen, shots(), "signa-1280");
    screen.resize(800, 600);
    QApplication::processEvents();
    testsupport::expectWholeScreen(screen, shots(), "signa-800");
    // On the small window too the hint shows where the user sees it, not scrolled away.
    QTest::mouseClick(screen.findChild<QLineEdit*>("legend"), Qt::LeftButton);
    QApplication::processEvents();
    testsupport::expectTextInSight(screen, "Press F10 for Popup of Valid Legends");
    // Everything picked waits in the buffer until the user saves.
    data::Cursor other("x", tablePath("sign"), nullptr);
    other.go(1);
    EXPECT_TRUE(other.value("legend").asText().trimmed().isEmpty());
    screen.findChild<QPushButton*>("cmdsave")->click();
    other.refresh();
    EXPECT_EQ(other.value("legend").asText().trimmed(), "W1-1");
}

// However wide the window, the sign's fields never scroll sideways and SAVE and REVERT stay in
// sight: three columns where they fit, fewer on a narrower window. From 800 x 600 up nothing
// scrolls at all, and Tab always goes down each column in turn, then to the buttons.
TEST_F(SignLookupGui, TheSignScreenFitsEachWidthAndTabsDownItsColumns)
{
    data::Cursor& sign = ws().openPath("sign2", tablePath("sign"));
    sign.go(1);
    SignRecordScreen screen(ws());
    screen.show();
    QApplication::setActiveWindow(&screen);
    auto* fields = screen.findChild<QScrollArea*>("bodyScroll");
    ASSERT_NE(fields, nullptr);
    const struct {
        QSize size;
        bool allInSight;
    } sizes[] = {{{1280, 1024}, true}, {{800, 600}, true}, {{620, 600}, false}, {{400, 600}, false}};
    for (const auto& [size, allInSight] : sizes) {
        SCOPED_TRACE(size.width());
        screen.resize(size);
        QApplication::processEvents();
        testsupport::expectWholeScreen(screen, shots(), QStringLiteral("signa-fit-%1").arg(size.width()));
        if (allInSight)
            EXPECT_EQ(fields->verticalScrollBar()->maximum(), 0) << "a field is out of sight";

        QWidget* first = screen.findChild<QLineEdit*>("sign_no");
        first->setFocus(Qt::TabFocusReason);
        QList<QWidget*> walked;
        for (QWidget* w = first; w && walked.size() < 60 && w != screen.saveButton();) {
            walked << w;
            QTest::keyClick(w, Qt::Key_Tab);
            w = QApplication::focusWidget();
        }
        ASSERT_EQ(QApplication::focusWidget(), screen.saveButton()) << "Tab reaches End Edit/SAVE after the fields";
        QTest::keyClick(screen.saveButton(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), screen.revertButton());
        EXPECT_EQ(walked.size(), 37) << "every field but the shown identifier takes the focus once";
        EXPECT_EQ(walked.back()->objectName(), "adddesc");
        for (qsizetype i = 1; i < walked.size(); ++i) {
            const QPoint a = walked[i - 1]->mapTo(&screen, QPoint(0, 0));
            const QPoint b = walked[i]->mapTo(&screen, QPoint(0, 0));
            EXPECT_TRUE(b.y() > a.y() || b.x() > a.x())
                << walked[i - 1]->objectName().toStdString() << " -> " << walked[i]->objectName().toStdString()
                << " goes against the columns";
        }
    }
    screen.revertAndClose();
}

} // namespace
} // namespace assets::test
