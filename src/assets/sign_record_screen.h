#pragma once
// SIGNA: the sign record screen. A modal dialog on the report and dialog frame that shows the
// current sign2 record of its caller's set with every field and ends with "End Edit/SAVE" or
// "End Edit/REVERT".
//
// Saving, reverting, the close box, the sign table's buffering and `keepedit` are the record
// dialog's (frame/record_dialog.h): SAVE commits by force, a refused commit keeps the screen
// open with the changes, and the sign table is unbuffered again when the screen closes, so that
// a sign the list adds next is written at once.
//
// Rules on leaving a field (a lookup window taking the focus is not leaving): the log point in
// miles fills the feet when they are 0 and the other way round; the sign number is
// right-justified under the marker rightb; the intersecting route and offset set both log point
// fields under the marker ursko; a typed MUTCD code fills the sign from the legend table.
// F5 and F10 look up the focused field through nrxbpop3.

#include "frame/record_dialog.h"

#include <QString>

#include <vector>

class QGridLayout;
class QLabel;

namespace data {
class Cursor;
}

namespace forms {
struct LookupContext;
}

namespace assets {

class SignRecordScreen : public frame::RecordDialog {
    Q_OBJECT
public:
    explicit SignRecordScreen(data::Workspace& workspace, QWidget* parent = nullptr);
    ~SignRecordScreen() override;

    QLabel* statusLine() const { return status_; }

    // The sign lists' editor (adsign): edits `sign`, the caller's current sign2 record.
    static void edit(forms::LookupContext& lookup, data::Cursor& sign, QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    data::Cursor* sign() const { return record(); }
    void leaving(const QString& field);

    // The fields in as many columns as the window's width holds.
    int widthOfColumns(int columns) const;
    void arrangeColumns(int columns);
    void fitColumns(int width);

    struct Row {
        QLabel* label;
        QWidget* field; // the control, or the control with its unit
    };
    std::vector<Row> rows_;
    QGridLayout* grid_ = nullptr;
    int columns_ = 0;
    QLabel* status_ = nullptr;
};

} // namespace assets
