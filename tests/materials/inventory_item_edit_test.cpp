// One edit of an inventory item below the screen: a new item reaches the shared table only
// when saved; the item number and location are refused at save when another active item holds
// them, also when another user saved the pair while this one was editing; a save that cannot
// have its lock keeps the edit and says so; right-justified item numbers.

#include "materials_fixture.h"

#include "materials/inventory_item_edit.h"

#include "data/paths.h"
#include "frame/markers.h"
#include "dbf/table_file.h"

#include <QFile>

namespace materials::test {
namespace {

QString trimmed(const data::Value& v) { return v.asText().trimmed(); }

class InventoryItemEditing : public MaterialsFixture {
protected:
    void SetUp() override
    {
        MaterialsFixture::SetUp();
        inventory();
    }
    // Another user's view of the inventory master: a cursor of its own on the same file.
    std::unique_ptr<data::Cursor> otherUser()
    {
        return std::make_unique<data::Cursor>(QStringLiteral("rawpop"), tablePath(QStringLiteral("raw")),
                                              data::TableCatalog::instance().find(QStringLiteral("raw")));
    }
    int64_t records() { return otherUser()->recordCount(); }
};

TEST_F(InventoryItemEditing, ANewItemReachesTheTableOnlyWhenSaved)
{
    setLocation("NORTH");
    auto items = otherUser();
    {
        InventoryItemEdit edit(*items, globals(), InventoryItemEdit::Start::NewItem);
        EXPECT_EQ(trimmed(items->value(QStringLiteral("acode"))), QStringLiteral("Y"));
        EXPECT_EQ(trimmed(items->value(QStringLiteral("loc"))), QStringLiteral("NORTH"));
        items->setValue(QStringLiteral("tagnum"), txt("GRAVEL"));
        EXPECT_EQ(records(), 4);
        edit.revert();
    }
    EXPECT_EQ(records(), 4); // reverted: no blank or half-made item left behind
    {
        InventoryItemEdit edit(*items, globals(), InventoryItemEdit::Start::NewItem);
        EXPECT_EQ(edit.save(), InventoryItemEdit::Outcome::NoItemNumber); // a blank item is no item
        items->setValue(QStringLiteral("tagnum"), txt("GRAVEL"));
        EXPECT_EQ(edit.save(), InventoryItemEdit::Outcome::Saved);
    }
    EXPECT_EQ(records(), 5);
    {
        // An edit dropped without either (the window went away): nothing of it is kept.
        InventoryItemEdit edit(*items, globals(), InventoryItemEdit::Start::NewItem);
        items->setValue(QStringLiteral("tagnum"), txt("SAND"));
    }
    EXPECT_EQ(records(), 5);
}

TEST_F(InventoryItemEditing, TheItemNumberAndLocationAreOneItemsAmongTheActiveItems)
{
    struct Case {
        const char* tagnum;
        const char* loc;
        bool taken;
    };
    const Case cases[] = {
        {"SALT", "GARAGE", true},      // held at that location
        {"SALT", "SOUTH", false},      // the same item at another location is another item
        {"OLDSIGN", "GARAGE", false},  // held only by an inactive item
        {"PIPE12", "GARAGE", true},
        {"    PIPE12", "GARAGE", true}, // right-justified, it is still the same item number
    };
    auto items = otherUser();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tagnum) + " " + c.loc);
        InventoryItemEdit edit(*items, globals(), InventoryItemEdit::Start::NewItem);
        items->setValue(QStringLiteral("tagnum"), txt(c.tagnum));
        items->setValue(QStringLiteral("loc"), txt(c.loc));
        EXPECT_EQ(edit.pairTaken(), c.taken);
        QString why;
        EXPECT_EQ(edit.save(&why), c.taken ? InventoryItemEdit::Outcome::ItemExists : InventoryItemEdit::Outcome::Saved);
        if (c.taken) {
            EXPECT_EQ(why, QStringLiteral("Item already exists"));
            EXPECT_TRUE(edit.hasChanges()); // refused: what the user typed is still there
            edit.revert();
        }
    }
    // An existing item does not count itself, and moving it onto another's pair is refused.
    items->goTop(); // PIPE12 at GARAGE
    InventoryItemEdit edit(*items, globals(), InventoryItemEdit::Start::CurrentItem);
    EXPECT_FALSE(edit.pairTaken());
    items->setValue(QStringLiteral("tagnum"), txt("SALT"));
    EXPECT_EQ(edit.save(), InventoryItemEdit::Outcome::ItemExists);
}

