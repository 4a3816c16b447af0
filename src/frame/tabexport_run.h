#pragma once
// One "Continue" of the table export screen: the chosen table file is copied without its memo
// fields to a work copy in the data folder ("_" and 7 characters, made under a name no other
// table holds), the export program runs on the copy when it holds records, and the copy is
// closed and deleted with its memo and index files on every way out: success, an empty table,
// a table that cannot be read, an export that fails.
//
// Notices, in the status window:
//   "Can not find that table"              no file at the name; nothing else happens
//   "Can not open that table: <reason>"    a file that is no readable table; nothing is copied
//   "There are no records in that table"   the copy is still made and deleted
//   "deleting work file<path>"             the copy's path as the settings build it
// A copy or export that fails is told in the outcome, for the screen to show.

#include <QString>
#include <functional>

namespace data {
class Cursor;
class Workspace;
} // namespace data

namespace frame {

struct TableExportOutcome {
    enum class Result { NotFound, NotReadable, Empty, Exported, Failed };
    Result result = Result::NotFound;
    QString workCopy;     // the work copy's path as the notice shows it (cfsysdrv + cfi + name)
    QString spreadsheet;  // Exported: the file written
    QString error;        // NotReadable, Failed: what went wrong
};

class TableExportRun {
public:
    // Runs on the work copy, which is the selected table; returns the file written and throws
    // (report::ReportError or any std::exception) when it cannot. By default `tabexport`.
    using Exporter = std::function<QString(data::Cursor& workCopy, const QString& tableName)>;

    explicit TableExportRun(data::Workspace& workspace, Exporter exporter = {});

    // `fileName` as the field holds it (trailing blanks are not part of it). `remember` runs
    // once the file is found, before it is opened, and keeps the name for the next opening.
    TableExportOutcome run(const QString& fileName, const std::function<void()>& remember = {});

    // The alias the chosen table is opened under.
    inline static const QString kSourceAlias = QStringLiteral("first");

private:
    data::Workspace& workspace_;
    Exporter exporter_;
};

} // namespace frame
