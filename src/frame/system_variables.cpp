#include "frame/system_variables.h"

#include "data/globals.h"
#include "data/paths.h"
#include "data/table_catalog.h"
#include "data/text_tidy.h"
#include "frame/markers.h"
#include "frame/caps_lock.h"
#include "frame/settings_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace frame {

namespace {

using data::Value;
using data::text::withoutTrailingBlanks;

const QString kBackupSetting = QStringLiteral("cfbakdrv");
const QString kWindowChoice = QStringLiteral("mcfwin");
const QString kCapsChoice = QStringLiteral("mcaplock");

QString padded(const QString& text, int width)
{
    return text.leftJustified(width, QLatin1Char(' '), true);
}

// The settings' path text of a folder the platform named: backslashes, one at the end.
QString settingsPathText(const QString& folder)
{
    QString p = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    p.replace(QLatin1Char('/'), QLatin1Char('\\'));
    if (!p.endsWith(QLatin1Char('\\')))
        p += QLatin1Char('\\');
    return p;
}

} // namespace

const QStringList& SystemVariables::folderSettings()
{
    static const QStringList names = {"cfb", "cfc", "cfs", "cfg", "cfi", "cfbu", "cff", "cft", "cfm", "cfv", "cfz"};
    return names;
}

QString SystemVariables::workingName(const QString& setting)
{
    return QLatin1Char('m') + setting + QLatin1Char('1');
}

SystemVariables::SystemVariables(data::Globals& globals) : globals_(globals)
{
    auto declare = [this](const QString& name, const QString& value) {
        globals_.declare(name, Value::text(value));
        declared_.append(name);
    };
    for (const QString& setting : folderSettings())
        declare(workingName(setting), padded(globals_.text(setting), kLocationWidth));
    // Padded, never cut: the backup folder is saved again as it was.
    declare(workingName(kBackupSetting), globals_.text(kBackupSetting).leftJustified(kLocationWidth, QLatin1Char(' ')));
    declare(kWindowChoice, markerPresent(Marker::Maxk, globals_) ? kMaximized : kNormal);
    capsAtOpening_ = markerPresent(Marker::Capslock, globals_);
    declare(kCapsChoice, capsAtOpening_ ? kYes : kNo);
}

SystemVariables::~SystemVariables()
{
    for (auto it = declared_.crbegin(); it != declared_.crend(); ++it)
        globals_.release(*it);
}

QString SystemVariables::dataLocation() const { return globals_.text(workingName(QStringLiteral("cfi"))); }

void SystemVariables::setDataLocation(const QString& text)
{
    globals_.set(workingName(QStringLiteral("cfi")), Value::text(padded(text, kLocationWidth)));
}

QString SystemVariables::windowSize() const { return globals_.text(kWindowChoice); }

void SystemVariables::setWindowSize(const QString& choice)
{
    globals_.set(kWindowChoice, Value::text(choice == kMaximized ? kMaximized : kNormal));
}

QString SystemVariables::capsLockChoice() const { return globals_.text(kCapsChoice); }

void SystemVariables::setCapsLockChoice(const QString& choice)
{
    globals_.set(kCapsChoice, Value::text(choice == kYes ? kYes : kNo));
}

void SystemVariables::setOwnerField(const QString& setting, const QString& text)
{
    globals_.set(setting, Value::text(text));
}

SystemVariables::PickedFolder SystemVariables::locationFromFolder(const QString& chosen) const
{
    if (chosen.trimmed().isEmpty())
        return {QString(), {}}; // cancelled: the field is emptied, as the screen always did
    QString location = settingsPathText(chosen);
    const QString programFolder = globals_.text(QStringLiteral("cfsysdrv")).trimmed();
    if (!programFolder.isEmpty()) {
        // cfi follows cfsysdrv in every path: a whole path would name the folder twice.
        QString prefix = settingsPathText(programFolder);
        if (!location.startsWith(prefix, Qt::CaseInsensitive))
            return {std::nullopt, QStringLiteral("The folder %1 is not inside the program folder %2; the Data Location "
                                                 "names a folder inside it")
                                      .arg(location, programFolder)};
        location = location.mid(prefix.size());
        if (location.isEmpty())
            location = QStringLiteral("\\");
    }
    if (location.size() > kLocationWidth)
        return {std::nullopt, QStringLiteral("The folder %1 is longer than the %2 characters the Data Location holds")
                                  .arg(location)
                                  .arg(kLocationWidth)};
    return {location, {}};
}

