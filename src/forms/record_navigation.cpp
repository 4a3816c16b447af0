#include "forms/record_navigation.h"

#include "forms/notices.h"

#include "data/cursor.h"
#include "data/data_error.h"
#include "data/workspace.h"
#include "dbf/dbf_error.h"
#include "dbf/engine_error.h"
#include "dbf/table_file.h"

namespace forms {

namespace {

const QString kInUse = QStringLiteral("This record is in use by another user; it was not stored. Store again or revert.");
const QString kChanged =
    QStringLiteral("Another user changed this record meanwhile; your changes were not stored. Revert to see theirs.");

} // namespace

RecordNavigation::RecordNavigation(data::Workspace& workspace, const QString& table, QObject* parent)
    : QObject(parent), workspace_(workspace), table_(table)
{
}

data::Cursor* RecordNavigation::cursor() const
{
    return table_.isEmpty() ? nullptr : workspace_.find(table_);
}

bool RecordNavigation::hasRecord() const
{
    data::Cursor* c = cursor();
    return c && !c->eof();
}

void RecordNavigation::flagsFromCursor()
{
    data::Cursor* c = cursor();
    atTop_ = c ? c->bof() : true;
    atEnd_ = c ? c->eof() : true;
}

bool RecordNavigation::append()
{
    data::Cursor* c = cursor();
    if (!c || c->readOnly())
        return false;
    const int64_t before = c->recno();
    try {
        c->appendBlank();
    } catch (const dbf::EngineError& e) {
        Notices::instance().show(QString::fromStdString(e.what()));
        return false;
    }
    revertTable_ = table_;
    revertPosition_ = before;
    return true;
}

StoreResult RecordNavigation::storeTable(const QString& alias)
{
    return storeTables({alias});
}

StoreResult RecordNavigation::storeTables(const QStringList& aliases)
{
    std::vector<data::Cursor*> cursors;
    for (const QString& alias : aliases)
        if (data::Cursor* c = alias.isEmpty() ? nullptr : workspace_.find(alias))
            cursors.push_back(c);
    // All or nothing: every table is locked and checked before the first one is written.
    try {
        if (!data::commitTogether(cursors))
            return {false, kInUse};
    } catch (const data::DataError& e) {
        if (e.kind() == data::DataError::Kind::Conflict)
            return {false, kChanged};
        if (e.kind() == data::DataError::Kind::InUse)
            return {false, kInUse};
        return {false, QString::fromStdString(e.what())};
    } catch (const dbf::DbfError& e) {
        if (e.kind() == dbf::DbfError::Kind::InUse)
            return {false, kInUse};
        return {false, QString::fromStdString(e.what())};
    }
    return {};
}

StoreResult RecordNavigation::store()
{
    return storeTables({table_, gridTable_});
}

void RecordNavigation::revertChanges()
{
    for (const QString& alias : {table_, gridTable_}) {
        if (data::Cursor* c = alias.isEmpty() ? nullptr : workspace_.find(alias))
            c->revertAll();
    }
    const QString back = revertTable_.isEmpty() ? table_ : revertTable_;
    if (back.isEmpty() || !workspace_.isOpen(back))
        return;
    workspace_.select(back);
    data::Cursor& c = workspace_.cursor(back);
    const int64_t records = int64_t(c.file().recordCount());
    if (revertPosition_ < 1 || revertPosition_ > records || !c.go(revertPosition_) || c.eof())
        c.goTop();
    if (back.compare(table_, Qt::CaseInsensitive) == 0)
        flagsFromCursor();
}

bool RecordNavigation::move(const QString& direction)
{
    data::Cursor* c = cursor();
    if (!c)
        return false;
    workspace_.select(table_);
    const QString d = direction.toUpper();
    if (d.contains(QLatin1String("TOP"))) {
        c->goTop();
        atTop_ = true;
        atEnd_ = c->eof();
    } else if (d.contains(QLatin1String("END"))) {
        c->goBottom();
        atTop_ = false;
        atEnd_ = true;
    } else if (d.contains(QLatin1String("NEXT"))) {
        if (!c->eof())
            c->skip(1);
        flagsFromCursor();
    } else if (d.contains(QLatin1String("PREV"))) {
        if (!c->bof())
            c->skip(-1);
        flagsFromCursor();
        // Before the first record the first record stays the one shown.
        if (atTop_ && !atEnd_ && c->viewPosition() < 0)
            c->goTop();
    } else {
        return false;
    }
    navigationRefresh();
    return true;
}

bool RecordNavigation::deleteCurrent()
{
    data::Cursor* c = cursor();
    if (!c || c->eof())
        return false;
    try {
        c->deleteRecord();
        if (c->buffering() != data::Buffering::None) {
            const StoreResult r = storeTable(table_);
            if (!r.ok) {
                c->revert();
                Notices::instance().show(r.message);
                return false;
            }
        }
    } catch (const dbf::EngineError& e) {
        c->revert();
        Notices::instance().show(QString::fromStdString(e.what()));
        return false;
    }
    c->skip(1);
    if (c->eof())
        c->goBottom();
    atTop_ = c->eof() || c->bof();
    atEnd_ = c->eof();
    navigationRefresh();
    return true;
}

void RecordNavigation::add()
{
    if (!editing_) {
        if (!append())
            return;
        editing_ = true;
        adding_ = true;
        atTop_ = false;
        buttonRefresh();
        navigationRefresh();
        emit positionCursor();
        return;
    }
    const StoreResult r = store();
    if (!r.ok) {
        Notices::instance().show(r.message);
        return;
    }
    editing_ = false;
    adding_ = false;
    atTop_ = false;
    buttonRefresh();
    navigationRefresh();
}

void RecordNavigation::edit()
{
    const QString selected = workspace_.selected();
    if (selected.isEmpty() || !workspace_.isOpen(selected))
        return;
    if (!editing_) {
        data::Cursor& c = workspace_.cursor(selected);
        if (c.eof())
            return; // no record to edit past the end
        revertTable_ = selected;
        revertPosition_ = c.recno();
        editing_ = true;
        adding_ = false;
    } else {
        revertChanges();
        editing_ = false;
        adding_ = false;
    }
    buttonRefresh();
    navigationRefresh();
    emit positionCursor();
}

} // namespace forms
