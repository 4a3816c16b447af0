// Several users append to one table at once: each process has its own open file description,
// so the header lock is the only thing keeping two appends from taking the same record
// number, and the memo lock the only thing keeping two memos from taking the same block.
// Threads of one process would share nothing the protocol relies on less, so these tests
// fork real processes.

#include "dbf/dbf_error.h"
#include "dbf/field_codec.h"
#include "dbf/table_file.h"

#include "dbf_test_support.h"
#include "support/child_process.h"

#include <gtest/gtest.h>

#include <QString>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace dbf;
using namespace dbf::test;
namespace fs = std::filesystem;

namespace {

constexpr int kWriters = 4;
constexpr int kPerWriter = 300;

// The record's check field repeats who wrote it and its sequence number, so that a record
// made of two appends' bytes does not match itself.
QString checkText(int who, int seq) { return QString("%1-%2|").arg(who).arg(seq, 4, 10, QChar('0')).repeated(5); }
QByteArray memoText(int who, int seq) { return QString("memo %1/%2 ").arg(who).arg(seq).repeated(1 + seq % 9).toLatin1(); }

FieldList fields() { return {FieldDef::numeric("who", 2), FieldDef::numeric("seq", 6), FieldDef::character("check", 50), FieldDef::memo("notes")}; }

int appendAll(const fs::path& path, int who) {
    auto t = TableFile::open(path);
    const FieldList& f = t->fields();
    for (int seq = 0; seq < kPerWriter; ++seq) {
        QByteArray r = t->blankRecord();
        codec::writeNumber(r.data(), f[0], Decimal::fromInt(who));
        codec::writeNumber(r.data(), f[1], Decimal::fromInt(seq));
        codec::writeText(r.data(), f[2], t->codePage(), checkText(who, seq));
        codec::writeMemoBlock(r.data(), f[3], t->writeMemo(memoText(who, seq)));
        t->appendRecord(r.constData());
    }
    return 0;
}

// A reader that never locks: whatever count it sees, every record up to it is whole.
int readWhileOthersAppend(const fs::path& path) {
    auto t = TableFile::open(path, OpenMode::Shared, /*readOnly=*/true);
    const FieldList& f = t->fields();
    uint32_t seen = 0;
    const uint32_t total = kWriters * kPerWriter;
    while (seen < total) {
        const uint32_t n = t->refreshCount();
        for (uint32_t recno = seen + 1; recno <= n; ++recno) {
            const QByteArray r = t->readRecord(recno);
            const int who = int(codec::readNumber(r.constData(), f[0])->units());
            const int seq = int(codec::readNumber(r.constData(), f[1])->units());
            if (codec::readText(r.constData(), f[2], t->codePage()).trimmed() != checkText(who, seq)) {
                std::fprintf(stderr, "reader: record %u is torn\n", recno);
                return 1;
            }
        }
        seen = n;
    }
    return 0;
}

class SharedAppend : public ScratchFolder {};

TEST_F(SharedAppend, ProcessesAppendingAtOnceLoseNothingAndTearNothing) {
    const fs::path path = file("shared.dbf");
    TableFile::create(path, fields());

    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> children;
    for (int who = 1; who <= kWriters; ++who)
        children.push_back(testsupport::spawnChild([&, who] { return appendAll(path, who); }, start, 60));
    children.push_back(testsupport::spawnChild([&] { return readWhileOthersAppend(path); }, start, 60));
    ::close(start[0]);
    ::close(start[1]); // every child's read returns now: they start together

    for (pid_t pid : children)
        EXPECT_TRUE(testsupport::exitedCleanly(pid));

    // The file: one end-of-file byte after whole records, and a header count that says so.
    const std::string bytes = readBytes(path);
    const size_t headerLength = le16(bytes, 8);
    const size_t recordLength = le16(bytes, 10);
    const size_t total = size_t(kWriters) * kPerWriter;
    EXPECT_EQ(bytes.size(), headerLength + total * recordLength + 1);
    EXPECT_EQ(bytes.back(), 0x1A);
    EXPECT_EQ(le32(bytes, 4), total);

    auto t = TableFile::open(path);
    ASSERT_EQ(t->recordCount(), total);
    const FieldList& f = t->fields();
    std::map<std::pair<int, int>, int> seen;
    std::map<int, int> lastSeq;
    std::map<uint32_t, uint32_t> memoOwner;
    for (uint32_t recno = 1; recno <= total; ++recno) {
        const QByteArray r = t->readRecord(recno);
        SCOPED_TRACE(recno);
        ASSERT_FALSE(codec::isDeleted(r.constData()));
        const int who = int(codec::readNumber(r.constData(), f[0])->units());
        const int seq = int(codec::readNumber(r.constData(), f[1])->units());
        EXPECT_EQ(codec::readText(r.constData(), f[2], t->codePage()).trimmed(), checkText(who, seq));
        const uint32_t block = codec::readMemoBlock(r.constData(), f[3]);
        EXPECT_EQ(t->readMemo(block), memoText(who, seq));
        EXPECT_TRUE(memoOwner.emplace(block, recno).second) << "memo block " << block << " shared";
        ++seen[{who, seq}];
        // One writer's records keep its order.
        EXPECT_GT(seq, lastSeq.count(who) ? lastSeq[who] : -1);
        lastSeq[who] = seq;
    }
    EXPECT_EQ(seen.size(), total) << "every record is there once";
    for (const auto& [key, n] : seen)
        EXPECT_EQ(n, 1) << key.first << "/" << key.second;
}

} // namespace
