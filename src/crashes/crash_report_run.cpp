#include "crashes/crash_report_run.h"

#include "crashes/crash_criteria.h"
#include "crashes/crash_run_scope.h"
#include "crashes/crash_selection.h"
#include "crashes/crash_summary.h"
#include "crashes/crash_top_five.h"
#include "crashes/crash_work_tables.h"

#include "data/cursor.h"
#include "data/globals.h"
#include "data/workspace.h"
#include "dbf/table_file.h"

#include <QFileInfo>
#include <exception>

namespace crashes {

const QStringList& crashReportTypes()
{
    static const QStringList types = {QStringLiteral("Listing 1"), QStringLiteral("Listing 2"),
                                      QStringLiteral("Detail"), QStringLiteral("Summary"),
                                      QStringLiteral("Summary-Day Of Week")};
    return types;
}

QString crashReportLayout(const QString& type)
{
    if (type == QLatin1String("Listing 1"))
        return QStringLiteral("oh1rpta");
    if (type == QLatin1String("Listing 2"))
        return QStringLiteral("oh1rptb");
    if (type == QLatin1String("Detail"))
        return QStringLiteral("oh1deta");
    if (type == QLatin1String("Summary-Day Of Week"))
        return QStringLiteral("oh1sumb");
    return QStringLiteral("oh1suma");
}

bool isSummaryType(const QString& type)
{
    return type == QLatin1String("Summary") || type == QLatin1String("Summary-Day Of Week");
}

CrashReportRunResult runCrashReport(data::Workspace& workspace, const CrashReportOutput& output,
                                    const std::function<void(int64_t done, int64_t total)>& progress)
{
    CrashReportRunResult result;
    data::Globals& globals = workspace.globals();
    CrashRunSelection selected(workspace);
    CrashRunGlobals runGlobals(globals);
    try {
        data::Cursor& crashTable = workspace.cursor(QStringLiteral("oh1"));
        CrashWorkTables tables(workspace, QFileInfo(crashTable.path()).absolutePath());
        const QString order = globals.text(kSortOrderVariable);
        const CrashFilter filter(globals, crashTable.file().fields(), crashTable.file().codePage());
        data::Cursor& work = selectCrashes(crashTable, filter, order, tables, progress);
        globals.set(kSortTitleVariable, data::Value::text(crashSortTitle(order)));

        if (globals.text(kTopFiveVariable) == QLatin1String("Yes"))
            setTopFive(globals, countTopFive(workspace.cursor(QStringLiteral("oh1opt")), work, tables));

        const QString type = globals.text(kReportTypeVariable);
        data::Cursor* data = &work;
        if (isSummaryType(type)) {
            const data::Cursor* layoutTable = workspace.find(QStringLiteral("oh1sum"));
            const dbf::FieldList structure = layoutTable ? layoutTable->fields() : summarySchema().fields;
            data = &writeSummary(work, order, structure, tables);
        } else {
            const ReportTotals totals = countReportTotals(work);
            globals.set(kReportCountVariable, data::Value::number(totals.reports));
            globals.set(kUnitCountVariable, data::Value::number(totals.units));
        }
        workspace.select(data->alias());
        data->goTop();
        // A layout that fails has told the user why; the criteria page still follows, and
        // the tables go in either case.
        result.reportProduced = output(crashReportLayout(type), *data, false);
        data->goTop();
        result.criteriaProduced = output(kCriteriaLayout, *data, true);
    } catch (const std::exception& e) {
        result.error = QString::fromStdString(e.what());
    }
    return result;
}

} // namespace crashes
