#include "crashes/crash_work_tables.h"

#include "data/cursor.h"
#include "data/workspace.h"

namespace crashes {

CrashWorkTables::CrashWorkTables(data::Workspace& workspace, const QString& folder)
    : workspace_(workspace), folder_(folder)
{
}

CrashWorkTables::~CrashWorkTables()
{
    removeAll();
}

const data::TempTable& CrashWorkTables::reserve(const QString& alias)
{
    close(alias);
    for (Entry& e : entries_)
        if (e.alias.compare(alias, Qt::CaseInsensitive) == 0) {
            e.table = std::make_unique<data::TempTable>(folder_);
            return *e.table;
        }
    entries_.push_back({alias, std::make_unique<data::TempTable>(folder_)});
    return *entries_.back().table;
}

data::Cursor& CrashWorkTables::open(const QString& alias, bool exclusive)
{
    close(alias);
    return workspace_.openPath(alias, pathOf(alias), exclusive);
}

void CrashWorkTables::close(const QString& alias)
{
    if (workspace_.isOpen(alias))
        workspace_.close(alias);
}

QString CrashWorkTables::pathOf(const QString& alias) const
{
    for (const Entry& e : entries_)
        if (e.alias.compare(alias, Qt::CaseInsensitive) == 0 && e.table)
            return e.table->path();
    return {};
}

void CrashWorkTables::removeAll()
{
    // Closed first: a cursor still open on a removed file would go on reading it.
    for (Entry& e : entries_) {
        close(e.alias);
        if (e.table)
            e.table->remove();
    }
    entries_.clear();
}

} // namespace crashes
