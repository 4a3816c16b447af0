/*
 * Drives TableFile in a scratch folder and judges the result from two sides: the raw bytes of the
 * files, and what TableFile reads back, often through a second open. A record is built in memory
 * first: blankRecord gives the buffer, the codec functions fill it field by field, and
 * appendRecord or writeRecord hands over the whole buffer. Memo text has to go before its record,
 * because the record holds just the block number that writeMemo returns. Record numbers start at
 * 1, and byte 0 of a record is its deletion flag, so field offsets start at 1.
 */
#include "dbf/dbf_error.h"
#include "dbf/field_codec.h"
#include "dbf/table_file.h"

#include "dbf_test_support.h"

#include <gtest/gtest.h>

#include <QDate>
#include <filesystem>

using namespace dbf;
using namespace dbf::test;
namespace fs = std::filesystem;

namespace {

// Nothing is checked here, so a test can also declare a length the type does not allow, such as a
// Date of 6. The offset is left alone; tests take offsets from the fields of an opened table.
FieldDef typed(const char* name, FieldType type, int length, int decimals = 0) {
    FieldDef f;
    f.name = name;
    f.type = type;
    f.length = length;
    f.decimals = decimals;
    return f;
}

// Tests reach these fields by position, f[0] to f[10], so a new type belongs at the end. Positions
// 5 and 10 both hold memo block numbers.
FieldList everyType() {
    return {
        FieldDef::character("name", 20),
        FieldDef::numeric("amt", 10, 3),
        typed("rate", FieldType::Float, 12, 4),
        FieldDef::date("opened"),
        FieldDef::logical("active"),
        FieldDef::memo("notes"),
        typed("cnt", FieldType::Integer, 4),
        typed("dbl", FieldType::Double, 8, 2),
        typed("cur", FieldType::Currency, 8),
        typed("stamp", FieldType::DateTime, 8),
        typed("pict", FieldType::General, 4),
    };
}

class TableFileTest : public ScratchFolder {};

TEST_F(TableFileTest, CreatesA0x30TableWithBacklinkCodePageAndMemoFlag) {
    const fs::path path = file("roads.dbf");
    TableFile::create(path, {FieldDef::character("name", 10), FieldDef::numeric("amt", 8, 2), FieldDef::date("opened"),
                             FieldDef::logical("ok"), FieldDef::memo("notes")});
    const std::string b = readBytes(path);
    // File header, five field descriptors of 32 bytes, the 0x0D terminator and the backlink area:
    // 32 + 160 + 1 + 263 = 456. An empty table adds only the end-of-file byte, which makes 457.
    const size_t headerLength = 32 + 32 * 5 + 1 + 263;
    ASSERT_EQ(b.size(), headerLength + 1);
    EXPECT_EQ(uint8_t(b[0]), 0x30);
    EXPECT_EQ(uint8_t(b[1]), QDate::currentDate().year() - 1900);
    EXPECT_EQ(le32(b, 4), 0u);
    EXPECT_EQ(le16(b, 8), headerLength);
    // The deletion flag and the five field widths: 1 + 10 + 8 + 8 + 1 + 4 = 32.
    EXPECT_EQ(le16(b, 10), 1 + 10 + 8 + 8 + 1 + 4);
    EXPECT_EQ(uint8_t(b[28]), 0x02) << "memo flag";
    EXPECT_EQ(uint8_t(b[29]), 0x03) << "Windows-1252";
    // The field was declared as "name" and is stored in upper case. The explicit length of 5
    // brings the terminating zero into the comparison.
    EXPECT_EQ(b.substr(32, 5), std::string("NAME\0", 5));
    EXPECT_EQ(b[32 + 11], 'C');
    // The second descriptor starts at byte 64 and keeps its field's offset at byte 12. The value
    // is 11 because the flag takes 1 byte and the first field 10.
    EXPECT_EQ(le32(b, 32 + 32 + 12), 11u) << "offset of the second field";
    EXPECT_EQ(uint8_t(b[32 + 32 + 16]), 8);
    EXPECT_EQ(uint8_t(b[32 + 32 + 17]), 2);
    EXPECT_EQ(b[32 + 32 * 5], 0x0D);
    EXPECT_EQ(b.substr(32 + 32 * 5 + 1, 263), std::string(263, '\0'));
    EXPECT_EQ(b.back(), 0x1A);

    const std::string memo = readBytes(file("roads.fpt"));
    ASSERT_EQ(memo.size(), 512u);
    // Numbers in the memo header are big-endian, unlike those in the table header. Eight blocks of
    // 64 bytes are 512, so the first free block starts exactly where the header ends.
    EXPECT_EQ(memo.substr(0, 8), std::string("\0\0\0\x08\0\0\0\x40", 8)) << "next free block 8 of 64 bytes";

    // Without a memo field the flag stays clear and no companion file is made.
    TableFile::create(file("plain.dbf"), {FieldDef::character("name", 10)});
    EXPECT_EQ(uint8_t(readBytes(file("plain.dbf"))[28]), 0x00);
    EXPECT_FALSE(fs::exists(file("plain.fpt")));

    auto t = TableFile::open(path);
    EXPECT_EQ(t->fields().size(), 5u);
    EXPECT_EQ(t->fields()[0].name, "NAME");
    EXPECT_EQ(t->fields()[1].offset, 11);
    EXPECT_EQ(t->recordCount(), 0u);
    EXPECT_TRUE(t->hasMemo());
    EXPECT_FALSE(t->readOnly());
    EXPECT_EQ(t->codePage().number(), 1252);
    EXPECT_EQ(t->displayName(), "roads.dbf");
}

TEST_F(TableFileTest, CreateRefusesWhatCannotBeATable) {
    TableFile::create(file("taken.dbf"), {FieldDef::character("a", 1)});
    struct Case {
        const char* label;
        std::string name;
        FieldList fields;
        DbfError::Kind kind;
    };
    // Each case breaks one rule, so a failure points at that rule. "elevenchars" has 11
    // characters, "a" and "A" count as the same name, and a numeric of width 4 with 4 decimals has
    // no room for the decimal point.
    const Case cases[] = {
        {"exists", "taken.dbf", {FieldDef::character("a", 1)}, DbfError::Kind::Invalid},
        {"exists in another case", "TAKEN.DBF", {FieldDef::character("a", 1)}, DbfError::Kind::Invalid},
        {"no fields", "t1.dbf", {}, DbfError::Kind::Invalid},
        {"long name", "t2.dbf", {FieldDef::character("elevenchars", 1)}, DbfError::Kind::Invalid},
        {"bad name", "t3.dbf", {FieldDef::character("1abc", 1)}, DbfError::Kind::Invalid},
        {"twice", "t4.dbf", {FieldDef::character("a", 1), FieldDef::character("A", 2)}, DbfError::Kind::Invalid},
        {"wide text", "t5.dbf", {FieldDef::character("a", 255)}, DbfError::Kind::Invalid},
        {"decimals", "t6.dbf", {FieldDef::numeric("a", 4, 4)}, DbfError::Kind::Invalid},
        {"date length", "t7.dbf", {typed("d", FieldType::Date, 6)}, DbfError::Kind::Invalid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        DbfError e = errorOf([&] { TableFile::create(file(c.name), c.fields); });
        EXPECT_EQ(e.kind(), c.kind) << e.what();
        // These two names refer to the table made at the top of the test, so finding a file there
        // would not mean that a refused create left one.
        if (c.name != "taken.dbf" && c.name != "TAKEN.DBF") {
            EXPECT_FALSE(fs::exists(file(c.name))) << "nothing left behind";
        }
    }
    // The field list is valid here, so the refusal can come only from the version, and its kind is
    // Unsupported rather than Invalid.
    CreateOptions version03;
    version03.version = 0x03;
    EXPECT_EQ(errorOf([&] { TableFile::create(file("t8.dbf"), {FieldDef::character("a", 1)}, version03); }).kind(),
              DbfError::Kind::Unsupported);
    // Fixed-length types may be declared without a length.
    TableFile::create(file("t9.dbf"), {typed("d", FieldType::Date, 0), typed("n", FieldType::Integer, 0)});
    // The missing lengths are filled in as 8 for the date and 4 for the integer, giving 13 with
    // the deletion flag.
    EXPECT_EQ(TableFile::open(file("t9.dbf"))->header().recordLength, 1 + 8 + 4);
}

TEST_F(TableFileTest, EveryFieldTypeRoundTripsThroughTheFile) {
    const fs::path path = file("every.dbf");
    TableFile::create(path, everyType());
    // 13 characters repeated 40 times make 520, one byte each in Windows-1252, so the memo needs
    // more than eight blocks of 64 bytes.
    const QString longText = QString("Café Ñandú € ").repeated(40);
    const QDateTime stamp(QDate(2023, 1, 2), QTime(3, 4, 5, 600));
    {
        // This object is gone before the table is opened again below, so the values compared there
        // come from the files and not from the writer's memory.
        auto t = TableFile::open(path);
        const FieldList& f = t->fields();
        QByteArray r = t->blankRecord();
        // One pointer serves all the writes because r is neither resized nor copied until the
        // record is appended; either could move the buffer.
        char* p = r.data();
        codec::writeText(p, f[0], t->codePage(), QStringLiteral("Café Ñandú €"));
        codec::writeNumber(p, f[1], Decimal::parse("-123.456"));
        codec::writeNumber(p, f[2], Decimal::parse("3.1416"));
        codec::writeDate(p, f[3], QDate(2024, 2, 29));
        codec::writeLogical(p, f[4], true);
        codec::writeMemoBlock(p, f[5], t->writeMemo(t->codePage().encode(longText)));
        codec::writeNumber(p, f[6], Decimal::fromInt(-42));
        codec::writeNumber(p, f[7], Decimal::parse("2.5"));
        codec::writeNumber(p, f[8], Decimal::parse("1234.5678"));
        codec::writeDateTime(p, f[9], stamp);
        // The explicit length is needed because the data starts with a zero byte, which would end
        // a plain C string at once.
        codec::writeMemoBlock(p, f[10], t->writeMemo(QByteArray("\x00\x01\x02binary", 9)));
        EXPECT_EQ(t->appendRecord(p), 1u);
        // A record with no field set, read back below to see what empty values look like.
        EXPECT_EQ(t->appendRecord(t->blankRecord().constData()), 2u);
    }
    auto t = TableFile::open(path);
    ASSERT_EQ(t->recordCount(), 2u);
    const FieldList& f = t->fields();
    const QByteArray r = t->readRecord(1);
    const char* p = r.constData();
    EXPECT_EQ(codec::readText(p, f[0], t->codePage()).trimmed(), QStringLiteral("Café Ñandú €"));
    EXPECT_EQ(codec::readNumber(p, f[1])->toString(), "-123.456");
    EXPECT_EQ(codec::readNumber(p, f[2])->toString(), "3.1416");
    EXPECT_EQ(codec::readDate(p, f[3]), QDate(2024, 2, 29));
    EXPECT_EQ(codec::readLogical(p, f[4]), true);
    // decode takes a pointer and a length, so the memo is read twice. The temporary behind the
    // pointer lives until the whole expression has been evaluated.
    EXPECT_EQ(t->codePage().decode(t->readMemo(codec::readMemoBlock(p, f[5])).constData(),
                                   int(t->readMemo(codec::readMemoBlock(p, f[5])).size())),
              longText);
    // An Integer field has no decimals, so the units are the value itself.
    EXPECT_EQ(codec::readNumber(p, f[6])->units(), -42);
    EXPECT_EQ(codec::readNumber(p, f[7])->toString(), "2.5");
    EXPECT_EQ(codec::readNumber(p, f[8])->toString(), "1234.5678");
    EXPECT_EQ(codec::readDateTime(p, f[9]), stamp);
    EXPECT_EQ(t->readMemo(codec::readMemoBlock(p, f[10])), QByteArray("\x00\x01\x02binary", 9));

    // Emptiness depends on how a type is stored. Numeric, date and logical fields are blank text
    // and read as no value, while Integer and Double are zero bytes and read as the number 0. Memo
    // block 0 means no memo, and reading it gives empty data instead of an error.
    const QByteArray blank = t->readRecord(2);
    const char* q = blank.constData();
    EXPECT_EQ(codec::readText(q, f[0], t->codePage()), QString(20, ' '));
    EXPECT_FALSE(codec::readNumber(q, f[1]).has_value());
    EXPECT_TRUE(codec::readDate(q, f[3]).isNull());
    EXPECT_FALSE(codec::readLogical(q, f[4]).has_value());
    EXPECT_EQ(codec::readMemoBlock(q, f[5]), 0u);
    EXPECT_EQ(codec::readNumber(q, f[6])->units(), 0);
    EXPECT_TRUE(codec::readNumber(q, f[7])->isZero());
    EXPECT_TRUE(codec::readDateTime(q, f[9]).isNull());
    EXPECT_TRUE(t->readMemo(0).isEmpty());
}

TEST_F(TableFileTest, AppendWritesRecordEndMarkerCountAndDate) {
    const fs::path path = file("log.dbf");
    TableFile::create(path, {FieldDef::character("msg", 5)});
    // 0x50 is 80, so the header says 1 January 1980. Without this, create would already have
    // stamped today's date and the check below could pass even if append never touched it.
    patchBytes(path, 1, std::string("\x50\x01\x01", 3)); // an old date
    auto t = TableFile::open(path);
    QByteArray r = t->blankRecord();
    for (const char* msg : {"one", "two", "three"}) {
        codec::writeText(r.data(), t->fields()[0], t->codePage(), msg);
        t->appendRecord(r.constData());
    }
    const std::string b = readBytes(path);
    const size_t hl = t->header().headerLength;
    // Each record is 6 bytes, the flag and 5 characters, and one end marker follows the last: each
    // append has overwritten the marker before it.
    ASSERT_EQ(b.size(), hl + 3 * 6 + 1);
    EXPECT_EQ(le32(b, 4), 3u);
    EXPECT_EQ(b.substr(hl, 18), " one   two   three");
    EXPECT_EQ(b.back(), 0x1A);
    const QDate today = QDate::currentDate();
    const std::string stamp{char(today.year() - 1900), char(today.month()), char(today.day())};
    EXPECT_EQ(b.substr(1, 3), stamp);
    EXPECT_EQ(t->header().recordCount, 3u);
    EXPECT_EQ(t->header().year, today.year());
}

TEST_F(TableFileTest, RecordsAppendedAtOnceFollowTheLastWithOneEndMarker) {
    const fs::path path = file("batch.dbf");
    TableFile::create(path, {FieldDef::character("msg", 5)});
    auto t = TableFile::open(path);
    QByteArray r = t->blankRecord();
    codec::writeText(r.data(), t->fields()[0], t->codePage(), "one");
    t->appendRecord(r.constData());
    QByteArray batch;
    // The buffer is reused, so writeText must pad to the field's width: "four" written over
    // "three" has to leave "four " and not "foure".
    for (const char* msg : {"two", "three", "four"}) {
        codec::writeText(r.data(), t->fields()[0], t->codePage(), msg);
        batch.append(r);
    }
    // The result is the number of the first record added, 2 here, and the other two follow it.
    EXPECT_EQ(t->appendRecords(batch.constData(), 3), 2u);
    // With a count of zero the result is the number the next record would get, 4 + 1. The size and
    // count checks below show that the file did not grow.
    EXPECT_EQ(t->appendRecords(batch.constData(), 0), 5u) << "nothing to add writes nothing";
    const std::string b = readBytes(path);
    const size_t hl = t->header().headerLength;
    ASSERT_EQ(b.size(), hl + 4 * 6 + 1);
    EXPECT_EQ(le32(b, 4), 4u);
    EXPECT_EQ(b.substr(hl, 24), " one   two   three four ");
    EXPECT_EQ(b.back(), 0x1A);
    EXPECT_EQ(t->recordCount(), 4u);
    EXPECT_EQ(t->readRecord(4).mid(1, 4), QByteArray("four"));
}

TEST_F(TableFileTest, DeleteAndRecallKeepTheRecord) {
    const fs::path path = file("d.dbf");
    TableFile::create(path, {FieldDef::character("v", 3)});
    {
        auto t = TableFile::open(path);
        QByteArray r = t->blankRecord();
        for (const char* v : {"a", "b", "c"}) {
            codec::writeText(r.data(), t->fields()[0], t->codePage(), v);
            t->appendRecord(r.constData());
        }
        // The lock comes before the read, so the buffer that is changed and written back cannot
        // miss another user's edit made in between.
        ASSERT_TRUE(t->lockRecord(2));
        QByteArray two = t->readRecord(2);
        // Deleting changes only the flag in the buffer. The record keeps its number and its text,
        // which is why the count stays 3 below and clearing the flag is enough to recall it.
        codec::setDeleted(two.data(), true);
        t->writeRecord(2, two.constData());
        t->unlockRecord(2);
    }
    {
        auto t = TableFile::open(path);
        EXPECT_EQ(t->recordCount(), 3u);
        EXPECT_FALSE(codec::isDeleted(t->readRecord(1).constData()));
        QByteArray two = t->readRecord(2);
        EXPECT_TRUE(codec::isDeleted(two.constData()));
        EXPECT_EQ(codec::readText(two.constData(), t->fields()[0], t->codePage()), "b  ");
        codec::setDeleted(two.data(), false);
        t->writeRecord(2, two.constData());
    }
    auto t = TableFile::open(path);
    EXPECT_FALSE(codec::isDeleted(t->readRecord(2).constData()));
}

TEST_F(TableFileTest, BlankRecordZeroesBinaryFields) {
    TableFile::create(file("b.dbf"), everyType());
    auto t = TableFile::open(file("b.dbf"));
    const QByteArray r = t->blankRecord();
    ASSERT_EQ(r.size(), t->header().recordLength);
    for (const FieldDef& f : t->fields()) {
        // Memo and General belong here because they hold a binary block number. Float does not:
        // like Numeric, it is stored as text and is blank when filled with spaces.
        const bool binary = f.type == FieldType::Integer || f.type == FieldType::Double || f.type == FieldType::Currency
            || f.type == FieldType::DateTime || f.type == FieldType::Memo || f.type == FieldType::General;
        EXPECT_EQ(r.mid(f.offset, f.length), QByteArray(f.length, binary ? '\0' : ' ')) << f.name;
    }
    // The loop starts at the first field's offset, 1, so the deletion flag needs its own check. A
    // space means not deleted.
    EXPECT_EQ(r[0], ' ');
}

TEST_F(TableFileTest, FieldsAreFoundWithoutRegardToCase) {
    TableFile::create(file("f.dbf"), {FieldDef::character("RoadName", 10), FieldDef::numeric("km", 5)});
    auto t = TableFile::open(file("f.dbf"));
    EXPECT_EQ(t->fieldIndex("roadname"), 0);
    EXPECT_EQ(t->fieldIndex("KM"), 1);
    EXPECT_EQ(t->fieldIndex("missing"), -1);
}

TEST_F(TableFileTest, RefusesRecordNumbersOutOfRangeAndWritesWhenReadOnly) {
    TableFile::create(file("r.dbf"), {FieldDef::character("v", 3)});
    {
        auto t = TableFile::open(file("r.dbf"));
        t->appendRecord(t->blankRecord().constData());
        // Room for one record: the flag and 3 characters.
        char buf[4];
        EXPECT_EQ(errorOf([&] { t->readRecord(0, buf); }).kind(), DbfError::Kind::Invalid);
        // The table has one record, so 2 is the first number past the end, as 0 is the one before
        // the start.
        DbfError e = errorOf([&] { t->readRecord(2, buf); });
        EXPECT_EQ(e.kind(), DbfError::Kind::Invalid);
        EXPECT_NE(std::string(e.what()).find("r.dbf"), std::string::npos) << e.what();
        // A write just past the end is refused, not taken as an append.
        EXPECT_EQ(errorOf([&] { t->writeRecord(2, buf); }).kind(), DbfError::Kind::Invalid);
    }
    auto ro = TableFile::open(file("r.dbf"), OpenMode::Shared, /*readOnly=*/true);
    EXPECT_TRUE(ro->readOnly());
    EXPECT_FALSE(ro->readOnlyReason().empty());
    // Reading still works, and record 1 exists, so the refusals below come from the read-only
    // state and not from the record number.
    const QByteArray r = ro->readRecord(1);
    EXPECT_EQ(errorOf([&] { ro->writeRecord(1, r.constData()); }).kind(), DbfError::Kind::ReadOnly);
    EXPECT_EQ(errorOf([&] { ro->appendRecord(r.constData()); }).kind(), DbfError::Kind::ReadOnly);
    EXPECT_EQ(errorOf([&] { ro->lockRecord(1); }).kind(), DbfError::Kind::ReadOnly);
}

TEST_F(TableFileTest, StructuralIndexMakesTheTableReadOnly) {
    TableFile::create(file("a.dbf"), {FieldDef::character("v", 3)});
    TableFile::create(file("b.dbf"), {FieldDef::character("v", 3)});
    // The two tables show one sign of an index each: a.dbf has a companion file, its name in
    // another case, with no flag in the header; b.dbf has bit 0x01 set in header byte 28 with no
    // such file. Either is enough, and neither open passes a key supplier.
    writeBytes(file("A.CDX"), "index");
    patchBytes(file("b.dbf"), 28, "\x01");

    auto a = TableFile::open(file("a.dbf"));
    EXPECT_TRUE(a->readOnly());
    EXPECT_NE(a->readOnlyReason().find("A.CDX"), std::string::npos) << a->readOnlyReason();
    DbfError e = errorOf([&] { a->appendRecord(a->blankRecord().constData()); });
    EXPECT_EQ(e.kind(), DbfError::Kind::ReadOnly);
    EXPECT_NE(std::string(e.what()).find("structural index"), std::string::npos) << e.what();

    auto b = TableFile::open(file("b.dbf"));
    EXPECT_TRUE(b->readOnly());
    EXPECT_NE(b->readOnlyReason().find("structural index"), std::string::npos) << b->readOnlyReason();
}

TEST_F(TableFileTest, CompanionFilesAreMatchedWithoutRegardToCase) {
    TableFile::create(file("rdmast.dbf"), {FieldDef::character("name", 10), FieldDef::memo("notes")});
    {
        auto t = TableFile::open(file("rdmast.dbf"));
        QByteArray r = t->blankRecord();
        codec::writeMemoBlock(r.data(), t->fields()[1], t->writeMemo("memo text"));
        t->appendRecord(r.constData());
    }
    // After the renames the table and its memo differ in case from each other and from the name
    // opened below. The paths returned carry the names as they are on disk, not as they were asked
    // for.
    fs::rename(file("rdmast.dbf"), file("RDMAST.DBF"));
    fs::rename(file("rdmast.fpt"), file("rdmast.FPT"));
    EXPECT_EQ(TableFile::memoPathFor(file("RDMAST.DBF")).filename(), "rdmast.FPT");
    auto t = TableFile::open(file("rdmast.dbf")); // the table itself is found too
    EXPECT_EQ(t->path().filename(), "RDMAST.DBF");
    EXPECT_EQ(t->readMemo(codec::readMemoBlock(t->readRecord(1).constData(), t->fields()[1])), "memo text");
    // When nothing matches, the path is empty instead of a guess at a name.
    EXPECT_TRUE(TableFile::memoPathFor(file("none.dbf")).empty());
}

TEST_F(TableFileTest, ScansForwardsBackwardsAndAtRandomReadTheRightRecords) {
    const fs::path path = file("scan.dbf");
    TableFile::create(path, {FieldDef::numeric("n", 6), FieldDef::character("pad", 200)});
    auto t = TableFile::open(path);
    QByteArray r = t->blankRecord();
    const uint32_t n = 3000;
    for (uint32_t i = 1; i <= n; ++i) {
        codec::writeNumber(r.data(), t->fields()[0], Decimal::fromInt(i));
        t->appendRecord(r.constData());
    }
    // Each call overwrites r, so after a scan it holds the last record read.
    auto numberAt = [&](uint32_t recno) {
        t->readRecord(recno, r.data());
        return codec::readNumber(r.constData(), t->fields()[0])->units();
    };
    for (uint32_t i = 1; i <= n; ++i)
        ASSERT_EQ(numberAt(i), i);
    // The counter is unsigned: the loop has to stop at 1, since a test for >= 0 would always hold.
    for (uint32_t i = n; i >= 1; --i)
        ASSERT_EQ(numberAt(i), i);
    for (uint32_t k = 0; k < 1000; ++k) {
        // 7919 and 3000 share no factor, so the 1000 reads hit 1000 different records in a jumping
        // order: 1, 1920, 839 and so on.
        const uint32_t i = (k * 7919) % n + 1;
        ASSERT_EQ(numberAt(i), i);
    }
    // A write through this object is seen by the next read of a cached record.
    codec::writeNumber(r.data(), t->fields()[0], Decimal::fromInt(999999));
    // The whole buffer replaces record 10. The padding is blank in each record, so only the number
    // changes.
    t->writeRecord(10, r.constData());
    EXPECT_EQ(numberAt(10), 999999);
    // The neighbour must still read as before, which would fail if the write had landed at a wrong
    // offset or spilled over.
    EXPECT_EQ(numberAt(11), 11);
}

} // namespace
