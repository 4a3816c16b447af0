// A record written over its old bytes while another user reads it without locking. The kernel
// copies a write into the file a piece at a time, so a read at the same moment could get the
// front of the new version and the back of the old; the write and the read wait for each other
// for the length of the copy, never longer than a bound. Two TableFile objects stand for two
// users (their locks belong to separate open file descriptions); a test seam stands in for a
// write the kernel has copied part of.

#include "dbf/dbf_error.h"
#include "dbf/field_codec.h"
#include "dbf/ofd_lock.h"
#include "dbf/posix_file.h"
#include "dbf/table_file.h"

#include "dbf_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <thread>

using namespace dbf;
using namespace dbf::test;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr uint32_t kRecords = 20;
constexpr uint32_t kWritten = 10;

class RecordCopyLock : public ScratchFolder {
public: // the seam below works on the fixture's table
    void SetUp() override {
        path = file("roads.dbf");
        TableFile::create(path, {FieldDef::character("TAG", 16), FieldDef::character("CHECK", 16), FieldDef::memo("NOTES")});
        writer = TableFile::open(path);
        for (uint32_t r = 1; r <= kRecords; ++r) {
            QByteArray rec = recordOf(*writer, "old " + std::to_string(r));
            writer->appendRecord(rec.data(), {{2, QByteArray("memo of old")}});
        }
        reader = TableFile::open(path, OpenMode::Shared, /*readOnly=*/true);
        headerLength = writer->header().headerLength;
        recordLength = writer->header().recordLength;
    }
    void TearDown() override { detail::whileRecordCopyLockedHook = nullptr; }

    static QByteArray recordOf(const TableFile& t, const std::string& tag) {
        QByteArray r = t.blankRecord();
        codec::writeText(r.data(), t.fields()[0], t.codePage(), QString::fromStdString(tag));
        codec::writeText(r.data(), t.fields()[1], t.codePage(), QString::fromStdString(tag));
        return r;
    }
    static std::pair<QString, QString> tagsOf(const TableFile& t, const QByteArray& r) {
        return {codec::readText(r.constData(), t.fields()[0], t.codePage()).trimmed(),
                codec::readText(r.constData(), t.fields()[1], t.codePage()).trimmed()};
    }
    uint64_t offsetOf(uint32_t recno) const { return headerLength + uint64_t(recno - 1) * recordLength; }

    fs::path path;
    std::unique_ptr<TableFile> writer, reader;
    uint64_t headerLength = 0, recordLength = 0;
};

// What the seam does while the writer holds record 10: the first field of the new version is in
// the file, the rest is not, and another user reads.
struct HalfCopied {
    static inline RecordCopyLock* test = nullptr;
    static inline uint32_t readFirst = 0;
    static inline std::future<QByteArray> read;

    static void hook(uint32_t recno) {
        detail::whileRecordCopyLockedHook = nullptr;
        ASSERT_EQ(recno, kWritten);
        const QByteArray next = RecordCopyLock::recordOf(*test->writer, "new");
        detail::PosixFile raw(test->path, O_RDWR);
        raw.writeAt(test->offsetOf(recno), next.constData(), size_t(test->writer->fields()[1].offset));
        std::atomic<bool> started = false;
        read = std::async(std::launch::async, [&started] {
            started = true;
            TableFile& r = *test->reader;
            r.refreshCount(); // forget what it read before: look at the file now
            for (uint32_t n = readFirst; n < kWritten; ++n)
                r.readRecord(n);
            return r.readRecord(kWritten);
        });
        while (!started)
            std::this_thread::yield();
        // Long enough for a read that does not wait to have come and gone.
        std::this_thread::sleep_for(150ms);
    }
};

