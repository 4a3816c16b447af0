#pragma once
// The report selection of a code table: no criteria, the report covers the whole table in
// code order, sent by the report frame's outputs. It has no lookup. Code tables differ only in
// the CodeTableReport each subsystem declares for its own tables.

#include "frame/rptform.h"

namespace frame {

struct CodeTableReport {
    QString objectName; // "WORKCODE"; also names the default PDF file
    QString title;
    QString table;      // alias and file
    QString order;      // tag the report runs in
    QString layout;     // "Rdclass"
    QString summary;    // what the report holds, shown where other screens have criteria
};

class CodeTableSelection : public RptForm {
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

} // namespace frame
