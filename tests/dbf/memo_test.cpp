#include "dbf/dbf_error.h"
#include "dbf/field_codec.h"
#include "dbf/table_file.h"

#include "dbf_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

using namespace dbf;
using namespace dbf::test;
namespace fs = std::filesystem;

namespace {

uint32_t be32(const std::string& s, size_t at) {
    auto u = [&](size_t i) { return uint32_t(static_cast<unsigned char>(s[at + i])); };
    return (u(0) << 24) | (u(1) << 16) | (u(2) << 8) | u(3);
}

QByteArray pattern(int n) {
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        b[i] = static_cast<char>('a' + i % 26);
    return b;
}

class FptMemo : public ScratchFolder {
protected:
    void SetUp() override {
        TableFile::create(file("m.dbf"), {FieldDef::character("k", 4), FieldDef::memo("notes")});
        t = TableFile::open(file("m.dbf"));
    }
    std::string memoBytes() { return readBytes(file("m.fpt")); }
    std::unique_ptr<TableFile> t;
};

TEST_F(FptMemo, MemosLongerThanABlockRoundTripAndAdvanceTheFreeBlock) {
    const uint32_t a = t->writeMemo(pattern(1000));
    EXPECT_EQ(a, 8u) << "first block after the 512-byte header";
    const uint32_t b = t->writeMemo(pattern(100000));
    EXPECT_EQ(b, a + (8 + 1000 + 63) / 64);
    const uint32_t c = t->writeMemo("x");
    EXPECT_EQ(c, b + (8 + 100000 + 63) / 64);
    const std::string m = memoBytes();
    EXPECT_EQ(be32(m, 0), c + 1) << "next free block";
    EXPECT_EQ(m.size(), size_t(c + 1) * 64) << "blocks are written whole";
    EXPECT_EQ(be32(m, a * 64), 1u) << "text type";
    EXPECT_EQ(be32(m, a * 64 + 4), 1000u);

    auto u = TableFile::open(file("m.dbf"));
    EXPECT_EQ(u->readMemo(a), pattern(1000));
    EXPECT_EQ(u->readMemo(b), pattern(100000));
    EXPECT_EQ(u->readMemo(c), "x");
    EXPECT_EQ(u->writeMemo(QByteArray()), 0u) << "an empty memo takes no block";
    EXPECT_TRUE(u->readMemo(0).isEmpty());
}

// A reader holding the record's old version (or a writer killed before it wrote the record)
// must still find the old text: a changed memo never goes over its old blocks.
TEST_F(FptMemo, AChangedMemoGoesToFreshBlocksAndTheOldTextStays) {
    const uint32_t a = t->writeMemo(pattern(200)); // 4 blocks of 64
    const uint32_t next = t->writeMemo("after");
    const std::string before = memoBytes();

    const uint32_t changed = t->writeMemo(pattern(50));
    EXPECT_GT(changed, next);
    EXPECT_EQ(t->readMemo(changed), pattern(50));
    EXPECT_EQ(t->readMemo(a), pattern(200)) << "the old version is untouched";
    EXPECT_EQ(t->readMemo(next), "after");
    EXPECT_EQ(memoBytes().substr(512, before.size() - 512), before.substr(512)) << "no old block written over";
}

TEST_F(FptMemo, TwoWritersNeverShareABlock) {
    auto other = TableFile::open(file("m.dbf"));
    std::vector<std::pair<uint32_t, QByteArray>> written;
    for (int i = 0; i < 20; ++i) {
        TableFile& w = i % 2 ? *other : *t;
        QByteArray text = pattern(30 + i * 17);
        text[0] = static_cast<char>('A' + i);
        written.emplace_back(w.writeMemo(text), text);
    }
    for (const auto& [block, text] : written)
        EXPECT_EQ(t->readMemo(block), text) << block;
}

TEST_F(FptMemo, AccentedTextIsStoredInTheTablesCodePage) {
    const QString text = QStringLiteral("Café Ñandú €");
    const uint32_t block = t->writeMemo(t->codePage().encode(text));
    const QByteArray stored = t->readMemo(block);
    EXPECT_EQ(stored, QByteArray("Caf\xE9 \xD1" "and\xFA \x80"));
    EXPECT_EQ(t->codePage().decode(stored.constData(), int(stored.size())), text);
}

// Builds a table with .dbt memos (name C(10), notes M(10)) whose memo field points at `blocks`.
void writeDbtTable(const fs::path& path, uint8_t version, const std::vector<uint32_t>& blocks) {
    std::string h(32, '\0');
    h[0] = static_cast<char>(version);
    h[1] = 99;
    h[2] = 1;
    h[3] = 2;
    h.replace(4, 4, le32Bytes(uint32_t(blocks.size())));
    h.replace(8, 2, le32Bytes(32 + 64 + 1).substr(0, 2));
    h.replace(10, 2, le32Bytes(21).substr(0, 2));
    std::string name(32, '\0'), notes(32, '\0');
    name.replace(0, 4, "NAME");
    name[11] = 'C';
    name[16] = 10;
    notes.replace(0, 5, "NOTES");
    notes[11] = 'M';
    notes[16] = 10;
    std::string all = h + name + notes + "\x0D";
    for (size_t i = 0; i < blocks.size(); ++i) {
        char buf[48];
        std::snprintf(buf, sizeof buf, " rec%-7zu%10u", i + 1, blocks[i]);
        all += buf;
    }
    all += "\x1A";
    writeBytes(path, all);
}

std::string padTo(std::string s, size_t n) {
    s.resize(((s.size() + n - 1) / n) * n, '\0');
    return s;
}

class DbtMemo : public ScratchFolder {};

TEST_F(DbtMemo, Version83MemosEndAtTheTerminatorsAndNewOnesFollowTheLast) {
    writeDbtTable(file("OLD.DBF"), 0x83, {1, 3, 0});
    std::string dbt(512, '\0');
    dbt.replace(0, 4, le32Bytes(4));
    dbt += padTo(std::string(700, 'y') + "\x1A\x1A", 512); // blocks 1-2
    dbt += "short\x1A";                                      // block 3, one marker byte
    writeBytes(file("old.dbt"), dbt);

    {
        auto t = TableFile::open(file("OLD.DBF"));
        EXPECT_EQ(t->header().version, 0x83);
        const FieldDef& notes = t->fields()[1];
        EXPECT_EQ(notes.length, 10);
        EXPECT_EQ(t->readMemo(codec::readMemoBlock(t->readRecord(1).constData(), notes)), QByteArray(700, 'y'));
        EXPECT_EQ(t->readMemo(codec::readMemoBlock(t->readRecord(2).constData(), notes)), "short");
        EXPECT_EQ(codec::readMemoBlock(t->readRecord(3).constData(), notes), 0u);

        QByteArray r = t->readRecord(3);
        const uint32_t block = t->writeMemo(pattern(600));
        EXPECT_EQ(block, 4u);
        codec::writeMemoBlock(r.data(), notes, block);
        t->writeRecord(3, r.constData());
        EXPECT_EQ(t->writeMemo("tiny"), 6u) << "after the last, not over block 3";
    }
    const std::string after = readBytes(file("old.dbt"));
    EXPECT_EQ(le32(after, 0), 7u);
    EXPECT_EQ(after.substr(4 * 512 + 600, 2), "\x1A\x1A");
    auto t = TableFile::open(file("old.dbf"));
    const FieldDef& notes = t->fields()[1];
    EXPECT_EQ(t->readMemo(codec::readMemoBlock(t->readRecord(3).constData(), notes)), pattern(600));
    EXPECT_EQ(t->readMemo(3), "short");
    EXPECT_EQ(t->readMemo(6), "tiny");
    EXPECT_EQ(t->readMemo(1), QByteArray(700, 'y'));
}

TEST_F(DbtMemo, Version83MemoWithoutTerminatorIsDamaged) {
    writeDbtTable(file("t.dbf"), 0x83, {1});
    std::string dbt(512, '\0');
    dbt.replace(0, 4, le32Bytes(2));
    dbt += std::string(100, 'z');
    writeBytes(file("t.dbt"), dbt);
    auto t = TableFile::open(file("t.dbf"));
    DbfError e = errorOf([&] { t->readMemo(1); });
    EXPECT_EQ(e.kind(), DbfError::Kind::Damaged);
    EXPECT_NE(std::string(e.what()).find("t.dbt"), std::string::npos) << e.what();
}

TEST_F(DbtMemo, Version8BMemoBlocksCarryALengthHeaderAndTheBlockSize) {
    writeDbtTable(file("iv.dbf"), 0x8B, {2, 1});
    std::string dbt(512, '\0');
    dbt.replace(0, 4, le32Bytes(5));
    dbt.replace(20, 2, le32Bytes(256).substr(0, 2));
    dbt += padTo(std::string("\xFF\xFF\x08\x00", 4) + le32Bytes(8 + 3) + "abc", 256);                   // block 2
    dbt += padTo(std::string("\xFF\xFF\x08\x00", 4) + le32Bytes(8 + 400) + std::string(400, 'q'), 256); // blocks 3-4
    writeBytes(file("iv.dbt"), dbt);
    {
        auto t = TableFile::open(file("iv.dbf"));
        const FieldDef& notes = t->fields()[1];
        EXPECT_EQ(t->readMemo(codec::readMemoBlock(t->readRecord(1).constData(), notes)), "abc");
        EXPECT_EQ(t->readMemo(3), QByteArray(400, 'q'));
        EXPECT_EQ(t->writeMemo(pattern(300)), 5u);
        EXPECT_EQ(errorOf([&] { t->readMemo(1); }).kind(), DbfError::Kind::Damaged) << "block 1 is inside the header";
    }
    const std::string after = readBytes(file("iv.dbt"));
    EXPECT_EQ(le32(after, 0), 7u);
    EXPECT_EQ(after.substr(5 * 256, 4), std::string("\xFF\xFF\x08\x00", 4));
    EXPECT_EQ(le32(after, 5 * 256 + 4), 308u);
    auto t = TableFile::open(file("iv.dbf"));
    EXPECT_EQ(t->readMemo(5), pattern(300));
    patchBytes(file("iv.dbt"), 2 * 256, std::string(2, '\0')); // a literal "\0\0" would patch nothing
    EXPECT_EQ(errorOf([&] { t->readMemo(2); }).kind(), DbfError::Kind::Damaged) << "no memo starts there";
}

} // namespace
