// The editable grid over a cursor: rows of chosen records under their captions, edits only
// while editable, typed cells through the one write path (a refused one reported and the
// record left as it was), and the cursor left where the grid found it.

#include "forms_fixture.h"

#include "forms/cursor_grid_model.h"

#include <QSignalSpy>

namespace forms::test {
namespace {

class CursorGridTest : public FormsFixture {
protected:
    void SetUp() override
    {
        FormsFixture::SetUp();
        createTownships();
        town_ = openCursor(QStringLiteral("town"), data::Buffering::Row);
    }
    std::unique_ptr<data::Cursor> town_;
};

TEST_F(CursorGridTest, ShowsTheChosenRecordsAndStoresTypedCellsThroughTheWritePath)
{
    CursorGridModel grid(*town_, {{QStringLiteral("unit"), QStringLiteral("Township"), 70},
                                  {QStringLiteral("balance"), QStringLiteral("Balance"), 90}});
    town_->go(2);
    grid.setRecords({3, 1});
    EXPECT_EQ(town_->recno(), 2) << "the grid keeps the cursor where it was";
    ASSERT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Balance"));
    EXPECT_EQ(grid.data(grid.index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("AMS"));
    EXPECT_EQ(grid.data(grid.index(1, 1), Qt::DisplayRole).toString(), QStringLiteral("0.00"));
    EXPECT_EQ(grid.columnBinding(1), QStringLiteral("town.balance"));
    EXPECT_EQ(grid.recnoAt(1), 1);
    EXPECT_EQ(grid.rowOf(3), 0);

    EXPECT_FALSE(grid.setData(grid.index(0, 1), QStringLiteral("5"), Qt::EditRole)) << "not editable yet";
    grid.setEditable(true);
    EXPECT_TRUE(grid.flags(grid.index(0, 1)) & Qt::ItemIsEditable);

    QSignalSpy refused(&grid, &CursorGridModel::commitRefused);
    struct Case {
        int row, column;
        const char* typed;
        bool accepted;
        const char* shown;
    };
    const Case cases[] = {
        {0, 1, "12.5", true, "12.50"},
        {0, 1, "abc", false, "12.50"},
        {1, 0, "TOOLONG", false, "BTH"},
        {1, 0, "XY", true, "XY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const QModelIndex at = grid.index(c.row, c.column);
        EXPECT_EQ(grid.setData(at, QString::fromLatin1(c.typed), Qt::EditRole), c.accepted);
        EXPECT_EQ(grid.data(at, Qt::DisplayRole).toString(), QString::fromLatin1(c.shown));
    }
    EXPECT_EQ(refused.count(), 2);
    EXPECT_EQ(Notices::instance().history().size(), 2);
    town_->go(3);
    EXPECT_EQ(town_->value(QStringLiteral("balance")), dec("12.50"));
    town_->go(1);
    EXPECT_EQ(trimmed(town_->value(QStringLiteral("unit"))), QStringLiteral("XY"));
}

} // namespace
} // namespace forms::test
