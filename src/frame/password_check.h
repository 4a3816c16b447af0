#pragma once
// The access password rule and its changes, without any window.
//
// Start-up puts the stored hash (the setting cfpwhash) into XXPWENTER. The access screen tests
// an entry once: it matches when, with surrounding blanks removed and case ignored, it is the
// whole password; RUNNOW tells the outcome, and a refusal shows "Sorry - incorrect password".
// Without a password set the screen is not shown at all.

#include <QString>

namespace data { class Globals; }

namespace frame {

class SettingsFile;

inline constexpr const char* kPasswordVariable = "XXPWENTER";
inline constexpr const char* kRunNowVariable = "RUNNOW";
inline constexpr const char* kIncorrectPasswordNotice = "Sorry - incorrect password";

// Whether an access password is set (XXPWENTER holds a hash).
bool accessPasswordRequired(const data::Globals& globals);
// Tests `entry`, sets RUNNOW and, on a refusal, shows the notice. Returns RUNNOW.
bool testAccessPassword(data::Globals& globals, const QString& entry);

enum class PasswordChange {
    Changed,        // a new password is set
    Removed,        // the new password was left empty: none is asked any more
    WrongCurrent,   // the current password was not given correctly
    Mismatch,       // the new password and its repetition differ
    TooLong,        // longer than the entry field takes
};

// Checks `current` against the password set (anything goes when none is set), then sets the
// new one (empty: removes it) in cfpwhash and XXPWENTER. Nothing changes unless the result
// is Changed or Removed. The caller saves the settings.
PasswordChange changeAccessPassword(data::Globals& globals, const QString& current, const QString& next,
                                    const QString& repeat, int iterations = 0);
// What to tell the user about a change.
QString passwordChangeMessage(PasswordChange result);

struct PasswordChangeOutcome {
    PasswordChange result = PasswordChange::WrongCurrent;
    QString saveError;    // the settings file could not be written: nothing changed
    bool done() const
    {
        return saveError.isEmpty() && (result == PasswordChange::Changed || result == PasswordChange::Removed);
    }
    QString message() const { return saveError.isEmpty() ? passwordChangeMessage(result) : saveError; }
};

// Changes the password and saves the settings; when the save fails the old password stays,
// in memory as in the file.
PasswordChangeOutcome changeAndSaveAccessPassword(data::Globals& globals, SettingsFile& settings,
                                                  const QString& current, const QString& next, const QString& repeat,
                                                  int iterations = 0);

} // namespace frame
