#pragma once
// The table listing: prints the table catalogue `filestat`, all of it or the tables of one
// product module, through the report frame's outputs. Its module list "Select Module to
// Print" is bound to the global `selmod` ("All" when the screen loads; released, with
// `pdffilename`, when it closes). The lookup keys do nothing here.
//
// Below it the office checks and rebuilds the structural index of a table of the data folder
// (frame/index_maintenance.h); what came of it shows on the screen.

#include "frame/index_maintenance.h"
#include "frame/rptform.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace frame {

class TableListingScreen : public RptForm {
    Q_OBJECT
public:
    explicit TableListingScreen(QWidget* parent = nullptr, data::Workspace* workspace = nullptr);
    ~TableListingScreen() override;

    QComboBox* moduleList() const { return selmod_; }
    QComboBox* indexTableList() const { return indexTable_; }
    QComboBox* indexTagList() const { return indexTag_; }
    QPushButton* checkIndexButton() const { return checkIndex_; }
    QPushButton* rebuildIndexButton() const { return rebuildIndex_; }
    QLabel* indexOutcome() const { return indexOutcome_; }

    void lookupKey() override {}
    void f10key() override {}

    inline static const QString kInternalName = QStringLiteral("SELFILES");

protected:
    // The catalogue made ready (filestat_catalog.h), then the layout by `prtwhere`. After the
    // printer or the preview the filter is removed; after a PDF or a spreadsheet it stays
    // until the screen closes.
    bool runReport() override;
    void afterLoad() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void releaseModule();
    void listIndexedTables();
    void listTags();
    void checkIndex();
    void rebuildIndex();

    QComboBox* selmod_ = nullptr;
    QComboBox* indexTable_ = nullptr;
    QComboBox* indexTag_ = nullptr;
    QPushButton* checkIndex_ = nullptr;
    QPushButton* rebuildIndex_ = nullptr;
    QLabel* indexOutcome_ = nullptr;
    std::vector<IndexedTable> indexed_;
    bool declaredModule_ = false;
};

} // namespace frame
