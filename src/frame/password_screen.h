#pragma once
// The access password screen: caption "Please Enter Password", heading "Please Enter password
// to Begin Program", one masked entry field `okpass` of at most 10 characters. Leaving the
// field with Enter or Tab tests the entry once (password_check.h) and closes the screen,
// whatever the outcome. It has no close box; any other way of closing it (Esc, the window
// manager) counts as a wrong entry.

#include <QDialog>

class QLineEdit;

namespace data { class Globals; }

namespace frame {

class AccessPasswordScreen : public QDialog {
    Q_OBJECT
public:
    explicit AccessPasswordScreen(data::Globals& globals, QWidget* parent = nullptr);
    ~AccessPasswordScreen() override;

    QLineEdit* entryField() const { return entry_; }

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void testEntry();

    data::Globals& globals_;
    QLineEdit* entry_ = nullptr;
    bool tested_ = false;
};

inline constexpr const char* kPasswordScreenCaption = "Please Enter Password";
inline constexpr const char* kPasswordScreenHeading = "Please Enter password to Begin Program";

} // namespace frame
