#pragma once
// The frame of the two crash selection screens, the report selection `oh1sel` and the graph
// selection `oh1sel2` ("Select OH1 Records"): the criteria panel with the sort order, the
// outputs of the report frame without the spreadsheet, lookups through the crash screens'
// dispatcher (the screen does not redraw after one), and the program-wide settings the crash
// selections turn on in the shared set (deleted records hidden, exact text equality, a search
// that misses ends at the end). A run goes through runSelection(); closing releases the
// criteria through releaseGlobals(), once, while the focused field can still write back.

#include "crashes/code_lists.h"
#include "crashes/crash_report_run.h"

#include "frame/rptform.h"

#include <functional>

namespace crashes {

class CrashCriteriaPanel;

class CrashSelectionScreen : public frame::RptForm {
    Q_OBJECT
public:
    ~CrashSelectionScreen() override;
    void redraw() override;

protected:
    // Declares the tables and the criteria (with the screen's type default) and builds the
    // panel; the screen then adds its own controls to panel()->choices() and calls
    // finishSetup().
    CrashSelectionScreen(QWidget* parent, data::Workspace* workspace, const QString& internalName,
                         const QString& heading, const QString& typeDefault, const QString& orderCaption);
    // The outputs (default PDF named after `screenId`), lookups, settings; loads and shows.
    void finishSetup(const QString& screenId);

    using Run = std::function<CrashReportRunResult(data::Workspace&, const CrashReportOutput&,
                                                   const std::function<void(int64_t, int64_t)>&)>;
    // One run with the progress window and the layouts sent by `prtwhere`; `failure` begins
    // the message of a run that broke off.
    bool runSelection(const Run& run, const QString& failure);
    virtual void releaseGlobals() = 0;

    CrashCriteriaPanel* panel() const { return panel_; }
    bool finished() const { return finished_; }

    void afterLoad() override;
    QString lookupTargetOf(QWidget* focused) const override;
    void closeEvent(QCloseEvent* event) override;
    // Called from the subclass's destructor, while its globals are known.
    void finish();

private:
    CodeLists codes_;
    CrashCriteriaPanel* panel_ = nullptr;
    bool finished_ = false;
};

} // namespace crashes
