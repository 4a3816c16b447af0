#pragma once
// The import screen `impoh1` ("Import Records To OH-1 Master File "): the crash-date and
// road-name ranges, the crash file to read, and the buttons "Append Records" and "Exit". The
// import itself is CrashImport; the screen gathers what the user typed, shows a progress
// window with a Cancel button while a large file is read, and tells the outcome in a notice.
// After a successful import the screen closes; after a failure it stays open with what was
// typed, so the user can put it right and try again.

#include "crashes/crash_import.h"

#include "frame/rptform.h"

#include <optional>

class QGridLayout;
class QLineEdit;

namespace crashes {

class CrashImportScreen : public frame::RptForm {
    Q_OBJECT
public:
    explicit CrashImportScreen(QWidget* parent = nullptr, data::Workspace* workspace = nullptr);
    ~CrashImportScreen() override;

    // The outcome of the last "Append Records" (tests read it).
    const std::optional<ImportResult>& lastResult() const { return last_; }
    // Another column layout than the shipped one (tests).
    void setLayoutFile(const QString& path) { layoutFile_ = path; }

    void redraw() override;

protected:
    // The import, run when the output target is anything but "Exit".
    bool runReport() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void addRange(QGridLayout* grid, int row, const QString& caption, const QString& lower,
                  const QString& upper, int lowerWidth, int upperWidth, bool date);
    void chooseFile();
    void releaseCriteria();

    QLineEdit* file_ = nullptr;
    QString layoutFile_;
    std::optional<ImportResult> last_;
    bool released_ = false;
};

} // namespace crashes
