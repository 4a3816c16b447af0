#include "forms/browse_filter_store.h"

#include "data/cursor.h"
#include "data/data_error.h"
#include "data/expression.h"
#include "data/paths.h"
#include "data/text_tidy.h"
#include "dbf/dbf_error.h"

#include <QDir>
#include <memory>

namespace forms {

namespace {

const QString kFileName = QStringLiteral("Dfilter.dbf");
const QString kAlias = QStringLiteral("dfilter");
const QString kTable = QStringLiteral("table1");
const QString kFilter = QStringLiteral("filter1");
const QString kOrder = QStringLiteral("order1");
const QString kRecordOrder = QStringLiteral("Record#");

QString textOf(const data::Value& v)
{
    return v.type() == data::Value::Type::Text ? v.asText() : QString();
}

const data::TableSchema& storeSchema()
{
    static const data::TableSchema schema = filterStoreSchema();
    return schema;
}

// Moves to the row of `tableName`; false (past the end) when there is none.
bool seekRow(data::Cursor& store, const QString& tableName)
{
    const QString wanted = tableName.trimmed();
    for (store.goTop(); !store.eof(); store.skip()) {
        if (textOf(store.value(kTable)).trimmed().compare(wanted, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

BrowseFilterStore::Result failed(const QString& message)
{
    return {BrowseFilterStore::Result::Outcome::Failed, message};
}

} // namespace

data::TableSchema filterStoreSchema()
{
    data::TableSchema s;
    s.name = QStringLiteral("dfilter");
    s.description = QStringLiteral("Browse Filter Store");
    s.module = QStringLiteral("HX");
    // The condition is a memo: the road dialog's longest condition (eighteen bounds at full
    // width) runs to several hundred characters, more than a character field holds.
    s.fields = {
        dbf::FieldDef::character("table1", 20),
        dbf::FieldDef::memo("filter1"),
        dbf::FieldDef::character("order1", 20),
    };
    s.orders = {{QStringLiteral("TABLE1"), QStringLiteral("UPPER(table1)")}};
    return s;
}

BrowseFilterStore::BrowseFilterStore(QString folder) : folder_(std::move(folder)) {}

QString BrowseFilterStore::locate() const
{
    QDir dir(folder_.isEmpty() ? data::paths::currentFolder() : folder_);
    if (!dir.exists()) return {};
    for (const QString& entry : dir.entryList(QDir::Files)) {
        if (entry.compare(kFileName, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    }
    return {};
}

BrowseFilterStore::Result BrowseFilterStore::write(const QString& tableName, const QString& filter,
                                                   const QString& order) const
{
    const QString path = locate();
    if (path.isEmpty()) return {};
    try {
        data::Cursor store(kAlias, path, &storeSchema());
        store.setBuffering(data::Buffering::Row);
        const int filterField = store.fieldIndex(kFilter);
        if (store.fieldIndex(kTable) < 0 || filterField < 0 || store.fieldIndex(kOrder) < 0)
            return failed(QStringLiteral("The browse filter store %1 lacks the fields table1, filter1 and order1")
                              .arg(QDir::toNativeSeparators(path)));
        const dbf::FieldDef& def = store.fields()[filterField];
        if (def.type == dbf::FieldType::Character && filter.size() > def.length)
            return failed(QStringLiteral("The filter of %1 is longer than the browse filter store holds; it was not stored")
                              .arg(tableName));

        if (!seekRow(store, tableName)) {
            store.appendBlank();
            store.setValue(kTable, data::Value::text(tableName));
        }
        store.setValue(kFilter, data::Value::text(filter));
        store.setValue(kOrder, data::Value::text(order));
        if (!store.commit()) {
            store.revert();
            return failed(QStringLiteral("The browse filter store is in use by another user; the filter of %1 was not stored")
                              .arg(tableName));
        }
        return {Result::Outcome::Written, {}};
    } catch (const std::exception& e) {
        return failed(QStringLiteral("The filter of %1 was not stored: %2").arg(tableName, QString::fromUtf8(e.what())));
    }
}

BrowseFilterStore::Result BrowseFilterStore::writeFor(data::Cursor& table) const
{
    return write(data::text::properCase(table.alias().trimmed()), table.filterText(), table.order());
}

std::optional<BrowseFilterStore::Row> BrowseFilterStore::read(const QString& tableName, QString* problem) const
{
    const QString path = locate();
    if (path.isEmpty()) return std::nullopt;
    try {
        data::Cursor store(kAlias, path, &storeSchema(), false, true);
        if (!seekRow(store, tableName)) return std::nullopt;
        Row row;
        row.filter = data::text::withoutTrailingBlanks(textOf(store.value(kFilter)));
        row.order = data::text::withoutTrailingBlanks(textOf(store.value(kOrder)));
        if (row.order.compare(kRecordOrder, Qt::CaseInsensitive) == 0) row.order.clear();
        return row;
    } catch (const std::exception& e) {
        if (problem) *problem = QStringLiteral("The browse filter store cannot be read: %1").arg(QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

BrowseFilterStore::Result BrowseFilterStore::applyTo(data::Cursor& table, const QString& tableName,
                                                     const data::EvalContext& context) const
{
    QString problem;
    const std::optional<Row> row = read(tableName, &problem);
    if (!problem.isEmpty()) return failed(problem);
    const Row wanted = row.value_or(Row{});
    try {
        table.setOrder(wanted.order);
    } catch (const dbf::EngineError&) {
        table.setOrder({});
        table.clearFilter();
        return failed(QStringLiteral("The stored order %1 of %2 is not an order of the table; no stored filter was applied")
                          .arg(wanted.order, tableName));
    }
    if (wanted.filter.isEmpty()) {
        table.clearFilter();
        return {Result::Outcome::Applied, {}};
    }
    try {
        table.setFilterExpression(wanted.filter, context);
    } catch (const dbf::EngineError& e) {
        table.setOrder({});
        table.clearFilter();
        return failed(QStringLiteral("The stored filter of %1 was refused: %2").arg(tableName, QString::fromUtf8(e.what())));
    }
    return {Result::Outcome::Applied, {}};
}

} // namespace forms
