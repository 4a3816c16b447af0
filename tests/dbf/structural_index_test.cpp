// A table that carries a structural index kept current by the table layer: every kind of
// change (append, a key edited, delete, recall, keys moved across node splits and root
// splits, pages freed and taken again) on tables of 1 to 100,000 records with text, numeric
// and date keys, FOR and descending tags. After each, an independent reader (its own page
// parser and key encoders) compares every tag with the records, and Perl's index_dump reads
// the tags a second time.

#include "dbf/compound_index.h"
#include "dbf/dbf_error.h"
#include "dbf/field_codec.h"
#include "dbf/index_keys.h"
#include "dbf/table_file.h"
#include "dbf/text_key.h"

#include "cdx_reference_reader.h"
#include "dbf_test_support.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <signal.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace dbf;
using namespace dbf::test;
namespace fs = std::filesystem;

namespace {

// A table with four tags is put through appends, edits, deletions and rebuilds, and its index is
// compared with entries worked out a second way. Writers mostly open it through openKept(), where
// roadKeys() gives the engine its key functions; expectTagsMatch() has expectedTags() encode keys
// from the raw records with the reference encoders and compares them with the index file, tag by
// tag. The record layout is repeated there as byte positions: NAME from 1, AMOUNT from 13, OPENED
// from 22, after the delete mark in byte 0. Later tests cover refused duplicates, tables kept
// read-only and damaged tags.
FieldList roadFields() {
    return {FieldDef::character("NAME", 12), FieldDef::numeric("AMOUNT", 9, 2), FieldDef::date("OPENED")};
}

// Leaves the FOR expression, the order and the candidate flag at their defaults; callers that need
// them set them on the result.
TagDefinition tagDef(const std::string& name, const std::string& expr, char type, int len) {
    TagDefinition t;
    t.name = name;
    t.keyExpression = expr;
    t.keyType = type;
    t.keyLength = len;
    return t;
}

// The tags of the test table: a text key upper-cased, a number, a date for records not
// deleted, and the date as text in descending order.
std::vector<TagDefinition> roadTags() {
    // OPENED and DOPEN come from the same field but differ on deleted records: OPENED drops them,
    // DOPEN keeps them.
    TagDefinition opened = tagDef("OPENED", "OPENED", 'D', 8);
    opened.forExpression = "!DELETED()";
    TagDefinition dopen = tagDef("DOPEN", "DTOS(OPENED)", 'C', 8);
    dopen.descending = true;
    return {tagDef("NAME", "UPPER(NAME)", 'C', 12), tagDef("AMOUNT", "AMOUNT", 'N', 8), opened, dopen};
}

// What the layer above would give for these tags; built on the engine's key builders.
TagKeySupplier roadKeys() {
    // Functions are chosen by tag name; the key expression is not evaluated, so each branch has to
    // give by hand what the tag's expression says. They copy the field definitions but point to
    // the table's code page, and so must not outlive the table.
    return [](const TableFile& t, const TagInfo& tag, TagKeyFunction& out, std::string& why) {
        const FieldDef name = t.fields()[size_t(t.fieldIndex("NAME"))];
        const FieldDef amount = t.fields()[size_t(t.fieldIndex("AMOUNT"))];
        const FieldDef opened = t.fields()[size_t(t.fieldIndex("OPENED"))];
        const CodePage* cp = &t.codePage();
        if (tag.name == "NAME") {
            out.keyType = 'C';
            out.key = [=](const char* r, std::string& k) {
                // appendField adds to the end of k, so a string reused from another record has to
                // be emptied first.
                k.clear();
                textkey::appendField(k, r, name, 12, textkey::Case::Upper, *cp);
                return true;
            };
        } else if (tag.name == "AMOUNT") {
            out.keyType = 'N';
            out.key = [=](const char* r, std::string& k) {
                auto v = codec::readNumber(r, amount);
                // A field without a number is keyed as 0, which is also what strtod gives for
                // blanks in expectedTags().
                k = indexkey::numeric(v ? v->toDouble() : 0.0);
                return true;
            };
        } else if (tag.name == "OPENED") {
            out.keyType = 'D';
            out.key = [=](const char* r, std::string& k) {
                if (codec::isDeleted(r))
                    return false;
                k = indexkey::dateOfText(r + opened.offset);
                return true;
            };
        } else if (tag.name == "DOPEN") {
            out.keyType = 'C';
            out.key = [=](const char* r, std::string& k) {
                k.assign(r + opened.offset, 8);
                return true;
            };
        } else if (tag.name == "CODE") {
            out.keyType = 'C';
            out.key = [=](const char* r, std::string& k) {
                k.assign(r + name.offset, 4);
                return true;
            };
        } else {
            // One tag refused here is enough to keep the whole table read-only.
            why = "no key function for " + tag.name;
            return false;
        }
        return true;
    };
}

// The record bytes of one test record.
std::string recordOf(const TableFile& t, const std::string& name, double amount, const QDate& opened) {
    // Fields are taken by position, so the order in roadFields() matters here.
    QByteArray r = t.blankRecord();
    codec::writeText(r.data(), t.fields()[0], t.codePage(), QString::fromStdString(name));
    codec::writeNumber(r.data(), t.fields()[1], Decimal::fromDouble(amount, 2));
    codec::writeDate(r.data(), t.fields()[2], opened);
    return r.toStdString();
}

// Mixed case gives the upper-casing something to do. The longest possible result, county with a
// five-digit number, just fills the 12 bytes of NAME; i = 1 gives Oak 7919.
std::string nameOf(uint32_t i) {
    static const char* words[] = {"main", "Oak", "ELM", "ridge", "Pike", "state", "mill", "county"};
    return std::string(words[i % 8]) + " " + std::to_string(i * 7919 % 10007);
}

// Each seventeenth date is blank. The others start at 1 January 1990 and step 37 days, wrapping at
// 9000, so i = 1 gives 7 February 1990 and large tables repeat dates.
QDate dateOf(uint32_t i) { return i % 17 == 0 ? QDate() : QDate(1990, 1, 1).addDays(long(i * 37 % 9000)); }

// What each tag should hold, from the raw records, with keys built by the reference
// encoders (ASCII names, so upper case is plain ASCII).
std::map<std::string, std::vector<cdxref::Entry>> expectedTags(const fs::path& table) {
    auto t = TableFile::open(table, OpenMode::Shared, /*readOnly=*/true);
    std::map<std::string, std::vector<cdxref::Entry>> out;
    const uint32_t n = t->recordCount();
    for (uint32_t r = 1; r <= n; ++r) {
        const QByteArray rec = t->readRecord(r);
        const std::string bytes = rec.toStdString();
        std::string name = bytes.substr(1, 12);
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        out["NAME"].push_back({name, r});
        out["AMOUNT"].push_back({cdxref::numberKey(std::strtod(bytes.substr(13, 9).c_str(), nullptr)), r});
        // A tag enters the map with its first entry, so OPENED is missing from it when every
        // record is deleted.
        if (bytes[0] != '*')
            out["OPENED"].push_back({cdxref::dateKey(bytes.substr(22, 8)), r});
        out["DOPEN"].push_back({bytes.substr(22, 8), r});
    }
    // DOPEN is sorted upwards like the rest: the descending flag does not change the order
    // expected in the file.
    for (auto& [tag, entries] : out)
        std::sort(entries.begin(), entries.end());
    return out;
}

// Binary keys are filled out with zero bytes, character keys with blanks.
char padOf(const std::string& tag) { return tag == "AMOUNT" || tag == "OPENED" ? '\0' : ' '; }

// Empty when the program is not on the search path; callers then leave the second reading out.
std::string indexDump() { return QStandardPaths::findExecutable("index_dump").toStdString(); }

// index_dump's reading of a tag: one "key record" line per entry.
std::vector<std::pair<std::string, uint32_t>> dumpTag(const fs::path& cdx, const std::string& tag, bool numeric) {
    QProcess p;
    p.start(QString::fromStdString(indexDump()),
            {numeric ? "--type=num" : "--type=char", QString::fromStdString(cdx.string()), QString::fromStdString(tag)});
    // A run that fails, or is still going after two minutes, gives a short list, which the
    // callers' size checks turn into a failure.
    p.waitForFinished(120000);
    std::vector<std::pair<std::string, uint32_t>> out;
    std::istringstream in(p.readAllStandardOutput().toStdString());
    std::string line;
    while (std::getline(in, line)) {
        // The key itself may hold blanks, so the last one is the divider: OAK 7919 1 is key OAK
        // 7919 of record 1.
        const size_t sp = line.rfind(' ');
        if (sp == std::string::npos)
            continue;
        std::string key = line.substr(0, sp);
        while (!key.empty() && key.back() == ' ')
            key.pop_back();
        out.emplace_back(key, uint32_t(std::stoul(line.substr(sp + 1))));
    }
    return out;
}

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

std::string numberText(double v) {
    std::ostringstream o;
    o.precision(15);
    o << v;
    return o.str();
}

class StructuralIndexTest : public ScratchFolder {
protected:
    fs::path table() const { return file("roads.dbf"); }
    fs::path cdx() const { return file("roads.cdx"); }

