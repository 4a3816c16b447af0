#include "forms/record_navigation.h"

#include "forms/notices.h"

#include "data/cursor.h"
#include "data/workspace.h"
#include "dbf/engine_error.h"
#include "dbf/table_file.h"

namespace forms {

// Without a screen's steps the bar stores its own table with the grid table.
class RecordNavigation::OwnSteps : public RecordSteps {
public:
    explicit OwnSteps(const RecordNavigation& bar) : bar_(bar) {}
    QStringList storedTogether() const override { return {bar_.table(), bar_.gridTable()}; }

private:
    const RecordNavigation& bar_;
};

RecordNavigation::RecordNavigation(data::Workspace& workspace, const QString& table, QObject* parent)
    : QObject(parent), workspace_(workspace), ownSteps_(std::make_unique<OwnSteps>(*this)), steps_(ownSteps_.get()),
      table_(table)
{
}

RecordNavigation::~RecordNavigation() = default;

void RecordNavigation::setSteps(RecordSteps* steps)
{
    steps_ = steps ? steps : ownSteps_.get();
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
    if (!c)
        return false;
    if (c->readOnly()) {
        // Say why, or Add would seem to do nothing (a table whose index cannot be kept current).
        Notices::instance().show(QStringLiteral("Table %1 cannot take a new record: it was %2.")
                                     .arg(c->tableName(), QString::fromStdString(c->file().readOnlyReason())));
        return false;
    }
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
    return RecordStore::storeTables(workspace_, aliases);
}

StoreResult RecordNavigation::store()
{
    return RecordStore(workspace_, *steps_).store();
}

void RecordNavigation::revertChanges()
{
    RecordStore(workspace_, *steps_).revert();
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
    QStringList indexNotices;
    try {
        c->deleteRecord();
        if (c->buffering() != data::Buffering::None) {
            const StoreResult r = storeTable(table_);
            indexNotices = r.indexNotices;
            if (!r.ok) {
                c->revert();
                Notices::instance().show(r.message);
                Notices::instance().showEach(indexNotices);
                return false;
            }
        } else {
            indexNotices = c->takeWriteNotices();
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
    // The mark is stored all the same; what the index lacks is told once the screen shows it.
    Notices::instance().showEach(indexNotices);
    return true;
}

bool RecordNavigation::showRecord(int64_t recno)
{
    data::Cursor* c = cursor();
    if (!c || !c->go(recno) || c->eof())
        return false;
    atTop_ = false;
    atEnd_ = false;
    navigationRefresh();
    return true;
}

void RecordNavigation::enterView()
{
    editing_ = false;
    adding_ = false;
    atTop_ = false;
    buttonRefresh();
    navigationRefresh();
}

void RecordNavigation::add()
{
    if (!editing_) {
        if (!steps_->beforeAppend() || !append())
            return;
        editing_ = true;
        adding_ = true;
        atTop_ = false;
        steps_->afterAppend();
        buttonRefresh();
        navigationRefresh();
        emit positionCursor();
        return;
    }
    const StoreResult r = store();
    if (!r.ok) {
        // A step that said no has told the user why already.
        if (!r.message.isEmpty())
            Notices::instance().show(r.message);
        Notices::instance().showEach(r.indexNotices);
        return;
    }
    enterView();
    // Stored all the same: the screen leaves edit mode, and then says what the index lacks.
    Notices::instance().showEach(r.indexNotices);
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
