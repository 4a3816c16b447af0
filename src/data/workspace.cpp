#include "data/workspace.h"

#include "data/data_error.h"
#include "data/expression.h"
#include "data/globals.h"
#include "data/paths.h"
#include "data/table_catalog.h"

#include <QFileInfo>
#include <set>
#include <vector>

namespace data {

namespace {
using Kind = DataError::Kind;

QString keyOf(const QString& alias) { return alias.trimmed().toLower(); }
} // namespace

struct Workspace::Impl {
    Globals* globals = nullptr;
    // In the order opened, for aliases().
    std::vector<std::pair<QString, std::unique_ptr<Cursor>>> cursors;
    QString selected;
    bool exact = false;
    bool hideDeleted = true;
    bool nearOnFailedSeek = false;
    std::map<QString, int> users;   // screens that use a table, by alias key
    std::set<QString> openedByUse;  // tables use() opened, closed with their last user

    Cursor* find(const QString& alias) const
    {
        const QString k = keyOf(alias);
        for (const auto& [key, c] : cursors)
            if (key == k)
                return c.get();
        return nullptr;
    }
};

Workspace::Workspace(Globals& globals) : d(std::make_unique<Impl>())
{
    d->globals = &globals;
}

Workspace::~Workspace() = default;

Globals& Workspace::globals() const { return *d->globals; }

Cursor& Workspace::open(const TableDeclaration& decl)
{
    QString file = paths::applyDataFolderRule(decl.file.trimmed(), *d->globals);
    const qsizetype cut = std::max(file.lastIndexOf(QLatin1Char('\\')), file.lastIndexOf(QLatin1Char('/')));
    if (!file.mid(cut + 1).contains(QLatin1Char('.')))
        file += QStringLiteral(".dbf");
    const QString alias = decl.alias.trimmed().isEmpty() ? QFileInfo(paths::toFileSystem(file)).completeBaseName().toLower()
                                                         : decl.alias.trimmed();
    Cursor& c = openPath(alias, paths::toFileSystem(file), decl.exclusive, decl.readOnly);
    try {
        if (!decl.order.trimmed().isEmpty())
            c.setOrder(decl.order);
        if (!decl.filter.trimmed().isEmpty())
            c.setFilterExpression(decl.filter, context(alias));
        c.goTop();
    } catch (...) {
        close(alias);
        throw;
    }
    return c;
}

Cursor& Workspace::openPath(const QString& alias, const QString& path, bool exclusive, bool readOnly)
{
    if (alias.trimmed().isEmpty())
        throw DataError(Kind::UnknownName, "A table needs an alias to be opened");
    if (d->find(alias))
        throw DataError(Kind::InUse, "The alias " + alias.trimmed().toStdString() + " is already in use");
    const QString table = QFileInfo(path).completeBaseName();
    auto cursor = std::make_unique<Cursor>(alias.trimmed(), path, TableCatalog::instance().find(table), exclusive, readOnly);
    cursor->setEvaluationContext(this, d->globals);
    cursor->setHideDeleted(d->hideDeleted);
    if (!d->hideDeleted)
        cursor->goTop();
    Cursor& ref = *cursor;
    d->cursors.emplace_back(keyOf(alias), std::move(cursor));
    if (d->selected.isEmpty())
        d->selected = alias.trimmed();
    return ref;
}

Cursor& Workspace::use(const TableDeclaration& decl)
{
    const QString k = keyOf(decl.alias);
    Cursor* c = d->find(decl.alias);
    if (!c) {
        c = &open(decl);
        d->openedByUse.insert(k);
    }
    ++d->users[k];
    return *c;
}

void Workspace::unuse(const QString& alias)
{
    const QString k = keyOf(alias);
    auto it = d->users.find(k);
    if (it == d->users.end())
        return;
    if (--it->second > 0)
        return;
    d->users.erase(it);
    if (d->openedByUse.erase(k))
        close(alias);
}

int Workspace::users(const QString& alias) const
{
    auto it = d->users.find(keyOf(alias));
    return it == d->users.end() ? 0 : it->second;
}

void Workspace::close(const QString& alias)
{
    const QString k = keyOf(alias);
    d->users.erase(k);
    d->openedByUse.erase(k);
    for (auto it = d->cursors.begin(); it != d->cursors.end(); ++it) {
        if (it->first == k) {
            d->cursors.erase(it);
            if (keyOf(d->selected) == k)
                d->selected.clear();
            return;
        }
    }
}

void Workspace::closeAll()
{
    d->users.clear();
    d->openedByUse.clear();
    d->cursors.clear();
    d->selected.clear();
}

bool Workspace::isOpen(const QString& alias) const { return d->find(alias) != nullptr; }
Cursor* Workspace::find(const QString& alias) const { return d->find(alias); }

Cursor& Workspace::cursor(const QString& alias) const
{
    if (Cursor* c = d->find(alias))
        return *c;
    throw DataError(Kind::UnknownName, "Alias '" + alias.trimmed().toStdString() + "' is not found");
}

QStringList Workspace::aliases() const
{
    QStringList out;
    for (const auto& [key, c] : d->cursors)
        out << c->alias();
    return out;
}

void Workspace::select(const QString& alias)
{
    if (alias.trimmed().isEmpty()) {
        d->selected.clear();
        return;
    }
    Cursor& c = cursor(alias);
    d->selected = c.alias();
}

QString Workspace::selected() const { return d->selected; }

Cursor* Workspace::selectedCursor() const { return d->selected.isEmpty() ? nullptr : d->find(d->selected); }

bool Workspace::exact() const { return d->exact; }
void Workspace::setExact(bool on) { d->exact = on; }
bool Workspace::hideDeleted() const { return d->hideDeleted; }

void Workspace::setHideDeleted(bool on)
{
    d->hideDeleted = on;
    for (auto& [key, c] : d->cursors)
        c->setHideDeleted(on);
}

bool Workspace::nearOnFailedSeek() const { return d->nearOnFailedSeek; }
void Workspace::setNearOnFailedSeek(bool on) { d->nearOnFailedSeek = on; }

EvalContext Workspace::context(const QString& alias) const
{
    EvalContext c;
    c.workspace = const_cast<Workspace*>(this);
    c.globals = d->globals;
    c.exact = d->exact;
    c.cursor = alias.trimmed().isEmpty() ? selectedCursor() : d->find(alias);
    return c;
}

} // namespace data
