// Records read ahead in a block are served from memory only while nobody can have changed
// them for us: another user's rewrite or append shows after a refresh of the count, and a
// record this user locks is read from the file again.

#include "dbf/field_codec.h"
#include "dbf/table_file.h"

#include "dbf_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

using namespace dbf;
using namespace dbf::test;
namespace fs = std::filesystem;

namespace {

class ReadAheadSharing : public ScratchFolder {
protected:
    void SetUp() override {
        path = file("block.dbf");
        TableFile::create(path, {FieldDef::character("name", 40)});
        auto t = TableFile::open(path);
        for (int i = 1; i <= 50; ++i)
            append(*t, "record " + std::to_string(i));
        reader = TableFile::open(path);
        writer = TableFile::open(path);
        // The reader scans, so the records it may read next sit in its block.
        for (uint32_t r = 1; r <= 5; ++r)
            ASSERT_EQ(nameAt(*reader, r), "record " + std::to_string(r));
    }

    static void append(TableFile& t, const std::string& name) {
        QByteArray r = t.blankRecord();
        codec::writeText(r.data(), t.fields()[0], t.codePage(), QString::fromStdString(name));
        t.appendRecord(r.constData());
    }
    static void rewrite(TableFile& t, uint32_t recno, const std::string& name) {
        ASSERT_TRUE(t.lockRecord(recno));
        QByteArray r = t.readRecord(recno);
        codec::writeText(r.data(), t.fields()[0], t.codePage(), QString::fromStdString(name));
        t.writeRecord(recno, r.constData());
        t.unlockRecord(recno);
    }
    static std::string nameAt(TableFile& t, uint32_t recno) {
        return codec::readText(t.readRecord(recno).constData(), t.fields()[0], t.codePage()).trimmed().toStdString();
    }

    fs::path path;
    std::unique_ptr<TableFile> reader, writer;
};

TEST_F(ReadAheadSharing, AnotherUsersRewriteShowsAfterARefreshOfTheCount) {
    rewrite(*writer, 6, "changed six");
    rewrite(*writer, 3, "changed three");
    reader->refreshCount();
    EXPECT_EQ(nameAt(*reader, 6), "changed six");
    EXPECT_EQ(nameAt(*reader, 3), "changed three");
    EXPECT_EQ(nameAt(*reader, 7), "record 7");
}

TEST_F(ReadAheadSharing, ARecordThisUserLocksIsReadFromTheFile) {
    rewrite(*writer, 6, "changed six");
    ASSERT_TRUE(reader->lockRecord(6));
    EXPECT_EQ(nameAt(*reader, 6), "changed six");
    reader->unlockRecord(6);

    rewrite(*writer, 8, "changed eight");
    ASSERT_TRUE(reader->lockHeader());
    EXPECT_EQ(nameAt(*reader, 8), "changed eight");
    reader->unlockHeader();
}

TEST_F(ReadAheadSharing, RecordsAppendedByAnotherUserAreReadAfterTheRefresh) {
    // The reader's block ends at the count it knew; what follows is read once it is counted.
    for (uint32_t r = 6; r <= 50; ++r)
        ASSERT_EQ(nameAt(*reader, r), "record " + std::to_string(r));
    append(*writer, "record 51");
    append(*writer, "record 52");
    rewrite(*writer, 50, "changed fifty");
    ASSERT_EQ(reader->refreshCount(), 52u);
    EXPECT_EQ(nameAt(*reader, 50), "changed fifty");
    EXPECT_EQ(nameAt(*reader, 51), "record 51");
    EXPECT_EQ(nameAt(*reader, 52), "record 52");
}

TEST_F(ReadAheadSharing, OwnWritesAndAppendsAreSeenAtOnce) {
    rewrite(*reader, 4, "own four");
    EXPECT_EQ(nameAt(*reader, 4), "own four");
    append(*reader, "record 51");
    EXPECT_EQ(nameAt(*reader, 51), "record 51");
    EXPECT_EQ(nameAt(*reader, 5), "record 5");
}

} // namespace
