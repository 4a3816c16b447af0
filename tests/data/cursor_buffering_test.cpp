// Optimistic buffering: edits stay in memory until committed; a commit re-reads the record
// under its lock and is refused when another user changed it meanwhile, unless forced, when
// only this user's fields are written; revert drops the buffer.

#include "data/cursor.h"
#include "data/data_error.h"

#include "table_fixture.h"

#include <QFile>
#include <gtest/gtest.h>

using data::Buffering;
using data::Cursor;
using data::DataError;
using data::Value;
using namespace testdata;

namespace {

const QString kName = QStringLiteral("name");
const QString kRoute = QStringLiteral("route");
const QString kLen = QStringLiteral("len");
const QString kNotes = QStringLiteral("notes");

class CursorBuffering : public TableFixture {
protected:
    void SetUp() override
    {
        path = create(QStringLiteral("roads.dbf"), {dbf::FieldDef::character("NAME", 20), dbf::FieldDef::character("ROUTE", 6),
                                                    dbf::FieldDef::numeric("LEN", 6, 2), dbf::FieldDef::memo("NOTES")});
        Cursor seed(QStringLiteral("seed"), path, nullptr);
        fillNames(seed, {QStringLiteral("Oak"), QStringLiteral("Elm"), QStringLiteral("Ash")});
        me = std::make_unique<Cursor>(QStringLiteral("roads"), path, nullptr);
        other = std::make_unique<Cursor>(QStringLiteral("roads2"), path, nullptr);
    }

    // What a fresh reader sees in the file.
    Value onFile(int64_t recno, const QString& field)
    {
        Cursor reader(QStringLiteral("reader"), path, nullptr);
        EXPECT_TRUE(reader.go(recno));
        return reader.value(field);
    }
    QString nameOnFile(int64_t recno) { return onFile(recno, kName).asText().trimmed(); }

    DataError::Kind commitError(bool force = false)
    {
        try {
            me->commit(force);
        } catch (const DataError& e) {
            lastMessage = QString::fromUtf8(e.what());
            return e.kind();
        }
        ADD_FAILURE() << "the commit was not refused";
        return DataError::Kind::Syntax;
    }

