#pragma once
// SIGNA: the sign record screen. A modal dialog on the report and dialog frame that shows the
// current sign2 record of its caller's set with every field and ends with "End Edit/SAVE" or
// "End Edit/REVERT".
//
// Buffering. Each time the screen becomes active the sign table is under table buffering, so
// every change (typed, filled by a rule or by a lookup) waits in the buffer. SAVE commits by
// force (only the fields changed here overwrite what another user saved meanwhile); a commit
// that is refused or fails keeps the screen open with the buffer and says why. REVERT drops the
// buffer. Either way the table is unbuffered again when the screen closes, so that a sign the
// list adds next is written at once. The close box asks whether to save changes not yet saved
// (Yes saves, No reverts, Cancel stays). `keepedit`, where the caller declared it, tells
// whether the edit ended saved.
//
// Rules on leaving a field (a lookup window taking the focus is not leaving): the log point in
// miles fills the feet when they are 0 and the other way round; the sign number is
// right-justified under the marker rightb; the intersecting route and offset set both log point
// fields under the marker ursko; a typed MUTCD code fills the sign from the legend table.
// F5 and F10 look up the focused field through nrxbpop3.

#include "frame/rptform.h"

#include <QString>

class QLabel;

namespace data {
class Cursor;
}

namespace forms {
struct LookupContext;
}

namespace assets {

class SignRecordScreen : public frame::RptForm {
    Q_OBJECT
public:
    explicit SignRecordScreen(data::Workspace& workspace, QWidget* parent = nullptr);
    ~SignRecordScreen() override;

    enum class Outcome { Editing, Saved, Reverted };
    Outcome outcome() const { return outcome_; }

    // "End Edit/SAVE": true when saved and closed; false (still open, buffer kept) when the
    // commit was refused or failed, with the reason told.
    bool saveAndClose();
    // "End Edit/REVERT".
    void revertAndClose();

    QLabel* statusLine() const { return status_; }

    // The sign lists' editor (adsign): edits `sign`, the caller's current sign2 record.
    static void edit(forms::LookupContext& lookup, data::Cursor& sign, QWidget* parent);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    data::Cursor* sign() const;
    void takeBuffering();
    void settleBuffering();
    void leaving(const QString& field);
    void setKeepEdit(bool value);
    void showStatusOf(QWidget* focused);

    Outcome outcome_ = Outcome::Editing;
    bool buffered_ = false;
    QLabel* status_ = nullptr;
};

} // namespace assets
