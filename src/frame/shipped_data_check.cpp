#include "frame/shipped_data_check.h"

#include "data/shipped_data.h"
#include "frame/data_folder_resources.h"
#include "report/layout_library.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace frame {

int checkShippedData(QTextStream& out, QTextStream& err)
{
    bool whole = true;
    const QString layouts = report::LayoutLibrary::defaultFolder();
    const QStringList layoutFiles =
        QDir(layouts).entryList({QStringLiteral("*") + report::LayoutLibrary::extension()}, QDir::Files, QDir::Name);
    if (layoutFiles.isEmpty()) {
        whole = false;
        err << "No report layouts were found; looked in "
            << data::shipped::placesLookedAt(QString::fromLatin1(data::shipped::kReports)) << "\n";
    } else {
        out << "Report layouts in " << layouts << ":\n";
        for (const QString& f : layoutFiles)
            out << "  " << QFileInfo(f).completeBaseName() << "\n";
    }

    const QString resources = findResourcesFolder();
    if (resources.isEmpty()) {
        whole = false;
        err << "No code tables or help topics were found; looked in "
            << data::shipped::placesLookedAt(QString::fromLatin1(data::shipped::kResources)) << "\n";
    } else {
        out << "Code tables and help topics in " << resources << ":\n";
        QStringList files;
        for (QDirIterator it(resources, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QString file = QDir(resources).relativeFilePath(it.next());
            if (!file.endsWith(QStringLiteral(".md")))
                files << file;
        }
        files.sort();
        for (const QString& f : files)
            out << "  " << f << "\n";
        if (!QFileInfo(QDir(resources).filePath(QStringLiteral("frame/cvnhelp.tsv"))).isFile()) {
            whole = false;
            err << "The help topics (frame/cvnhelp.tsv) are missing from " << resources << "\n";
        }
    }
    out.flush();
    err.flush();
    return whole ? 0 : 1;
}

} // namespace frame
