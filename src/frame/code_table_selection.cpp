#include "frame/code_table_selection.h"

#include "data/cursor.h"
#include "data/data_error.h"
#include "data/text_tidy.h"
#include "data/workspace.h"
#include "frame/rptform_names.h"
#include "report/related_records.h"

#include <QLabel>
#include <QVBoxLayout>

namespace frame {

CodeTableSelection::CodeTableSelection(const CodeTableReport& report, QWidget* parent, data::Workspace* workspace)
    : RptForm(parent, workspace), report_(report)
{
    setObjectName(report.objectName);
    setWindowTitle(report.title);
    declareTable({report.table, report.table, report.order, QString()});
    // No criteria: say what the outputs will hold, where other report screens show their ranges.
    auto* what = new QLabel(report.summary, body());
    what->setWordWrap(true);
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(what);
    layout->addStretch(1);
    addOutputControls({report.objectName, true, true});
    resize(560, 200);
}

bool CodeTableSelection::runReport()
{
    data::Cursor* table = workspace().find(report_.table);
    if (!table) {
        reportFailure(QStringLiteral("%1 is not open.").arg(report_.table));
        return false;
    }
    xlsout1.dataAlias = data::text::properCase(table->alias());
    ReportFileName = report_.layout;
    // The entry screen may show the same table in another order and on another record; the
    // report reads it in code order and leaves it as it found it.
    const QString was = table->order();
    report::CursorPositionGuard position(*table);
    try {
        table->setOrder(report_.order);
    } catch (const data::DataError& e) {
        reportFailure(QString::fromStdString(e.what()));
        return false;
    }
    setReportData({&workspace(), table, {}});
    const bool produced = output();
    table->setOrder(was);
    return produced;
}

} // namespace frame
