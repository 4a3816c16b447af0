#include "frame/rptform_xls.h"

#include "data/paths.h"
#include "data/workspace.h"
#include "report/layout_library.h"
#include "report/report_error.h"
#include "report/xlsx_output.h"

#include <QDir>
#include <QFileInfo>

namespace frame {

QString XlsOut::folder()
{
    return QDir(data::paths::currentFolder()).filePath(QStringLiteral("xlsfiles"));
}

QString XlsOut::targetPath() const
{
    QString base = QFileInfo(layoutFile.trimmed()).completeBaseName();
    if (base.isEmpty())
        base = dataAlias.trimmed();
    return QDir(folder()).filePath(base + QStringLiteral(".xlsx"));
}

QString XlsOut::run(data::Workspace& workspace, const std::vector<report::Relation>& relations) const
{
    using report::ReportError;
    data::Cursor* cursor = workspace.find(dataAlias.trimmed());
    if (!cursor)
        throw ReportError(ReportError::Kind::Data,
                          QStringLiteral("There is no open table %1 to export").arg(dataAlias.trimmed()));
    const auto layout = report::LayoutLibrary::instance().load(layoutFile);
    if (!QDir().mkpath(folder()))
        throw ReportError(ReportError::Kind::Output,
                          QStringLiteral("The folder %1 for spreadsheets cannot be created").arg(folder()));
    const QString target = targetPath();
    report::writeLayoutXlsx(*layout, report::ReportSource{&workspace, cursor, relations}, target);
    return target;
}

} // namespace frame
