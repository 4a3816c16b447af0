// A store over two tables is all or nothing: when the second table's commit would be refused
// (another user changed its record, or holds a lock it needs) the first table is not written
// either, every buffer stays for a second try or a revert, and no lock is left behind.

#include "data/cursor.h"
#include "data/data_error.h"

#include "table_fixture.h"

#include <gtest/gtest.h>

#include <functional>

using data::Buffering;
using data::Cursor;
using data::DataError;
using namespace testdata;

namespace {

const QString kName = QStringLiteral("name");
const QString kNote = QStringLiteral("note");

class CommitTogether : public TableFixture {
protected:
    void SetUp() override { makeTables(0); }

    // A road table of Oak and Elm and a history table of one Oak row, both buffered, and another
    // user's cursor on each; `row` keeps each row of a table of cases on files of its own.
    void makeTables(int row)
    {
        roads.reset();
        hist.reset();
        otherRoads.reset();
        otherHist.reset();
        roadsPath = create(QStringLiteral("roads%1.dbf").arg(row),
                           {dbf::FieldDef::character("NAME", 20), dbf::FieldDef::character("ROUTE", 6)});
        histPath = create(QStringLiteral("hist%1.dbf").arg(row),
                          {dbf::FieldDef::character("NAME", 20), dbf::FieldDef::character("NOTE", 20)});
        {
            Cursor seed(QStringLiteral("seed"), roadsPath, nullptr);
            fillNames(seed, {QStringLiteral("Oak"), QStringLiteral("Elm")});
            Cursor hseed(QStringLiteral("hseed"), histPath, nullptr);
            hseed.appendBlank();
            hseed.setValue(kName, text("Oak"));
            hseed.setValue(kNote, text("paved 1990"));
        }
        roads = std::make_unique<Cursor>(QStringLiteral("roads"), roadsPath, nullptr);
        hist = std::make_unique<Cursor>(QStringLiteral("hist"), histPath, nullptr);
        otherRoads = std::make_unique<Cursor>(QStringLiteral("roads2"), roadsPath, nullptr);
        otherHist = std::make_unique<Cursor>(QStringLiteral("hist2"), histPath, nullptr);
        roads->setBuffering(Buffering::Table);
        hist->setBuffering(Buffering::Table);
    }

    QStringList namesOnFile(const QString& path)
    {
        Cursor reader(QStringLiteral("reader"), path, nullptr);
        QStringList out;
        for (reader.goTop(); !reader.eof(); reader.skip())
            out << reader.value(kName).asText().trimmed();
        return out;
    }
    QString noteOnFile(int64_t recno)
    {
        Cursor reader(QStringLiteral("reader"), histPath, nullptr);
        EXPECT_TRUE(reader.go(recno));
        return reader.value(kNote).asText().trimmed();
    }
    // Another user can take every lock the refused store might have kept.
    void expectNoLockLeft()
    {
        for (uint32_t r : {1u, 2u}) {
            EXPECT_TRUE(otherRoads->file().lockRecord(r, 0)) << "roads record " << r;
            otherRoads->file().unlockRecord(r);
        }
        EXPECT_TRUE(otherHist->file().lockRecord(1, 0));
        otherHist->file().unlockRecord(1);
        EXPECT_TRUE(otherRoads->file().lockHeader(0));
        otherRoads->file().unlockHeader();
        EXPECT_TRUE(otherHist->file().lockHeader(0));
        otherHist->file().unlockHeader();
    }

    QString roadsPath, histPath;
    std::unique_ptr<Cursor> roads, hist, otherRoads, otherHist;
};

// What this user changes in the first table before the second one refuses.
struct FirstTableChange {
    const char* what;
    std::function<void(Cursor&)> change;
};

const FirstTableChange kFirstTableChanges[] = {
    {"an edited record",
     [](Cursor& c) {
         ASSERT_TRUE(c.go(2));
         c.setValue(kName, text("Elmwood"));
     }},
    {"a new record",
     [](Cursor& c) {
         c.appendBlank();
         c.setValue(kName, text("Birch"));
     }},
    {"a deleted record",
     [](Cursor& c) {
         ASSERT_TRUE(c.go(1));
         c.deleteRecord();
     }},
};

TEST_F(CommitTogether, AChangeByAnotherUserInTheSecondTableLeavesTheFirstUnwritten)
{
    int row = 0;
    for (const FirstTableChange& first : kFirstTableChanges) {
        SCOPED_TRACE(first.what);
        makeTables(++row);
        first.change(*roads);
        ASSERT_TRUE(hist->go(1));
        hist->setValue(kNote, text("mine"));
        ASSERT_TRUE(otherHist->go(1));
        otherHist->setValue(kNote, text("theirs"));

        try {
            data::commitTogether({roads.get(), hist.get()});
            ADD_FAILURE() << "the store was not refused";
        } catch (const DataError& e) {
            EXPECT_EQ(e.kind(), DataError::Kind::Conflict);
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("hist:"))) << e.what();
        }
        EXPECT_EQ(namesOnFile(roadsPath), (QStringList{"Oak", "Elm"})) << "the first table is not written";
        EXPECT_EQ(noteOnFile(1), QStringLiteral("theirs"));
        EXPECT_TRUE(roads->hasPendingChanges());
        EXPECT_TRUE(hist->hasPendingChanges());
        expectNoLockLeft();

