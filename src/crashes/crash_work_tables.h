#pragma once
// The temporary tables of one crash selection run (`WORKFILE`, `CNTFILE`, `SUMFILE`,
// `RPTFILE`, and the graph screen's own): each under a fresh name created exclusively in the
// data folder, opened in the screen's set of open tables under its alias, and closed and
// removed with its memo and index files when the run ends, however it ends (success, an
// error, a cancelled dialog, a layout that failed). Only the files the run made are removed.

#include "data/temp_table.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace data {
class Cursor;
class Workspace;
} // namespace data

namespace crashes {

class CrashWorkTables {
public:
    CrashWorkTables(data::Workspace& workspace, const QString& folder);
    ~CrashWorkTables();
    CrashWorkTables(const CrashWorkTables&) = delete;
    CrashWorkTables& operator=(const CrashWorkTables&) = delete;

    data::Workspace& workspace() const { return workspace_; }
    const QString& folder() const { return folder_; }

    // A fresh name for `alias` (not yet created); the table made under it is removed at the end.
    const data::TempTable& reserve(const QString& alias);
    // Opens the table made under `alias` in the set (replacing a cursor of that alias).
    data::Cursor& open(const QString& alias, bool exclusive = false);
    // Closes the alias if it is open; the files stay until the end of the run.
    void close(const QString& alias);
    // The file-system path of the table made under `alias`; empty when none.
    QString pathOf(const QString& alias) const;
    // Closes every alias and removes every file now (the destructor then does nothing).
    void removeAll();

private:
    struct Entry {
        QString alias;
        std::unique_ptr<data::TempTable> table;
    };
    data::Workspace& workspace_;
    QString folder_;
    std::vector<Entry> entries_;
};

} // namespace crashes
