#pragma once
// The grid window of a browse/filter dialog runs modal, so a test acts on it from the event
// loop: whenBrowseGridShows() runs `act` on the grid once it is on the screen. `act` must
// close the grid (a key, the close box) or the test waits for ever.

#include "forms/entry_screen.h"
#include "forms/nav_bar.h"
#include "frame/browse_filter_dialog.h"
#include "frame/browse_grid_window.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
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

// Browse from `screen`'s navigation bar as a user does: the browse/filter dialog opens,
// `prepare` (may be empty) sets its choices, `button` is pressed and `act` works in the grid
// that shows (and must close it).
inline void browseThroughDialog(forms::EntryScreen& screen, const char* button,
                                const std::function<void(frame::BrowseFilterDialog&)>& prepare,
                                const std::function<void(frame::BrowseGridWindow&)>& act)
{
    bool ran = false;
    QTimer::singleShot(0, &screen, [&screen, button, prepare, act, &ran] {
        auto* d = screen.findChild<frame::BrowseFilterDialog*>();
        ASSERT_NE(d, nullptr);
        if (prepare)
            prepare(*d);
        whenBrowseGridShows([act, &ran](frame::BrowseGridWindow& g) {
            ran = true;
            g.activateWindow();
            act(g);
        });
        d->findChild<QPushButton*>(QString::fromLatin1(button))->click();
    });
    screen.navbar()->browseButton()->click();
    EXPECT_TRUE(ran) << "no browse grid showed";
}

inline int gridColumnOf(frame::BrowseGridWindow& g, const char* field)
{
    const auto& columns = g.model()->columns();
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].field == QLatin1String(field))
            return int(i);
    ADD_FAILURE() << field << " is not a column";
    return 0;
}

// Types into a cell as a user does: the first key opens the cell's editor, Enter leaves it.
inline void typeIntoGridCell(frame::BrowseGridWindow& g, int row, const char* field, const QString& text)
{
    QTableView* view = g.grid();
    view->setFocus();
    view->setCurrentIndex(g.model()->index(row, gridColumnOf(g, field)));
    QTest::keyClick(view, text.at(0).toLatin1());
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : view->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible())
            editor = e;
    ASSERT_NE(editor, nullptr) << "no editor opened in " << field;
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the cell is committed from the event loop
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
