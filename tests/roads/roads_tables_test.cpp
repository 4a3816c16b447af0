// The road tables as the catalogue holds them, and the code tables' seed files.

#include "roads/road_tables.h"

#include "forms/browse_filter_store.h"

#include "data/expression.h"
#include "data/table_catalog.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <gtest/gtest.h>

namespace roads::test {
namespace {

TEST(RoadTables, RegisteredAreTheDataFolderTablesButNotTheFilterStore)
{
    data::TableCatalog::instance().clear();
    registerTables();
    for (const char* name : {"rdmast", "rdhist", "town", "rdclass", "rdtype", "gpsdeflt"})
        EXPECT_NE(data::TableCatalog::instance().find(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(data::TableCatalog::instance().find(QStringLiteral("dfilter")), nullptr);
}

TEST(RoadTables, EveryOrderKeyIsInTheLanguageAndNamesOnlyFieldsOfItsTable)
{
    for (const data::TableSchema& s : {roadSectionSchema(), roadHistorySchema(), townshipSchema(), roadClassSchema(),
                                       surfaceTypeSchema(), forms::filterStoreSchema()}) {
        QStringList fields;
        for (const auto& f : s.fields) fields << QString::fromStdString(f.name).toLower();
        for (const auto& o : s.orders) {
            std::shared_ptr<const data::Expression> e;
            ASSERT_NO_THROW(e = data::Expression::parse(o.key)) << s.name.toStdString() << "." << o.tag.toStdString();
            for (const QString& n : e->names())
                EXPECT_TRUE(fields.contains(n.toLower())) << s.name.toStdString() << ": " << n.toStdString();
        }
    }
}

TEST(RoadTables, TagsOtherScreensAskForByNameExist)
{
    const auto rdmast = roadSectionSchema();
    for (const char* tag : {"RR", "route", "roadname", "loccode", "snroute", "roaddir", "subdiv", "fromloc", "toloc"})
        EXPECT_NE(rdmast.findOrder(QString::fromLatin1(tag)), nullptr) << tag;
    EXPECT_NE(townshipSchema().findOrder(QStringLiteral("tunit")), nullptr);
    EXPECT_NE(townshipSchema().findOrder(QStringLiteral("tname")), nullptr);
    EXPECT_NE(roadClassSchema().findOrder(QStringLiteral("class")), nullptr);
    EXPECT_NE(surfaceTypeSchema().findOrder(QStringLiteral("rdtype")), nullptr);
    EXPECT_NE(roadHistorySchema().findOrder(QStringLiteral("recnum")), nullptr);
    EXPECT_NE(forms::filterStoreSchema().findOrder(QStringLiteral("TABLE1")), nullptr);
}

// Every seeded code table ships rows whose columns are fields of the table and fit them.
TEST(RoadTables, SeedFilesFitTheirTables)
{
    for (const data::TableSchema& s : {roadClassSchema(), surfaceTypeSchema(), gpsDefaultsSchema()}) {
        ASSERT_FALSE(s.seedFile.isEmpty()) << s.name.toStdString();
        QFile f(QStringLiteral(ROADOFFICE_SOURCE_DIR "/resources/") + s.seedFile);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << f.fileName().toStdString();
        QTextStream in(&f);
        const QStringList header = in.readLine().split(QLatin1Char('\t'));
        std::vector<const dbf::FieldDef*> columns;
        for (const QString& name : header) {
            const dbf::FieldDef* def = nullptr;
            for (const auto& fd : s.fields)
                if (QString::fromStdString(fd.name).compare(name, Qt::CaseInsensitive) == 0) def = &fd;
            ASSERT_NE(def, nullptr) << s.name.toStdString() << ": " << name.toStdString();
            columns.push_back(def);
        }
        int rows = 0;
        QStringList keys;
        while (!in.atEnd()) {
            const QStringList cells = in.readLine().split(QLatin1Char('\t'));
            ASSERT_EQ(cells.size(), header.size()) << s.name.toStdString() << " row " << rows + 1;
            for (int i = 0; i < cells.size(); ++i)
                EXPECT_LE(cells[i].size(), columns[i]->length) << s.name.toStdString() << ": " << cells[i].toStdString();
            keys << cells[0];
            ++rows;
        }
        EXPECT_GT(rows, 0) << s.name.toStdString();
        EXPECT_EQ(keys.removeDuplicates(), 0) << s.name.toStdString();
    }
}

} // namespace
} // namespace roads::test
