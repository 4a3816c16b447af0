#pragma once
// What every crash selection run holds for its length and gives back however it ends: the
// run's globals (`PRTTITLE`, `TOTACC` at 0, `TVEHPED`, the top five at their blank values),
// declared at its start and released at its end, and the table that was current before it,
// made current again.

#include "crashes/crash_report_run.h"
#include "crashes/crash_top_five.h"

#include "data/globals.h"
#include "data/workspace.h"

namespace crashes {

class CrashRunGlobals {
public:
    explicit CrashRunGlobals(data::Globals& globals) : globals_(globals)
    {
        globals_.declare(kSortTitleVariable, data::Value::text(QString()));
        globals_.declare(kReportCountVariable, data::Value::number(int64_t(0)));
        globals_.declare(kUnitCountVariable, data::Value::number(int64_t(0)));
        declareTopFive(globals_);
    }
    ~CrashRunGlobals()
    {
        releaseTopFive(globals_);
        globals_.release(kUnitCountVariable);
        globals_.release(kReportCountVariable);
        globals_.release(kSortTitleVariable);
    }
    CrashRunGlobals(const CrashRunGlobals&) = delete;
    CrashRunGlobals& operator=(const CrashRunGlobals&) = delete;

private:
    data::Globals& globals_;
};

class CrashRunSelection {
public:
    explicit CrashRunSelection(data::Workspace& workspace) : workspace_(workspace), was_(workspace.selected()) {}
    ~CrashRunSelection()
    {
        if (!was_.isEmpty() && workspace_.isOpen(was_))
            workspace_.select(was_);
    }
    CrashRunSelection(const CrashRunSelection&) = delete;
    CrashRunSelection& operator=(const CrashRunSelection&) = delete;

private:
    data::Workspace& workspace_;
    QString was_;
};

} // namespace crashes
