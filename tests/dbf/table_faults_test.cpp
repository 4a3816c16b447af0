// What other programs and a full disk leave in a table: bytes after the end-of-file byte, a
// record cut short, a write that runs out of room. The engine keeps every whole record, reads
// what peers read, and goes on appending.

#include "dbf/compound_index.h"
#include "dbf/dbf_error.h"
#include "dbf/field_codec.h"
#include "dbf/table_file.h"
#include "dbf/text_key.h"

#include "dbf_test_support.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>

using namespace dbf;
using namespace dbf::test;
namespace fs = std::filesystem;

namespace {

const char* const kPython = "/usr/bin/python3";

// The names dbfread (an independent reader) finds in a table, or nullopt when it is missing.
std::optional<QStringList> dbfreadNames(const fs::path& table) {
    if (!fs::exists(kPython))
        return std::nullopt;
    QProcess p;
    p.start(kPython, {"-c", "import sys\ntry:\n from dbfread import DBF\nexcept ImportError:\n sys.exit(3)\n"
                            "for r in DBF(sys.argv[1], ignore_missing_memofile=True):\n print(r['NAME'].strip())",
                      QString::fromStdString(table.string())});
    if (!p.waitForFinished(60000) || p.exitCode() == 3)
        return std::nullopt;
    return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// Files may grow only up to `limit` bytes while it lives; a write past it fails with EFBIG
// after writing what fits, as a full disk does.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit r = old_;
        r.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

class TableFaults : public ScratchFolder {
protected:
    void SetUp() override {
        table = file("roads.dbf");
        memo = file("roads.fpt");
        TableFile::create(table, {FieldDef::character("name", 200), FieldDef::memo("notes")});
        auto t = TableFile::open(table);
        headerLength = t->header().headerLength;
        recordLength = t->header().recordLength;
        for (int i = 1; i <= 3; ++i)
            append(*t, "road " + std::to_string(i));
    }

    uint32_t append(TableFile& t, const std::string& name, const QByteArray& notes = {}) {
        QByteArray r = t.blankRecord();
        codec::writeText(r.data(), t.fields()[0], t.codePage(), QString::fromStdString(name));
        if (notes.isEmpty())
            return t.appendRecord(r.constData());
        return t.appendRecord(r.data(), {{1, notes}});
    }

    static QStringList names(TableFile& t) {
        QStringList out;
        const uint32_t n = t.recordCount();
        for (uint32_t r = 1; r <= n; ++r)
            out << codec::readText(t.readRecord(r).constData(), t.fields()[0], t.codePage()).trimmed();
        return out;
    }

    size_t recordOffset(uint32_t recno) const { return headerLength + (recno - 1) * size_t(recordLength); }

    fs::path table, memo;
    size_t headerLength = 0, recordLength = 0;
};

TEST_F(TableFaults, BytesAfterTheEndOfFileByteAreNoRecordsAndTheNextAppendGoesOverThem) {
    const std::string clean = readBytes(table);
    ASSERT_EQ(clean.size(), recordOffset(4) + 1);
    std::string junkRecord(recordLength, 'x');
    junkRecord[0] = ' ';
    struct Case {
        const char* label;
        std::string tail; // after the end-of-file byte
    };
    const Case cases[] = {
        {"a doubled end-of-file byte", "\x1A"},
        {"fewer bytes than a record", "abc"},
        {"junk of a record's length", junkRecord},
        {"junk of two records' length", junkRecord + junkRecord},
    };
    const QStringList three = {"road 1", "road 2", "road 3"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        writeBytes(table, clean + c.tail);
        {
            auto reader = TableFile::open(table, OpenMode::Shared, /*readOnly=*/true);
            EXPECT_EQ(names(*reader), three);
        }
        auto t = TableFile::open(table);
        EXPECT_EQ(names(*t), three);
        EXPECT_EQ(append(*t, "road 4"), 4u);
        const std::string after = readBytes(table);
        EXPECT_EQ(after[recordOffset(5)], '\x1A') << "the data ends right after the new record";
        EXPECT_EQ(le32(after, 4), 4u);
        EXPECT_EQ(names(*t), (QStringList{"road 1", "road 2", "road 3", "road 4"}));
        auto again = TableFile::open(table, OpenMode::Shared, /*readOnly=*/true);
        EXPECT_EQ(names(*again), (QStringList{"road 1", "road 2", "road 3", "road 4"}));
        if (auto peer = dbfreadNames(table))
            EXPECT_EQ(*peer, (QStringList{"road 1", "road 2", "road 3", "road 4"})) << "the new record is visible to peers";
    }
}

TEST_F(TableFaults, AnAppendThatRunsOutOfRoomLeavesTheTableAsItWasAndLaterAppendsWork) {
    auto t = TableFile::open(table);
    auto peer = TableFile::open(table, OpenMode::Shared, /*readOnly=*/true);
    // Enough records that the table is the larger file: a limit just past its end leaves room
    // for a memo but not for a record.
    for (int i = 4; i <= 30; ++i)
        append(*t, "road " + std::to_string(i), "notes " + QByteArray::number(i));
    const std::string tableBefore = readBytes(table);
    const std::string memoBefore = readBytes(memo);
    ASSERT_GT(tableBefore.size(), memoBefore.size() + 200);
    struct Case {
        const char* label;
        rlim_t limit;
        QByteArray notes;
    };
    const Case cases[] = {
        {"the record does not fit", rlim_t(tableBefore.size() + recordLength / 2), {}},
        {"the record does not fit after its memo", rlim_t(tableBefore.size() + recordLength / 2), "a short memo"},
        {"the memo does not fit", rlim_t(tableBefore.size() + 2 * recordLength), QByteArray(20000, 'm')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        {
            FileSizeLimit full(c.limit);
            const DbfError e = errorOf([&] { append(*t, "lost", c.notes); });
            EXPECT_EQ(e.kind(), DbfError::Kind::Io) << e.what();
        }
        EXPECT_EQ(readBytes(table), tableBefore) << "no partial record left";
        EXPECT_EQ(readBytes(memo), memoBefore) << "no memo of a record never added";
        EXPECT_EQ(peer->refreshCount(), 30u);
    }
    EXPECT_EQ(append(*t, "road 31", "after the disk was freed"), 31u);
    EXPECT_EQ(peer->refreshCount(), 31u);
    EXPECT_EQ(t->readMemo(codec::readMemoBlock(peer->readRecord(31).constData(), peer->fields()[1])),
              "after the disk was freed");
}

// A changed memo goes to fresh blocks before the record that points to them: whoever still
// holds the old record finds the old text.
TEST_F(TableFaults, ARecordRewrittenWithAMemoLeavesTheOldVersionWhole) {
    auto t = TableFile::open(table);
    const uint32_t recno = append(*t, "road 4", "first version");
    const QByteArray oldRecord = t->readRecord(recno);
    const uint32_t oldBlock = codec::readMemoBlock(oldRecord.constData(), t->fields()[1]);
    QByteArray r = oldRecord;
    t->writeRecord(recno, r.data(), {{1, "second"}});
    const uint32_t newBlock = codec::readMemoBlock(t->readRecord(recno).constData(), t->fields()[1]);
    EXPECT_NE(newBlock, oldBlock);
    EXPECT_EQ(t->readMemo(newBlock), "second");
    EXPECT_EQ(t->readMemo(oldBlock), "first version");

    // A memo that cannot be written leaves the record and the memo file as they were.
    const std::string memoBefore = readBytes(memo);
    const QByteArray recordBefore = t->readRecord(recno);
    {
        FileSizeLimit full(rlim_t(memoBefore.size() + 10));
        r = recordBefore;
        EXPECT_EQ(errorOf([&] { t->writeRecord(recno, r.data(), {{1, QByteArray(500, 'z')}}); }).kind(),
                  DbfError::Kind::Io);
    }
    EXPECT_EQ(readBytes(memo), memoBefore);
    EXPECT_EQ(t->readRecord(recno), recordBefore);
}

// The index update comes after the record reached the table; when it fails, the record stays
// pointing at its new memo blocks, so those blocks must stay too: cut off, they would be the
// next memo written, another record's.
TEST_F(TableFaults, AMemoStaysWithItsRecordWhenTheIndexFailsAfterTheRecordWasWritten) {
    const fs::path indexed = file("signs.dbf");
    TagDefinition tag;
    tag.name = "NAME";
    tag.keyExpression = "NAME";
    tag.keyLength = 20;
    CreateOptions options;
    options.indexTags = {tag};
    TableFile::create(indexed, {FieldDef::character("name", 20), FieldDef::memo("notes")}, options);
    const TagKeySupplier keys = [](const TableFile& t, const TagInfo&, TagKeyFunction& out, std::string&) {
        const FieldDef name = t.fields()[0];
        const CodePage* cp = &t.codePage();
        out.key = [=](const char* r, std::string& k) {
            k.clear();
            textkey::appendField(k, r, name, 20, textkey::Case::AsStored, *cp);
            return true;
        };
        return true;
    };
    auto t = TableFile::open(indexed, OpenMode::Shared, false, keys);
    ASSERT_FALSE(t->readOnly()) << t->readOnlyReason();
    append(*t, "first", "memo of first");

    struct Case {
        const char* what;
        QString name;
        QByteArray memo;
        std::function<void()> change;
    } cases[] = {
        {"an edit", "edited", "memo of the edit",
         [&] {
             QByteArray r = t->readRecord(1);
             codec::writeText(r.data(), t->fields()[0], t->codePage(), "edited");
             ASSERT_TRUE(t->lockRecord(1));
             t->writeRecord(1, r.data(), {{1, "memo of the edit"}});
         }},
        {"an append", "appended", "memo of the append", [&] { append(*t, "appended", "memo of the append"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        detail::afterTableWriteHook = [] { throw DbfError(DbfError::Kind::Io, "signs.cdx", "No space left on device"); };
        EXPECT_EQ(errorOf(c.change).kind(), DbfError::Kind::Io);
        detail::afterTableWriteHook = nullptr;
        t->unlockRecord(1);

        // The record reached the table with its new memo.
        auto other = TableFile::open(indexed, OpenMode::Shared, /*readOnly=*/true);
        const uint32_t recno = other->recordCount();
        const QByteArray record = other->readRecord(recno);
        EXPECT_EQ(codec::readText(record.constData(), other->fields()[0], other->codePage()).trimmed(), c.name);
        const uint32_t block = codec::readMemoBlock(record.constData(), other->fields()[1]);
        EXPECT_EQ(other->readMemo(block), c.memo);
        // The next memo written goes elsewhere.
        EXPECT_NE(t->writeMemo("a later memo"), block);
        EXPECT_EQ(other->readMemo(block), c.memo);
    }
}

} // namespace
