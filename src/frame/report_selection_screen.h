#pragma once
// The common part of the report selections that take ranges of criteria: a grid of ranges under the
// headings "From" and "To", each bound a line edit bound to its global variable (typed letters
// become capitals), and the drop-down lists of report order and report type, which accept only
// their items. F5 in a text field hands the bound variable's name to the screen's dispatcher;
// on any other control it gives "Place cursor in textbox first"; a right-click in a field that
// has a lookup presses F10. Every run selects into the temporary result `mycursor`.

#include "frame/report_selection.h"

#include "frame/rptform.h"

#include <QStringList>

class QComboBox;
class QGridLayout;
class QLineEdit;

namespace frame {

class ReportSelectionScreen : public RptForm {
    Q_OBJECT
public:
    explicit ReportSelectionScreen(QWidget* parent = nullptr, data::Workspace* workspace = nullptr);
    ~ReportSelectionScreen() override;

    // The result of the last run (nullptr before the first).
    data::Cursor* result() const { return result_.cursor(); }

protected:
    // A row of the criteria grid; `width` is the characters typed into a text bound, 0 for a
    // date. A non-empty `status` is the fields' lookup status text and gives them a right-click.
    void addRange(const QString& caption, const QString& lower, const QString& upper, int width,
                  const QString& status);
    QComboBox* addChoice(const QString& caption, const QString& variable, const QStringList& items);

    // Selects the records of `table` (read through a cursor of its own, so that the screens that
    // show the table keep their order, filter and position) into `mycursor`.
    data::Cursor& selectInto(const QString& table, const std::vector<TextCriterion>& texts,
                             const std::vector<DateCriterion>& dates, const SortKeys& keys);

    // The variables the screen declared, released once, when it closes.
    virtual void releaseCriteria() = 0;

    // Drops the result and releases the variables; closing does this, and so must the
    // destructor of a screen that is destroyed without being closed.
    void finish();

    QString lookupTargetOf(QWidget* focused) const override;
    void closeEvent(QCloseEvent* event) override;

private:

    QGridLayout* grid_;
    int rows_ = 1;
    bool choices_ = false;
    SelectionResult result_;
    bool finished_ = false;
};

} // namespace frame
