#include "crashes/pick_only_combo.h"

#include <QKeyEvent>
#include <QWheelEvent>

namespace crashes {

void PickOnlyComboBox::showPopup()
{
    if (!readOnly_)
        QComboBox::showPopup();
}

void PickOnlyComboBox::keyPressEvent(QKeyEvent* event)
{
    if (readOnly_ && event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab) {
        event->ignore();
        return;
    }
    if (!readOnly_ && !isEditable() && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)) {
        clearChoice();
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void PickOnlyComboBox::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}

} // namespace crashes
