#pragma once
// The grid window of a browse/filter dialog: the records of the table as its filter and order
// leave them, one row each, under the captions the entry screen gives the fields, opened at the
// current record inside the main window. Read-only or editable as the dialog says: an
// editable grid writes each cell to the record itself, through the one write path, after the
// entry screen's check of that field and under the record's lock; a refused cell is told in
// the window's notice strip and shows what is stored; so is a cell stored that the table's
// index file could not take. Where the grid allows it, a click on a row's mark or Ctrl+T
// marks the record deleted or takes the mark off. Typing on a read-only grid, or into
// "Find", seeks the first record whose key in the active order begins with what
// was typed. The columns (order, widths) and the window's size and place are remembered under
// the grid's layout name.
//
// Enter or a double-click on a record closes the window with that record current; the close
// box leaves the record the grid is on; Esc closes it too and leftWithEsc() says so. An empty
// grid leaves the table past its end.

#include "forms/cursor_grid_model.h"

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QLineEdit;
class QTableView;

namespace data {
class Cursor;
}

namespace forms {
class NoticeBar;
}

namespace frame {

struct BrowseGridOptions {
    QString title;
    std::vector<forms::GridColumn> columns;
    bool editable = false;
    bool deletionMarks = false;   // records can be marked deleted (editable grids only)
    QString layout;               // the name the layout is remembered under
    forms::CursorGridModel::CellCheck check;
};

class BrowseGridWindow : public QDialog {
    Q_OBJECT
public:
    BrowseGridWindow(data::Cursor& table, BrowseGridOptions options, QWidget* parent = nullptr);
    ~BrowseGridWindow() override;

    bool leftWithEsc() const { return esc_; }

    QTableView* grid() const { return view_; }
    forms::CursorGridModel* model() const { return model_; }
    QLineEdit* findField() const { return find_; }
    QLabel* recordCount() const { return count_; }
    forms::NoticeBar* noticeBar() const { return notices_; }

    // Seeks the first record whose key in the active order begins with `typed` (the record
    // number when the table is in record order) and makes its row current; with no such key the
    // first one after it, or the last row. False when the grid is empty.
    bool seek(const QString& typed);
    // The record of the current row; 0 when none.
    int64_t currentRecno() const;

    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void placeInsideMainWindow();
    void restoreLayout();
    void saveLayout();
    void updateCount();
    void leaveTableOnChosenRecord();
    void commitOpenEditor();

    data::Cursor& table_;
    BrowseGridOptions options_;
    forms::CursorGridModel* model_ = nullptr;
    QTableView* view_ = nullptr;
    QLineEdit* find_ = nullptr;
    QLabel* count_ = nullptr;
    forms::NoticeBar* notices_ = nullptr;
    QElapsedTimer lastTyped_;
    bool esc_ = false;
    bool placed_ = false;
    bool closing_ = false;
};

} // namespace frame
