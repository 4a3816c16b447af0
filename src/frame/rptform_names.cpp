#include "frame/rptform_names.h"

#include "data/paths.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace frame {

QString reportInternalName(const QString& screenId)
{
    static const std::pair<const char*, const char*> names[] = {
        {"selrdmast", "RDMAST"},  {"seltown", "TOWNSHIP"}, {"selclass", "WORKCODE"}, {"seltype", "SELTYPE"},
        {"filestat", "SELFILES"}, {"oh1sel", "OH1RPTS"},   {"oh1sel2", "OH1GRPH"},
    };
    for (const auto& [id, internal] : names)
        if (screenId.compare(QLatin1String(id), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(internal);
    return {};
}

QString defaultPdfFile(const QString& internalName)
{
    return QDir(data::paths::currentFolder()).filePath(QStringLiteral("pdffiles/") + internalName + QStringLiteral(".pdf"));
}

QString selectionPdfName(const QString& pdfName)
{
    QString name = pdfName.trimmed();
    // The last four characters give way to "-sel.pdf" whatever they are ("REPORT" becomes
    // "RE-sel.pdf"), but only from the file's own name: a short name keeps its characters
    // rather than losing all of them or eating into its folder.
    const int nameStart = int(std::max(name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char('/')))) + 1;
    const int ownLength = int(name.size()) - nameStart;
    if (ownLength > 4 || name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        name.chop(4);
    return name + QStringLiteral("-sel.pdf");
}

QString usablePdfPath(const QString& pdfName)
{
    const QString name = pdfName.trimmed();
    if (name.isEmpty())
        return {};
    const QString path = data::paths::toFileSystem(name);
    const QFileInfo info(QDir(data::paths::currentFolder()).absoluteFilePath(path));
    if (info.fileName().isEmpty() || info.isDir() || !info.absoluteDir().exists())
        return {};
    return info.absoluteFilePath();
}

QString missingPdfFolder(const QString& pdfName)
{
    const QString name = pdfName.trimmed();
    if (name.isEmpty())
        return {};
    const QFileInfo info(QDir(data::paths::currentFolder()).absoluteFilePath(data::paths::toFileSystem(name)));
    return info.absoluteDir().exists() ? QString() : info.absolutePath();
}

} // namespace frame
