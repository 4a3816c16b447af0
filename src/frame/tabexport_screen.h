#pragma once
// The table export screen "TABEXPORT": the user names a table file (or picks one with
// "Select Table to Export"), and "Continue" sends its records to a spreadsheet through a
// memo-less work copy (tabexport_run.h), then opens the spreadsheet. The name is remembered in
// `xlsfile` for the next opening once an export starts; the screen stays open for another
// export until "Exit". It has no lookups.

#include "frame/rptform.h"
#include "frame/tabexport_run.h"

#include <memory>

class QLineEdit;

namespace frame {

class RememberedExportFile;

class TableExportScreen : public RptForm {
    Q_OBJECT
public:
    explicit TableExportScreen(QWidget* parent = nullptr, data::Workspace* workspace = nullptr,
                               TableExportRun::Exporter exporter = {});
    ~TableExportScreen() override;

    QLineEdit* fileField() const { return infile1_; }

    // "Continue".
    TableExportOutcome exportTable();
    // "Select Table to Export": the file dialog's answer, empty when cancelled, replaces the field.
    void chooseTable();

    void lookupKey() override {}
    void f10key() override {}

protected:
    void afterLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void remember(const QString& name);

    QLineEdit* infile1_ = nullptr;
    TableExportRun::Exporter exporter_;
    std::unique_ptr<RememberedExportFile> remembered_;
};

} // namespace frame
