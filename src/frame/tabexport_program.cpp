#include "frame/tabexport_program.h"

#include "data/cursor.h"
#include "frame/rptform_xls.h"
#include "report/related_records.h"
#include "report/report_error.h"
#include "report/xlsx_sheet.h"

#include <QDir>
#include <QFileInfo>

namespace frame {

QString tabexportTarget(const QString& name)
{
    QString base = QFileInfo(name.trimmed()).completeBaseName();
    if (base.isEmpty())
        base = QStringLiteral("table");
    return QDir(XlsOut::folder()).filePath(base + QStringLiteral(".xlsx"));
}

QString tabexport(data::Cursor& table, const QString& name)
{
    using report::ReportError;
    if (!QDir().mkpath(XlsOut::folder()))
        throw ReportError(ReportError::Kind::Output,
                          QStringLiteral("The folder %1 for spreadsheets cannot be created").arg(XlsOut::folder()));
    const QString target = tabexportTarget(name);
    report::CursorPositionGuard guard(table);

    report::XlsxSheet sheet(target, QFileInfo(name.trimmed()).completeBaseName());
    const dbf::FieldList& fields = table.fields();
    QStringList headings;
    for (const dbf::FieldDef& f : fields)
        headings << QString::fromStdString(f.name);
    sheet.setHeadings(headings);

    int row = 0;
    try {
        for (table.goTop(); !table.eof(); table.skip(), ++row)
            for (int c = 0; c < int(fields.size()); ++c)
                sheet.write(row, c, table.value(c));
    } catch (const ReportError&) {
        throw;
    } catch (const std::exception& e) {
        throw ReportError(ReportError::Kind::Data, QStringLiteral("The table %1 could not be read: %2")
                                                       .arg(name.trimmed(), QString::fromStdString(e.what())));
    }
    sheet.save();
    return target;
}

} // namespace frame
