#pragma once
// The System Variables screen: a modeless window, "System Variables", in a set of open tables
// of its own (it opens none). It shows the owner name, edits the owner's address, phone and
// fax (the settings themselves, at once), the Data Location and the window-size and caps-lock
// choices; "Select Directory" fills the Data Location from the folder picker, "Confirm" saves
// (system_variables.h) and closes, "Abort" closes and saves nothing. What goes wrong is said
// on the window's notice bar, and the screen stays open.

#include "forms/screen.h"

#include <memory>

class QComboBox;
class QLineEdit;

namespace frame {

class SystemVariables;

class SystemVariablesScreen : public forms::Screen {
    Q_OBJECT
public:
    explicit SystemVariablesScreen(QWidget* parent = nullptr);
    ~SystemVariablesScreen() override;

    SystemVariables& variables() const { return *variables_; }

    // "Select Directory".
    void selectDirectory();
    // "Confirm": true when the settings were saved and the screen closed.
    bool confirm();
    // "Abort".
    void abort();

    void lookupKey() override {}
    void f10key() override {}

signals:
    // After a Confirm that saved the settings (the application's answer to the old Alt+S).
    void settingsSaved();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void say(const QString& text);

    std::unique_ptr<data::Workspace> ownSet_;
    std::unique_ptr<SystemVariables> variables_;
    QLineEdit* location_ = nullptr;
    QComboBox* window_ = nullptr;
    QComboBox* caps_ = nullptr;
};

} // namespace frame
