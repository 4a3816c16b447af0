#pragma once
// The window of a pick-list: caption, heading, the list of rows in the list's order and the
// "Sort by:" buttons. It sees keys before its controls: Esc closes it without writing (so does
// the close box); a double-click on a row, or Enter on the current row, hands that row back
// and closes it. A double-click on an empty list does nothing. A list's own buttons and its
// right-click run the description's hooks; a list whose filter follows the caller's records
// applies it again, on its first row, whenever its window becomes active.

#include "forms/pick_list.h"

#include <QDialog>
#include <QString>
#include <vector>

class QTableView;
class QLabel;
class QPushButton;

namespace forms {

class PickListSession;

class PickListDialog : public QDialog {
    Q_OBJECT
public:
    enum class Outcome { Cancelled, HandedBack, Sibling };

    PickListDialog(PickListSession& session, QWidget* parent = nullptr);

    Outcome outcome() const { return outcome_; }
    // The list to open in this one's place, after a sibling's button.
    const QString& sibling() const { return sibling_; }
    QTableView* view() const { return view_; }
    PickListSession& session() const { return session_; }

    // Hands back the row (a view position) and closes; false when there is no such row.
    bool chooseRow(int row);
    // What the "Sort by:" button of that order does.
    void sortBy(int buttonIndex);
    // A rows button: the rows it shows, in the same order, from the first.
    void showRows(int buttonIndex);
    // A button of the list's own, on the highlighted row; true when it closed the list.
    bool runAction(int actionIndex);
    // A right-click on a row (a view position).
    void runRowAction(int row);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void goToFirstRow();
    void showTableAgain();
    bool isOwnOrder(const SortButton& button) const;
    static bool sameOrder(const QString& a, const QString& b);

    PickListSession& session_;
    QTableView* view_ = nullptr;
    Outcome outcome_ = Outcome::Cancelled;
    QString sibling_;
    std::vector<QPushButton*> sortButtons_;
    QString typed_;       // what type-ahead has gathered
    qint64 typedAt_ = 0;  // when the last key of it came, ms since epoch
};

} // namespace forms
