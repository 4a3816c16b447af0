#pragma once
// "Set Access Password": the current password (when one is set), the new one and its
// repetition, all masked. An empty new password removes the password. The change is saved
// with the settings at once; the dialog stays open on a refusal and says why.

#include <QDialog>

class QLabel;
class QLineEdit;

namespace data { class Globals; }

namespace frame {

class SettingsFile;

class PasswordChangeDialog : public QDialog {
    Q_OBJECT
public:
    PasswordChangeDialog(data::Globals& globals, SettingsFile& settings, QWidget* parent = nullptr);

    QLineEdit* currentField() const { return current_; }
    QLineEdit* newField() const { return next_; }
    QLineEdit* repeatField() const { return repeat_; }

    // Tries the change; on success closes the dialog. Used by the OK button.
    void tryChange();

private:
    data::Globals& globals_;
    SettingsFile& settings_;
    QLineEdit* current_ = nullptr;
    QLineEdit* next_ = nullptr;
    QLineEdit* repeat_ = nullptr;
};

inline constexpr const char* kSetPasswordCaption = "Set Access Password";

} // namespace frame
