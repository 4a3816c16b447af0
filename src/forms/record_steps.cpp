#include "forms/record_steps.h"

#include "data/cursor.h"
#include "data/data_error.h"
#include "data/workspace.h"
#include "dbf/dbf_error.h"

#include <algorithm>

namespace forms {

namespace {

std::vector<data::Cursor*> openTables(data::Workspace& workspace, const QStringList& aliases)
{
    std::vector<data::Cursor*> cursors;
    for (const QString& alias : aliases) {
        data::Cursor* c = alias.isEmpty() ? nullptr : workspace.find(alias);
        if (c && std::find(cursors.begin(), cursors.end(), c) == cursors.end())
            cursors.push_back(c);
    }
    return cursors;
}

StoreResult commitTables(const std::vector<data::Cursor*>& tables, RecordStore::Commit commit)
{
    using Refusal = StoreResult::Refusal;
    // All or nothing: every table is locked and checked before the first one is written.
    try {
        if (!data::commitTogether(tables, commit == RecordStore::Commit::Forced))
            return {false, RecordStore::kInUse, Refusal::InUse};
    } catch (const dbf::EngineError& e) {
        // A busy record and a record changed meanwhile are the user's to settle; anything else
        // the engine refused is told as it says it.
        if (const auto* d = dynamic_cast<const data::DataError*>(&e)) {
            if (d->kind() == data::DataError::Kind::Conflict)
                return {false, RecordStore::kChanged, Refusal::Changed};
            if (d->kind() == data::DataError::Kind::InUse)
                return {false, RecordStore::kInUse, Refusal::InUse};
        } else if (const auto* f = dynamic_cast<const dbf::DbfError*>(&e); f && f->kind() == dbf::DbfError::Kind::InUse) {
            return {false, RecordStore::kInUse, Refusal::InUse};
        }
        return {false, QString::fromStdString(e.what()), Refusal::Failed};
    }
    return {};
}

} // namespace

StoreResult RecordStore::storeTables(data::Workspace& workspace, const QStringList& aliases, Commit commit)
{
    const std::vector<data::Cursor*> tables = openTables(workspace, aliases);
    StoreResult r = commitTables(tables, commit);
    // Also after a failure part way: the tables written before it may have left notices.
    for (data::Cursor* c : tables)
        r.indexNotices << c->takeWriteNotices();
    return r;
}

std::vector<data::Cursor*> RecordStore::tables() const
{
    return openTables(workspace_, steps_.storedTogether());
}

StoreResult RecordStore::store(Commit commit)
{
    if (!steps_.beforeStore())
        return StoreResult::refusedByStep();
    const StoreResult r = storeTables(workspace_, steps_.storedTogether(), commit);
    if (r.ok)
        steps_.afterStore();
    return r;
}

void RecordStore::revert()
{
    for (data::Cursor* c : tables())
        c->revertAll();
    steps_.afterRevert();
}

bool RecordStore::hasPendingChanges() const
{
    const std::vector<data::Cursor*> open = tables();
    return std::any_of(open.begin(), open.end(), [](data::Cursor* c) { return c->hasPendingChanges(); });
}

} // namespace forms
