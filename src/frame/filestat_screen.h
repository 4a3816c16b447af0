#pragma once
// The table listing: prints the table catalogue `filestat`, all of it or the tables of one
// product module, through the report frame's outputs. Its module list "Select Module to
// Print" is bound to the global `selmod` ("All" when the screen loads; released, with
// `pdffilename`, when it closes). The lookup keys do nothing here.

#include "frame/rptform.h"

class QComboBox;

namespace frame {

class TableListingScreen : public RptForm {
    Q_OBJECT
public:
    explicit TableListingScreen(QWidget* parent = nullptr, data::Workspace* workspace = nullptr);
    ~TableListingScreen() override;

    QComboBox* moduleList() const { return selmod_; }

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

    QComboBox* selmod_ = nullptr;
    bool declaredModule_ = false;
};

} // namespace frame
