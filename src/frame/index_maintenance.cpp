#include "frame/index_maintenance.h"

#include "data/index_tags.h"
#include "data/table_catalog.h"
#include "dbf/dbf_error.h"
#include "dbf/engine_error.h"

#include <QDir>
#include <QFileInfo>

namespace frame {

namespace {

QString nameOf(const QString& tablePath)
{
    return QFileInfo(tablePath).completeBaseName().toLower();
}

QString printable(const std::string& key)
{
    QString s = QString::fromLatin1(key.data(), qsizetype(key.size()));
    for (QChar& c : s)
        if (c.unicode() < 0x20)
            c = QLatin1Char('.');
    return s.trimmed();
}

std::unique_ptr<dbf::TableFile> openForIndex(const QString& tablePath, dbf::OpenMode mode)
{
    auto table = data::openTableFile(QDir::toNativeSeparators(tablePath).toStdString(), mode);
    // A read-only table says why first: an index file that cannot be read leaves no index too.
    if (table->readOnly())
        throw dbf::DbfError(dbf::DbfError::Kind::ReadOnly, table->displayName(), table->readOnlyReason());
    if (!table->structuralIndex())
        throw dbf::DbfError(dbf::DbfError::Kind::Invalid, table->displayName(), "the table has no structural index");
    return table;
}

// The structural index file beside a table, found without regard to case; empty when none.
QString indexFileOf(const QFileInfo& table)
{
    for (const QString& other : table.dir().entryList({table.completeBaseName() + QStringLiteral(".*")}, QDir::Files))
        if (QFileInfo(other).suffix().compare(QLatin1String("cdx"), Qt::CaseInsensitive) == 0)
            return other;
    return {};
}

QString notRebuilt(const QString& name, const dbf::EngineError& e)
{
    if (const auto* dbfError = dynamic_cast<const dbf::DbfError*>(&e); dbfError && dbfError->kind() == dbf::DbfError::Kind::InUse)
        return QStringLiteral("The index of table %1 was not rebuilt: the table is open elsewhere (another user "
                              "or another screen). Close it there and rebuild again.")
            .arg(name);
    return QStringLiteral("The index of table %1 was not rebuilt: %2").arg(name, QString::fromUtf8(e.what()));
}

// Whether the table's structural index file is there but its tag directory cannot be read, so
// that a rebuild from the file's own tag definitions is impossible.
bool indexFileUnreadable(const QString& tablePath)
{
    if (indexFileOf(QFileInfo(tablePath)).isEmpty())
        return false;
    try {
        auto table = data::openTableFile(QDir::toNativeSeparators(tablePath).toStdString(), dbf::OpenMode::Shared,
                                         /*readOnly=*/true);
        return !table->structuralIndex();
    } catch (const dbf::EngineError&) {
        return false; // the table itself cannot be opened: the ordinary rebuild says why
    }
}

// An index file whose tags are lost is written anew from the tags this program declares for
// the table. Only for the tables the program makes itself: another program's table may have
// had tags of its own, which a file made from our declarations would silently drop.
IndexOutcome recreateFromDeclaredTags(const QString& tablePath, const QString& name)
{
    const data::TableSchema* schema = data::TableCatalog::instance().find(name);
    if (!schema || schema->ownedElsewhere || schema->orders.empty())
        return {false, QStringLiteral("The index of table %1 cannot be rebuilt here: its index file cannot be read, so the "
                                      "tags it held are not known, and this program declares no tags for the table. "
                                      "Rebuild it with the program that made the table.")
                           .arg(name)};
    QStringList names;
    try {
        const std::vector<dbf::TagDefinition> tags = data::indexTagsOf(*schema);
        for (const dbf::TagDefinition& t : tags)
            names << QString::fromStdString(t.name);
        const uint32_t records =
            dbf::TableFile::recreateIndex(QDir::toNativeSeparators(tablePath).toStdString(), tags, data::tagKeySupplier());
        return {true, QStringLiteral("The index file of table %1 could not be read, so it was made anew with the tags this "
                                     "program declares for the table (%2) and filled from its %3 records.")
                          .arg(name, names.join(QStringLiteral(", ")))
                          .arg(records)};
    } catch (const dbf::EngineError& e) {
        return {false, notRebuilt(name, e)};
    }
}

} // namespace

std::vector<IndexedTable> indexedTables(const QString& folder)
{
    std::vector<IndexedTable> out;
    const QDir dir(folder);
    for (const QFileInfo& f : dir.entryInfoList({QStringLiteral("*")}, QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        if (f.suffix().compare(QLatin1String("dbf"), Qt::CaseInsensitive) != 0)
            continue;
        if (indexFileOf(f).isEmpty())
            continue;
        IndexedTable t;
        t.name = f.completeBaseName().toLower();
        t.path = f.filePath();
        try {
            auto table = data::openTableFile(t.path.toStdString(), dbf::OpenMode::Shared, /*readOnly=*/true);
            if (const dbf::CompoundIndex* index = table->structuralIndex())
                for (const dbf::TagInfo& tag : index->tags())
                    t.tags << QString::fromStdString(tag.name);
        } catch (const dbf::EngineError&) {
            // listed all the same: the check says what is wrong with it
        }
        out.push_back(std::move(t));
    }
    return out;
}

IndexOutcome checkTableIndex(const QString& tablePath)
{
    const QString name = nameOf(tablePath);
    try {
        auto table = openForIndex(tablePath, dbf::OpenMode::Shared);
        const size_t tags = table->structuralIndex()->tags().size();
        const uint32_t records = table->recordCount();
        if (auto diff = table->checkIndex())
            return {false, QStringLiteral("The index of table %1 does not match the table: tag %2, key \"%3\", record %4: %5. "
                                          "Rebuild the index to mend it.")
                               .arg(name, QString::fromStdString(diff->tag), printable(diff->key))
                               .arg(diff->recno)
                               .arg(QString::fromStdString(diff->what))};
        return {true, QStringLiteral("The index of table %1 matches the table: %2 tags over %3 records.")
                          .arg(name)
                          .arg(tags)
                          .arg(records)};
    } catch (const dbf::EngineError& e) {
        return {false, QStringLiteral("The index of table %1 could not be checked: %2").arg(name, QString::fromUtf8(e.what()))};
    }
}

IndexOutcome rebuildTableIndex(const QString& tablePath, const QString& tag)
{
    const QString name = nameOf(tablePath);
    if (indexFileUnreadable(tablePath))
        return recreateFromDeclaredTags(tablePath, name);
    std::unique_ptr<dbf::TableFile> table;
    try {
        table = openForIndex(tablePath, dbf::OpenMode::Exclusive);
    } catch (const dbf::EngineError& e) {
        return {false, notRebuilt(name, e)};
    }
    try {
        table->rebuildIndex(tag.toStdString());
        const uint32_t records = table->recordCount();
        return {true, tag.isEmpty() ? QStringLiteral("The index of table %1 was rebuilt from its %2 records.").arg(name).arg(records)
                                    : QStringLiteral("Tag %1 of table %2 was rebuilt from its %3 records.")
                                          .arg(tag, name)
                                          .arg(records)};
    } catch (const dbf::EngineError& e) {
        return {false, QStringLiteral("The index of table %1 was not rebuilt and stays as it was: %2")
                           .arg(name, QString::fromUtf8(e.what()))};
    }
}

} // namespace frame
