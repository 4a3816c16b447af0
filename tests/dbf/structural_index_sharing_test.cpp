// Several processes change one table with a structural index at once, and one dies between
// its record write and its index update. Processes, not threads: each has its own open file
// descriptions, so only the table's and the index file's locks keep them apart.

#include "dbf/compound_index.h"
#include "dbf/dbf_error.h"
#include "dbf/field_codec.h"
#include "dbf/index_keys.h"
#include "dbf/table_file.h"
#include "dbf/text_key.h"

#include "cdx_reference_reader.h"
#include "dbf_test_support.h"
#include "support/child_process.h"

#include <gtest/gtest.h>

#include <QDate>
#include <algorithm>
#include <cstdio>
#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace dbf;
using namespace dbf::test;
namespace fs = std::filesystem;

namespace {

// Separate processes change one indexed table at once, and the index is then judged against the
// records themselves. SetUp creates the table with its tags and appends 200 seed records; each
// child opens its own TableFile with keys() and is held on a shared pipe until the parent has
// closed both ends. Once the children have ended, mismatch() works out the expected entries from
// raw record bytes, and checkIndex() gives the engine's own verdict. The expressions in tags(),
// the functions in keys() and the arithmetic in mismatch() state the same keys three times, so
// they must change together.
FieldList fields() { return {FieldDef::character("NAME", 10), FieldDef::numeric("SEQ", 7)}; }

// NAME holds an entry for each record, deleted or not, while the FOR expression keeps deleted
// records out of SEQ. A numeric key is a double, hence 8 bytes although the field is 7 wide.
std::vector<TagDefinition> tags() {
    TagDefinition name;
    name.name = "NAME";
    name.keyExpression = "UPPER(NAME)";
    name.keyLength = 10;
    TagDefinition seq;
    seq.name = "SEQ";
    seq.keyExpression = "SEQ";
    seq.keyType = 'N';
    seq.keyLength = 8;
    seq.forExpression = "!DELETED()";
    return {name, seq};
}

// The supplier is called per tag and fills in the function that turns record bytes into a key.
// Those functions copy the field definitions but keep a pointer to the table's code page, so they
// must not be used after the table is gone.
TagKeySupplier keys() {
    return [](const TableFile& t, const TagInfo& tag, TagKeyFunction& out, std::string&) {
        const FieldDef name = t.fields()[0], seq = t.fields()[1];
        const CodePage* cp = &t.codePage();
        if (tag.name == "NAME") {
            out.key = [=](const char* r, std::string& k) {
                k.clear();
                textkey::appendField(k, r, name, 10, textkey::Case::Upper, *cp);
                return true;
            };
        } else {
            out.keyType = 'N';
            out.key = [=](const char* r, std::string& k) {
                // False means this record has no entry in the tag, which is how FOR !DELETED() is
                // carried out.
                if (codec::isDeleted(r))
                    return false;
                auto v = codec::readNumber(r, seq);
                k = indexkey::numeric(v ? v->toDouble() : 0);
                return true;
            };
        }
        return true;
    };
}

std::string recordOf(const TableFile& t, const std::string& name, int seq) {
    QByteArray r = t.blankRecord();
    codec::writeText(r.data(), t.fields()[0], t.codePage(), QString::fromStdString(name));
    codec::writeNumber(r.data(), t.fields()[1], Decimal::fromInt(seq));
    return r.toStdString();
}

// Every tag against the records, with the reference reader.
std::string mismatch(const fs::path& table, const fs::path& cdx) {
    // The answer is empty when both tags match, otherwise it names the first trouble found. No key
    // functions are passed, since this side only reads.
    auto t = TableFile::open(table, OpenMode::Shared, true);
    std::vector<cdxref::Entry> name, seq;
    for (uint32_t r = 1; r <= t->recordCount(); ++r) {
        const std::string b = t->readRecord(r).toStdString();
        // Byte 0 is the delete mark, so NAME fills bytes 1 to 10 and SEQ bytes 11 to 17.
        std::string n = b.substr(1, 10);
        for (char& c : n)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        name.push_back({n, r});
        if (b[0] != '*')
            seq.push_back({cdxref::numberKey(std::strtod(b.substr(11, 7).c_str(), nullptr)), r});
    }
    std::sort(name.begin(), name.end());
    std::sort(seq.begin(), seq.end());
    const cdxref::File f = cdxref::read(cdx, [](const std::string& tag) { return tag == "SEQ" ? '\0' : ' '; });
    if (!f.problem.empty())
        return f.problem;
    if (f.tag("NAME")->entries != name)
        return "NAME differs";
    if (f.tag("SEQ")->entries != seq)
        return "SEQ differs";
    return {};
}

class StructuralIndexSharingTest : public ScratchFolder {
protected:
    fs::path table() const { return file("shared.dbf"); }
    fs::path cdx() const { return file("shared.cdx"); }

