#include "data/shipped_data.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace data::shipped {

namespace {

QStringList places(const QString& subfolder, const QString& executableFolder)
{
    QStringList out;
    const QString source = qEnvironmentVariable("ROADOFFICE_SOURCE_DIR");
    if (!source.isEmpty())
        out << QDir(source).filePath(subfolder);
    if (!executableFolder.isEmpty()) {
        const QDir exe(executableFolder);
        out << exe.filePath(subfolder)
            << QDir::cleanPath(exe.filePath(QStringLiteral("../share/roadoffice/") + subfolder));
    }
    return out;
}

QString executableFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Before (or without) an application object: the running executable as the system knows it.
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    return self.exists() ? QFileInfo(self.canonicalFilePath()).absolutePath() : QString();
}

} // namespace

QString folderFor(const QString& subfolder, const QString& executableFolder)
{
    for (const QString& place : places(subfolder, executableFolder))
        if (QFileInfo(place).isDir())
            return QDir(place).canonicalPath();
    return {};
}

QString folder(const QString& subfolder) { return folderFor(subfolder, executableFolder()); }

QString placesLookedAt(const QString& subfolder, const QString& executableFolder)
{
    return places(subfolder, executableFolder).join(QStringLiteral(", "));
}

QString placesLookedAt(const QString& subfolder) { return placesLookedAt(subfolder, executableFolder()); }

} // namespace data::shipped
