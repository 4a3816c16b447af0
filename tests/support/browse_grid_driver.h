#pragma once
// The grid window of a browse/filter dialog runs modal, so a test acts on it from the event
// loop: whenBrowseGridShows() runs `act` on the grid once it is on the screen. `act` must
// close the grid (a key, the close box) or the test waits for ever.

#include "frame/browse_grid_window.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace testsupport {

inline void whenBrowseGridShows(std::function<void(frame::BrowseGridWindow&)> act)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* grid = qobject_cast<frame::BrowseGridWindow*>(w);
            if (grid && grid->isVisible()) {
                timer->stop();
                timer->deleteLater();
                act(*grid);
                // A grid that `act` failed to close fails the test instead of holding it.
                QPointer<frame::BrowseGridWindow> open(grid);
                QTimer::singleShot(5000, qApp, [open] {
                    if (open && open->isVisible()) {
                        ADD_FAILURE() << "the browse grid was left open";
                        open->reject();
                    }
                });
                return;
            }
        }
    });
    timer->start();
}

// The grid closed by a key pressed on it (Enter takes the record, Esc goes back).
inline void leaveBrowseGridWith(Qt::Key key)
{
    whenBrowseGridShows([key](frame::BrowseGridWindow& grid) { QTest::keyClick(grid.grid(), key); });
}

// Every column shows its whole caption: the header writes it in bold, with 6 pixels of
// padding each side.
inline void expectGridCaptionsWhole(frame::BrowseGridWindow& grid)
{
    QHeaderView* header = grid.grid()->horizontalHeader();
    QFont bold = header->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    for (int c = 0; c < header->count(); ++c) {
        const QString caption = grid.model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        EXPECT_GE(header->sectionSize(c), metrics.horizontalAdvance(caption) + 12) << "\"" << caption.toStdString() << "\" is cut";
    }
}

} // namespace testsupport
