// Sets of open tables: aliases, the selected table, the per-set settings, and declared
// tables opened through the data-folder rule.

#include "data/data_error.h"
#include "data/expression.h"
#include "data/globals.h"
#include "data/runtime.h"
#include "data/table_catalog.h"
#include "data/workspace.h"
#include "dbf/dbf_error.h"

#include "table_fixture.h"

#include <gtest/gtest.h>

using data::DataError;
using data::Globals;
using data::TableDeclaration;
using data::Value;
using data::Workspace;
using namespace testdata;

namespace {

class WorkspaceTest : public TableFixture {
protected:
    void SetUp() override
    {
        QDir(dir.path()).mkpath(QStringLiteral("Data"));
        roads = createRoads(QStringLiteral("Data/RDMAST.DBF"));
        data::Cursor seed(QStringLiteral("seed"), roads, nullptr);
        fillNames(seed, {QStringLiteral("Oak"), QStringLiteral("Elm"), QStringLiteral("Ash")});
        seed.go(2);
        seed.deleteRecord();
        globals.set(QStringLiteral("cfsysdrv"), Value::text(dir.path() + QStringLiteral("/")));
        globals.set(QStringLiteral("cfi"), text("data\\"));
    }
    void TearDown() override { data::TableCatalog::instance().clear(); }