TEST_F(RecordCopyLock, AReadWaitsForARecordHalfCopiedAndGetsTheNewVersionWhole) {
    // The record alone, and the record within the block a scan reads at once.
    for (uint32_t first : {kWritten, 1u}) {
        SCOPED_TRACE(first == kWritten ? "the record alone" : "a scan's block");
        HalfCopied::test = this;
        HalfCopied::readFirst = first;
        detail::whileRecordCopyLockedHook = &HalfCopied::hook;
        ASSERT_TRUE(writer->lockRecord(kWritten));
        QByteArray next = recordOf(*writer, "new");
        writer->writeRecord(kWritten, next.constData());
        writer->unlockRecord(kWritten);
        ASSERT_TRUE(HalfCopied::read.valid());
        const QByteArray got = HalfCopied::read.get();
        EXPECT_EQ(tagsOf(*reader, got), std::make_pair(QString("new"), QString("new")));

        // Back to the old version for the next case.
        ASSERT_TRUE(writer->lockRecord(kWritten));
        QByteArray old = recordOf(*writer, "old " + std::to_string(kWritten));
        writer->writeRecord(kWritten, old.constData());
        writer->unlockRecord(kWritten);
    }
}

// Another user's read of record 3 in the middle of its copy, as the copy lock shows it.
class ReadInProgress {
public:
    explicit ReadInProgress(const fs::path& path) : raw_(path, O_RDONLY) {
        EXPECT_TRUE(detail::tryLock(raw_.fd(), detail::recordCopyLockOffset(3), 1, detail::LockType::Shared, raw_.name()));
    }
    void end() { detail::unlock(raw_.fd(), detail::recordCopyLockOffset(3), 1); }

private:
    detail::PosixFile raw_;
};

TEST_F(RecordCopyLock, AWriteWaitsForAReadInProgressAndReportsOneThatNeverEnds) {
    ASSERT_TRUE(writer->lockRecord(3));
    {
        ReadInProgress reading(path);
        auto ends = std::async(std::launch::async, [&] {
            std::this_thread::sleep_for(100ms);
            reading.end();
        });
        QByteArray next = recordOf(*writer, "waited");
        writer->writeRecord(3, next.data(), {{2, QByteArray("memo of waited")}});
        ends.get();
    }
    const QByteArray waited = reader->readRecord(3);
    EXPECT_EQ(tagsOf(*reader, waited).first, "waited");
    EXPECT_EQ(reader->readMemo(codec::readMemoBlock(waited.constData(), reader->fields()[2])), "memo of waited");

    // A reader stopped in the middle of its read: the write gives up after its bound, says so,
    // and leaves the record and the memo file as they were.
    const std::string tableBefore = readBytes(path);
    const std::string memoNow = readBytes(file("roads.fpt"));
    ReadInProgress stuck(path);
    QByteArray refused = recordOf(*writer, "refused");
    const DbfError e = errorOf([&] { writer->writeRecord(3, refused.data(), {{2, QByteArray("memo of refused")}}); });
    EXPECT_EQ(e.kind(), DbfError::Kind::InUse);
    EXPECT_NE(std::string(e.what()).find("record 3"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("not written"), std::string::npos) << e.what();
    writer->unlockRecord(3);
    EXPECT_EQ(readBytes(path), tableBefore);
    EXPECT_EQ(readBytes(file("roads.fpt")), memoNow);
}

TEST_F(RecordCopyLock, AReadOfARecordWhoseWriterNeverFinishesIsRefusedNotServedHalfWritten) {
    // A writer stopped in the middle of its copy of record 5 (as its copy lock shows it).
    detail::PosixFile raw(path, O_RDWR);
    ASSERT_TRUE(detail::tryLock(raw.fd(), detail::recordCopyLockOffset(5), 1, detail::LockType::Exclusive, raw.name()));
    reader->refreshCount();
    const DbfError e = errorOf([&] { reader->readRecord(5); });
    EXPECT_EQ(e.kind(), DbfError::Kind::InUse);
    EXPECT_NE(std::string(e.what()).find("record 5"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("try again"), std::string::npos) << e.what();
    detail::unlock(raw.fd(), detail::recordCopyLockOffset(5), 1);
    EXPECT_EQ(tagsOf(*reader, reader->readRecord(5)).first, "old 5");
}

} // namespace
