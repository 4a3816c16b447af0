#include "data/paths.h"

#include "data/globals.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>

namespace data::paths {

namespace {

QString& recordedFolder()
{
    static QString folder;
    return folder;
}

// The file name of a declaration: the part after the last backslash (or slash), trimmed.
QString declaredFileName(const QString& declaration)
{
    const qsizetype cut = std::max(declaration.lastIndexOf(QLatin1Char('\\')), declaration.lastIndexOf(QLatin1Char('/')));
    return declaration.mid(cut + 1).trimmed();
}

// Settings carry their own trailing backslashes; blanks around them are never part of a
// folder name. Every path built from the settings is joined from the trimmed texts, so a
// presence test and an open of the same table always name the same file.
QString joined(std::initializer_list<QString> parts)
{
    QString out;
    for (const QString& p : parts)
        out += p.trimmed();
    return out;
}

// An existing entry of `folder` whose name equals `part` without regard to case; the name
// as written when there is none. An exact match wins over a case-insensitive one.
QString matchEntry(const QString& folder, const QString& part, bool* found)
{
    const QDir dir(folder.isEmpty() ? QStringLiteral("/") : folder);
    if (QFileInfo::exists(dir.filePath(part))) {
        *found = true;
        return part;
    }
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                              QDir::Name);
    for (const QString& e : entries) {
        if (e.compare(part, Qt::CaseInsensitive) == 0) {
            *found = true;
            return e;
        }
    }
    *found = false;
    return part;
}

} // namespace

void setCurrentFolder(const QString& folder)
{
    recordedFolder() = QDir(folder).absolutePath();
}

QString currentFolder()
{
    QString& f = recordedFolder();
    if (f.isEmpty())
        f = QDir::currentPath();
    return f;
}

QString applyDataFolderRule(const QString& declaration, const QString& cfsysdrv, const QString& cfi)
{
    if (cfsysdrv.trimmed().isEmpty() && cfi.trimmed().isEmpty())
        return declaration;
    return joined({cfsysdrv, cfi, declaredFileName(declaration)});
}

QString dataPath(const QString& cfsysdrv, const QString& cfi, const QString& fileName)
{
    return joined({cfsysdrv, cfi, fileName});
}

QString programPath(const QString& cfsysdrv, const QString& fileName)
{
    return joined({cfsysdrv, fileName});
}

QString customerMarkerPath(const QString& cfsysdrv, const QString& cfsysdir, const QString& cfi,
                           const QString& fileName)
{
    return joined({cfsysdrv, cfsysdir, cfi, fileName});
}

QString applyDataFolderRule(const QString& declaration, const Globals& g)
{
    return applyDataFolderRule(declaration, g.text(QStringLiteral("cfsysdrv")), g.text(QStringLiteral("cfi")));
}

QString dataPath(const Globals& g, const QString& fileName)
{
    return dataPath(g.text(QStringLiteral("cfsysdrv")), g.text(QStringLiteral("cfi")), fileName);
}

QString programPath(const Globals& g, const QString& fileName)
{
    return programPath(g.text(QStringLiteral("cfsysdrv")), fileName);
}

QString customerMarkerPath(const Globals& g, const QString& fileName)
{
    return customerMarkerPath(g.text(QStringLiteral("cfsysdrv")), g.text(QStringLiteral("cfsysdir")),
                              g.text(QStringLiteral("cfi")), fileName);
}

QString toFileSystem(const QString& windowsPath)
{
    QString p = windowsPath.trimmed();
#ifndef Q_OS_WIN
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
#endif
    if (p.isEmpty())
        return currentFolder();
    const bool absolute = QDir::isAbsolutePath(p);
    QString folder = absolute ? QString() : currentFolder();
#ifdef Q_OS_WIN
    return QDir::cleanPath(absolute ? p : folder + QLatin1Char('/') + p);
#else
    bool matching = true; // once a part is missing, the rest cannot exist either
    const QStringList parts = p.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            folder = QFileInfo(folder.isEmpty() ? QStringLiteral("/") : folder).path();
            continue;
        }
        QString name = part;
        if (matching)
            name = matchEntry(folder, part, &matching);
        folder = folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
    }
    return folder.isEmpty() ? QStringLiteral("/") : folder;
#endif
}

bool tableExists(const QString& windowsPath)
{
    QString p = windowsPath.trimmed();
    const QString name = declaredFileName(p);
    if (!name.contains(QLatin1Char('.')))
        p += QStringLiteral(".dbf");
    return QFileInfo(toFileSystem(p)).isFile();
}

bool fileExists(const QString& windowsPath)
{
    return QFileInfo::exists(toFileSystem(windowsPath));
}

} // namespace data::paths