    QString roads;
    Globals globals;
    Workspace ws{globals};
};

TEST_F(WorkspaceTest, AliasesAreFoundWithoutRegardToCaseAndAreUnique)
{
    ws.openPath(QStringLiteral("rdmast"), roads);
    ws.openPath(QStringLiteral("RdMasts"), roads);
    EXPECT_EQ(ws.aliases(), (QStringList{"rdmast", "RdMasts"}));
    EXPECT_EQ(ws.find(QStringLiteral("RDMAST")), &ws.cursor(QStringLiteral("rdmast")));
    EXPECT_NE(ws.find(QStringLiteral("rdmasts")), ws.find(QStringLiteral("rdmast"))) << "two cursors on one file";
    EXPECT_TRUE(ws.isOpen(QStringLiteral("rdmasts")));
    EXPECT_EQ(ws.find(QStringLiteral("town")), nullptr);
    EXPECT_THROW(ws.cursor(QStringLiteral("town")), DataError);

    try {
        ws.openPath(QStringLiteral("RDMAST"), roads);
        ADD_FAILURE() << "an alias in use was taken again";
    } catch (const DataError& e) {
        EXPECT_EQ(e.kind(), DataError::Kind::InUse);
    }
    EXPECT_EQ(ws.aliases().size(), 2);
    EXPECT_THROW(ws.openPath(QStringLiteral("town"), pathOf(QStringLiteral("Data/town.dbf"))), dbf::DbfError)
        << "a missing table fails when it is opened";
    EXPECT_FALSE(ws.isOpen(QStringLiteral("town")));

    ws.close(QStringLiteral("RDMAST"));
    EXPECT_EQ(ws.aliases(), (QStringList{"RdMasts"}));
    ws.closeAll();
    EXPECT_TRUE(ws.aliases().isEmpty());
}

TEST_F(WorkspaceTest, TheSelectedTableIsRememberedAndRestored)
{
    EXPECT_EQ(ws.selectedCursor(), nullptr);
    ws.openPath(QStringLiteral("rdmast"), roads);
    EXPECT_EQ(ws.selected(), QStringLiteral("rdmast")) << "the first table opened is selected";
    ws.openPath(QStringLiteral("rdmast2"), roads);
    EXPECT_EQ(ws.selected(), QStringLiteral("rdmast"));
    ws.select(QStringLiteral("RDMAST2"));
    EXPECT_EQ(ws.selected(), QStringLiteral("rdmast2"));
    EXPECT_EQ(ws.selectedCursor(), ws.find(QStringLiteral("rdmast2")));
    EXPECT_THROW(ws.select(QStringLiteral("town")), DataError);
    EXPECT_EQ(ws.selected(), QStringLiteral("rdmast2")) << "a failed select keeps the selection";
    ws.close(QStringLiteral("rdmast2"));
    EXPECT_EQ(ws.selectedCursor(), nullptr);
}

TEST_F(WorkspaceTest, ExactComparisonIsOffAtStartAndGovernsFilters)
{
    EXPECT_FALSE(ws.exact());
    EXPECT_TRUE(ws.hideDeleted());
    EXPECT_FALSE(ws.nearOnFailedSeek());
    data::Cursor& c = ws.openPath(QStringLiteral("rdmast"), roads);
    c.setFilterExpression(QStringLiteral("name = 'O'"), ws.context());
    EXPECT_EQ(c.count(), 1) << "exact off: 'Oak' = 'O'";
    ws.setExact(true);
    c.refresh();
    EXPECT_EQ(c.count(), 0) << "exact on: whole texts";
    EXPECT_TRUE(ws.context().exact);
    EXPECT_EQ(ws.context().cursor, &c);

    Globals other;
    Workspace own(other);
    EXPECT_FALSE(own.exact()) << "each set has its own setting";
}

TEST_F(WorkspaceTest, DeletedRecordsAreHiddenInEveryCursorOfTheSet)
{
    data::Cursor& a = ws.openPath(QStringLiteral("rdmast"), roads);
    EXPECT_EQ(namesInView(a), (QStringList{"Oak", "Ash"}));
    ws.setHideDeleted(false);
    data::Cursor& b = ws.openPath(QStringLiteral("rdmast2"), roads);
    EXPECT_EQ(namesInView(a), (QStringList{"Oak", "Elm", "Ash"}));
    EXPECT_EQ(namesInView(b), (QStringList{"Oak", "Elm", "Ash"}));
    ws.setHideDeleted(true);
    EXPECT_EQ(b.count(), 2);
}

TEST_F(WorkspaceTest, DeclaredTablesOpenFromTheDataFolderWithOrderAndFilter)
{
    data::TableSchema s;
    s.name = QStringLiteral("rdmast");
    s.orders = {{QStringLiteral("name"), QStringLiteral("UPPER(name)")}};
    data::TableCatalog::instance().add(s);

    TableDeclaration d;
    d.alias = QStringLiteral("rdmast");
    d.file = QStringLiteral("C:\\WHEREVER\\rdmast");
    d.order = QStringLiteral("NAME");
    d.filter = QStringLiteral("name <> 'Z'");
    data::Cursor& c = ws.open(d);
    EXPECT_EQ(QFileInfo(c.path()).canonicalFilePath(), QFileInfo(roads).canonicalFilePath());
    EXPECT_EQ(c.order(), QStringLiteral("name"));
    EXPECT_EQ(c.value(QStringLiteral("name")).asText().trimmed(), QStringLiteral("Ash")) << "on the first record of the order";
    EXPECT_EQ(c.filterText(), QStringLiteral("name <> 'Z'"));

    TableDeclaration bad = d;
    bad.alias = QStringLiteral("rdmast2");
    bad.filter = QStringLiteral("nosuch = 1");
    EXPECT_THROW(ws.open(bad), DataError);
    EXPECT_FALSE(ws.isOpen(QStringLiteral("rdmast2"))) << "a declaration that fails leaves nothing open";

    TableDeclaration missing;
    missing.file = QStringLiteral("town");
    EXPECT_THROW(ws.open(missing), dbf::DbfError);

    TableDeclaration unnamed;
    unnamed.file = QStringLiteral("x\\Rdmast.dbf");
    ws.close(QStringLiteral("rdmast"));
    EXPECT_EQ(ws.open(unnamed).alias(), QStringLiteral("rdmast")) << "without an alias the table's name serves";
}

// Screens share a set's tables: the table stays open while any screen that took it is open,
// and one the set held before any screen took it stays open after them all.
TEST_F(WorkspaceTest, ATableSharedByScreensClosesWithItsLastUser)
{
    TableDeclaration d;
    d.alias = QStringLiteral("rdmast");
    d.file = QStringLiteral("rdmast");
    data::Cursor& first = ws.use(d);
    data::Cursor& second = ws.use(d);
    EXPECT_EQ(&first, &second) << "one cursor, as the set has one table per alias";
    EXPECT_EQ(ws.users(QStringLiteral("RDMAST")), 2);
    ws.unuse(QStringLiteral("rdmast"));
    EXPECT_TRUE(ws.isOpen(QStringLiteral("rdmast"))) << "the other screen still works on it";
    ws.unuse(QStringLiteral("rdmast"));
    EXPECT_FALSE(ws.isOpen(QStringLiteral("rdmast")));
    ws.unuse(QStringLiteral("rdmast")); // giving back once too often does nothing
    EXPECT_EQ(ws.users(QStringLiteral("rdmast")), 0);

    ws.open(d);
    ws.use(d);
    ws.unuse(QStringLiteral("rdmast"));
    EXPECT_TRUE(ws.isOpen(QStringLiteral("rdmast"))) << "opened by someone else before any screen used it";
}

TEST_F(WorkspaceTest, AliasFieldNamesInExpressionsReachOtherTablesOfTheSet)
{
    data::Cursor& a = ws.openPath(QStringLiteral("rdmast"), roads);
    ws.openPath(QStringLiteral("other"), roads).go(3);
    const data::EvalContext ctx = ws.context(QStringLiteral("rdmast"));
    EXPECT_EQ(data::Expression::parse(QStringLiteral("TRIM(other.name) + '/' + TRIM(name)"))->evaluate(ctx),
              text("Ash/Oak"));
    EXPECT_EQ(data::Expression::parse(QStringLiteral("RECNO('other')"))->evaluate(ctx), num(3));
    EXPECT_EQ(a.recno(), 1);
}

TEST(RuntimeTest, AnInstalledRuntimeIsCurrentUntilItGoes)
{
    data::Runtime& fallback = data::Runtime::current();
    {
        data::Runtime mine;
        data::Runtime::install(&mine);
        EXPECT_EQ(&data::Runtime::current(), &mine);
        mine.globals().set(QStringLiteral("x"), num(1));
        EXPECT_EQ(&mine.shared().globals(), &mine.globals());
    }
    EXPECT_EQ(&data::Runtime::current(), &fallback);
}

} // namespace
