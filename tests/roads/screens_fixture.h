#pragma once
// What the township, code table and report selection tests share: the road data folder of
// RoadsFixture with the family tables and every list of these screens registered, one
// application object for the widgets, scripted dialog seams, a pick-list hook that picks a row
// (or presses Esc) as soon as a list is up, and a screenshot helper.

#include "roads_fixture.h"

#include "roads/road_registration.h"

#include "frame/frame_registration.h"

#include "data/globals.h"
#include "data/workspace.h"
#include "forms/notices.h"
#include "forms/pick_list_dialog.h"
#include "forms/pick_list_runner.h"
#include "forms/pick_list_session.h"
#include "forms/seams.h"
#include "report/layout_library.h"
#include "support/pick_list_answers.h"
#include "support/application.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

namespace roads::test {

using testsupport::application;

class ScreensFixture : public RoadsFixture {
protected:
    void SetUp() override
    {
        application();
        RoadsFixture::SetUp();
        frame::registerFrame();
        registerRoadNetwork();
        report::LayoutLibrary::instance().setFolder(QStringLiteral(ROADOFFICE_SOURCE_DIR "/reports"));
        globals().set(QStringLiteral("cfcompany"), txt("Halvorn County Engineer"));
        for (const auto& schema : {townshipSchema(), roadClassSchema(), surfaceTypeSchema(), roadSectionSchema()})
            create(schema);
    }
    void TearDown() override
    {
        forms::setPickListShownHook({});
        ws().closeAll();
        RoadsFixture::TearDown();
    }

    data::Workspace& ws() { return workspace(); }

    // The next lists that open pick their row `row` (-1: Esc); remembers each list's caption.
    void pickWhenShown(int row)
    {
        forms::setPickListShownHook([this, row](forms::PickListDialog& dialog) {
            shownLists_.append(dialog.windowTitle());
            testsupport::chooseWhenRunning(dialog, row);
        });
    }
    const QStringList& shownLists() const { return shownLists_; }

    static void pressKey(QWidget* target, Qt::Key key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    }

private:
    QStringList shownLists_;
};

} // namespace roads::test