QString SystemVariables::markerProblem(bool wanted, const QString& markerName, const QString& dataFolder)
{
    const QString marker = data::paths::toFileSystem(data::paths::programPath(globals_, markerName));
    if (!wanted) {
        if (QFileInfo::exists(marker) && !QFile::remove(marker))
            return QStringLiteral("The marker %1 could not be removed").arg(QDir::toNativeSeparators(marker));
        return {};
    }
    if (QFileInfo::exists(marker))
        return {};
    const QString source = data::paths::toFileSystem(dataFolder + kMarkerSource);
    bool made = false;
    if (QFileInfo(source).isFile()) {
        made = QFile::copy(source, marker);
    } else {
        // Only the marker's presence counts, so an empty one does as well.
        QFile empty(marker);
        made = empty.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    }
    if (!made)
        return QStringLiteral("The marker %1 could not be made").arg(QDir::toNativeSeparators(marker));
    return {};
}

SystemVariables::ConfirmOutcome SystemVariables::confirm(const std::function<bool(const QString&)>& ask)
{
    using Result = ConfirmOutcome::Result;
    ConfirmOutcome out;

    QString location = withoutTrailingBlanks(dataLocation());
    if (!location.endsWith(QLatin1Char('\\'))) {
        if (location.size() >= kLocationWidth) {
            out.result = Result::Refused;
            out.message = QStringLiteral("The Data Location has %1 characters and no room for the backslash it must end "
                                         "with; shorten it")
                              .arg(kLocationWidth);
            return out;
        }
        location += QLatin1Char('\\');
    }

    const QString dataFolder = globals_.text(QStringLiteral("cfsysdrv")).trimmed() + location;
    const QString folder = data::paths::toFileSystem(dataFolder);
    QString doubt;
    if (!QFileInfo(folder).isDir()) {
        doubt = QStringLiteral("The folder %1 does not exist.").arg(dataFolder);
    } else {
        const auto& tables = data::TableCatalog::instance().all();
        const bool holdsOne = std::any_of(tables.begin(), tables.end(), [&](const data::TableSchema& t) {
            return data::paths::tableExists(dataFolder + t.name);
        });
        if (!tables.empty() && !holdsOne)
            doubt = QStringLiteral("The folder %1 holds none of the program's tables.").arg(dataFolder);
    }
    if (!doubt.isEmpty() && !ask(doubt + QStringLiteral("\nSave it as the Data Location all the same?"))) {
        out.result = Result::Kept;
        return out;
    }

    // Kept so that a settings file that cannot be written leaves every setting as it was.
    QList<std::pair<QString, std::optional<Value>>> before;
    auto assign = [&](const QString& name, const QString& value) {
        before.append({name, globals_.find(name)});
        globals_.set(name, Value::text(value));
    };
    const QString padLocation = padded(location, kLocationWidth);
    for (const QString& setting : folderSettings()) {
        globals_.set(workingName(setting), Value::text(padLocation));
        assign(setting, withoutTrailingBlanks(padLocation));
    }
    assign(kBackupSetting, withoutTrailingBlanks(globals_.text(workingName(kBackupSetting))));

    SettingsFile* file = SettingsFile::current();
    const SettingsSaveResult saved =
        file ? file->save(globals_) : SettingsSaveResult{false, QStringLiteral("The program has no settings file"), {}};
    if (!saved.ok) {
        for (const auto& [name, value] : before) {
            if (value)
                globals_.set(name, *value);
            else
                globals_.remove(name);
        }
        out.result = Result::Failed;
        out.message = saved.error;
        return out;
    }
    out.result = Result::Saved;

    const bool maximised = windowSize() == kMaximized;
    const bool caps = capsLockChoice() == kYes;
    for (const auto& [wanted, name] : {std::pair{maximised, markerFileName(Marker::Maxk)},
                                       std::pair{caps, markerFileName(Marker::Capslock)}}) {
        const QString problem = markerProblem(wanted, name, dataFolder);
        if (!problem.isEmpty()) {
            out.notices.append(problem);
            out.markersFailed = true;
        }
    }
    // Said when it matters: the choice is "Yes", or it has just changed to "No".
    if (!CapsLock::current().set(caps) && (caps || capsAtOpening_))
        out.notices.append(caps ? QStringLiteral("Caps lock is wanted on, but this desktop does not let the program "
                                                 "switch it: turn it on with the key; the choice is kept")
                                : QStringLiteral("Caps lock is wanted off, but this desktop does not let the program "
                                                 "switch it: turn it off with the key; the choice is kept"));
    capsAtOpening_ = caps;
    return out;
}

} // namespace frame