        // The second table taken back to what the other user wrote, both are stored together.
        hist->revertAll();
        EXPECT_EQ(hist->value(kNote).asText().trimmed(), QStringLiteral("theirs"));
        hist->setValue(kNote, text("mine after theirs"));
        EXPECT_TRUE(data::commitTogether({roads.get(), nullptr, hist.get()}));
        EXPECT_FALSE(roads->hasPendingChanges());
        EXPECT_FALSE(hist->hasPendingChanges());
        EXPECT_NE(namesOnFile(roadsPath), (QStringList{"Oak", "Elm"}));
        EXPECT_EQ(noteOnFile(1), QStringLiteral("mine after theirs"));
        expectNoLockLeft();
    }
}

TEST_F(CommitTogether, ALockTheSecondTableCannotHaveLeavesTheFirstUnwritten)
{
    // Each row: the second table's change and the lock another user holds against it.
    struct Case {
        const char* what;
        std::function<void(Cursor&)> change;
        std::function<void(dbf::TableFile&)> lock, unlock;
    };
    const Case cases[] = {
        {"an edited record, locked",
         [](Cursor& c) {
             ASSERT_TRUE(c.go(1));
             c.setValue(kNote, text("mine"));
         },
         [](dbf::TableFile& f) { ASSERT_TRUE(f.lockRecord(1)); }, [](dbf::TableFile& f) { f.unlockRecord(1); }},
        {"a new record, the append lock held",
         [](Cursor& c) {
             c.appendBlank();
             c.setValue(kName, text("Elm"));
             c.setValue(kNote, text("new row"));
         },
         [](dbf::TableFile& f) { ASSERT_TRUE(f.lockHeader()); }, [](dbf::TableFile& f) { f.unlockHeader(); }},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeTables(++row);
        ASSERT_TRUE(roads->go(2));
        roads->setValue(kName, text("Elmwood"));
        c.change(*hist);
        c.lock(otherHist->file());

        EXPECT_FALSE(data::commitTogether({roads.get(), hist.get()}));
        EXPECT_EQ(namesOnFile(roadsPath), (QStringList{"Oak", "Elm"})) << "the first table is not written";
        EXPECT_EQ(namesOnFile(histPath), (QStringList{"Oak"}));
        EXPECT_EQ(noteOnFile(1), QStringLiteral("paved 1990"));
        EXPECT_TRUE(roads->hasPendingChanges());
        EXPECT_TRUE(hist->hasPendingChanges());
        ASSERT_TRUE(otherRoads->file().lockRecord(2, 0)) << "the first table's lock went with the refusal";
        otherRoads->file().unlockRecord(2);

        c.unlock(otherHist->file());
        EXPECT_TRUE(data::commitTogether({roads.get(), hist.get()}));
        EXPECT_EQ(namesOnFile(roadsPath), (QStringList{"Oak", "Elmwood"}));
        EXPECT_FALSE(hist->hasPendingChanges());
        expectNoLockLeft();
    }
}

TEST_F(CommitTogether, NewRecordsInBothTablesTakeTheirPlacesAfterOthersAppends)
{
    roads->appendBlank();
    roads->setValue(kName, text("Birch"));
    hist->appendBlank();
    hist->setValue(kName, text("Birch"));
    hist->setValue(kNote, text("gravel"));
    // Another user appends to the first table between our edits and our store.
    otherRoads->appendBlank();
    otherRoads->setValue(kName, text("Walnut"));

    EXPECT_TRUE(data::commitTogether({roads.get(), hist.get()}));
    EXPECT_EQ(namesOnFile(roadsPath), (QStringList{"Oak", "Elm", "Walnut", "Birch"}));
    EXPECT_EQ(roads->recno(), 4);
    EXPECT_EQ(hist->recno(), 2);
    EXPECT_EQ(noteOnFile(2), QStringLiteral("gravel"));
    expectNoLockLeft();
}

} // namespace
