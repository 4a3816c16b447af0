#pragma once
// What the System Variables screen does, below its widgets: the working values it creates when
// it opens (each folder setting padded to 45 characters as "mcf...1", the window-size choice
// "mcfwin" and the caps-lock choice "mcaplock"), the owner fields that edit the settings
// themselves, the folder picker's answer turned into the Data Location's text, and Confirm.
//
// Confirm: the Data Location, without trailing blanks and ending with a backslash, becomes cfi
// and the ten folder settings of the older programs; cfbakdrv is kept without its trailing
// blanks; every cf setting is saved to the settings file; then the markers maxk and capslock
// under cfsysdrv follow the two choices (made by copying the marker source "markfile" from
// the new data folder, or empty when the data folder has none) and caps lock is switched.
// Before anything is changed:
// - a location of 45 characters that does not end with a backslash is refused (it has no room
//   for one, and every table name would be glued to its last folder's name);
// - a folder that does not exist, or holds none of the program's tables, is saved only when
//   the user says so.
// A settings file that cannot be written leaves every setting as it was.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace data { class Globals; }

namespace frame {

class SystemVariables {
public:
    static constexpr int kLocationWidth = 45;
    // The small file of the data folder copied to make a marker.
    inline static const QString kMarkerSource = QStringLiteral("markfile");
    inline static const QString kMaximized = QStringLiteral("Maximized");
    inline static const QString kNormal = QStringLiteral("Normal");
    inline static const QString kYes = QStringLiteral("Yes");
    inline static const QString kNo = QStringLiteral("No");

    // cfb, cfc, cfs, cfg, cfi, cfbu, cff, cft, cfm, cfv, cfz: the order Confirm sets them in.
    static const QStringList& folderSettings();
    // "cfi" -> "mcfi1".
    static QString workingName(const QString& setting);

    // Opening: declares the working values from the settings and the markers.
    explicit SystemVariables(data::Globals& globals);
    // Releases the working values (whatever the screen ended with).
    ~SystemVariables();
    SystemVariables(const SystemVariables&) = delete;
    SystemVariables& operator=(const SystemVariables&) = delete;

    QString dataLocation() const;               // mcfi1, as padded
    void setDataLocation(const QString& text);  // padded (or cut) to 45
    QString windowSize() const;                 // mcfwin
    void setWindowSize(const QString& choice);
    QString capsLockChoice() const;             // mcaplock
    void setCapsLockChoice(const QString& choice);

    // The address, phone and fax fields edit the settings themselves: at once, for the run,
    // whatever the screen ends with.
    void setOwnerField(const QString& setting, const QString& text);

    // The folder picker's answer as the Data Location's text: the settings' Windows-style path
    // text ending with a backslash, without cfsysdrv's part when cfsysdrv is set. Empty when
    // the picker was cancelled; nullopt with `problem` when the folder cannot be the Data
    // Location (outside cfsysdrv, or longer than the field).
    struct PickedFolder {
        std::optional<QString> location;
        QString problem;
    };
    PickedFolder locationFromFolder(const QString& chosen) const;

    struct ConfirmOutcome {
        enum class Result {
            Saved,    // the settings are saved; `notices` may still say something
            Refused,  // the Data Location cannot be saved: nothing changed
            Kept,     // the user chose not to save a doubtful Data Location: nothing changed
            Failed,   // the settings file could not be written: nothing changed
        };
        Result result = Result::Refused;
        QString message;      // why, for Refused and Failed
        QStringList notices;  // after a save: a marker that could not be made or removed, caps lock
        bool markersFailed = false;
    };
    // `ask` puts a yes-or-no question to the user; true for yes.
    ConfirmOutcome confirm(const std::function<bool(const QString& question)>& ask);

private:
    QString markerProblem(bool wanted, const QString& markerName, const QString& dataFolder);

    data::Globals& globals_;
    QStringList declared_;
    bool capsAtOpening_ = false;
};

} // namespace frame
