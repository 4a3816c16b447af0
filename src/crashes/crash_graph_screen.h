#pragma once
// `oh1sel2`, the crash graph selection ("Select OH1 Records"): the criteria panel, the sort
// order, the graph type (day of week, time of day, the ten largest groups), the graph title
// and the outputs of the report frame without the spreadsheet. "Printer", "Screen" and
// "Create File" run the graph (crash_graph_run.h) and leave the screen open: the charts and
// then the selection-criteria page go to the same destination, the latter into the PDF named
// by the "-sel" rule. "Exit" closes it and releases the criteria and the graph title.
//
// It opens modal, as the crash report selection does, so the two never share the criteria
// globals. It works in the program's shared set of open tables and, opening, turns on exact
// text equality and end-of-table positioning after a failed search there.

#include "crashes/code_lists.h"

#include "frame/rptform.h"

namespace crashes {

class CrashCriteriaPanel;

class CrashGraphScreen : public frame::RptForm {
    Q_OBJECT
public:
    explicit CrashGraphScreen(QWidget* parent = nullptr, data::Workspace* workspace = nullptr);
    ~CrashGraphScreen() override;

    void redraw() override;

protected:
    bool runReport() override;
    void afterLoad() override;
    QString lookupTargetOf(QWidget* focused) const override;
    void closeEvent(QCloseEvent* event) override;

private:
    void finish();

    CodeLists codes_;
    CrashCriteriaPanel* panel_ = nullptr;
    bool finished_ = false;
};

} // namespace crashes
