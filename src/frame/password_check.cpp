#include "frame/password_check.h"

#include "data/globals.h"
#include "forms/notices.h"
#include "frame/password_hash.h"
#include "frame/settings_catalog.h"
#include "frame/settings_file.h"

namespace frame {

namespace {

QString storedHash(const data::Globals& globals)
{
    return globals.text(QString::fromLatin1(kPasswordVariable)).trimmed();
}

} // namespace

bool accessPasswordRequired(const data::Globals& globals) { return !storedHash(globals).isEmpty(); }

bool testAccessPassword(data::Globals& globals, const QString& entry)
{
    const QString stored = storedHash(globals);
    const bool ok = stored.isEmpty() ? password::normalise(entry).isEmpty() : password::matches(entry, stored);
    globals.set(QString::fromLatin1(kRunNowVariable), data::Value::logical(ok));
    if (!ok)
        forms::Notices::instance().show(QString::fromLatin1(kIncorrectPasswordNotice));
    return ok;
}

PasswordChange changeAccessPassword(data::Globals& globals, const QString& current, const QString& next,
                                    const QString& repeat, int iterations)
{
    const QString stored = storedHash(globals);
    if (!stored.isEmpty() && !password::matches(current, stored))
        return PasswordChange::WrongCurrent;
    if (password::normalise(next) != password::normalise(repeat))
        return PasswordChange::Mismatch;
    const QString wanted = password::normalise(next);
    if (wanted.size() > password::kMaxLength)
        return PasswordChange::TooLong;

    const QString hash = wanted.isEmpty() ? QString()
                                          : password::makeHash(wanted, iterations > 0 ? iterations : password::kIterations);
    globals.set(QString::fromLatin1(kPasswordSetting), data::Value::text(hash));
    globals.set(QString::fromLatin1(kPasswordVariable), data::Value::text(hash));
    return wanted.isEmpty() ? PasswordChange::Removed : PasswordChange::Changed;
}

QString passwordChangeMessage(PasswordChange result)
{
    switch (result) {
    case PasswordChange::Changed:
        return QStringLiteral("The access password is set. It is asked for at every start of the program.");
    case PasswordChange::Removed:
        return QStringLiteral("The access password is removed. The program starts without asking for one.");
    case PasswordChange::WrongCurrent:
        return QStringLiteral("The current password is not correct. The access password is unchanged.");
    case PasswordChange::Mismatch:
        return QStringLiteral("The new password and its repetition differ. The access password is unchanged.");
    case PasswordChange::TooLong:
        return QStringLiteral("The access password can have at most %1 characters. The access password is unchanged.")
            .arg(password::kMaxLength);
    }
    return {};
}

PasswordChangeOutcome changeAndSaveAccessPassword(data::Globals& globals, SettingsFile& settings,
                                                  const QString& current, const QString& next, const QString& repeat,
                                                  int iterations)
{
    const QString setting = QString::fromLatin1(kPasswordSetting);
    const QString variable = QString::fromLatin1(kPasswordVariable);
    const QString oldSetting = globals.text(setting);
    const QString oldVariable = globals.text(variable);

    PasswordChangeOutcome outcome;
    outcome.result = changeAccessPassword(globals, current, next, repeat, iterations);
    if (outcome.result != PasswordChange::Changed && outcome.result != PasswordChange::Removed)
        return outcome;
    const SettingsSaveResult saved = settings.save(globals);
    if (!saved.ok) {
        globals.set(setting, data::Value::text(oldSetting));
        globals.set(variable, data::Value::text(oldVariable));
        outcome.saveError = saved.error + QStringLiteral(" The access password is unchanged.");
    }
    return outcome;
}

} // namespace frame
