#include "frame/data_folder_resources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace frame {

QString findResourcesFolder(const QString& builtFrom)
{
    QStringList candidates;
    const QString sourceDir = qEnvironmentVariable("ROADOFFICE_SOURCE_DIR");
    if (!sourceDir.isEmpty())
        candidates << QDir(sourceDir).filePath(QStringLiteral("resources"));
    if (QCoreApplication::instance()) {
        const QDir exe(QCoreApplication::applicationDirPath());
        candidates << exe.filePath(QStringLiteral("resources"))
                   << exe.filePath(QStringLiteral("../share/roadoffice/resources"));
    }
    if (!builtFrom.isEmpty())
        candidates << builtFrom;
    for (const QString& c : candidates)
        if (QFileInfo(c).isDir())
            return QDir(c).canonicalPath();
    return {};
}

} // namespace frame
