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

#include <QLineEdit>
#include <QPushButton>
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
    // Everything picked waits in the buffer until the user saves.
    data::Cursor other("x", tablePath("sign"), nullptr);
    other.go(1);
    EXPECT_TRUE(other.value("legend").asText().trimmed().isEmpty());
    screen.findChild<QPushButton*>("cmdsave")->click();
    other.refresh();
    EXPECT_EQ(other.value("legend").asText().trimmed(), "W1-1");
}

} // namespace
} // namespace assets::test
