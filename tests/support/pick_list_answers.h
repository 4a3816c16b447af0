#pragma once
// How a test answers a pick-list window once it is shown: as a user would, a row chosen or
// Esc, or a real double-click on a row. Tests call these from forms::setPickListShownHook.

#include "forms/pick_list_dialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace testsupport {

// Once the list runs: choose `row`, or press Esc when `row` is -1. The list has the focus by
// the time a user picks, so the field that asked has finished its editing before the pick
// writes into it.
inline void chooseWhenRunning(forms::PickListDialog& dialog, int row)
{
    QTimer::singleShot(0, &dialog, [&dialog, row] {
        dialog.activateWindow();
        if (QWidget* asking = QApplication::focusWidget(); asking && !dialog.isAncestorOf(asking))
            asking->clearFocus();
        if (row >= 0) {
            dialog.chooseRow(row);
        } else {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&dialog, &esc);
        }
    });
}

// A real double-click on `row` of a list: the first click selects, the second chooses.
inline void doubleClickOn(QTableView* view, int row)
{
    const QModelIndex index = view->model()->index(row, 0);
    view->scrollTo(index);
    const QPoint at = view->visualRect(index).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

// The same on a list's window, which is closed after two seconds should the click not reach
// it, so a failing test cannot hang.
inline void doubleClickRow(forms::PickListDialog& dialog, int row)
{
    doubleClickOn(dialog.view(), row);
    QTimer::singleShot(2000, &dialog, [&dialog] { dialog.reject(); });
}

} // namespace testsupport
