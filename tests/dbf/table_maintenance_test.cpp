// Whole-table operations: a copy without memo fields (what the table export reads from) and
// dropping a table with the files that belong to it.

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

// Each test starts from a closed three-record table, roads.dbf, whose two memo fields put a memo
// file, roads.fpt, beside it. The copy tests run copyWithoutMemos and compare source and copy
// through TableFile and as raw bytes, or provoke a failure and look at what is left in the folder.
// The drop tests check which files disappear and that a table in use is refused. The source must
// be closed before a drop, because an open table makes it fail with InUse.
class TableMaintenance : public ScratchFolder {
protected:
    void SetUp() override {
        source = file("roads.dbf");
        // The memo fields are mixed in with the others, so leaving them out moves what follows:
        // len is at index 2 here and at index 1 in the copy, at another offset in the record.
        TableFile::create(source, {FieldDef::character("name", 12), FieldDef::memo("notes"), FieldDef::numeric("len", 7, 3),
                                   FieldDef::date("opened"), FieldDef::memo("history"), FieldDef::logical("open")},
                          CreateOptions{});
        auto t = TableFile::open(source);
        const FieldList& f = t->fields();
        struct Row {
            const char* name;
            const char* len;
            QDate opened;
            bool open;
            bool deleted;
        };
        // Between them the rows hold characters outside ASCII, a null date, an empty number text
        // and one deleted record, number 2, which the copy test reads back by its number.
        const Row rows[] = {{"Straße 7", "12.345", QDate(2020, 5, 1), true, false},
                            {"Old € road", "0.500", QDate(), false, true},
                            {"Dorfweg", "", QDate(1999, 1, 31), false, false}};
        for (const Row& row : rows) {
            QByteArray r = t->blankRecord();
            codec::writeText(r.data(), f[0], t->codePage(), QString::fromUtf8(row.name));
            // The memo is written first, because the record holds only the block that writeMemo
            // returns for it.
            codec::writeMemoBlock(r.data(), f[1], t->writeMemo(QByteArray("a memo that stays behind")));
            codec::writeNumber(r.data(), f[2], Decimal::parse(row.len));
            codec::writeDate(r.data(), f[3], row.opened);
            codec::writeMemoBlock(r.data(), f[4], t->writeMemo(QByteArray(200, 'h')));
            codec::writeLogical(r.data(), f[5], row.open);
            codec::setDeleted(r.data(), row.deleted);
            t->appendRecord(r.constData());
        }
    }
    fs::path source;
};

TEST_F(TableMaintenance, ACopyWithoutMemosKeepsEveryOtherFieldAndRecord) {
    const fs::path copy = file("_copy.dbf");
    TableFile::copyWithoutMemos(source, copy);
    EXPECT_FALSE(fs::exists(file("_copy.fpt"))) << "a table without memo fields needs no memo file";

    // Both are opened read-only because a writable open repairs a wrong header count, which would
    // hide a mistake of the copy from the raw byte checks below.
    auto src = TableFile::open(source, OpenMode::Shared, true);
    auto dst = TableFile::open(copy, OpenMode::Shared, true);
    EXPECT_FALSE(dst->hasMemo());
    // The field bytes are compared undecoded further down, and equal bytes mean equal text only
    // under the same code page.
    EXPECT_EQ(dst->header().codePageByte, src->header().codePageByte);
    ASSERT_EQ(dst->fields().size(), 4u);
    const char* names[] = {"NAME", "LEN", "OPENED", "OPEN"};
    for (size_t i = 0; i < 4; ++i) {
        const FieldDef& d = dst->fields()[i];
        const FieldDef& s = src->fields()[size_t(src->fieldIndex(names[i]))];
        EXPECT_EQ(d.name, names[i]);
        EXPECT_EQ(d.type, s.type);
        EXPECT_EQ(d.length, s.length);
        EXPECT_EQ(d.decimals, s.decimals);
    }
    ASSERT_EQ(dst->recordCount(), 3u);
    const std::string bytes = readBytes(copy);
    EXPECT_EQ(le32(bytes, 4), 3u);
    // The widths 12, 7, 8 and 1 plus the deletion flag make a 29-byte record, so 87 bytes of
    // records follow the header, then one end-of-file byte.
    EXPECT_EQ(bytes.size(), dst->header().headerLength + 3u * dst->header().recordLength + 1);
    EXPECT_EQ(bytes.back(), 0x1A);
    for (uint32_t recno = 1; recno <= 3; ++recno) {
        SCOPED_TRACE(recno);
        const QByteArray s = src->readRecord(recno);
        const QByteArray d = dst->readRecord(recno);
        EXPECT_EQ(codec::isDeleted(d.constData()), codec::isDeleted(s.constData()));
        for (size_t i = 0; i < 4; ++i) {
            const FieldDef& df = dst->fields()[i];
            const FieldDef& sf = src->fields()[size_t(src->fieldIndex(df.name))];
            // Each side uses its own offset: LEN directly follows NAME in the copy, but in the
            // source the notes field lies between them.
            EXPECT_EQ(d.mid(df.offset, df.length), s.mid(sf.offset, sf.length)) << df.name;
        }
    }
    // One name is also decoded, to show that the copied bytes still read as the original text. It
    // has ten characters in a field of twelve, hence the trim.
    EXPECT_EQ(codec::readText(dst->readRecord(2).constData(), dst->fields()[0], dst->codePage()).trimmed(),
              QStringLiteral("Old € road"));
    EXPECT_TRUE(codec::isDeleted(dst->readRecord(2).constData()));
}

