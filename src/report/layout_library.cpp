/*
 * Resolves a report layout name to a file in one folder and reads that file afresh on each load.
 * The name is first normalised by fileNameFor, then matched against the folder's listing by
 * filePath, and load hands the path to LayoutReader or throws when there is none. The folder is
 * settled at construction and can be replaced later.
 */
#include "report/layout_library.h"

#include "report/layout_reader.h"

#include "data/shipped_data.h"
#include "report/report_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace report {

QString LayoutLibrary::defaultFolder()
{
    const QString fromEnv = qEnvironmentVariable("ROADOFFICE_REPORTS");
    if (!fromEnv.isEmpty())
        return fromEnv;
    const QString kReports = QString::fromLatin1(data::shipped::kReports);
    const QString shipped = data::shipped::folder(kReports);
    if (!shipped.isEmpty())
        return shipped;
    // None shipped: the place beside the executable, so that "not found" names a real place.
    return QDir(QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath()).filePath(kReports);
}

LayoutLibrary& LayoutLibrary::instance()
{
    // defaultFolder() runs once, on the first call, so a later change of the environment variable
    // has no effect here.
    static LayoutLibrary library(defaultFolder());
    return library;
}

LayoutLibrary::LayoutLibrary(QString folder) : folder_(folder.isEmpty() ? defaultFolder() : std::move(folder)) {}

QString LayoutLibrary::fileNameFor(const QString& name)
{
    // " oh1sel.JSON " becomes "OH1SEL.json": an extension already given is cut in any case, so it
    // is not doubled.
    QString base = name.trimmed();
    if (base.endsWith(extension(), Qt::CaseInsensitive))
        base.chop(extension().size());
    return base.toUpper() + extension();
}

QString LayoutLibrary::filePath(const QString& nameOrFile) const
{
    const QString wanted = fileNameFor(nameOrFile);
    // A blank name, or the extension alone, names no layout.
    if (wanted == extension())
        return {};
    const QDir dir(folder_);
    // Comparing against the listing finds the file on case-sensitive file systems too.
    const QStringList files = dir.entryList({QStringLiteral("*") + extension()}, QDir::Files | QDir::Readable);
    for (const QString& f : files)
        if (f.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.filePath(f);
    return {};
}

std::shared_ptr<const Layout> LayoutLibrary::load(const QString& nameOrFile) const
{
    const QString path = filePath(nameOrFile);
    if (path.isEmpty())
        throw ReportError(ReportError::Kind::LayoutNotFound,
                          QStringLiteral("Report layout \"%1\" not found in %2").arg(nameOrFile.trimmed(), folder_));
    return std::make_shared<const Layout>(LayoutReader::readFile(path));
}

} // namespace report
