#pragma once
// The browse/filter dialog frame on `rptform`: the ranges under "Include", "FROM" and "TO",
// the sort order, an optional editing choice and the button group `cmdcont` ("Browse/New
// Filter"), `cmdexit` ("Exit"), `Command1` ("Browse/Previous Filter") and `Command2`
// ("Browse/Clear Filter"). It works on a table of the entry screen's set of open tables, so
// the filter, order and position it leaves are the entry screen's; on closing, by any button or
// the window, its variables are released, the table's filter and order go to the browse filter
// store and the table is selected again. The entry screen reads leftWithEsc() afterwards.

#include "frame/rptform.h"

#include "forms/browse_condition.h"
#include "forms/browse_filter_buttons.h"

#include <QHash>
#include <functional>
#include <vector>

class QComboBox;
class QLineEdit;

namespace frame {

struct BrowseFilterSpec {
    QString objectName;              // "BRSROAD"
    QString title;                   // window caption
    QString table;                   // the alias worked on ("rdmast")
    std::vector<forms::BrowseRange> ranges;
    QStringList sortOrders;
    bool editingChoice = false;      // offers "Allow Editing in Browse Window?" (`brsrd1`)
    std::function<void(data::Globals&)> declare, release;
    std::function<QString(const data::Globals&)> condition, orderTag;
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

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The typed bounds into their variables; false (with a notice) for a date that is none.
    bool takeBounds();
    void finish();

    BrowseFilterSpec spec_;
    QHash<QString, QLineEdit*> fields_;
    QComboBox* sort_ = nullptr;
    QComboBox* editing_ = nullptr;
    bool esc_ = false;
    bool finished_ = false;
};

} // namespace frame
