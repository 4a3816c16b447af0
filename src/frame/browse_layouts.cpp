#include "frame/browse_layouts.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace frame {

namespace {

QString& chosenFile()
{
    static QString path;
    return path;
}

QString group(const QString& name)
{
    // Names are the program's own ("rdmastne"); lower case keeps one entry per name.
    return QStringLiteral("browse_") + name.toLower();
}

} // namespace

QString BrowseLayouts::file()
{
    if (!chosenFile().isEmpty())
        return chosenFile();
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("browse_layouts.ini"));
}

void BrowseLayouts::setFile(const QString& path)
{
    chosenFile() = path;
}

std::optional<BrowseLayout> BrowseLayouts::load(const QString& name)
{
    if (name.isEmpty() || !QFileInfo::exists(file()))
        return std::nullopt;
    QSettings settings(file(), QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return std::nullopt;
    settings.beginGroup(group(name));
    BrowseLayout layout;
    layout.columns = settings.value(QStringLiteral("columns")).toByteArray();
    layout.window = settings.value(QStringLiteral("window")).toRect();
    settings.endGroup();
    if (layout.columns.isEmpty() && !layout.window.isValid())
        return std::nullopt;
    return layout;
}

bool BrowseLayouts::save(const QString& name, const BrowseLayout& layout)
{
    if (name.isEmpty())
        return false;
    QDir().mkpath(QFileInfo(file()).absolutePath());
    QSettings settings(file(), QSettings::IniFormat);
    settings.beginGroup(group(name));
    settings.setValue(QStringLiteral("columns"), layout.columns);
    settings.setValue(QStringLiteral("window"), layout.window);
    settings.endGroup();
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace frame
