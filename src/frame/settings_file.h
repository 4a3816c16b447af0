#pragma once
// The settings file `control`: every global whose name begins with "cf", one per line, as
// name, type letter (C text, N number, D date, L logical) and value, separated by tabs, in
// UTF-8. Text values keep their blanks; dates are written YYYYMMDD (empty for an empty date);
// logicals T or F; numbers plainly with a decimal point. Control characters and "%" inside a
// value are written as %XX (line_escape.h). Lines beginning with "#" are comments.
//
// Saving writes a temporary file beside `control` and renames it over the old one, so a
// failure at any point leaves the old file as it was. Loading skips a line that cannot be
// read and says so once, in the report; the other lines still load. When the file exists but
// cannot be read at all, the program runs on its defaults and refuses to write over the file,
// so nothing already saved is lost.

#include "data/value.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace data { class Globals; }

namespace frame {

struct SettingsLoadReport {
    enum class Status { Loaded, Missing, Unreadable };
    struct BadLine {
        int line = 0;        // 1-based
        QString reason;
    };

    Status status = Status::Missing;
    QString error;           // why an Unreadable file could not be read
    QList<BadLine> badLines;
    QStringList loaded;      // names restored, in file order

    // One message for the user about what went wrong; empty when all went well (a missing
    // file is not a fault: it is a first start).
    QString message(const QString& path) const;
};

struct SettingsSaveResult {
    bool ok = false;
    QString error;           // a clear message when !ok
    QStringList skipped;     // cf globals of a type the file cannot hold (not written)
};

class SettingsFile {
public:
    explicit SettingsFile(QString path);

    const QString& path() const { return path_; }
    bool exists() const;

    // Restores every readable line into `globals` (names as written, values as saved).
    SettingsLoadReport load(data::Globals& globals);
    // Writes every cf global of `globals`, replacing the file.
    SettingsSaveResult save(const data::Globals& globals);

    // The program's settings file, installed by start-up for the screens that save settings.
    static SettingsFile* current();
    static void install(SettingsFile* file);

private:
    QString path_;
    bool unreadable_ = false;   // the last load found the file but could not read it
};

// The type letter of a value's type; '\0' for types the file cannot hold.
char settingTypeLetter(data::Value::Type type);

} // namespace frame
