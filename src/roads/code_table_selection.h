#pragma once
// The report selections of the two code tables, `selclass` (screen object WORKCODE) and
// `seltype` (SELTYPE): no criteria, every report covers the whole table in code order, sent
// by the report frame's outputs. They have no lookup.

#include "frame/rptform.h"

namespace roads {

struct CodeTableReport {
    QString objectName; // "WORKCODE"; also names the default PDF file
    QString title;
    QString table;      // alias and file
    QString order;      // tag the report runs in
    QString layout;     // "Rdclass"
    QString summary;    // what the report holds, shown where other screens have criteria
};

CodeTableReport selclassReport();
CodeTableReport seltypeReport();

class CodeTableSelection : public frame::RptForm {
    Q_OBJECT
public:
    explicit CodeTableSelection(const CodeTableReport& report, QWidget* parent = nullptr,
                                data::Workspace* workspace = nullptr);

protected:
    bool runReport() override;
    bool lookupAllowed() const override { return false; }

private:
    CodeTableReport report_;
};

} // namespace roads
