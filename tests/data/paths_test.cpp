// The path rules as text, and their mapping to this file system.

#include "data/globals.h"
#include "data/paths.h"

#include "table_fixture.h"

#include <QFile>

#include <gtest/gtest.h>

using data::Globals;
using namespace testdata;
namespace paths = data::paths;

namespace {

TEST(DataFolderRule, EveryDeclarationOpensFromTheDataFolder)
{
    struct Case { const char* declaration; const char* cfsysdrv; const char* cfi; const char* path; };
    const Case cases[] = {
        {"C:\\OLD\\PLACE\\rdmast.dbf", "F:\\", "ROADS\\DATA\\", "F:\\ROADS\\DATA\\rdmast.dbf"},
        {"rdmast", "F:\\", "ROADS\\DATA\\", "F:\\ROADS\\DATA\\rdmast"},
        {"..\\data\\ town.dbf ", "F:\\", "ROADS\\DATA\\", "F:\\ROADS\\DATA\\town.dbf"},
        {"c:\\x\\oh1", "", "C:\\ROADS\\", "C:\\ROADS\\oh1"},
        {"c:\\x\\oh1", "F:\\", "", "F:\\oh1"},
        {"c:\\x\\oh1", "F:\\   ", "ROADS\\DATA\\    ", "F:\\ROADS\\DATA\\oh1"},  // trailing blanks change nothing
        {"c:\\x\\oh1", "  F:\\", " ROADS\\", "F:\\ROADS\\oh1"},
        {"c:\\x\\oh1", "F:\\", "ROADS", "F:\\ROADSoh1"},                      // no separator is added
        {"c:\\x\\oh1", "", "", "c:\\x\\oh1"},                                 // both blank: as declared
        {"c:\\x\\oh1", "   ", "    ", "c:\\x\\oh1"},
    };
    for (const Case& c : cases) {
        const QString drv = QString::fromUtf8(c.cfsysdrv), cfi = QString::fromUtf8(c.cfi);
        EXPECT_EQ(paths::applyDataFolderRule(QString::fromUtf8(c.declaration), drv, cfi), QString::fromUtf8(c.path))
            << c.declaration << " with [" << c.cfsysdrv << "][" << c.cfi << "]";
        Globals g;
        g.set(QStringLiteral("CFSYSDRV"), data::Value::text(drv));
        g.set(QStringLiteral("cfi"), data::Value::text(cfi));
        EXPECT_EQ(paths::applyDataFolderRule(QString::fromUtf8(c.declaration), g), QString::fromUtf8(c.path))
            << "from the globals: " << c.declaration;
    }
}

TEST(DataFolderRule, ProgramAndMarkerPathsJoinTheirSettings)
{
    Globals g;
    g.set(QStringLiteral("cfsysdrv"), text("F:\\ "));
    g.set(QStringLiteral("cfsysdir"), text("KRM\\"));
    g.set(QStringLiteral("cfi"), text("DATA\\  "));
    EXPECT_EQ(paths::dataPath(g, QStringLiteral("mail.DBF")), QStringLiteral("F:\\DATA\\mail.DBF"))
        << "a presence test names the same file as an open";
    EXPECT_EQ(paths::programPath(g, QStringLiteral("maxk")), QStringLiteral("F:\\maxk"));
    EXPECT_EQ(paths::customerMarkerPath(g, QStringLiteral("rightj")), QStringLiteral("F:\\KRM\\DATA\\rightj"));
    EXPECT_EQ(paths::dataPath(QString(), QString(), QStringLiteral("sign.DBF")), QStringLiteral("sign.DBF"));
}

class FileSystemPaths : public TableFixture {
protected:
    void SetUp() override
    {
        saved = paths::currentFolder();
        QDir(dir.path()).mkpath(QStringLiteral("Data/Sub"));
        QFile f(pathOf(QStringLiteral("Data/RDMAST.DBF")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    void TearDown() override { paths::setCurrentFolder(saved); }
    QString saved;
};

TEST_F(FileSystemPaths, BackslashesAndCaseAreMatchedToWhatExists)
{
    const QString root = dir.path();
    EXPECT_EQ(paths::toFileSystem(root + QStringLiteral("\\data\\rdmast.dbf")), root + QStringLiteral("/Data/RDMAST.DBF"));
    EXPECT_EQ(paths::toFileSystem(root + QStringLiteral("\\DATA\\sub\\")), root + QStringLiteral("/Data/Sub"));
    EXPECT_EQ(paths::toFileSystem(root + QStringLiteral("\\data\\New.dbf")), root + QStringLiteral("/Data/New.dbf"))
        << "a part that does not exist stays as written";
    EXPECT_EQ(paths::toFileSystem(root + QStringLiteral("\\nosuch\\rdmast.dbf")), root + QStringLiteral("/nosuch/rdmast.dbf"));

    paths::setCurrentFolder(root);
    EXPECT_EQ(paths::currentFolder(), root);
    EXPECT_EQ(paths::toFileSystem(QStringLiteral("data\\Rdmast.Dbf")), root + QStringLiteral("/Data/RDMAST.DBF"))
        << "relative paths start at the current folder";
    EXPECT_EQ(paths::toFileSystem(QStringLiteral(".\\data\\sub\\..\\rdmast.dbf")), root + QStringLiteral("/Data/RDMAST.DBF"));
}

TEST_F(FileSystemPaths, PresenceTestsAddTheTableExtension)
{
    const QString root = dir.path();
    EXPECT_TRUE(paths::tableExists(root + QStringLiteral("\\data\\rdmast")));
    EXPECT_TRUE(paths::tableExists(root + QStringLiteral("\\data\\rdmast.DBF")));
    EXPECT_FALSE(paths::tableExists(root + QStringLiteral("\\data\\town")));
    EXPECT_FALSE(paths::tableExists(root + QStringLiteral("\\data\\sub"))) << "a folder is not a table";
    EXPECT_TRUE(paths::fileExists(root + QStringLiteral("\\DATA\\SUB")));
    EXPECT_FALSE(paths::fileExists(root + QStringLiteral("\\data\\maxk")));

    Globals g;
    g.set(QStringLiteral("cfsysdrv"), data::Value::text(root + QStringLiteral("\\")));
    g.set(QStringLiteral("cfi"), text("DATA\\   "));
    EXPECT_TRUE(paths::tableExists(paths::dataPath(g, QStringLiteral("rdmast"))));
}

} // namespace