    void SetUp() override {
        CreateOptions o;
        o.indexTags = tags();
        TableFile::create(table(), fields(), o);
        auto t = TableFile::open(table(), OpenMode::Shared, false, keys());
        ASSERT_FALSE(t->readOnly()) << t->readOnlyReason();
        for (int i = 1; i <= 200; ++i)
            t->appendRecord(recordOf(*t, "seed" + std::to_string(i), i).data());
    }
};

TEST_F(StructuralIndexSharingTest, TwoProcessesAppendingAndEditingLeaveEveryTagMatching) {
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> children;
    for (int who = 0; who < 2; ++who) {
        auto appendAndEdit = [&, who] {
            auto t = TableFile::open(table(), OpenMode::Shared, false, keys());
            // Fixed seeds, 1 and 2, repeat each process's draws; the records hit still vary,
            // because the count they are reduced by grows with both writers.
            std::mt19937 rng(unsigned(who + 1));
            for (int i = 0; i < 400; ++i) {
                if (i % 2 == 0) {
                    t->appendRecord(recordOf(*t, (who ? "b" : "A") + std::to_string(i), 1000 * (who + 1) + i).data());
                    continue;
                }
                const uint32_t r = 1 + uint32_t(rng() % t->recordCount());
                if (!t->lockRecord(r, 5000))
                    return 3;
                // Read only once the lock is held: a copy taken earlier could put back what the
                // other process has since changed.
                QByteArray rec = t->readRecord(r);
                // i is odd here, so one edit in three flips the delete mark (1, 7, 13) and the
                // others replace the whole record (3, 5, 9).
                if (i % 6 == 1)
                    codec::setDeleted(rec.data(), !codec::isDeleted(rec.constData()));
                else
                    rec = QByteArray::fromStdString(recordOf(*t, "e" + std::to_string(who) + "-" + std::to_string(i),
                                                             int(rng() % 100000)));
                t->writeRecord(r, rec.constData());
                t->unlockRecord(r);
            }
            return t->takeIndexNotices().empty() ? 0 : 4;
        };
        children.push_back(testsupport::spawnChild(appendAndEdit, start));
    }
    ::close(start[0]);
    ::close(start[1]);
    for (pid_t pid : children)
        EXPECT_TRUE(testsupport::exitedCleanly(pid));
    EXPECT_EQ(mismatch(table(), cdx()), "");
    auto t = TableFile::open(table(), OpenMode::Shared, false, keys());
    // 200 seeds and 200 appends from each of two writers.
    EXPECT_EQ(t->recordCount(), 600u);
    EXPECT_EQ(t->checkIndex(), std::nullopt);
}

// A process that dies after its record reached the table and before the index took it
// leaves a file the check reports; an exclusive rebuild mends it.
TEST_F(StructuralIndexSharingTest, AProcessKilledBeforeItsIndexUpdateLeavesAFileTheCheckReportsAndTheRebuildMends) {
    // The second case runs on the table the first one left, rebuilt and with 201 records; recno
    // and phrase are what the check must report.
    struct Change {
        const char* what;
        uint32_t recno;
        const char* phrase;
    } changes[] = {{"append", 201, "is missing"}, {"edit", 7, "record 7 "}};
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        int start[2];
        ASSERT_EQ(::pipe(start), 0);
        const bool append = std::string(c.what) == "append";
        auto dieBetweenTableAndIndex = [&] {
            auto t = TableFile::open(table(), OpenMode::Shared, false, keys());
            // Set in the child, so the parent's copy of the hook stays as it was. SIGKILL runs no
            // destructors, so nothing gets a chance to finish the index or to release the lock by
            // hand.
            detail::afterTableWriteHook = [] { ::kill(::getpid(), SIGKILL); };
            if (append) {
                t->appendRecord(recordOf(*t, "lost", 777).data());
            } else {
                t->lockRecord(7);
                t->writeRecord(7, recordOf(*t, "moved", 778).data());
            }
            // Reached only if the hook never ran; the signal test below then fails.
            return 0;
        };
        const pid_t pid = testsupport::spawnChild(dieBetweenTableAndIndex, start);
        ::close(start[0]);
        ::close(start[1]);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        // The lock died with the process; the record is in the table, the index does not know.
        auto t = TableFile::open(table(), OpenMode::Shared, false, keys());
        const auto diff = t->checkIndex();
        ASSERT_TRUE(diff);
        EXPECT_EQ(diff->recno, c.recno);
        EXPECT_NE(diff->what.find(c.phrase), std::string::npos) << diff->what;
        EXPECT_NE(mismatch(table(), cdx()), "");
        EXPECT_THROW(t->rebuildIndex(), DbfError); // not without exclusive use
        if (!append) {
            // A further change of the record finds its old key missing and says so.
            ASSERT_TRUE(t->lockRecord(7));
            t->writeRecord(7, recordOf(*t, "again", 779).data());
            t->unlockRecord(7);
            const auto notices = t->takeIndexNotices();
            // One notice for each tag: the table says MOVED and 778, the index still holds SEED7
            // and 7, so neither old key is found to remove.
            ASSERT_EQ(notices.size(), 2u);
            EXPECT_NE(notices[0].find("record 7"), std::string::npos) << notices[0];
            EXPECT_NE(notices[0].find("rebuild"), std::string::npos) << notices[0];
        }
        // The shared handle has to go before the table can be opened exclusively.
        t.reset();

        auto x = TableFile::open(table(), OpenMode::Exclusive, false, keys());
        x->rebuildIndex();
        EXPECT_EQ(x->checkIndex(), std::nullopt);
        x.reset();
        EXPECT_EQ(mismatch(table(), cdx()), "");
    }
}

} // namespace
