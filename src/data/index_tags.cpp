#include "data/index_tags.h"

#include "data/data_error.h"
#include "data/expression.h"
#include "data/tag_key.h"

#include <QFileInfo>
#include <algorithm>

namespace data {

namespace {

QString tableNameOf(const std::filesystem::path& path)
{
    return QString::fromStdString(path.stem().string()).toLower();
}

// A declared schema's fields as a table file lays them out, for trying expressions on.
dbf::FieldList laidOut(dbf::FieldList fields)
{
    int offset = 1;
    for (dbf::FieldDef& f : fields) {
        f.offset = offset;
        offset += f.length;
    }
    return fields;
}

QString decoded(const std::string& bytes, const dbf::CodePage& cp)
{
    return cp.decode(bytes.data(), int(bytes.size()));
}

} // namespace

dbf::TagKeySupplier tagKeySupplier()
{
    return [](const dbf::TableFile& table, const dbf::TagInfo& tag, dbf::TagKeyFunction& keys, std::string& why) {
        QString whyNot;
        std::shared_ptr<const TagKey> k =
            TagKey::compile(tag, table.fields(), table.codePage(), tableNameOf(table.path()), &whyNot);
        if (!k) {
            why = whyNot.toStdString();
            return false;
        }
        keys.keyType = k->keyType();
        keys.key = [k](const char* record, std::string& key) { return k->evaluate(record, 0, key); };
        return true;
    };
}

std::unique_ptr<dbf::TableFile> openTableFile(const std::filesystem::path& path, dbf::OpenMode mode, bool readOnly)
{
    return dbf::TableFile::open(path, mode, readOnly, tagKeySupplier());
}

std::vector<dbf::TagDefinition> indexTagsOf(const TableSchema& schema)
{
    std::vector<dbf::TagDefinition> tags;
    if (schema.orders.empty())
        return tags;
    const dbf::FieldList fields = laidOut(schema.fields);
    const dbf::CodePage& cp = dbf::CodePage::windows1252();
    for (const OrderDef& order : schema.orders) {
        QString why;
        auto k = TagKey::compile(order.tag, order.key, order.forCondition, 0, fields, cp, schema.name, &why);
        if (!k)
            throw DataError(DataError::Kind::Syntax, QStringLiteral("Table %1, order %2 cannot be an index tag: %3")
                                                         .arg(schema.name, order.tag, why)
                                                         .toStdString());
        dbf::TagDefinition t;
        t.name = order.tag.toUpper().toStdString();
        t.keyExpression = cp.encode(order.key).toStdString();
        t.forExpression = cp.encode(order.forCondition).toStdString();
        t.keyType = k->keyType();
        t.keyLength = k->keyLength();
        t.descending = order.descending;
        tags.push_back(std::move(t));
    }
    return tags;
}

std::vector<OrderDef> ordersWithTags(const std::vector<OrderDef>& declared, const dbf::TableFile& table)
{
    std::vector<OrderDef> orders = declared;
    const dbf::CompoundIndex* index = table.structuralIndex();
    if (!index)
        return orders;
    std::vector<const dbf::TagInfo*> tags;
    for (const dbf::TagInfo& t : index->tags())
        tags.push_back(&t);
    // The other programs list tags in the order they were made, which header offsets follow.
    std::sort(tags.begin(), tags.end(), [](auto a, auto b) { return a->headerOffset < b->headerOffset; });
    for (const dbf::TagInfo* t : tags) {
        OrderDef def;
        def.tag = QString::fromStdString(t->name);
        def.key = decoded(t->keyExpression, table.codePage());
        def.forCondition = decoded(t->forExpression, table.codePage());
        def.descending = t->descending;
        def.unique = t->unique();
        try {
            Expression::parse(def.key);
            if (!def.forCondition.trimmed().isEmpty())
                Expression::parse(def.forCondition);
        } catch (const DataError&) {
            continue; // an order the language cannot build; the declared one, if any, stays
        }
        auto same = std::find_if(orders.begin(), orders.end(),
                                 [&](const OrderDef& o) { return o.tag.compare(def.tag, Qt::CaseInsensitive) == 0; });
        if (same != orders.end()) {
            def.tag = same->tag; // as the screens spell it
            *same = def;
        } else {
            def.tag = def.tag.toLower();
            orders.push_back(def);
        }
    }
    return orders;
}

} // namespace data
