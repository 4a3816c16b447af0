#pragma once
// `xlsout1`, the report screens' spreadsheet output: it is told the data alias to export and
// the file of the layout to follow, and writes the data to an .xlsx file in the folder
// "xlsfiles" under the current folder (created when missing), one column per detail field of
// the layout. The file is named by the layout ("RDMASTC.xlsx") and replaced when it exists.

#include "report/report_source.h"

#include <QString>
#include <vector>

namespace data {
class Workspace;
}

namespace frame {

class XlsOut {
public:
    QString dataAlias;   // the data to export, in proper case ("Mycursor"); found without regard to case
    QString layoutFile;  // the layout's file name ("RDMASTC.json")

    // "<current folder>/xlsfiles".
    static QString folder();
    QString targetPath() const;

    // Exports the data and returns the file written. Throws report::ReportError when the
    // alias is not open, the layout cannot be read or the file cannot be written.
    QString run(data::Workspace& workspace, const std::vector<report::Relation>& relations = {}) const;
};

} // namespace frame
