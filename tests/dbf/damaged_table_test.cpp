// Damaged files give a DbfError that names the file and says what is wrong; nothing crashes
// and nothing reads as a wrong value.

#include "dbf/dbf_error.h"
#include "dbf/field_codec.h"
#include "dbf/table_file.h"

#include "dbf_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace dbf;
using namespace dbf::test;
namespace fs = std::filesystem;

namespace {

// Starts each test with an undamaged crash.dbf of three records and its crash.fpt, closed before
// the test patches bytes. A record is 28 bytes: the deletion mark at 0, name at 1, qty at 11,
// opened at 16 and the 4-byte memo block number at 24; the offset sums in the tests follow from
// this.
class DamagedTable : public ScratchFolder {
public:
    void SetUp() override {
        table = file("crash.dbf");
        memo = file("crash.fpt");
        TableFile::create(table, {FieldDef::character("name", 10), FieldDef::numeric("qty", 5), FieldDef::date("opened"),
                                  FieldDef::memo("notes")});
        auto t = TableFile::open(table);
        headerLength = t->header().headerLength;
        recordLength = t->header().recordLength;
        QByteArray r = t->blankRecord();
        for (const char* name : {"first", "second", "third"}) {
            codec::writeText(r.data(), t->fields()[0], t->codePage(), name);
            // The text goes to the memo file first, since the record keeps only the block number
            // that writeMemo returns.
            codec::writeMemoBlock(r.data(), t->fields()[3], t->writeMemo(QByteArray("notes of ") + name));
            t->appendRecord(r.constData());
        }
    }

    // The table header and each field descriptor take 32 bytes, so i = 4, one past the last of the
    // four fields, gives 160, the place of the end marker.
    size_t descriptor(int i) const { return 32 + 32 * size_t(i); }
    // Record numbers start at 1. recno = 3 gives the header plus 56 bytes, and one past the last
    // record gives the place of the end-of-file byte.
    size_t recordOffset(uint32_t recno) const { return headerLength + (recno - 1) * size_t(recordLength); }
    void truncateTo(size_t size) { fs::resize_file(table, size); }

    static void expectError(const std::function<void()>& f, DbfError::Kind kind, const std::string& fileName,
                            const std::string& phrase) {
        // The error must name the right file both in its text and in file(), because a table with
        // memos consists of two.
        DbfError e = errorOf(f);
        EXPECT_EQ(e.kind(), kind) << e.what();
        EXPECT_NE(std::string(e.what()).find(fileName), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(phrase), std::string::npos) << e.what();
        EXPECT_EQ(e.file().find(fileName) != std::string::npos, true) << e.file();
    }