TEST_F(TableMaintenance, ACopyThatCannotBeMadeLeavesNoHalfTableBehind) {
    // Only memo fields: nothing to copy.
    const fs::path memoOnly = file("memos.dbf");
    TableFile::create(memoOnly, {FieldDef::memo("notes")});
    const DbfError none = errorOf([&] { TableFile::copyWithoutMemos(memoOnly, file("_a.dbf")); });
    EXPECT_EQ(none.kind(), DbfError::Kind::Invalid);
    EXPECT_NE(std::string(none.what()).find("memos.dbf"), std::string::npos) << none.what();
    EXPECT_FALSE(fs::exists(file("_a.dbf")));

    // A damaged source: no copy is left.
    const std::string original = readBytes(source);
    // The main header and six field descriptors, 32 bytes each, need 224 bytes, so a file of 40
    // ends inside the first descriptor.
    fs::resize_file(source, 40);
    EXPECT_EQ(errorOf([&] { TableFile::copyWithoutMemos(source, file("_b.dbf")); }).kind(), DbfError::Kind::Damaged);
    EXPECT_FALSE(fs::exists(file("_b.dbf")));
    // The source must be whole again, or the next case could fail for the damage instead of the
    // existing target.
    writeBytes(source, original);

    // An existing target belongs to someone else and stays as it was.
    writeBytes(file("_c.dbf"), "not ours");
    EXPECT_EQ(errorOf([&] { TableFile::copyWithoutMemos(source, file("_c.dbf")); }).kind(), DbfError::Kind::Invalid);
    EXPECT_EQ(readBytes(file("_c.dbf")), "not ours");

    // A missing source.
    EXPECT_EQ(errorOf([&] { TableFile::copyWithoutMemos(file("nothere.dbf"), file("_d.dbf")); }).kind(),
              DbfError::Kind::Io);
    EXPECT_FALSE(fs::exists(file("_d.dbf")));
}

TEST_F(TableMaintenance, AnEmptyTableCopiesToAnEmptyTable) {
    const fs::path empty = file("empty.dbf");
    TableFile::create(empty, {FieldDef::character("k", 3), FieldDef::memo("m")});
    TableFile::copyWithoutMemos(empty, file("_e.dbf"));
    auto t = TableFile::open(file("_e.dbf"));
    EXPECT_EQ(t->recordCount(), 0u);
    EXPECT_EQ(readBytes(file("_e.dbf")).back(), 0x1A);
}

TEST_F(TableMaintenance, DropRemovesTheTableWithItsMemoAndIndexFilesOnly) {
    // Companions written by other programs may differ in case.
    for (const char* companion : {"ROADS.CDX", "roads.idx", "Roads.mdx", "roads.ntx"})
        writeBytes(file(companion), "index");
    // Near misses: a longer base name, the right base name with a foreign extension, an extra
    // extension after .dbf, and an index file whose name merely ends in the table's.
    for (const char* unrelated : {"roads2.dbf", "roads.txt", "roads.dbf.bak", "myroads.cdx"})
        writeBytes(file(unrelated), "keep");
    TableFile::drop(file("ROADS.DBF"));
    // The memo file in this list was made by SetUp, the index files by the loop above.
    for (const char* gone : {"roads.dbf", "roads.fpt", "ROADS.CDX", "roads.idx", "Roads.mdx", "roads.ntx"})
        EXPECT_FALSE(fs::exists(file(gone))) << gone;
    for (const char* kept : {"roads2.dbf", "roads.txt", "roads.dbf.bak", "myroads.cdx"})
        EXPECT_TRUE(fs::exists(file(kept))) << kept;
}

TEST_F(TableMaintenance, ATableInUseIsNotDropped) {
    for (OpenMode mode : {OpenMode::Shared, OpenMode::Exclusive}) {
        SCOPED_TRACE(mode == OpenMode::Shared ? "shared" : "exclusive");
        // The shared pass opens read-only, so even a user who cannot write keeps the table from
        // being dropped.
        auto t = TableFile::open(source, mode, mode == OpenMode::Shared);
        const DbfError e = errorOf([&] { TableFile::drop(source); });
        EXPECT_EQ(e.kind(), DbfError::Kind::InUse);
        EXPECT_NE(std::string(e.what()).find("roads.dbf"), std::string::npos) << e.what();
        EXPECT_TRUE(fs::exists(source));
        // The memo file is checked too, since a refusal that came after the first deletion would
        // leave half a table.
        EXPECT_TRUE(fs::exists(file("roads.fpt"))) << "nothing is removed";
    }
    // Each pass closed its table at the end of the loop body, so nothing holds the file now.
    TableFile::drop(source);
    EXPECT_FALSE(fs::exists(source));
    EXPECT_NO_THROW(TableFile::drop(source)) << "a table that is gone is dropped already";
}

} // namespace
