#pragma once
// `oh1sel2`, the crash graph selection ("Select OH1 Records"): the criteria panel, the sort
// order, the graph type (day of week, time of day, the ten largest groups), the graph title
// and the outputs of the report frame without the spreadsheet. "Printer", "Screen" and
// "Create File" run the graph (crash_graph_run.h) and leave the screen open: the charts and
// then the selection-criteria page go to the same destination, the latter into the PDF named
// by the "-sel" rule. "Exit" closes it and releases the criteria and the graph title.
//
// It opens modal, as the crash report selection does, so the two never share the criteria
// globals.

#include "crashes/crash_selection_screen.h"

namespace crashes {

class CrashGraphScreen : public CrashSelectionScreen {
    Q_OBJECT
public:
    explicit CrashGraphScreen(QWidget* parent = nullptr, data::Workspace* workspace = nullptr);
    ~CrashGraphScreen() override;

protected:
    bool runReport() override;
    void releaseGlobals() override;
};

} // namespace crashes