TEST_F(InventoryItemEditing, OfTwoUsersAddingTheSameItemAtOneLocationTheSecondIsRefused)
{
    auto first = otherUser();
    auto second = otherUser();
    InventoryItemEdit a(*first, globals(), InventoryItemEdit::Start::NewItem);
    InventoryItemEdit b(*second, globals(), InventoryItemEdit::Start::NewItem);
    for (data::Cursor* c : {first.get(), second.get()}) {
        c->setValue(QStringLiteral("tagnum"), txt("CULVERT24"));
        c->setValue(QStringLiteral("loc"), txt("NORTH"));
    }
    EXPECT_FALSE(b.pairTaken()); // nobody holds it while both type
    EXPECT_EQ(a.save(), InventoryItemEdit::Outcome::Saved);
    QString why;
    EXPECT_EQ(b.save(&why), InventoryItemEdit::Outcome::ItemExists);
    EXPECT_EQ(why, QStringLiteral("Item already exists"));
    EXPECT_EQ(records(), 5);
    // The second user moves the item to another location: now it saves.
    second->setValue(QStringLiteral("loc"), txt("SOUTH"));
    EXPECT_EQ(b.save(), InventoryItemEdit::Outcome::Saved);
    EXPECT_EQ(records(), 6);
}

TEST_F(InventoryItemEditing, ASaveThatCannotHaveItsLockKeepsTheEditAndSaysSo)
{
    auto items = otherUser();
    items->goTop(); // PIPE12, record 1
    InventoryItemEdit edit(*items, globals(), InventoryItemEdit::Start::CurrentItem);
    items->setValue(QStringLiteral("desc"), txt("Pipe, 12 inch"));
    // Another program holds the item's record.
    auto holder = dbf::TableFile::open(tablePath(QStringLiteral("raw")).toStdString());
    ASSERT_TRUE(holder->lockRecord(1));
    QString why;
    EXPECT_EQ(edit.save(&why), InventoryItemEdit::Outcome::InUse);
    EXPECT_TRUE(why.contains(QStringLiteral("nothing was saved")));
    EXPECT_TRUE(edit.hasChanges());
    EXPECT_EQ(trimmed(otherUser()->value(QStringLiteral("desc"))), QStringLiteral("Culvert pipe 12 in"));
    holder->unlockRecord(1);
    EXPECT_EQ(edit.save(), InventoryItemEdit::Outcome::Saved);
    EXPECT_EQ(trimmed(otherUser()->value(QStringLiteral("desc"))), QStringLiteral("Pipe, 12 inch"));
}

TEST_F(InventoryItemEditing, ItemNumbersRightJustifiedUnderTheMarker)
{
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("ABCD") + QString(14, QLatin1Char(' ')), QString(14, QLatin1Char(' ')) + QStringLiteral("ABCD")},
        {QString(18, QLatin1Char(' ')), QString(18, QLatin1Char(' '))},
        {QString(14, QLatin1Char(' ')) + QStringLiteral("ABCD"), QString(14, QLatin1Char(' ')) + QStringLiteral("ABCD")},
        {QStringLiteral("AB"), QString(16, QLatin1Char(' ')) + QStringLiteral("AB")},
    };
    for (const auto& [typed, stored] : cases)
        EXPECT_EQ(rightJustifiedItemNumber(typed), stored) << typed.toStdString();

    auto items = otherUser();
    InventoryItemEdit edit(*items, globals(), InventoryItemEdit::Start::NewItem);
    items->setValue(QStringLiteral("tagnum"), txt("XY"));
    edit.justifyItemNumber(); // no marker: as typed
    EXPECT_EQ(items->value(QStringLiteral("tagnum")).asText(), QStringLiteral("XY").leftJustified(18));
    QFile marker(data::paths::toFileSystem(frame::markerPath(frame::Marker::Rightj, globals())));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    edit.justifyItemNumber();
    EXPECT_EQ(items->value(QStringLiteral("tagnum")).asText(), QStringLiteral("XY").rightJustified(18));
}

} // namespace
} // namespace materials::test