    void createTable(std::vector<TagDefinition> tags = roadTags()) {
        CreateOptions o;
        o.indexTags = std::move(tags);
        TableFile::create(table(), roadFields(), o);
    }

    std::unique_ptr<TableFile> openKept(OpenMode mode = OpenMode::Shared) {
        auto t = TableFile::open(table(), mode, false, roadKeys());
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_FALSE(t->readOnly()) << t->readOnlyReason();
        return t;
    }

    // Every tag against the records, by the reference reader and, for small tables, by index_dump.
    void expectTagsMatch(bool withDump = true) {
        // A fatal assertion leaves only this helper, so the calling test carries on after a
        // mismatch.
        const auto want = expectedTags(table());
        const cdxref::File f = cdxref::read(cdx(), padOf);
        ASSERT_EQ(f.problem, "");
        for (const auto& [tag, entries] : want) {
            const cdxref::Tag* t = f.tag(tag);
            ASSERT_NE(t, nullptr) << tag;
            ASSERT_EQ(t->entries.size(), entries.size()) << tag;
            for (size_t i = 0; i < entries.size(); ++i)
                ASSERT_TRUE(t->entries[i] == entries[i]) << tag << " entry " << i << " record " << t->entries[i].rec
                                                         << " where record " << entries[i].rec << " belongs";
        }
        // NAME has an entry for each record, so its size is the record count; a table of exactly
        // 3000 records is still dumped.
        if (!withDump || indexDump().empty() || want.at("NAME").size() > 3000)
            return;
        for (const char* tag : {"NAME", "DOPEN"}) {
            const auto dumped = dumpTag(cdx(), tag, false);
            const auto& entries = want.at(tag);
            ASSERT_EQ(dumped.size(), entries.size()) << tag;
            for (size_t i = 0; i < entries.size(); ++i) {
                ASSERT_EQ(dumped[i].first, trimmed(entries[i].key)) << tag << " entry " << i;
                ASSERT_EQ(dumped[i].second, entries[i].rec) << tag << " entry " << i;
            }
        }
        // Numbers as numbers, dates as their Julian day numbers.
        for (const char* tag : {"AMOUNT", "OPENED"}) {
            const auto dumped = dumpTag(cdx(), tag, true);
            const auto& entries = want.at(tag);
            ASSERT_EQ(dumped.size(), entries.size()) << tag;
            for (size_t i = 0; i < entries.size(); ++i) {
                ASSERT_EQ(dumped[i].second, entries[i].rec) << tag << " entry " << i;
                // The expected key is decoded back to a number, since index_dump prints values and
                // not key bytes.
                ASSERT_DOUBLE_EQ(std::stod(dumped[i].first), indexkey::numericValue(entries[i].key)) << tag << " entry " << i;
            }
        }
    }

