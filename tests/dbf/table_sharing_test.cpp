// Sharing one table between users: open modes, record and header locks, the header count
// that other programs leave wrong, and readers that look while someone appends. Two
// TableFile objects stand for two users: their locks belong to separate open file
// descriptions and conflict exactly as two processes' do.

#include "dbf/dbf_error.h"
#include "dbf/field_codec.h"
#include "dbf/table_file.h"

#include "dbf_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace dbf;
using namespace dbf::test;
namespace fs = std::filesystem;

namespace {

// Each test starts from a closed table with one 8-character field and the records one, two and
// three. The tests open it several times at once to see which opens, locks and appends exclude
// each other. Others change the file's bytes behind TableFile's back and compare what an open
// table reports with what is on disk. The header and record lengths kept by SetUp turn record
// numbers into byte positions for that.
class TableSharing : public ScratchFolder {
protected:
    void SetUp() override {
        path = file("share.dbf");
        TableFile::create(path, {FieldDef::character("name", 8)});
        auto t = TableFile::open(path);
        headerLength = t->header().headerLength;
        recordLength = t->header().recordLength;
        for (const char* name : {"one", "two", "three"})
            append(*t, name);
    }

    // Returns the number of the new record. The call throws a DbfError when another user holds the
    // header lock.
    static uint32_t append(TableFile& t, const char* name) {
        QByteArray r = t.blankRecord();
        codec::writeText(r.data(), t.fields()[0], t.codePage(), name);
        return t.appendRecord(r.constData());
    }
    static QString nameAt(TableFile& t, uint32_t recno) {
        return codec::readText(t.readRecord(recno).constData(), t.fields()[0], t.codePage()).trimmed();
    }
    // Reads the file itself, not an open TableFile, so it shows what is really stored in the
    // header.
    uint32_t storedCount() const { return le32(readBytes(path), 4); }
    // Changes only the four count bytes; records and file size stay, which is what makes the two
    // disagree.
    void setStoredCount(uint32_t n) const { patchBytes(path, 4, le32Bytes(n)); }

