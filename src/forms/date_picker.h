#pragma once
// The date pickers (internal name `seldate`): a small window with the calendar `ole_date`, for
// screens that let a user pick a date instead of typing it. The caller sets `popfield1` to the
// date field's binding first; no dispatcher is involved and no table is opened.
//
//   getdate   modal; writes the picked date into the field `popfield1` names (`zlog.date`), in
//             the current record of that alias in the caller's set.
//   getdate2  modeless and on top; starts on today; assigns the picked date to the global
//             variable `popfield1` names (a report criterion), and lets the caller go on.
//
// A date is taken only when the user chooses one (a click on a day, or Enter); Esc and the
// close box close the picker without writing, whatever the calendar shows. The target is
// read from `popfield1` when the picker opens, so a later lookup that changes `popfield1`
// cannot send a waiting picker's date elsewhere. A target that names no field of a current
// record (getdate) or no declared variable (getdate2) is not written, and a notice says so.

#include <QDate>
#include <QDialog>
#include <QString>
#include <functional>

class QCalendarWidget;

namespace data {
class Workspace;
}

namespace forms {

// Where a picked date goes, fixed when the picker opens.
class DateTarget {
public:
    enum class Kind { Field, Variable };

    DateTarget(data::Workspace& workspace, QString name, Kind kind);

    const QString& name() const { return name_; }
    Kind kind() const { return kind_; }
    // Writes the date; false, with a notice, when the target names nothing of its kind or the
    // data layer refuses the value.
    bool write(const QDate& date) const;

private:
    data::Workspace* workspace_;
    QString name_;
    Kind kind_;
};

class DatePicker : public QDialog {
    Q_OBJECT
public:
    DatePicker(DateTarget target, const QDate& start, QWidget* parent = nullptr, bool modeless = false);

    QCalendarWidget* calendar() const { return calendar_; }
    const DateTarget& target() const { return target_; }
    // Whether a picked date was written or assigned.
    bool written() const { return written_; }

    // What choosing a day does: write it, then close.
    void pick(const QDate& date);

signals:
    void datePicked(const QDate& date);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DateTarget target_;
    QCalendarWidget* calendar_;
    bool written_ = false;
};

// The modal picker for a field; true when a date was written.
bool getdate(data::Workspace& workspace, QWidget* parent = nullptr);
// The modeless picker for a variable; it deletes itself when it closes.
DatePicker* getdate2(data::Workspace& workspace, QWidget* parent = nullptr);

// Tests: called with the modal picker just before it runs (the program leaves it unset).
void setDatePickerShownHook(std::function<void(DatePicker&)> hook);

} // namespace forms
