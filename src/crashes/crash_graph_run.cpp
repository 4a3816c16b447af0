#include "crashes/crash_graph_run.h"

#include "crashes/crash_chart_records.h"
#include "crashes/crash_criteria.h"
#include "crashes/crash_run_scope.h"
#include "crashes/crash_selection.h"
#include "crashes/crash_summary.h"
#include "crashes/crash_work_tables.h"

#include "data/cursor.h"
#include "data/globals.h"
#include "data/workspace.h"
#include "dbf/table_file.h"

#include <QFileInfo>
#include <exception>

namespace crashes {

namespace {

// No top five is counted for a graph: the criteria page must not show one, whatever the
// report selection left in `topfive`, which is in force again afterwards.
class NoTopFive {
public:
    explicit NoTopFive(data::Globals& globals) : globals_(globals)
    {
        globals_.declare(kTopFiveVariable, data::Value::text(QStringLiteral("No")));
    }
    ~NoTopFive() { globals_.release(kTopFiveVariable); }
    NoTopFive(const NoTopFive&) = delete;
    NoTopFive& operator=(const NoTopFive&) = delete;

private:
    data::Globals& globals_;
};

} // namespace

CrashGraphRunResult runCrashGraph(data::Workspace& workspace, const CrashReportOutput& output,
                                  const std::function<void(int64_t done, int64_t total)>& progress)
{
    CrashGraphRunResult result;
    data::Globals& globals = workspace.globals();
    CrashRunSelection selected(workspace);
    CrashRunGlobals runGlobals(globals);
    NoTopFive noTopFive(globals);
    try {
        data::Cursor& crashTable = workspace.cursor(QStringLiteral("oh1"));
        CrashWorkTables tables(workspace, QFileInfo(crashTable.path()).absolutePath());
        const QString order = globals.text(kSortOrderVariable);
        const CrashFilter filter(globals, crashTable.file().fields(), crashTable.file().codePage());
        data::Cursor& work = selectCrashes(crashTable, filter, order, tables, progress);
        globals.set(kSortTitleVariable, data::Value::text(crashSortTitle(order)));

        const data::Cursor* layoutTable = workspace.find(QStringLiteral("oh1sum"));
        const dbf::FieldList structure = layoutTable ? layoutTable->fields() : summarySchema().fields;
        data::Cursor& report = writeSummary(work, order, structure, tables);
        data::Cursor& graph = writeCrashCharts(report, globals.text(kReportTypeVariable), tables);
        tables.close(kWorkFileAlias);
        tables.close(kSummaryReportAlias);
        workspace.select(graph.alias());
        graph.goTop();

        // A layout that fails has told the user why; the criteria page still follows, and
        // the tables go in either case.
        result.reportProduced = output(kGraphLayout, graph, false);
        // The criteria page names the graph by its title.
        globals.set(kReportTitleVariable, data::Value::text(globals.text(kGraphTitleVariable)));
        graph.goTop();
        result.criteriaProduced = output(kCriteriaLayout, graph, true);
    } catch (const std::exception& e) {
        result.error = QString::fromStdString(e.what());
    }
    return result;
}

} // namespace crashes
