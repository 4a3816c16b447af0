// A pick-list's table while it is open: where it is opened, what it leaves of the caller's
// cursor, the first row of its order, its fixed filter, the in-place re-sort and an empty list.

#include "forms_fixture.h"

#include "forms/pick_list_model.h"
#include "forms/pick_list_session.h"

#include "data/globals.h"
#include "data/workspace.h"

#include <QAbstractItemModelTester>
#include <QFile>

namespace forms::test {
namespace {

class PickListSessionTest : public FormsFixture {
protected:
    LookupContext context(const char* popfield) { return {workspace(), globals(), QString::fromLatin1(popfield), nullptr}; }
    static QString cell(PickListModel& m, int row, int column = 0)
    {
        return m.data(m.index(row, column)).toString();
    }
};

TEST_F(PickListSessionTest, OpensItsTableInTheCallersSetAndClosesIt)
{
    createTownships();
    openCrashes();
    workspace().select(QStringLiteral("oh1"));
    LookupContext c = context("oh1.unit");
    {
        PickListSession session(gettwp(), c);
        EXPECT_FALSE(session.usesPrivateCursor());
        EXPECT_TRUE(workspace().isOpen(QStringLiteral("town")));
        EXPECT_EQ(session.order().toLower(), QStringLiteral("tname"));
        // The first row of the name order, whatever the order of the file.
        EXPECT_EQ(cell(session.model(), 0), QStringLiteral("AMS"));
        EXPECT_EQ(cell(session.model(), 3), QStringLiteral("DOV"));
        EXPECT_EQ(workspace().selected().toLower(), QStringLiteral("oh1"));
    }
    EXPECT_FALSE(workspace().isOpen(QStringLiteral("town")));
    EXPECT_EQ(workspace().selected().toLower(), QStringLiteral("oh1"));
}

// The township screen holds `town` in code order on its own record; a township lookup from
// there (a mail route's township, say) must not move or close it.
TEST_F(PickListSessionTest, CallerHoldingTheAliasKeepsItsCursor)
{
    createTownships();
    data::Cursor& town = workspace().open({QStringLiteral("town"), QStringLiteral("town"), QStringLiteral("tunit"), {}});
    town.setBuffering(data::Buffering::Table);
    ASSERT_TRUE(town.seek(txt("DOV")));
    town.setValue(QStringLiteral("comments"), txt("pending edit"));
    const int64_t before = town.recno();
    globals().declare(QStringLiteral("btwp7"), txt(""));

    LookupContext c = context("btwp7");
    {
        PickListSession session(gettwp(), c);
        EXPECT_TRUE(session.usesPrivateCursor());
        EXPECT_EQ(cell(session.model(), 0), QStringLiteral("AMS"));
        ASSERT_TRUE(session.handBack(1));
        EXPECT_EQ(trimmed(globals().get(QStringLiteral("btwp7"))), QStringLiteral("BTH"));
    }
    ASSERT_TRUE(workspace().isOpen(QStringLiteral("town")));
    EXPECT_EQ(town.recno(), before);
    EXPECT_EQ(town.order().toLower(), QStringLiteral("tunit"));
    EXPECT_TRUE(town.hasPendingChanges());
    EXPECT_EQ(trimmed(town.value(QStringLiteral("comments"))), QStringLiteral("pending edit"));
}

TEST_F(PickListSessionTest, EmptyListHandsBackNothing)
{
    createTownships({});
    data::Cursor& oh1 = openCrashes({{"OLD", "Old city"}});
    LookupContext c = context("oh1.unit");
    PickListSession session(gettwp(), c);
    EXPECT_EQ(session.model().rowCount(), 0);
    EXPECT_FALSE(session.handBack(0));
    EXPECT_FALSE(session.handBack(-1));
    EXPECT_EQ(trimmed(oh1.value(QStringLiteral("unit"))), QStringLiteral("OLD"));
    EXPECT_EQ(trimmed(oh1.value(QStringLiteral("city"))), QStringLiteral("Old city"));
}

TEST_F(PickListSessionTest, FixedFilterAndResortShowTheFirstRowOfTheOrder)
{
    createTownships();
    PickListDescription d = gettwp();
    d.table.filter = QStringLiteral("state = 'OH' .AND. unit <> 'AMS'");
    LookupContext c = context("btwp7");
    PickListSession session(d, c);
    ASSERT_EQ(session.model().rowCount(), 3);
    EXPECT_EQ(cell(session.model(), 0), QStringLiteral("BTH"));
    session.resort(QStringLiteral("tunit"));
    EXPECT_EQ(session.model().rowCount(), 3);
    EXPECT_EQ(cell(session.model(), 0), QStringLiteral("BTH"));
    EXPECT_EQ(cell(session.model(), 1), QStringLiteral("CLY"));
    EXPECT_EQ(cell(session.model(), 2), QStringLiteral("DOV"));
    EXPECT_EQ(session.cursor().viewPosition(), 0);
}

TEST_F(PickListSessionTest, ARowRuleReadsTheSettingsAsTheListOpensBesideTheFixedFilter)
{
    createTownships();
    PickListDescription d = gettwp();
    d.table.filter = QStringLiteral("unit <> 'AMS'");
    // Only townships whose city begins with the letter the setting holds.
    d.rowFilter = [](data::Cursor& row, const LookupContext& lookup) {
        return row.value(QStringLiteral("city")).asText().startsWith(lookup.globals.text(QStringLiteral("letter")));
    };
    d.infoFields = {{QStringLiteral("SHOWN"), [](const data::Globals& g) { return g.text(QStringLiteral("letter")) + "!"; }},
                    {QStringLiteral("UNDECLARED"), [](const data::Globals&) { return QStringLiteral("x"); }}};
    globals().declare(QStringLiteral("letter"), txt("A"));
    globals().declare(QStringLiteral("SHOWN"), txt(""));
    LookupContext c = context("btwp7");
    {
        PickListSession session(d, c);
        ASSERT_EQ(session.model().rowCount(), 1); // Akron; Amesville is out by the fixed filter
        EXPECT_EQ(cell(session.model(), 0), QStringLiteral("BTH"));
        EXPECT_EQ(session.infoTexts().front().second, QStringLiteral("A!"));
    }
    EXPECT_EQ(globals().text(QStringLiteral("SHOWN")), QStringLiteral("A!"));
    EXPECT_FALSE(globals().has(QStringLiteral("UNDECLARED")));
    d.table.filter.clear();
    globals().set(QStringLiteral("letter"), txt("D"));
    PickListSession session(d, c);
    ASSERT_EQ(session.model().rowCount(), 1);
    EXPECT_EQ(cell(session.model(), 0), QStringLiteral("DOV"));
}

TEST_F(PickListSessionTest, DescriptionFaultsOpenNothing)
{
    createTownships();
    PickListDescription d = gettwp();
    d.columns.push_back({QStringLiteral("nosuch"), QStringLiteral("No such"), 50});
    LookupContext c = context("btwp7");
    EXPECT_ANY_THROW(PickListSession(d, c));
    EXPECT_FALSE(workspace().isOpen(QStringLiteral("town")));
    d = gettwp();
    d.table.order = QStringLiteral("nosuchtag");
    EXPECT_ANY_THROW(PickListSession(d, c));
    EXPECT_FALSE(workspace().isOpen(QStringLiteral("town")));
}

TEST_F(PickListSessionTest, ModelPassesTheModelTester)
{
    createTownships();
    LookupContext c = context("btwp7");
    PickListSession session(gettwp(), c);
    QAbstractItemModelTester tester(&session.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    PickListModel& m = session.model();
    EXPECT_EQ(m.rowCount(), 4);
    EXPECT_EQ(m.columnCount(), 5);
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Township"));
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), QString());
    EXPECT_EQ(cell(m, 1, 1), QStringLiteral("Bath Township")); // trailing blanks dropped
    EXPECT_FALSE(m.data(m.index(4, 0)).isValid());
    EXPECT_EQ(m.rowCount(m.index(0, 0)), 0);
    // A re-sort resets the model, which the tester follows.
    session.resort(QStringLiteral("tunit"));
    EXPECT_EQ(cell(m, 0), QStringLiteral("AMS"));
    EXPECT_EQ(cell(m, 1), QStringLiteral("BTH"));
    // Numbers are right-aligned.
    PickListDescription d = gettwp();
    d.columns = {{QStringLiteral("unit"), QStringLiteral("Township"), 70}, {QStringLiteral("balance"), QStringLiteral("Balance"), 90}};
    PickListSession withNumbers(d, c);
    const auto align = withNumbers.model().data(withNumbers.model().index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>();
    EXPECT_TRUE(align & Qt::AlignRight);
    EXPECT_EQ(cell(withNumbers.model(), 0, 1), QStringLiteral("0.00"));
}

TEST_F(PickListSessionTest, ModelReadsPagesOnDemandOverALargeTable)
{
    create(townshipSchema());
    {
        data::Cursor t(QStringLiteral("town"), tablePath(QStringLiteral("town")), nullptr);
        for (int i = 0; i < 3000; ++i) {
            t.appendBlank();
            t.setValue(QStringLiteral("unit"), data::Value::text(QStringLiteral("%1").arg(i % 1000, 3, 10, QLatin1Char('0'))));
            t.setValue(QStringLiteral("tname"), data::Value::text(QStringLiteral("Name %1").arg(2999 - i, 5, 10, QLatin1Char('0'))));
        }
    }
    globals().declare(QStringLiteral("btwp7"), txt(""));
    LookupContext c = context("btwp7");
    PickListSession session(gettwp(), c);
    QAbstractItemModelTester tester(&session.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(session.model().rowCount(), 3000);
    EXPECT_EQ(cell(session.model(), 0, 1), QStringLiteral("Name 00000"));
    EXPECT_EQ(cell(session.model(), 2999, 1), QStringLiteral("Name 02999"));
    EXPECT_EQ(cell(session.model(), 1500, 1), QStringLiteral("Name 01500"));
    ASSERT_TRUE(session.handBack(1500));
    EXPECT_EQ(trimmed(globals().get(QStringLiteral("btwp7"))), QStringLiteral("499"));
}

// A filtered list counts its rows as it shows them: the first rows come before the filter has
// been tried on the rest, scrolling and typing reach the others, and what is listed is what
// counting them all at once would list.
TEST_F(PickListSessionTest, AFilteredListShowsItsFirstRowsBeforeCountingTheRest)
{
    create(townshipSchema());
    {
        data::Cursor t(QStringLiteral("town"), tablePath(QStringLiteral("town")), nullptr);
        for (int i = 0; i < 3000; ++i) {
            t.appendBlank();
            t.setValue(QStringLiteral("unit"), data::Value::text(QStringLiteral("%1").arg(i % 1000, 3, 10, QLatin1Char('0'))));
            t.setValue(QStringLiteral("tname"), data::Value::text(QStringLiteral("Name %1").arg(2999 - i, 5, 10, QLatin1Char('0'))));
            t.setValue(QStringLiteral("balance"), data::Value::number(dbf::Decimal::fromInt(i % 3 == 0 ? -1 : 1)));
        }
    }
    globals().declare(QStringLiteral("btwp7"), txt(""));
    PickListDescription d = gettwp();
    d.table.filter = QStringLiteral("balance > 0");
    LookupContext c = context("btwp7");
    PickListSession session(d, c);
    PickListModel& m = session.model();
    ASSERT_GT(m.rowCount(), 25) << "a page at least";
    ASSERT_LT(m.rowCount(), 2000);
    EXPECT_TRUE(m.canFetchMore(QModelIndex()));
    EXPECT_EQ(cell(m, 0, 1), QStringLiteral("Name 00000"));

    // Typing a name far down the list makes its row one the list has.
    const int typed = session.rowForTyped(QStringLiteral("NAME 02998"));
    ASSERT_GE(typed, 0);
    ASSERT_LT(typed, m.rowCount());
    EXPECT_EQ(cell(m, typed, 1), QStringLiteral("Name 02998"));

    // The tester fetches too, and checks the rows announced as they come.
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    while (m.canFetchMore(QModelIndex()))
        m.fetchMore(QModelIndex());
    ASSERT_EQ(m.rowCount(), 2000);
    EXPECT_EQ(cell(m, 1999, 1), QStringLiteral("Name 02998")) << "Name 02999 has no balance";
    EXPECT_EQ(session.cursor().count(), 2000);
}

// Another program left its overflow marker (asterisks) in a number field the fixed filter
// needs: that row is left out, the others listed, and the user told once, as the list opens,
// which table, record and field it was.
TEST_F(PickListSessionTest, ARowWhoseNumberTheFilterCannotReadIsLeftOutAndTold)
{
    createTownships();
    qint64 at = 0;
    int width = 0;
    {
        auto t = dbf::TableFile::open(tablePath(QStringLiteral("town")).toStdString(), dbf::OpenMode::Shared, true);
        for (const dbf::FieldDef& f : t->fields())
            if (f.name == "BALANCE" || f.name == "balance") {
                at = t->header().headerLength + 1 * t->header().recordLength + f.offset; // record 2, CLY
                width = f.length;
            }
    }
    ASSERT_GT(at, 0);
    {
        QFile file(tablePath(QStringLiteral("town")));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek(at);
        file.write(QByteArray(width, '*'));
    }
    Notices::instance().clear();
    PickListDescription d = gettwp();
    d.table.filter = QStringLiteral("balance >= 0");
    LookupContext c = context("btwp7");
    PickListSession session(d, c);
    ASSERT_EQ(Notices::instance().history().size(), 1) << Notices::instance().history().join(QLatin1Char('\n')).toStdString();
    const QString told = Notices::instance().last();
    EXPECT_TRUE(told.contains(QStringLiteral("town")) && told.contains(QStringLiteral("record 2"))
                && told.contains(QStringLiteral("balance")))
        << told.toStdString();
    ASSERT_EQ(session.model().rowCount(), 3);
    for (int row = 0; row < 3; ++row)
        EXPECT_NE(cell(session.model(), row), QStringLiteral("CLY"));
    EXPECT_EQ(Notices::instance().history().size(), 1) << "told once";
}

} // namespace
} // namespace forms::test
