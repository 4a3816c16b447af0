#pragma once
// `oh1sel`, the crash report selection ("Select OH1 Records"): the criteria panel, the report
// order, whether to list the five most frequent contributing circumstances, the report type
// and title, and the outputs of the report frame without the spreadsheet. "Printer", "Screen"
// and "Create File" run the report (crash_report_run.h) and leave the screen open; the chosen
// report and then the selection-criteria report go to the same destination, the latter into
// the PDF named by the "-sel" rule. "Exit" closes it and releases the criteria; the PDF name
// and the top-five choice stay for the next time.

#include "crashes/crash_selection_screen.h"

class QRadioButton;

namespace crashes {

class CrashReportScreen : public CrashSelectionScreen {
    Q_OBJECT
public:
    explicit CrashReportScreen(QWidget* parent = nullptr, data::Workspace* workspace = nullptr);
    ~CrashReportScreen() override;

    void redraw() override;

protected:
    bool runReport() override;
    QString lookupTargetOf(QWidget* focused) const override;
    void releaseGlobals() override;

private:
    QRadioButton* topFiveYes_ = nullptr;
    QRadioButton* topFiveNo_ = nullptr;
};

} // namespace crashes