    // Amounts run from -250.25 to 748.75, so keys of both signs occur, and they repeat after 1000
    // records, which puts equal keys into the tag.
    void append(TableFile& t, uint32_t i) { t.appendRecord(recordOf(t, nameOf(i), double(i % 1000) - 250.25, dateOf(i)).data()); }
};

TEST_F(StructuralIndexTest, EveryKindOfChangeKeepsEveryTagCurrent) {
    for (uint32_t size : {1u, 2u, 700u}) {
        SCOPED_TRACE(size);
        fs::remove(table());
        fs::remove(cdx());
        createTable();
        {
            auto t = openKept();
            for (uint32_t i = 1; i <= size; ++i)
                append(*t, i);
        }
        expectTagsMatch();
        // This handle stays open during the checks below, so a change has to be in the files once
        // its record is unlocked, not just when the table is closed.
        auto t = openKept();
        std::mt19937 rng(size);
        auto pick = [&] { return 1 + uint32_t(rng() % size); };
        // A key edited: the record moves in the tags whose key changed.
        for (int i = 0; i < 40; ++i) {
            const uint32_t r = pick();
            ASSERT_TRUE(t->lockRecord(r));
            std::string rec = t->readRecord(r).toStdString();
            // Name and date depend on r alone, so a record picked again can change only its
            // AMOUNT. Quarter steps fit the two decimals exactly.
            const std::string fresh = recordOf(*t, nameOf(r + 5000), double(rng() % 5000) / 4, dateOf(r + 3));
            t->writeRecord(r, fresh.data());
            t->unlockRecord(r);
        }
        expectTagsMatch();
        // Delete and recall: only the FOR !DELETED() tag moves.
        for (int i = 0; i < 30; ++i) {
            // On the one-record table the thirty flips all hit record 1 and, being even in number,
            // leave it as it was.
            const uint32_t r = pick();
            ASSERT_TRUE(t->lockRecord(r));
            QByteArray rec = t->readRecord(r);
            codec::setDeleted(rec.data(), !codec::isDeleted(rec.constData()));
            t->writeRecord(r, rec.constData());
            t->unlockRecord(r);
        }
        expectTagsMatch();
        EXPECT_TRUE(t->takeIndexNotices().empty());
        EXPECT_EQ(t->checkIndex(), std::nullopt);
    }
}

TEST_F(StructuralIndexTest, KeysMovedAcrossSplitsAndPagesFreedAndReused) {
    createTable();
    auto t = openKept();
    for (uint32_t i = 1; i <= 3000; ++i)
        append(*t, i);
    expectTagsMatch(false);
    // Sweep the names of a block of records to keys far from each other, emptying leaves
    // (their pages go to the free list) and splitting others (taking pages back).
    for (int round = 0; round < 2; ++round) {
        // The first round moves each third record to a ZZ name and a negative amount, the second
        // moves all 3000 to an A name and a positive one. In the second round six records share
        // each name: 1, 501, 1001, 1501, 2001 and 2501 all become A1.
        for (uint32_t r = 1; r <= 3000; r += (round ? 1 : 3)) {
            ASSERT_TRUE(t->lockRecord(r));
            const std::string fresh = recordOf(*t, (round ? "A" : "ZZ") + std::to_string(r % 500), double(r) * (round ? 1 : -1),
                                               dateOf(r + 1 + round));
            t->writeRecord(r, fresh.data());
            t->unlockRecord(r);
        }
        expectTagsMatch(round == 1);
    }
    const cdxref::File f = cdxref::read(cdx(), padOf);
    // Without a second level no split would have been tested.
    EXPECT_GE(f.tag("NAME")->depth, 2);
    EXPECT_EQ(t->checkIndex(), std::nullopt);
}

TEST_F(StructuralIndexTest, AHundredThousandRecords) {
    createTable();
    {
        auto t = openKept();
        // In batches, as a selection's result is written; each record still goes into every tag.
        std::string batch;
        // Records lie back to back in batch, which is written 20 times with 5000 in it; the count
        // passed must match the bytes gathered.
        for (uint32_t i = 1; i <= 100000; ++i) {
            batch += recordOf(*t, nameOf(i), double(i % 1000) - 250.25, dateOf(i));
            if (i % 5000 == 0) {
                t->appendRecords(batch.data(), 5000);
                batch.clear();
            }
        }
        // Steps of 47 touch 2000 different records, the last being 93954. Odd i deletes the
        // record, even i gives it new keys.
        for (uint32_t i = 0; i < 2000; ++i) {
            const uint32_t r = 1 + i * 47;
            ASSERT_TRUE(t->lockRecord(r));
            QByteArray rec = t->readRecord(r);
            if (i % 2)
                codec::setDeleted(rec.data(), true);
            else
                rec = QByteArray::fromStdString(recordOf(*t, nameOf(r * 3), double(i), dateOf(r * 5)));
            t->writeRecord(r, rec.constData());
            t->unlockRecord(r);
        }
    }
    expectTagsMatch(false);
    const cdxref::File f = cdxref::read(cdx(), padOf);
    // Depth 3 means the tree has grown past a root that points straight at leaves.
    EXPECT_GE(f.tag("NAME")->depth, 3);
    // index_dump agrees on the numeric tag of the large table too.
    if (!indexDump().empty()) {
        const auto dumped = dumpTag(cdx(), "AMOUNT", true);
        // AMOUNT keeps deleted records, so the thousand deletions do not lower the count.
        ASSERT_EQ(dumped.size(), 100000u);
        const auto want = expectedTags(table()).at("AMOUNT");
        for (size_t i = 0; i < want.size(); i += 97)
            ASSERT_EQ(dumped[i].second, want[i].rec);
    }
}

TEST_F(StructuralIndexTest, ACandidateKeyHeldByAnotherRecordIsRefusedBeforeAnythingIsWritten) {
    // CODE is the first four bytes of NAME with their case kept, and candidate makes its keys
    // unique across records.
    TagDefinition code = tagDef("CODE", "LEFT(NAME,4)", 'C', 4);
    code.candidate = true;
    auto tags = roadTags();
    tags.push_back(code);
    createTable(tags);
    auto t = openKept();
    t->appendRecord(recordOf(*t, "AAAA one", 1, QDate(2020, 1, 1)).data());
    t->appendRecord(recordOf(*t, "BBBB two", 2, QDate(2020, 1, 2)).data());
    // Both files are kept as bytes, so that a refusal that had written even part of a change would
    // show below.
    const std::string tableBefore = readBytes(table()), indexBefore = readBytes(cdx());

    DbfError e = errorOf([&] { t->appendRecord(recordOf(*t, "AAAA again", 3, QDate(2020, 1, 3)).data()); });
    EXPECT_EQ(e.kind(), DbfError::Kind::DuplicateKey);
    EXPECT_NE(std::string(e.what()).find("record 1"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("CODE"), std::string::npos) << e.what();
    ASSERT_TRUE(t->lockRecord(2));
    e = errorOf([&] { t->writeRecord(2, recordOf(*t, "AAAA two", 2, QDate(2020, 1, 2)).data()); });
    EXPECT_EQ(e.kind(), DbfError::Kind::DuplicateKey);
    // No record holds CCCC yet: the two new ones clash only with each other, so a batch has to be
    // checked against itself as well.
    e = errorOf([&] {
        const std::string two = recordOf(*t, "CCCC", 5, QDate()), three = recordOf(*t, "CCCC", 6, QDate());
        t->appendRecords((two + three).data(), 2);
    });
    EXPECT_EQ(e.kind(), DbfError::Kind::DuplicateKey);
    EXPECT_EQ(readBytes(table()), tableBefore);
    EXPECT_EQ(readBytes(cdx()), indexBefore);
    // Its own key again is no duplicate.
    t->writeRecord(2, recordOf(*t, "BBBB changed", 9, QDate(2021, 1, 2)).data());
    t->unlockRecord(2);
    EXPECT_EQ(t->checkIndex(), std::nullopt);
}

TEST_F(StructuralIndexTest, WithoutAKeyFunctionForEveryTagTheTableStaysReadOnly) {
    auto tags = roadTags();
    tags.push_back(tagDef("ODD", "SOUNDEX(NAME)", 'C', 4));
    createTable(tags);
    auto t = TableFile::open(table(), OpenMode::Shared, false, roadKeys());
    EXPECT_TRUE(t->readOnly());
    EXPECT_NE(t->readOnlyReason().find("tag ODD"), std::string::npos) << t->readOnlyReason();
    EXPECT_NE(t->readOnlyReason().find("roads.cdx"), std::string::npos) << t->readOnlyReason();
    const DbfError e = errorOf([&] { t->appendRecord(t->blankRecord().constData()); });
    EXPECT_EQ(e.kind(), DbfError::Kind::ReadOnly);
    EXPECT_NE(std::string(e.what()).find("roads.dbf"), std::string::npos) << e.what();

    // Without key functions at all, as before.
    auto plain = TableFile::open(table());
    EXPECT_TRUE(plain->readOnly());
    EXPECT_NE(plain->readOnlyReason().find("structural index"), std::string::npos);
}

TEST_F(StructuralIndexTest, AnIndexTheEngineCannotKeepOrReadKeepsTheTableReadOnlyAndSaysWhy) {
    createTable();
    // The offset is read from the file, and the handle is closed again before the bytes are
    // changed.
    const uint32_t amount = [&] {
        auto x = CompoundIndex::open(cdx(), false);
        return x->tag("AMOUNT")->headerOffset;
    }();
    const std::string good = readBytes(cdx());
    // Damage to one tag must be reported under its name, damage to the whole file as unreadable.
    struct Case {
        const char* what;
        std::function<void()> damage;
        const char* phrase;
    } cases[] = {
        {"collation", [&] { patchBytes(cdx(), amount + 494, std::string("GENERAL\0", 8)); }, "tag AMOUNT"},
        {"options", [&] { patchBytes(cdx(), amount + 14, std::string(1, char(0x72))); }, "tag AMOUNT"},
        {"cut short", [&] { writeBytes(cdx(), good.substr(0, 700)); }, "cannot be read"},
        {"not an index", [&] { writeBytes(cdx(), std::string(4096, 'x')); }, "cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Restored first, so that the damage of one case does not carry over to the next.
        writeBytes(cdx(), good);
        c.damage();
        auto t = TableFile::open(table(), OpenMode::Shared, false, roadKeys());
        EXPECT_TRUE(t->readOnly());
        EXPECT_NE(t->readOnlyReason().find(c.phrase), std::string::npos) << t->readOnlyReason();
        EXPECT_NE(t->readOnlyReason().find("roads.cdx"), std::string::npos) << t->readOnlyReason();
    }
}

// A tag whose tree is damaged cannot take a change; the record is saved all the same (the
// table is what the user changed), the other tags take theirs, and the notice says to rebuild.
TEST_F(StructuralIndexTest, ATagThatCannotTakeAChangeIsReportedAndTheOthersStillTakeIt) {
    createTable();
    {
        auto t = openKept();
        for (uint32_t i = 1; i <= 5; ++i)
            append(*t, i);
    }
    const uint32_t root = CompoundIndex::open(cdx(), false)->tag("AMOUNT")->rootOffset;
    patchBytes(cdx(), root + 2, std::string("\xFF\x7F", 2)); // an impossible number of keys
    // The damage sits in a page of the tree, so it does not show on opening and the table is still
    // writable.
    auto t = openKept();
    const uint32_t recno = t->appendRecord(recordOf(*t, "after", 1, QDate(2024, 5, 1)).data());
    EXPECT_EQ(t->recordCount(), 6u);
    const auto notices = t->takeIndexNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("tag AMOUNT"), std::string::npos) << notices[0];
    EXPECT_NE(notices[0].find("rebuild"), std::string::npos) << notices[0];
    // Keys are padded to the tag's 12 bytes, so AFTER is followed by seven blanks.
    EXPECT_TRUE(t->structuralIndex()->contains("NAME", "AFTER       ", recno));
    const auto diff = t->checkIndex();
    ASSERT_TRUE(diff);
    EXPECT_EQ(diff->tag, "AMOUNT");
    t.reset();
    auto x = TableFile::open(table(), OpenMode::Exclusive, false, roadKeys());
    x->rebuildIndex();
    EXPECT_EQ(x->checkIndex(), std::nullopt);
}

TEST_F(StructuralIndexTest, OneTagRebuiltFromTheRecords) {
    createTable();
    {
        auto t = openKept();
        for (uint32_t i = 1; i <= 500; ++i)
            append(*t, i);
    }
    // Another program wrote the table without its index: the NAME tag misses a change.
    const std::string indexBefore = readBytes(cdx());
    {
        auto t = openKept();
        ASSERT_TRUE(t->lockRecord(10));
        // Amount and date are those append() gave record 10, so only the NAME key changes and only
        // that tag can differ later.
        t->writeRecord(10, recordOf(*t, "changed", double(10 % 1000) - 250.25, dateOf(10)).data());
    }
    // The old index goes back once the writer has closed, leaving a table newer than its index.
    writeBytes(cdx(), indexBefore);
    auto x = TableFile::open(table(), OpenMode::Exclusive, false, roadKeys());
    auto diff = x->checkIndex();
    ASSERT_TRUE(diff);
    EXPECT_EQ(diff->tag, "NAME");
    EXPECT_EQ(diff->recno, 10u);
    // The tag is found by a lower-case name; the other tags were right already, so rebuilding this
    // one is enough.
    x->rebuildIndex("name");
    EXPECT_EQ(x->checkIndex(), std::nullopt);
    x.reset();
    expectTagsMatch();
}

TEST_F(StructuralIndexTest, AnotherKindOfIndexBesideTheTableKeepsItReadOnly) {
    // Made without tags, so the only index beside it is the one written in the loop.
    TableFile::create(table(), roadFields());
    for (const char* ext : {".idx", ".ntx", ".mdx"}) {
        const fs::path other = file(std::string("roads") + ext);
        writeBytes(other, std::string(1024, '\0'));
        auto t = TableFile::open(table(), OpenMode::Shared, false, roadKeys());
        EXPECT_TRUE(t->readOnly()) << ext;
        EXPECT_NE(t->readOnlyReason().find(other.filename().string()), std::string::npos) << t->readOnlyReason();
        fs::remove(other);
    }
}

TEST_F(StructuralIndexTest, CreatedTablesFlagTheirIndex) {
    createTable();
    // Byte 28 of the header carries the table flags, and bit 0x01 says that a structural index
    // goes with it.
    EXPECT_EQ(readBytes(table())[28] & 0x01, 0x01);
    EXPECT_TRUE(fs::exists(cdx()));
    auto t = openKept();
    ASSERT_NE(t->structuralIndex(), nullptr);
    EXPECT_EQ(t->structuralIndex()->tags().size(), 4u);
    // The handle is closed first; drop then has to remove the index along with the table.
    t.reset();
    TableFile::drop(table());
    EXPECT_FALSE(fs::exists(cdx()));
}

} // namespace
