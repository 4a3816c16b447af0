#pragma once
// One spreadsheet file (.xlsx) with one sheet: a bold heading row, then typed cells (texts
// without trailing blanks, numbers with their decimals, dates as dates, logicals as
// true/false), columns sized to their contents. The file replaces the target only when
// complete (see replacing_file.h).

#include "data/value.h"
#include "report/replacing_file.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace report {

class XlsxSheet {
public:
    // Throws ReportError(Output) when the file cannot be created in the target's folder.
    XlsxSheet(const QString& target, const QString& sheetName);
    ~XlsxSheet();
    XlsxSheet(const XlsxSheet&) = delete;
    XlsxSheet& operator=(const XlsxSheet&) = delete;

    void setHeadings(const QStringList& headings);
    // `row` counts data rows from 0 (below the heading row).
    void write(int row, int column, const data::Value& value);
    // Writes the file and puts it in place. Throws ReportError(Output) when it cannot.
    void save();

private:
    lxw_format* numberFormat(int decimals);
    void widen(int column, int characters);
    void check(int error, const char* what);

    ReplacingFile file_;
    lxw_workbook* book_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    lxw_format* bold_ = nullptr;
    lxw_format* date_ = nullptr;
    lxw_format* dateTime_ = nullptr;
    QHash<int, lxw_format*> numbers_;
    std::vector<int> widths_;
    bool saved_ = false;
};

} // namespace report