    fs::path path;
    size_t headerLength = 0;
    size_t recordLength = 0;
};

TEST_F(TableSharing, OpenModesExcludeEachOther) {
    {
        // The enclosing block closes these opens at its end; the exclusive open after it would
        // otherwise be refused.
        auto a = TableFile::open(path);
        auto b = TableFile::open(path);
        EXPECT_EQ(b->recordCount(), 3u) << "two shared opens work side by side";
        const DbfError e = errorOf([&] { TableFile::open(path, OpenMode::Exclusive); });
        EXPECT_EQ(e.kind(), DbfError::Kind::InUse);
        EXPECT_NE(std::string(e.what()).find("share.dbf"), std::string::npos) << e.what();
        auto reader = TableFile::open(path, OpenMode::Shared, /*readOnly=*/true);
        EXPECT_EQ(errorOf([&] { TableFile::open(path, OpenMode::Exclusive); }).kind(), DbfError::Kind::InUse)
            << "a reader counts as a user too";
    }
    auto x = TableFile::open(path, OpenMode::Exclusive);
    EXPECT_EQ(errorOf([&] { TableFile::open(path); }).kind(), DbfError::Kind::InUse);
    EXPECT_EQ(errorOf([&] { TableFile::open(path, OpenMode::Exclusive); }).kind(), DbfError::Kind::InUse);
    EXPECT_EQ(errorOf([&] { TableFile::drop(path); }).kind(), DbfError::Kind::InUse);
    EXPECT_EQ(append(*x, "four"), 4u);
    // Must come before the next open, which even a shared user is denied while x exists.
    x.reset();
    EXPECT_EQ(TableFile::open(path)->recordCount(), 4u) << "closing the exclusive open frees the table";
}

TEST_F(TableSharing, RecordAndHeaderLocksKeepOtherUsersOut) {
    auto me = TableFile::open(path);
    auto other = TableFile::open(path);
    ASSERT_TRUE(me->lockRecord(2));
    EXPECT_FALSE(other->lockRecord(2, 30));
    EXPECT_TRUE(other->lockRecord(3, 30)) << "only the locked record is taken";
    EXPECT_TRUE(me->lockRecord(2)) << "locking one's own record again succeeds";
    // Record 2 was locked twice, yet one unlock frees it: the locks are not counted.
    me->unlockRecord(2);
    EXPECT_TRUE(other->lockRecord(2, 30));
    other->unlockRecord(2);
    other->unlockRecord(3);

    ASSERT_TRUE(me->lockHeader());
    EXPECT_FALSE(other->lockHeader(30));
    const DbfError e = errorOf([&] { append(*other, "blocked"); });
    EXPECT_EQ(e.kind(), DbfError::Kind::InUse);
    EXPECT_NE(std::string(e.what()).find("not added"), std::string::npos) << e.what();
    EXPECT_EQ(append(*me, "mine"), 4u) << "the holder of the header lock may append";
    me->unlockHeader();
    EXPECT_EQ(append(*other, "theirs"), 5u);
    EXPECT_EQ(me->refreshCount(), 5u);
    EXPECT_EQ(nameAt(*me, 5), "theirs") << "appends by others are seen";
}

TEST_F(TableSharing, AHeaderCountThatDisagreesWithTheSizeIsRepairedFromTheSize) {
    // The counts are too low, one too high and far too high. With 9-byte records, 3 * 9 + 1 = 28
    // bytes follow the header, which is three whole records and the end-of-file byte whatever the
    // count says.
    for (uint32_t wrong : {0u, 1u, 2u, 4u, 1000u}) {
        SCOPED_TRACE(wrong);
        setStoredCount(wrong);
        {
            // The reader has to come first, because the writable open below changes the stored
            // count.
            auto ro = TableFile::open(path, OpenMode::Shared, /*readOnly=*/true);
            EXPECT_EQ(ro->recordCount(), 3u) << "the size wins";
            EXPECT_EQ(nameAt(*ro, 3), "three");
            EXPECT_EQ(storedCount(), wrong) << "a reader writes nothing";
        }
        auto t = TableFile::open(path);
        EXPECT_EQ(t->recordCount(), 3u);
        EXPECT_EQ(storedCount(), 3u) << "a writer repairs the header";
    }
}

TEST_F(TableSharing, TheRepairWaitsForWhoeverHoldsTheHeaderLock) {
    auto appender = TableFile::open(path);
    ASSERT_TRUE(appender->lockHeader());
    // Patched after the appender's open, which would have repaired it, and under its lock, so the
    // next open finds both a wrong count and a held lock.
    setStoredCount(1);
    auto t = TableFile::open(path);
    EXPECT_EQ(t->recordCount(), 3u);
    EXPECT_EQ(storedCount(), 1u) << "the lock holder is appending and writes the count itself";
    appender->unlockHeader();
    // The count is asked for again after the unlock, before the header on disk is expected to be
    // right.
    EXPECT_EQ(t->recordCount(), 3u);
    EXPECT_EQ(storedCount(), 3u);
}

TEST_F(TableSharing, AnAppendAfterAStaleCountGoesAfterTheLastRecord) {
    setStoredCount(1);
    // Opened before the append, so this reader has to notice the fourth record through
    // refreshCount.
    auto t = TableFile::open(path, OpenMode::Shared, /*readOnly=*/true);
    auto w = TableFile::open(path);
    setStoredCount(1); // stale again after the writer's open repaired it
    // An append that trusted the stored 1 would write over record 2. The right place is 27 bytes
    // after the header, on top of the old end-of-file byte.
    EXPECT_EQ(append(*w, "four"), 4u);
    EXPECT_EQ(storedCount(), 4u);
    const std::string b = readBytes(path);
    EXPECT_EQ(b.size(), headerLength + 4 * recordLength + 1);
    EXPECT_EQ(b.back(), 0x1A);
    EXPECT_EQ(t->refreshCount(), 4u);
    for (uint32_t recno = 1; recno <= 4; ++recno)
        EXPECT_EQ(nameAt(*t, recno), (QStringList{"one", "two", "three", "four"}[int(recno) - 1]));
}

// A write that crosses a page boundary grows the file in two steps; a reader that looks in
// between sees the start of a record. That is never a record: not while the appender holds
// the header lock, and not after a crash left it there, until a writer cuts it off.
TEST_F(TableSharing, AReaderNeverTakesThePartOfARecordAtTheEndForARecord) {
    auto appender = TableFile::open(path);
    auto reader = TableFile::open(path, OpenMode::Shared, /*readOnly=*/true);
    ASSERT_TRUE(appender->lockHeader());
    const size_t end = headerLength + 3 * recordLength; // where the end-of-file byte was
    // A record is a deletion flag and eight characters. These four bytes, a blank flag and three
    // letters, replace the end-of-file byte, so the file grows by three and has no end mark.
    patchBytes(path, end, " fou");                        // half of a fourth record
    // Now 31 bytes follow the header: three whole records of 9 and a rest of 4 that must not be
    // counted.
    EXPECT_EQ(reader->refreshCount(), 3u);
    EXPECT_EQ(nameAt(*reader, 3), "three");
    EXPECT_EQ(errorOf([&] { reader->readRecord(4); }).kind(), DbfError::Kind::Invalid) << "not there yet";
    // This open may write, so it would be free to tidy the end of the file if the header lock were
    // not held.
    auto other = TableFile::open(path);
    EXPECT_EQ(readBytes(path).size(), end + 4) << "an append in progress is not cut off";

    // Giving up the lock without finishing the record stands for the crash.
    appender->unlockHeader();
    EXPECT_EQ(reader->refreshCount(), 3u) << "the appender died: still no fourth record";
    EXPECT_EQ(other->recordCount(), 3u);
    // The four stray bytes are gone and a single end-of-file byte is back in their place, so the
    // next append starts at the right position and becomes record 4.
    EXPECT_EQ(readBytes(path).size(), end + 1) << "cut off once nobody is appending";
    EXPECT_EQ(append(*other, "four"), 4u);
    EXPECT_EQ(reader->refreshCount(), 4u);
    EXPECT_EQ(nameAt(*reader, 4), "four");
}

} // namespace