    fs::path table, memo;
    size_t headerLength = 0;
    size_t recordLength = 0;
};

TEST_F(DamagedTable, BrokenHeadersAreRefusedAtOpen) {
    struct Case {
        const char* label;
        std::function<void(DamagedTable&)> damage;
        DbfError::Kind kind;
        const char* phrase;
    };
    const std::string original = readBytes(table);
    const std::string originalMemo = readBytes(memo);
    // Offsets within a descriptor are 11 for the type, 16 for the length and 17 for the decimals.
    // Header length 0x0080 is 128, less than the 160 bytes that the header and four descriptors
    // take; qty is 5 wide, so 5 decimals leave no room for the point.
    const Case cases[] = {
        {"unknown version byte", [](DamagedTable& t) { patchBytes(t.table, 0, "\x04"); }, DbfError::Kind::Unsupported, "0x04"},
        {"file too short", [](DamagedTable& t) { t.truncateTo(20); }, DbfError::Kind::Damaged, "too short"},
        {"header length smaller than the descriptors",
         [](DamagedTable& t) { patchBytes(t.table, 8, std::string("\x80\x00", 2)); }, DbfError::Kind::Damaged,
         "smaller than"},
        {"record length not the sum of the fields",
         [](DamagedTable& t) { patchBytes(t.table, 10, le32Bytes(uint32_t(t.recordLength + 1)).substr(0, 2)); },
         DbfError::Kind::Damaged, "record length"},
        {"file shorter than its header", [](DamagedTable& t) { t.truncateTo(t.headerLength - 100); },
         DbfError::Kind::Damaged, "shorter than its header"},
        {"field list without its end marker", [](DamagedTable& t) { patchBytes(t.table, t.descriptor(4), "X"); },
         DbfError::Kind::Damaged, "field"},
        {"date field of the wrong length", [](DamagedTable& t) { patchBytes(t.table, t.descriptor(2) + 16, "\x07"); },
         DbfError::Kind::Damaged, "OPENED"},
        {"decimals as wide as the field", [](DamagedTable& t) { patchBytes(t.table, t.descriptor(1) + 17, "\x05"); },
         DbfError::Kind::Damaged, "QTY"},
        {"unknown field type", [](DamagedTable& t) { patchBytes(t.table, t.descriptor(0) + 11, "V"); },
         DbfError::Kind::Unsupported, "NAME"},
        {"memo file missing", [](DamagedTable& t) { fs::remove(t.memo); }, DbfError::Kind::Damaged, "memo file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Both files are put back each time, as a case may cut the table or remove the memo file.
        writeBytes(table, original);
        writeBytes(memo, originalMemo);
        c.damage(*this);
        expectError([&] { TableFile::open(table); }, c.kind, "crash.dbf", c.phrase);
    }
    writeBytes(table, original);
    writeBytes(memo, originalMemo);
    // Outside the list because the error has to name crash.fpt, not the table. Bytes 6 and 7 hold
    // the block size, and zero is refused at open.
    patchBytes(memo, 6, std::string("\0\0", 2));
    expectError([&] { TableFile::open(table); }, DbfError::Kind::Damaged, "crash.fpt", "block size");
}

// A crash mid-append leaves the start of a record at the end. Readers take the whole records
// and leave the rest; the first writable open cuts it off, so appends go on.
TEST_F(DamagedTable, ARecordCutShortAtTheEndIsIgnoredAndCutOffByAWriter) {
    truncateTo(recordOffset(3) + recordLength - 2); // the end-of-file byte and two bytes gone
    const std::string cut = readBytes(table);
    auto name = [](TableFile& t, uint32_t recno) {
        return codec::readText(t.readRecord(recno).constData(), t.fields()[0], t.codePage()).trimmed();
    };
    {
        auto reader = TableFile::open(table, OpenMode::Shared, /*readOnly=*/true);
        EXPECT_EQ(reader->recordCount(), 2u);
        EXPECT_EQ(name(*reader, 2), "second");
        EXPECT_EQ(name(*reader, 1), "first");
        // Beyond the count it is the number asked for that is wrong, hence Invalid and not
        // Damaged.
        EXPECT_EQ(errorOf([&] { reader->readRecord(3); }).kind(), DbfError::Kind::Invalid);
        EXPECT_EQ(readBytes(table), cut) << "a reader writes nothing";
    }
    auto t = TableFile::open(table);
    EXPECT_EQ(t->recordCount(), 2u);
    const std::string repaired = readBytes(table);
    ASSERT_EQ(repaired.size(), recordOffset(3) + 1);
    EXPECT_EQ(repaired.back(), 0x1A);
    // Comparing from byte 8 leaves out the record count in bytes 4 to 7, which the repair may
    // change and the line below checks by itself.
    EXPECT_EQ(repaired.substr(0, recordOffset(3)).substr(8), cut.substr(0, recordOffset(3)).substr(8))
        << "every whole record kept";
    EXPECT_EQ(le32(repaired, 4), 2u);

    QByteArray r = t->blankRecord();
    codec::writeText(r.data(), t->fields()[0], t->codePage(), "again");
    EXPECT_EQ(t->appendRecord(r.constData()), 3u);
    EXPECT_EQ(name(*t, 3), "again");
    EXPECT_EQ(readBytes(table).size(), recordOffset(4) + 1);
}

TEST_F(DamagedTable, MemoPointersThatLeadNowhereAreDamaged) {
    struct Case {
        const char* label;
        std::function<void(DamagedTable&, uint32_t block)> damage;
        const char* phrase;
    };
    // Block 100000 lies at byte 6400000 with blocks of 64 bytes; block 1 lies at byte 64, within
    // the memo file's header. The length is stored high byte first, four bytes into the block, so
    // 00 10 00 00 claims 1048576 bytes.
    const Case cases[] = {
        {"block past the end of the memo file",
         [](DamagedTable& t, uint32_t) { patchBytes(t.table, t.recordOffset(1) + 1 + 10 + 5 + 8, le32Bytes(100000)); },
         "past the end"},
        {"length past the end of the memo file",
         [](DamagedTable& t, uint32_t block) { patchBytes(t.memo, block * 64 + 4, std::string("\x00\x10\x00\x00", 4)); },
         "more than the memo file holds"},
        {"block inside the header",
         [](DamagedTable& t, uint32_t) { patchBytes(t.table, t.recordOffset(1) + 1 + 10 + 5 + 8, le32Bytes(1)); },
         "header"},
    };
    const std::string original = readBytes(table);
    const std::string originalMemo = readBytes(memo);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        writeBytes(table, original);
        writeBytes(memo, originalMemo);
        uint32_t block;
        {
            auto t = TableFile::open(table);
            // The block number is read from the undamaged copy and the table closed again before
            // the damage, which needs the number to find the memo.
            block = codec::readMemoBlock(t->readRecord(1).constData(), t->fields()[3]);
        }
        c.damage(*this, block);
        auto t = TableFile::open(table);
        // Read again because two of the cases change the pointer itself; opening and reading the
        // record still succeed, and the error comes from readMemo.
        const uint32_t now = codec::readMemoBlock(t->readRecord(1).constData(), t->fields()[3]);
        expectError([&] { t->readMemo(now); }, DbfError::Kind::Damaged, "crash.fpt", c.phrase);
        // The other records' memos still read.
        const uint32_t second = codec::readMemoBlock(t->readRecord(2).constData(), t->fields()[3]);
        EXPECT_EQ(t->readMemo(second), "notes of second");
    }
}

TEST_F(DamagedTable, ImpossibleFieldBytesAreDamagedNamingTheField) {
    // Same length as the fields, so just the contents are wrong: the record itself can be read,
    // and the codec throws when asked for the value.
    patchBytes(table, recordOffset(2) + 1 + 10, "12x45");
    patchBytes(table, recordOffset(2) + 1 + 10 + 5, "2023ab01");
    auto t = TableFile::open(table);
    const QByteArray r = t->readRecord(2);
    DbfError qty = errorOf([&] { codec::readNumber(r.constData(), t->fields()[1]); });
    EXPECT_EQ(qty.kind(), DbfError::Kind::Damaged);
    EXPECT_NE(std::string(qty.what()).find("QTY"), std::string::npos) << qty.what();
    DbfError opened = errorOf([&] { codec::readDate(r.constData(), t->fields()[2]); });
    EXPECT_EQ(opened.kind(), DbfError::Kind::Damaged);
    EXPECT_NE(std::string(opened.what()).find("OPENED"), std::string::npos) << opened.what();
}

} // namespace
