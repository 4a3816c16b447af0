// Temporary tables: a fresh name in the data folder, gone with its companions on every way
// out of the run.

#include "data/cursor.h"
#include "data/temp_table.h"
#include "dbf/dbf_error.h"
#include "dbf/table_file.h"

#include "table_fixture.h"

#include <QFile>
#include <QRegularExpression>
#include <set>
#include <stdexcept>

#include <gtest/gtest.h>

using data::TempTable;
using namespace testdata;

namespace {

class TempTableTest : public TableFixture {
protected:
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }
    const dbf::FieldList fields{dbf::FieldDef::character("KEY", 10), dbf::FieldDef::memo("NOTES")};
};

TEST_F(TempTableTest, GetsAFreshNameInTheFolderAndGoesWithItsCompanions)
{
    createRoads(QStringLiteral("keep.dbf"));
    QString dbfPath;
    {
        TempTable t(dir.path(), fields);
        dbfPath = t.path();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^_[a-z0-9]{7}$")).match(t.name()).hasMatch()) << t.name();
        EXPECT_EQ(QFileInfo(t.path()).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
        EXPECT_TRUE(QFileInfo::exists(t.path()));
        EXPECT_TRUE(QFileInfo::exists(pathOf(t.name() + QStringLiteral(".fpt"))));

        data::Cursor c(QStringLiteral("work"), t.path(), nullptr);
        c.appendBlank();
        c.setValue(QStringLiteral("notes"), text("a memo"));
        // Another routine may leave an index beside it, in any case.
        QFile idx(pathOf(t.name().toUpper() + QStringLiteral(".CDX")));
        ASSERT_TRUE(idx.open(QIODevice::WriteOnly));
    }
    EXPECT_FALSE(QFileInfo::exists(dbfPath));
    EXPECT_EQ(files(), (QStringList{"keep.dbf"})) << "only the temporary table's files are removed";
}

TEST_F(TempTableTest, NamesNeverRepeatWhileTheirTablesExist)
{
    std::vector<std::unique_ptr<TempTable>> tables;
    std::set<QString> seen;
    for (int i = 0; i < 50; ++i) {
        tables.push_back(std::make_unique<TempTable>(dir.path(), fields));
        EXPECT_TRUE(seen.insert(tables.back()->name()).second) << tables.back()->name();
    }
    EXPECT_EQ(files().size(), 100) << "a table and its memo file each";
    tables.clear();
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(TempTableTest, RemovedWhenTheRunFailsHalfway)
{
    QString path;
    try {
        TempTable t(dir.path(), fields);
        path = t.path();
        throw std::runtime_error("the report failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(path.isEmpty());
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(TempTableTest, AReservedNameIsRemovedOnceAnotherRoutineWroteIt)
{
    QString path;
    {
        TempTable t(dir.path());
        path = t.path();
        EXPECT_FALSE(QFileInfo::exists(path)) << "the name is held, the table not yet written";
        EXPECT_EQ(files(), QStringList{t.name() + QStringLiteral(".tmp")}) << "held by its marker";
        dbf::TableFile::create(std::filesystem::path(path.toStdString()), fields);
        EXPECT_EQ(files().size(), 3);
    }
    EXPECT_TRUE(files().isEmpty());

    TempTable early(dir.path(), fields);
    early.remove();
    EXPECT_TRUE(files().isEmpty());
    EXPECT_TRUE(early.path().isEmpty());
}

// Two runs that draw the same name: the second draws again, and neither run's clean-up
// touches the other's files, whether the name was taken by a table or only held for a copy.
TEST_F(TempTableTest, ANameAnotherRunHoldsIsNeverTakenNorRemoved)
{
    QStringList draws;
    TempTable::setNameSource([&] { return draws.isEmpty() ? QStringLiteral("_zzzzzzz") : draws.takeFirst(); });
    struct Reset {
        ~Reset() { TempTable::setNameSource({}); }
    } reset;

    draws = {QStringLiteral("_aaaaaaa")};
    auto held = std::make_unique<TempTable>(dir.path()); // holds the name for a copy not yet written
    draws = {QStringLiteral("_aaaaaaa"), QStringLiteral("_bbbbbbb")};
    {
        TempTable other(dir.path(), fields);
        EXPECT_EQ(other.name(), QStringLiteral("_bbbbbbb"));
        draws = {QStringLiteral("_AAAAAAA"), QStringLiteral("_bbbbbbb"), QStringLiteral("_ccccccc")};
        TempTable copy(dir.path());
        EXPECT_EQ(copy.name(), QStringLiteral("_ccccccc")) << "names compare without regard to case";
    }
    EXPECT_EQ(files(), QStringList{QStringLiteral("_aaaaaaa.tmp")}) << "the other runs left the held name alone";
    dbf::TableFile::create(std::filesystem::path(held->path().toStdString()), fields);
    held.reset();
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(TempTableTest, AMissingFolderIsReported)
{
    try {
        TempTable t(pathOf(QStringLiteral("nosuch")), fields);
        ADD_FAILURE();
    } catch (const dbf::DbfError& e) {
        EXPECT_NE(std::string(e.what()).find("nosuch"), std::string::npos) << e.what();
    }
}

} // namespace