    QString path;
    QString lastMessage;
    std::unique_ptr<Cursor> me, other;
};

TEST_F(CursorBuffering, EditsStayInTheBufferUntilCommitted)
{
    me->setBuffering(Buffering::Table);
    ASSERT_TRUE(me->go(1));
    me->setValue(kName, text("Oakwood"));
    me->setValue(kLen, num(125, 2));
    EXPECT_TRUE(me->isModified());
    EXPECT_TRUE(me->hasPendingChanges());
    EXPECT_EQ(me->value(kName).asText().trimmed(), QStringLiteral("Oakwood"));
    EXPECT_EQ(me->originalValue(me->fieldIndex(kName)).asText().trimmed(), QStringLiteral("Oak"));
    EXPECT_EQ(nameOnFile(1), QStringLiteral("Oak")) << "nothing written before the commit";

    ASSERT_TRUE(me->go(2));
    me->setValue(kName, text("Elmer"));
    EXPECT_EQ(nameOnFile(2), QStringLiteral("Elm")) << "table buffering keeps every record when moving";

    EXPECT_TRUE(me->commit());
    EXPECT_FALSE(me->hasPendingChanges());
    EXPECT_EQ(nameOnFile(1), QStringLiteral("Oakwood"));
    EXPECT_EQ(onFile(1, kLen), num(125, 2));
    EXPECT_EQ(nameOnFile(2), QStringLiteral("Elmer"));
    EXPECT_EQ(me->recno(), 2);
}

TEST_F(CursorBuffering, RevertDropsTheBufferAndShowsTheFile)
{
    me->setBuffering(Buffering::Table);
    ASSERT_TRUE(me->go(2));
    me->setValue(kName, text("Changed"));
    me->deleteRecord();
    me->setValue(kNotes, text("a note"));
    EXPECT_TRUE(me->deleted());
    me->revert();
    EXPECT_FALSE(me->hasPendingChanges());
    EXPECT_EQ(me->recno(), 2);
    EXPECT_EQ(me->value(kName).asText().trimmed(), QStringLiteral("Elm"));
    EXPECT_FALSE(me->deleted());
    EXPECT_EQ(me->value(kNotes), text(""));
    me->commit();
    EXPECT_EQ(nameOnFile(2), QStringLiteral("Elm")) << "a commit after revert writes nothing";
    EXPECT_FALSE(onFile(2, kName).isEmpty());
}

TEST_F(CursorBuffering, ACommitAfterAnotherUsersChangeIsRefused)
{
    me->setBuffering(Buffering::Table);
    ASSERT_TRUE(me->go(1));
    me->setValue(kName, text("Mine"));

    ASSERT_TRUE(other->go(1));
    other->setValue(kRoute, text("SR9"));

    EXPECT_EQ(commitError(), DataError::Kind::Conflict);
    EXPECT_TRUE(lastMessage.contains(QStringLiteral("another user"))) << lastMessage;
    EXPECT_TRUE(lastMessage.contains(QStringLiteral("route"))) << "names what changed: " << lastMessage.toStdString();
    EXPECT_EQ(nameOnFile(1), QStringLiteral("Oak")) << "nothing of the refused commit is written";
    EXPECT_EQ(onFile(1, kRoute).asText().trimmed(), QStringLiteral("SR9"));
    EXPECT_TRUE(me->isModified()) << "the buffer stays for a forced commit or a revert";
    EXPECT_EQ(me->value(kName).asText().trimmed(), QStringLiteral("Mine"));

    me->revert();
    EXPECT_EQ(me->value(kRoute).asText().trimmed(), QStringLiteral("SR9")) << "revert shows the other user's change";
    me->setValue(kName, text("Mine again"));
    EXPECT_TRUE(me->commit()) << "read after the other change: no conflict";
    EXPECT_EQ(nameOnFile(1), QStringLiteral("Mine again"));
}

TEST_F(CursorBuffering, AnotherUsersDeletionOrMemoChangeAlsoRefusesTheCommit)
{
    me->setBuffering(Buffering::Table);
    ASSERT_TRUE(me->go(3));
    me->setValue(kLen, num(7));
    ASSERT_TRUE(other->go(3));
    other->deleteRecord();
    EXPECT_EQ(commitError(), DataError::Kind::Conflict);
    EXPECT_TRUE(lastMessage.contains(QStringLiteral("deletion mark"))) << lastMessage.toStdString();
    me->revert();

    ASSERT_TRUE(other->go(2));
    other->setValue(kNotes, text("first"));
    ASSERT_TRUE(me->go(2));
    me->setValue(kNotes, text("mine"));
    other->setValue(kNotes, text("second"));
    EXPECT_EQ(commitError(), DataError::Kind::Conflict) << "the memo text changed under us";
    EXPECT_EQ(onFile(2, kNotes), text("second"));
}

// Another program may write a changed memo over its old blocks, so the block number stays:
// the commit compares every memo's text too, not only the memos this user changed.
TEST_F(CursorBuffering, AMemoOnlyChangeByAnotherProgramRefusesACommitOfOtherFields)
{
    ASSERT_TRUE(other->go(1));
    other->setValue(kNotes, text("Gravel, 2 miles"));
    me->setBuffering(Buffering::Row);
    ASSERT_TRUE(me->go(1));
    me->setValue(kName, text("Oak Lane"));
    // The same length, in place, as another program rewrites it.
    const std::string memoPath = QDir(dir.path()).filePath(QStringLiteral("roads.fpt")).toStdString();
    QFile memo(QString::fromStdString(memoPath));
    ASSERT_TRUE(memo.open(QIODevice::ReadWrite));
    QByteArray all = memo.readAll();
    const qsizetype at = all.indexOf("Gravel, 2 miles");
    ASSERT_GT(at, 0);
    memo.seek(at);
    memo.write("Paved,  2 miles");
    memo.close();
    EXPECT_EQ(commitError(), DataError::Kind::Conflict);
    EXPECT_TRUE(lastMessage.contains(kNotes)) << lastMessage.toStdString();
    EXPECT_EQ(nameOnFile(1), QStringLiteral("Oak"));
}

TEST_F(CursorBuffering, AForcedCommitWritesOnlyTheFieldsThisUserChanged)
{
    me->setBuffering(Buffering::Table);
    ASSERT_TRUE(me->go(1));
    me->setValue(kName, text("Mine"));
    me->setValue(kNotes, text("my note"));

    ASSERT_TRUE(other->go(1));
    other->setValue(kRoute, text("SR9"));
    other->setValue(kLen, num(300, 2));
    other->setValue(kName, text("Theirs"));

    EXPECT_TRUE(me->commit(/*force=*/true));
    EXPECT_FALSE(me->hasPendingChanges());
    EXPECT_EQ(nameOnFile(1), QStringLiteral("Mine")) << "my field overwrites theirs";
    EXPECT_EQ(onFile(1, kRoute).asText().trimmed(), QStringLiteral("SR9")) << "their other fields survive";
    EXPECT_EQ(onFile(1, kLen), num(300, 2));
    EXPECT_EQ(onFile(1, kNotes), text("my note"));
    EXPECT_EQ(me->value(kRoute).asText().trimmed(), QStringLiteral("SR9")) << "the cursor shows what was written";
}

TEST_F(CursorBuffering, ALockedRecordKeepsTheBuffer)
{
    me->setBuffering(Buffering::Table);
    ASSERT_TRUE(me->go(2));
    me->setValue(kName, text("Mine"));
    ASSERT_TRUE(other->file().lockRecord(2));
    EXPECT_FALSE(me->commit()) << "the lock could not be had";
    EXPECT_TRUE(me->isModified());
    EXPECT_EQ(nameOnFile(2), QStringLiteral("Elm"));
    other->file().unlockRecord(2);
    EXPECT_TRUE(me->commit());
    EXPECT_EQ(nameOnFile(2), QStringLiteral("Mine"));
}

TEST_F(CursorBuffering, BufferedNewRecordsAppearOnlyWhenCommitted)
{
    me->setBuffering(Buffering::Table);
    ASSERT_TRUE(me->go(2));
    me->appendBlank();
    EXPECT_LT(me->recno(), 0) << "a buffered new record has no place in the file yet";
    me->setValue(kName, text("Birch"));
    me->setValue(kNotes, text(QByteArray(300, 'n').constData()));
    EXPECT_EQ(me->count(), 4);
    EXPECT_EQ(other->count(), 3);

    // Another user appends meanwhile: our record goes after theirs.
    other->appendBlank();
    other->setValue(kName, text("Walnut"));

    EXPECT_TRUE(me->commit());
    EXPECT_EQ(me->recno(), 5);
    EXPECT_EQ(nameOnFile(4), QStringLiteral("Walnut"));
    EXPECT_EQ(nameOnFile(5), QStringLiteral("Birch"));
    EXPECT_EQ(onFile(5, kNotes), text(QByteArray(300, 'n').constData()));
    EXPECT_EQ(me->recordCount(), 5);
    EXPECT_EQ(namesInView(*me), (QStringList{"Oak", "Elm", "Ash", "Walnut", "Birch"}));
}

TEST_F(CursorBuffering, RevertingANewRecordReturnsToTheRecordBefore)
{
    me->setBuffering(Buffering::Table);
    ASSERT_TRUE(me->go(2));
    me->appendBlank();
    me->setValue(kName, text("Birch"));
    me->appendBlank();
    me->setValue(kName, text("Cedar"));
    me->revert();
    EXPECT_EQ(me->recno(), 2) << "both new records are gone; back on the record before them";
    EXPECT_EQ(me->count(), 3);
    EXPECT_FALSE(me->hasPendingChanges());
    EXPECT_EQ(me->recordCount(), 3);
    EXPECT_EQ(other->count(), 3);
}

TEST_F(CursorBuffering, RowBufferingCommitsWhenTheCursorMoves)
{
    me->setBuffering(Buffering::Row);
    ASSERT_TRUE(me->go(1));
    me->setValue(kName, text("Oakwood"));
    EXPECT_EQ(nameOnFile(1), QStringLiteral("Oak"));
    me->skip();
    EXPECT_EQ(nameOnFile(1), QStringLiteral("Oakwood")) << "leaving the record commits it";
    EXPECT_FALSE(me->hasPendingChanges());

    me->setValue(kName, text("Elmer"));
    ASSERT_TRUE(other->go(2));
    other->setValue(kRoute, text("X"));
    EXPECT_THROW(me->goTop(), DataError) << "a conflict on leaving is reported, not dropped";
    EXPECT_EQ(me->recno(), 2) << "the cursor stays on the record";
    EXPECT_TRUE(me->isModified());
    me->revert();
    me->goTop();
    EXPECT_EQ(me->recno(), 1);
}

TEST_F(CursorBuffering, UnbufferedWritesKeepWhatOthersWroteToOtherFields)
{
    ASSERT_TRUE(me->go(1));
    ASSERT_TRUE(other->go(1));
    other->setValue(kRoute, text("SR9"));
    me->setValue(kName, text("Mine"));
    EXPECT_EQ(nameOnFile(1), QStringLiteral("Mine"));
    EXPECT_EQ(onFile(1, kRoute).asText().trimmed(), QStringLiteral("SR9"));
    EXPECT_EQ(me->value(kRoute).asText().trimmed(), QStringLiteral("SR9"));
}

TEST_F(CursorBuffering, ChangingTheModeWithPendingChangesIsRefused)
{
    me->setBuffering(Buffering::Table);
    ASSERT_TRUE(me->go(1));
    me->setValue(kName, text("Mine"));
    EXPECT_THROW(me->setBuffering(Buffering::None), DataError);
    EXPECT_EQ(me->buffering(), Buffering::Table);
    me->revert();
    me->setBuffering(Buffering::None);
    EXPECT_EQ(me->buffering(), Buffering::None);
}

TEST_F(CursorBuffering, AValueThatDoesNotFitChangesNothing)
{
    me->setBuffering(Buffering::Table);
    ASSERT_TRUE(me->go(1));
    EXPECT_THROW(me->setValue(kLen, num(1000000)), DataError);
    EXPECT_THROW(me->setValue(kName, text("a name far longer than twenty")), DataError);
    EXPECT_FALSE(me->isModified());
    me->setBuffering(Buffering::None);
    EXPECT_THROW(me->setValue(kLen, num(1000000)), DataError);
    EXPECT_EQ(onFile(1, kLen), num(0, 2));
}

} // namespace
