#include "forms/pick_list_session.h"

#include "forms/notices.h"
#include "forms/pick_list_model.h"

#include "data/cursor.h"
#include "data/data_error.h"
#include "data/expression.h"
#include "data/globals.h"
#include "data/paths.h"
#include "data/table_catalog.h"
#include "data/workspace.h"

#include <QFileInfo>

namespace forms {

namespace {

QString tableNameOf(const QString& file)
{
    QString name = file;
    const int cut = std::max(name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char('/')));
    if (cut >= 0)
        name = name.mid(cut + 1);
    name = name.trimmed();
    if (name.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive))
        name.chop(4);
    return name.toLower();
}

} // namespace

QString PickListSession::tablePath(const data::TableDeclaration& table, const data::Globals& globals)
{
    QString path = data::paths::applyDataFolderRule(table.file, globals);
    if (QFileInfo(path.section(QLatin1Char('\\'), -1)).suffix().isEmpty())
        path += QStringLiteral(".dbf");
    return data::paths::toFileSystem(path);
}

PickListSession::PickListSession(const PickListDescription& description, LookupContext& context)
    : description_(description), context_(context)
{
    data::Workspace& ws = context_.workspace;
    const data::TableDeclaration& decl = description_.table;
    callerSelected_ = ws.selected();
    try {
        if (ws.isOpen(decl.alias)) {
            // The caller holds this alias: read a cursor of our own instead of moving theirs.
            const data::TableSchema* schema = data::TableCatalog::instance().find(tableNameOf(decl.file));
            private_ = std::make_unique<data::Cursor>(decl.alias, tablePath(decl, context_.globals), schema, false,
                                                      !description_.writesOwnTable);
            private_->setHideDeleted(ws.hideDeleted());
            cursor_ = private_.get();
        } else {
            data::TableDeclaration readOnly = decl;
            readOnly.order.clear();
            readOnly.filter.clear();
            readOnly.readOnly = !description_.writesOwnTable;
            cursor_ = &ws.open(readOnly);
            openedInSet_ = true;
        }
        cursor_->setOrder(decl.order);
        if (!decl.filter.isEmpty()) {
            data::EvalContext eval = ws.context();
            eval.cursor = cursor_;
            cursor_->setFilterExpression(decl.filter, eval);
        }
        if (description_.rowFilter)
            applyRowRule(description_.rowFilter);
        cursor_->goTop();
        model_ = std::make_unique<PickListModel>(*cursor_, description_.columns);
        model_->setAfterFetch([this] { tellValueProblemOnce(); });
        tellValueProblem();
        for (const InfoField& f : description_.infoFields) {
            const QString text = f.text ? f.text(context_.globals) : QString();
            infoTexts_.emplace_back(f.name, text);
            if (context_.globals.has(f.name))
                context_.globals.set(f.name, data::Value::text(text));
        }
    } catch (...) {
        model_.reset();
        if (openedInSet_)
            ws.close(decl.alias);
        restoreSelection();
        throw;
    }
}

PickListSession::~PickListSession()
{
    model_.reset();
    if (openedInSet_ && context_.workspace.isOpen(description_.table.alias))
        context_.workspace.close(description_.table.alias);
    restoreSelection();
}

void PickListSession::restoreSelection()
{
    data::Workspace& ws = context_.workspace;
    if (!callerSelected_.isEmpty() && ws.isOpen(callerSelected_))
        ws.select(callerSelected_);
}

data::Cursor& PickListSession::cursor() const
{
    return *cursor_;
}

PickListModel& PickListSession::model() const
{
    return *model_;
}

QString PickListSession::order() const
{
    return cursor_->order();
}

bool PickListSession::handBack(int row, HandBackResult* result)
{
    if (!model_->goToRow(row))
        return false;
    HandBackContext hb{context_.popfield, *cursor_, context_.workspace, context_.globals};
    if (description_.readsOnlyShownColumns)
        hb.readable = &description_.columns;
    HandBackResult r = runHandBack(description_.handBack, description_.key, hb);
    if (!r.ok())
        Notices::instance().show(r.error);
    if (result)
        *result = r;
    return true;
}

