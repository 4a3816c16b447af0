#pragma once
// The browse/filter dialog frame on `rptform`: the ranges under "Include", "FROM" and "TO",
// the sort order, an optional editing choice and the button group `cmdcont` ("Browse/New
// Filter"), `cmdexit` ("Exit"), `Command1` ("Browse/Previous Filter") and `Command2`
// ("Browse/Clear Filter"). It works on a table of the entry screen's set of open tables, so
// the filter, order and position it leaves are the entry screen's; on closing, by any button or
// the window, its variables are released, the table's filter and order go to the browse filter
// store and the table is selected again. The entry screen reads leftWithEsc() afterwards.
//
// Every button but Exit opens the grid window (browse_grid_window.h) over the table as the
// button leaves it and closes the dialog when the grid closes. F5 in a bound's field (F10 and
// a right-click where the field shows a lookup status text) asks the dispatcher the dialog's
// BrowseFilterSpec names, with
// the bound's variable as the lookup target; a bound picked from a list (a code range) uses the
// control its BrowseFilterSpec builds for it.

#include "frame/rptform.h"

#include "forms/browse_condition.h"
#include "forms/browse_filter_buttons.h"
#include "forms/cursor_grid_model.h"

#include <QHash>
#include <functional>
#include <vector>

class QComboBox;
class QLineEdit;

namespace frame {

class BrowseGridWindow;

// The grid a button opens: its columns, whether it may edit, the layouts it keeps.
struct BrowseGridSpec {
    QString title;
    std::vector<forms::GridColumn> columns;
    QString readOnlyLayout;          // "rdmastne"
    QString editableLayout;          // "rdmast"
    bool alwaysEditable = false;     // no editing choice: every grid edits
    bool deletionMarks = false;      // records can be marked deleted in it
    forms::CursorGridModel::CellCheck check;
};

struct BrowseFilterSpec {
    QString objectName;              // "BRSROAD"
    QString title;                   // window caption
    QString table;                   // the alias worked on ("rdmast")
    std::vector<forms::BrowseRange> ranges;
    QStringList sortOrders;
    bool editingChoice = false;      // offers "Allow Editing in Browse Window?" (`brsrd1`)
    std::function<void(data::Globals&)> declare, release;
    std::function<QString(const data::Globals&)> condition, orderTag;
    BrowseGridSpec grid;
    std::function<void(forms::LookupContext&)> dispatcher;
    bool lookupNeedsTextBox = false; // "Place cursor in textbox first" elsewhere
    // The control of a bound that is picked rather than typed (a code range); it keeps its
    // variable current itself. Null, or a null answer: a typed field.
    std::function<QWidget*(const forms::BrowseRange&, const QString& variable, QWidget* parent)> picker;
};

class BrowseFilterDialog : public RptForm {
    Q_OBJECT
public:
    BrowseFilterDialog(const BrowseFilterSpec& browse, data::Workspace* workspace, QWidget* parent = nullptr);
    ~BrowseFilterDialog() override;

    // Whether the dialog (or its grid) was left with Esc.
    bool leftWithEsc() const { return esc_; }
    // Presses one of the four buttons (what a click does).
    void press(forms::BrowseButton button);

    QLineEdit* boundField(const QString& variable) const { return fields_.value(variable); }
    QComboBox* sortOrder() const { return sort_; }
    QComboBox* editingChoice() const { return editing_; }
    // The control of a bound that is picked from a list; nullptr for a typed one.
    QWidget* boundPicker(const QString& variable) const { return pickers_.value(variable); }
    // The grid window while it is open (tests and the lookups look at it).
    BrowseGridWindow* gridWindow() const { return grid_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void lookupKey() override;
    QString lookupTargetOf(QWidget* focused) const override;
    void afterLookup(QWidget* focused) override;

private:
    QString variableOf(const QWidget* control) const;
    // Opens the grid over the table and waits until it closes; whether it was left with Esc.
    bool browseGrid(data::Cursor& table);
    // The typed bounds into their variables; false (with a notice) for a date that is none.
    bool takeBounds();
    void finish();

    BrowseFilterSpec spec_;
    QHash<QString, QLineEdit*> fields_;
    QHash<QString, QWidget*> pickers_;
    BrowseGridWindow* grid_ = nullptr;
    QComboBox* sort_ = nullptr;
    QComboBox* editing_ = nullptr;
    bool esc_ = false;
    bool finished_ = false;
};

} // namespace frame