int PickListSession::rowForTyped(const QString& typed)
{
    if (typed.isEmpty() || cursor_->order().isEmpty())
        return -1;
    const int64_t was = cursor_->recno();
    const bool wasEof = cursor_->eof();
    int row = -1;
    try {
        // Keys of name orders are mostly upper case: the text as typed, then in capitals, then
        // the first key after it.
        for (const QString& key : {typed, typed.toUpper()}) {
            if (cursor_->seek(data::Value::text(key))) {
                row = int(cursor_->viewPosition());
                break;
            }
        }
        if (row < 0 && !cursor_->seek(data::Value::text(typed.toUpper()), true) && !cursor_->eof())
            row = int(cursor_->viewPosition());
    } catch (const data::DataError&) {
        row = -1; // a key that is not a text: no type-ahead by key
    }
    if (wasEof)
        cursor_->goViewPosition(-1);
    else
        cursor_->go(was);
    if (row >= 0)
        model_->fetchTo(row);
    return row;
}

void PickListSession::resort(const QString& order)
{
    cursor_->setOrder(order);
    cursor_->goTop();
    model_->reload();
    tellValueProblem();
}

void PickListSession::tellValueProblem()
{
    // The rows shown are counted now, so that a record the filter or order had to leave out (a
    // number field holding another program's overflow marker) is told as the list shows.
    model_->rowCount();
    tellValueProblemOnce();
}

void PickListSession::tellValueProblemOnce()
{
    if (const QString problem = cursor_->takeValueProblem(); !problem.isEmpty())
        Notices::instance().show(problem);
}

void PickListSession::applyRowRule(const std::function<bool(data::Cursor&, const LookupContext&)>& rule)
{
    // Both must hold: the fixed filter as the cursor has it, and the list's own rule.
    const QString& fixedText = description_.table.filter;
    const LookupContext* lookup = &context_;
    if (fixedText.isEmpty()) {
        cursor_->setFilter([rule, lookup](data::Cursor& c) { return rule(c, *lookup); });
        return;
    }
    std::shared_ptr<const data::Expression> fixed = data::Expression::parse(fixedText);
    data::Workspace* set = &context_.workspace;
    cursor_->setFilter(
        [rule, fixed, set, lookup](data::Cursor& c) {
            data::EvalContext eval = set->context();
            eval.cursor = &c;
            eval.exact = set->exact();
            const data::Value v = fixed->evaluate(eval);
            return v.type() == data::Value::Type::Logical && v.asLogical() && rule(c, *lookup);
        },
        fixedText);
}

void PickListSession::showRows(const std::function<bool(data::Cursor&, const LookupContext&)>& rows)
{
    applyRowRule(rows);
    cursor_->goTop();
    model_->reload();
    tellValueProblem();
}

void PickListSession::rebuildView()
{
    // Leaving the order and taking it again makes the cursor read its view afresh.
    const QString order = cursor_->order();
    cursor_->setOrder(QString());
    cursor_->setOrder(order);
}

void PickListSession::refilter()
{
    // The predicate reads the caller's records when it runs: reading the view again is enough.
    cursor_->refresh();
    rebuildView();
    cursor_->goTop();
    model_->reload();
}

void PickListSession::reload()
{
    const int64_t at = cursor_->recno();
    const bool wasEof = cursor_->eof();
    cursor_->refresh();
    rebuildView(); // with what was added or changed
    model_->reload();
    if (wasEof || !cursor_->go(at) || cursor_->viewPosition() < 0)
        cursor_->goTop();
}

bool PickListSession::goToRow(int row)
{
    return model_->goToRow(row);
}

int PickListSession::currentRow() const
{
    if (cursor_->eof() || cursor_->bof())
        return -1;
    const int row = int(cursor_->viewPosition());
    if (row >= 0)
        model_->fetchTo(row);
    return row;
}

} // namespace forms
