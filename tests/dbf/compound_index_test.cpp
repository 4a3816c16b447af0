// The compound index file on its own: tags made and read back, entries kept in order through
// long runs of inserts and deletes that split leaves, interior nodes and the root and free
// and reuse pages, walks both ways and seeks, rebuilds and the check. After each run an
// independent reader checks the whole file and its entries against a plain sorted model.

#include "dbf/compound_index.h"
#include "dbf/dbf_error.h"
#include "dbf/index_keys.h"

#include "cdx_reference_reader.h"
#include "dbf_test_support.h"

#include <gtest/gtest.h>

#include <QDate>
#include <algorithm>
#include <random>
#include <set>

using namespace dbf;
using namespace dbf::test;
namespace fs = std::filesystem;

namespace {

std::string hex(const std::string& s) {
    static const char* h = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        out += h[c >> 4];
        out += h[c & 15];
    }
    return out;
}

// Cuts s to len bytes or fills it with blanks, giving the fixed width of a tag's keys: ("AB", 4)
// gives "AB" and two blanks, ("NAME12", 4) gives "NAME".
std::string textKey(const std::string& s, int len) {
    std::string k = s.substr(0, size_t(len));
    k.resize(size_t(len), ' ');
    return k;
}

TagDefinition charTag(const std::string& name, int len, const std::string& expr = "NAME") {
    TagDefinition t;
    t.name = name;
    t.keyExpression = expr;
    t.keyLength = len;
    return t;
}

TagDefinition numTag(const std::string& name, const std::string& expr = "AMOUNT") {
    TagDefinition t;
    t.name = name;
    t.keyExpression = expr;
    t.keyType = 'N';
    t.keyLength = 8;
    return t;
}

// Works on t.cdx in the scratch folder. Tests change it through CompoundIndex, then compare what
// cdxref reads from the disk with a model kept on the side, so a mistake shared by the engine's
// own reading and writing still shows.
class CompoundIndexTest : public ScratchFolder {
protected:
    fs::path cdx() const { return file("t.cdx"); }

    // Checks the file with the independent reader and every tag against its model.
    void expectFile(const std::map<std::string, std::set<cdxref::Entry>>& model, const std::map<std::string, char>& pads = {}) {
        // The reader asks which byte fills the cut-off end of a tag's keys: a blank unless pads
        // says otherwise, as it does with '\0' for numeric tags. An ASSERT that fails in here ends
        // this function but not the test that called it.
        const cdxref::File f = cdxref::read(cdx(), [&](const std::string& tag) {
            auto it = pads.find(tag);
            return it == pads.end() ? ' ' : it->second;
        });
        ASSERT_EQ(f.problem, "");
        for (const auto& [name, entries] : model) {
            const cdxref::Tag* t = f.tag(name);
            ASSERT_NE(t, nullptr) << name;
            const std::vector<cdxref::Entry> want(entries.begin(), entries.end());
            ASSERT_EQ(t->entries.size(), want.size()) << name;
            for (size_t i = 0; i < want.size(); ++i)
                ASSERT_TRUE(t->entries[i] == want[i]) << name << " entry " << i << ": " << hex(t->entries[i].key) << "/"
                                                      << t->entries[i].rec << " vs " << hex(want[i].key) << "/" << want[i].rec;
        }
    }
};

// The key of a double is its big-endian IEEE form with the sign bit flipped, or with every bit
// inverted when negative: 1.0 is 3FF0... and becomes BFF0..., -1.0 is BFF0... and becomes 400F....
// Negatives thus sort below zero, and the larger magnitude comes first among them.
TEST(IndexKeyEncoding, NumbersAndDatesSortAsBytes) {
    struct Case {
        double value;
        const char* bytes;
    } cases[] = {
        {0.0, "8000000000000000"},  {-0.0, "8000000000000000"}, {1.0, "BFF0000000000000"},
        {-1.0, "400FFFFFFFFFFFFF"}, {2451545.0, "C142B42C80000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hex(indexkey::numeric(c.value)), c.bytes) << c.value;
        EXPECT_EQ(indexkey::numeric(c.value), cdxref::numberKey(c.value));
        EXPECT_EQ(indexkey::numericValue(indexkey::numeric(c.value)), c.value == 0 ? 0.0 : c.value);
    }
    // In ascending order, so that neighbours can be compared; std::string compares its chars as
    // unsigned, which the byte order needs.
    std::vector<double> values{-1e300, -12345.678, -1, -0.001, 0, 1e-300, 0.5, 1, 2, 99.99, 1e15, 1e300};
    for (size_t i = 1; i < values.size(); ++i)
        EXPECT_LT(indexkey::numeric(values[i - 1]), indexkey::numeric(values[i])) << values[i];

    // A date's key is that of its Julian day number as a double, 2451545 for 1 January 2000.
    EXPECT_EQ(indexkey::date(QDate(2000, 1, 1)), indexkey::numeric(2451545));
    EXPECT_EQ(indexkey::dateOfText("20000101"), cdxref::dateKey("20000101"));
    EXPECT_EQ(indexkey::dateOfText("19991231"), cdxref::dateKey("19991231"));
    // An empty date and one that does not exist are day 0, below every real date.
    EXPECT_EQ(indexkey::dateOfText("        "), indexkey::numeric(0));
    EXPECT_EQ(indexkey::dateOfText("20230230"), indexkey::numeric(0));
    EXPECT_EQ(indexkey::date(QDate()), indexkey::numeric(0));
    // An integer key is four big-endian bytes with the sign bit flipped: 00000001 becomes 80000001
    // and FFFFFFFF becomes 7FFFFFFF, so -1 sorts below 1.
    EXPECT_EQ(hex(indexkey::integer(1)), "80000001");
    EXPECT_EQ(hex(indexkey::integer(-1)), "7FFFFFFF");
    EXPECT_LT(indexkey::integer(-5), indexkey::integer(3));
    EXPECT_EQ(indexkey::logical(true), "T");
}

TEST_F(CompoundIndexTest, CreatedTagsReadBackWithTheirExpressionsAndOptions) {
    // The name is given in lower case and expected back as BYNAME; the look-up of "open" further
    // down shows that case does not matter there either.
    TagDefinition byName = charTag("byname", 20, "UPPER(NAME)");
    TagDefinition open = charTag("OPEN", 8, "DTOS(OPENED)");
    open.forExpression = "!DELETED()";
    open.descending = true;
    TagDefinition id = numTag("ID", "ID");
    id.candidate = true;
    TagDefinition code = charTag("CODE", 4, "CODE");
    code.unique = true;
    CompoundIndex::create(cdx(), {byName, open, id, code});

    auto x = CompoundIndex::open(cdx());
    ASSERT_EQ(x->tags().size(), 4u);
    // Directory order is name order.
    EXPECT_EQ(x->tags()[0].name, "BYNAME");
    EXPECT_EQ(x->tags()[1].name, "CODE");
    const TagInfo* t = x->tag("open");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->keyExpression, "DTOS(OPENED)");
    EXPECT_EQ(t->forExpression, "!DELETED()");
    EXPECT_TRUE(t->descending);
    EXPECT_TRUE(t->hasFor());
    EXPECT_EQ(t->keyLength, 8);
    EXPECT_TRUE(x->tag("ID")->candidate());
    EXPECT_FALSE(x->tag("ID")->unique());
    EXPECT_TRUE(x->tag("CODE")->unique());
    for (const TagInfo& info : x->tags())
        EXPECT_EQ(info.maintenanceProblem(), "") << info.name;

    const cdxref::File f = cdxref::read(cdx(), [](const std::string&) { return ' '; });
    ASSERT_EQ(f.problem, "");
    // The plain tag has 0x60; candidate adds 0x04 and gives 0x64, unique adds 0x01 and gives 0x61.
    // The filtered, descending tag has 0x68, and its direction is checked on its own below.
    EXPECT_EQ(f.tag("BYNAME")->options, 0x60);
    EXPECT_EQ(f.tag("OPEN")->options, 0x68);
    EXPECT_EQ(f.tag("ID")->options, 0x64);
    EXPECT_EQ(f.tag("CODE")->options, 0x61);
    EXPECT_EQ(f.tag("BYNAME")->keyExpr, "UPPER(NAME)");
    EXPECT_EQ(f.tag("OPEN")->forExpr, "!DELETED()");
    EXPECT_TRUE(f.tag("OPEN")->descending);
    EXPECT_EQ(f.size % 512, 0u);
}

// In turn: an empty name, a name of eleven characters, two names that differ only in case, key
// lengths of 0 and 241, and an expression of 511 characters.
TEST_F(CompoundIndexTest, BadDefinitionsAreRefusedAndLeaveNoFile) {
    std::vector<std::vector<TagDefinition>> bad = {
        {charTag("", 10)},
        {charTag("ELEVENCHARS", 10)},
        {charTag("A", 10), charTag("a", 10)},
        {charTag("A", 0)},
        {charTag("A", 241)},
        {charTag("A", 10, std::string(511, 'X'))},
    };
    for (const auto& defs : bad) {
        EXPECT_THROW(CompoundIndex::create(cdx(), defs), DbfError);
        EXPECT_FALSE(fs::exists(cdx()));
    }
}

TEST_F(CompoundIndexTest, TagsTheEngineCannotKeepSayWhy) {
    CompoundIndex::create(cdx(), {charTag("A", 10), charTag("B", 10)});
    auto x = CompoundIndex::open(cdx(), false);
    // The header offsets are taken while the index is open; it is then closed, so the patches do
    // not go in under an open index.
    const uint32_t a = x->tag("A")->headerOffset, b = x->tag("B")->headerOffset;
    x.reset();
    patchBytes(cdx(), a + 494, std::string("GENERAL\0", 8));
    patchBytes(cdx(), b + 14, std::string(1, char(0x70)));
    x = CompoundIndex::open(cdx(), false);
    EXPECT_NE(x->tag("A")->maintenanceProblem().find("GENERAL"), std::string::npos);
    EXPECT_NE(x->tag("B")->maintenanceProblem().find("options"), std::string::npos);
}

// Long runs of random inserts and deletes against a sorted model, on key lengths that give
// many entries per leaf, few per leaf, and two per interior node.
TEST_F(CompoundIndexTest, RandomChangesKeepTheTreeSoundThroughSplitsAndFreedPages) {
    struct Run {
        int keyLength;
        int operations;
        int distinct;
    } runs[] = {{4, 6000, 500}, {30, 4000, 3000}, {240, 600, 400}};
    for (const Run& run : runs) {
        SCOPED_TRACE(run.keyLength);
        fs::remove(cdx());
        CompoundIndex::create(cdx(), {charTag("T", run.keyLength)});
        auto x = CompoundIndex::open(cdx());
        const uint32_t createdRoot = x->tag("T")->rootOffset;
        std::set<cdxref::Entry> model;
        // Seeded with the key length, so a failing run repeats with the same changes.
        std::mt19937 rng(run.keyLength);
        auto keyOf = [&](int i) {
            // Shared prefixes and trailing blanks of every length exercise the compression.
            std::string s = "K" + std::to_string(i % run.distinct) + std::string(size_t(i % 7), 'Z');
            return textKey(s, run.keyLength);
        };
        for (int op = 0; op < run.operations; ++op) {
            // About two inserts to each removal, so the tree grows while nodes also shrink; an
            // empty model leaves nothing to remove.
            if (model.empty() || rng() % 3 != 0) {
                const int i = int(rng() % 100000);
                const uint32_t rec = 1 + rng() % 70000;
                x->insert("T", keyOf(i), rec);
                // A pair drawn twice stays single in the set, so inserting it again must leave the
                // index with one entry as well.
                model.insert({keyOf(i), rec});
            } else {
                auto it = model.begin();
                std::advance(it, long(rng() % model.size()));
                ASSERT_TRUE(x->remove("T", it->key, it->rec));
                model.erase(it);
            }
        }
        ASSERT_FALSE(x->remove("T", textKey("absent", run.keyLength), 1));
        expectFile({{"T", model}});
        const cdxref::File f = cdxref::read(cdx(), [](const std::string&) { return ' '; });
        EXPECT_GE(f.tag("T")->depth, 2) << "the run should have split the root";
        // Every entry out again: each emptied node goes to the free list, the root stays a leaf at its place.
        const uint32_t root = f.tag("T")->root;
        EXPECT_EQ(root, createdRoot) << "the root stays where the tag header says through every split";
        for (const auto& e : model)
            ASSERT_TRUE(x->remove("T", e.key, e.rec));
        const cdxref::File empty = cdxref::read(cdx(), [](const std::string&) { return ' '; });
        ASSERT_EQ(empty.problem, "");
        EXPECT_TRUE(empty.tag("T")->entries.empty());
        EXPECT_EQ(empty.tag("T")->root, root);
        EXPECT_EQ(empty.tag("T")->depth, 1);
        EXPECT_GT(empty.freePages.size(), 0u);
        // Pages come back from the free list before the file grows.
        const uint64_t size = fs::file_size(cdx());
        // These 200 entries must fit in the pages just freed; growth would mean that the free list
        // was passed over.
        for (int i = 0; i < 200; ++i)
            x->insert("T", keyOf(i), uint32_t(i + 1));
        EXPECT_EQ(fs::file_size(cdx()), size);
    }
}

TEST_F(CompoundIndexTest, AppendsInKeyOrderFillTheirLeaves) {
    CompoundIndex::create(cdx(), {numTag("N")});
    auto x = CompoundIndex::open(cdx());
    // The opened index is told that N holds numbers before its first insert; the reader gets the
    // matching '\0' pad further down.
    x->setKeyType("N", 'N');
    std::set<cdxref::Entry> model;
    for (uint32_t r = 1; r <= 20000; ++r) {
        const std::string k = indexkey::numeric(double(r) * 1.5);
        x->insert("N", k, r);
        model.insert({k, r});
    }
    expectFile({{"N", model}}, {{"N", '\0'}});
    const cdxref::File f = cdxref::read(cdx(), [](const std::string&) { return '\0'; });
    // Full leaves hold about 40 of these keys; half-full ones would need twice the pages.
    EXPECT_LT(f.tag("N")->pages, size_t(20000 / 30));
}

TEST_F(CompoundIndexTest, RecordNumbersWidenTheEntriesOfALeaf) {
    CompoundIndex::create(cdx(), {charTag("T", 6)});
    auto x = CompoundIndex::open(cdx());
    std::set<cdxref::Entry> model;
    // The bits needed for a record number go from 1 to 8, 17, 25 and 32, and the last value is
    // above the signed range. 5 comes after 70000, so a small number also goes into a leaf already
    // widened.
    const uint32_t recs[] = {1, 200, 70000, 5, 16777300, 3000000000u};
    for (uint32_t r : recs) {
        x->insert("T", textKey("AB" + std::to_string(r % 10), 6), r);
        model.insert({textKey("AB" + std::to_string(r % 10), 6), r});
        expectFile({{"T", model}});
    }
}

// Some writers let a key share bytes out of the previous key's blank trail, and newer ones
// mark tag nodes with 0x04: both are read, and what is written back is canonical with the
// mark kept.
TEST_F(CompoundIndexTest, KeysSharingThePreviousTrailAndMarkedNodesAreReadAndKept) {
    CompoundIndex::create(cdx(), {charTag("T", 10)});
    auto x = CompoundIndex::open(cdx());
    x->insert("T", std::string(10, ' '), 1);
    x->insert("T", std::string(10, ' '), 2);
    const uint32_t root = x->tag("T")->rootOffset;
    x.reset();
    ASSERT_EQ(static_cast<unsigned char>(readBytes(cdx())[root + 23]), 2u); // two-byte entries: 8 record bits
    // Entries start after the 24-byte node head, so with two bytes each the second is at 26. 0x02
    // is the record number; 0x0A holds 10 in its low four bits for the bytes shared with the
    // previous key, and 0 in its high four for the trail.
    patchBytes(cdx(), root + 26, std::string("\x02\x0A", 2));             // record 2, dup 10, trail 0
    // A root that is also a leaf has 3 here; 7 is that with the 0x04 mark.
    patchBytes(cdx(), root, std::string("\x07", 1));
    x = CompoundIndex::open(cdx());
    EXPECT_EQ(x->entries("T"), (std::vector<IndexEntry>{{std::string(10, ' '), 1}, {std::string(10, ' '), 2}}));
    x->insert("T", textKey("AB", 10), 3);
    EXPECT_EQ(readBytes(cdx())[root], 7);
    expectFile({{"T", {{std::string(10, ' '), 1}, {std::string(10, ' '), 2}, {textKey("AB", 10), 3}}}});
}

TEST_F(CompoundIndexTest, WalksBothWaysAndSeeks) {
    CompoundIndex::create(cdx(), {charTag("T", 8)});
    auto x = CompoundIndex::open(cdx());
    std::vector<IndexEntry> all;
    for (int i = 0; i < 3000; ++i) {
        // 7919 shares no factor with 3000, so the remainders come once each in scattered order,
        // and halving them gives every key from N1000 to N2499 exactly two records. For i = 1:
        // 1919 / 2 = 959, so N1959.
        const std::string k = textKey("N" + std::to_string(1000 + (i * 7919) % 3000 / 2), 8);
        x->insert("T", k, uint32_t(i + 1));
        all.push_back({k, uint32_t(i + 1)});
    }
    std::sort(all.begin(), all.end(), [](const IndexEntry& a, const IndexEntry& b) {
        return a.key != b.key ? a.key < b.key : a.recno < b.recno;
    });
    EXPECT_EQ(x->entries("T"), all);
    std::vector<IndexEntry> back;
    // The true argument asks for the walk from the end, and returning true from the callback keeps
    // it going. Turned round, the result must equal the forward list, so records of one key also
    // come in falling order.
    x->walk("T", true, [&](const IndexEntry& e) {
        back.push_back(e);
        return true;
    });
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(back, all);

    // Exact keys find their first record; prefixes the first key at or after them.
    auto hit = x->find("T", textKey("N1500", 8));
    ASSERT_TRUE(hit);
    EXPECT_EQ(*hit, *std::find_if(all.begin(), all.end(), [](const IndexEntry& e) { return e.key == textKey("N1500", 8); }));
    // find wants the whole key, and no key is N15 followed by blanks; seekAtLeast takes the short
    // prefix as it is.
    EXPECT_FALSE(x->find("T", textKey("N15", 8)));
    auto at = x->seekAtLeast("T", "N15");
    ASSERT_TRUE(at);
    EXPECT_EQ(at->key, textKey("N1500", 8));
    EXPECT_EQ(x->seekAtLeast("T", "A")->key, all.front().key);
    EXPECT_FALSE(x->seekAtLeast("T", "Z"));
    EXPECT_TRUE(x->contains("T", all[17].key, all[17].recno));
    EXPECT_FALSE(x->contains("T", all[17].key, 99999));
}

TEST_F(CompoundIndexTest, UniqueTagsKeepTheFirstRecordOfAKey) {
    TagDefinition t = charTag("U", 4);
    t.unique = true;
    CompoundIndex::create(cdx(), {t});
    auto x = CompoundIndex::open(cdx());
    x->insert("U", "AAAA", 5);
    // First means first inserted here: record 2 is lower but comes after 5 and is dropped, hence
    // the failed removal below.
    x->insert("U", "AAAA", 2);
    x->insert("U", "BBBB", 3);
    EXPECT_EQ(x->entries("U"), (std::vector<IndexEntry>{{"AAAA", 5}, {"BBBB", 3}}));
    EXPECT_FALSE(x->remove("U", "AAAA", 2));
    // The list names both records of AAAA; that the index holds just one of them, and not the
    // lowest, is no difference for a unique tag.
    EXPECT_EQ(x->compare("U", {{"AAAA", 5}, {"AAAA", 2}, {"BBBB", 3}}), std::nullopt);
    // A rebuild goes by record number, so now the lowest record of AAAA is kept although 5 is
    // listed first.
    x->rebuildTag("U", {{"AAAA", 5}, {"AAAA", 2}, {"BBBB", 3}}, 5);
    EXPECT_EQ(x->entries("U"), (std::vector<IndexEntry>{{"AAAA", 2}, {"BBBB", 3}}));
}

TEST_F(CompoundIndexTest, RebuildReplacesATagAndReusesItsPages) {
    CompoundIndex::create(cdx(), {charTag("A", 10), numTag("B")});
    auto x = CompoundIndex::open(cdx());
    x->setKeyType("B", 'N');
    std::vector<IndexEntry> a, b;
    for (uint32_t r = 1; r <= 5000; ++r) {
        // 37 shares no factor with 5000, so A has 5000 different keys; B has 97, from -40.5 to
        // 55.5, each on many records and on both sides of zero.
        a.push_back({textKey("NAME" + std::to_string(r * 37 % 5000), 10), r});
        b.push_back({indexkey::numeric(double(r % 97) - 40.5), r});
        x->insert("B", b.back().key, r);
    }
    x->rebuildTag("A", a, 5000);
    x->rebuildTag("B", b, 5000);
    std::set<cdxref::Entry> ma, mb;
    for (auto& e : a)
        ma.insert({e.key, e.recno});
    for (auto& e : b)
        mb.insert({e.key, e.recno});
    expectFile({{"A", ma}, {"B", mb}}, {{"B", '\0'}});
    const uint64_t size = fs::file_size(cdx());
    x->rebuildTag("B", b, 5000);
    EXPECT_EQ(fs::file_size(cdx()), size) << "a second rebuild should take the first one's pages";
    EXPECT_EQ(x->compare("A", a), std::nullopt);
    EXPECT_EQ(x->compare("B", b), std::nullopt);

    // The whole file again, smaller: no free pages, no old trees.
    x->rebuildAll([&](const TagInfo& t) { return t.name == "A" ? a : b; }, 5000);
    expectFile({{"A", ma}, {"B", mb}}, {{"B", '\0'}});
    EXPECT_LE(fs::file_size(cdx()), size);
    const cdxref::File f = cdxref::read(cdx(), [](const std::string& t) { return t == "B" ? '\0' : ' '; });
    EXPECT_TRUE(f.freePages.empty());
}

TEST_F(CompoundIndexTest, ACandidateTagWithTwoEqualKeysIsNotBuilt) {
    TagDefinition t = charTag("C", 4);
    t.candidate = true;
    CompoundIndex::create(cdx(), {t});
    auto x = CompoundIndex::open(cdx());
    // Gives the refused rebuild something to lose: the file must afterwards equal this state byte
    // for byte.
    x->insert("C", "KEEP", 1);
    const std::string before = readBytes(cdx());
    const DbfError e = errorOf([&] { x->rebuildTag("C", {{"AAAA", 1}, {"BBBB", 2}, {"AAAA", 3}}, 3); });
    EXPECT_EQ(e.kind(), DbfError::Kind::Invalid);
    EXPECT_NE(std::string(e.what()).find("records 1 and 3"), std::string::npos) << e.what();
    EXPECT_EQ(readBytes(cdx()), before);
}

TEST_F(CompoundIndexTest, TheCheckNamesTheFirstDifference) {
    CompoundIndex::create(cdx(), {charTag("T", 4)});
    auto x = CompoundIndex::open(cdx());
    for (uint32_t r = 1; r <= 300; ++r)
        x->insert("T", textKey(std::to_string(r % 50), 4), r);
    std::vector<IndexEntry> want;
    for (uint32_t r = 1; r <= 300; ++r)
        want.push_back({textKey(std::to_string(r % 50), 4), r});
    EXPECT_EQ(x->compare("T", want), std::nullopt);

    auto missing = want;
    missing.push_back({textKey("7", 4), 301});
    auto d = x->compare("T", missing);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->tag, "T");
    EXPECT_EQ(d->recno, 301u);
    EXPECT_NE(d->what.find("missing"), std::string::npos) << d->what;

    auto extra = want;
    // want[10] is record 11, as records count from 1; the index now has one entry more than the
    // list.
    extra.erase(extra.begin() + 10);
    d = x->compare("T", extra);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->recno, 11u);
    EXPECT_NE(d->what.find("does not have"), std::string::npos) << d->what;

    // A damaged tree is a difference too, not a crash.
    const uint32_t root = x->tag("T")->rootOffset;
    // Closed and opened again around the patch, so that compare starts from the bytes on disk. The
    // child pointer follows 12 bytes of node head, a 4-byte key and a 4-byte record number.
    x.reset();
    patchBytes(cdx(), root + 12 + 4 + 4, std::string("\x00\x00\x10\x00", 4)); // first child pointer
    x = CompoundIndex::open(cdx());
    d = x->compare("T", want);
    ASSERT_TRUE(d);
    EXPECT_FALSE(d->what.empty());
}

TEST_F(CompoundIndexTest, AnotherWritersChangeIsSeenThroughTheVersionCounter) {
    CompoundIndex::create(cdx(), {charTag("T", 4)});
    auto one = CompoundIndex::open(cdx());
    auto two = CompoundIndex::open(cdx());
    // Odd records go in through one, even ones through two, so from the second insert on each
    // finds the file changed by the other; working on a tree kept from before would lose entries.
    for (uint32_t r = 1; r <= 500; ++r)
        (r % 2 ? one : two)->insert("T", textKey(std::to_string(r), 4), r);
    EXPECT_EQ(one->entries("T").size(), 500u);
    EXPECT_EQ(two->entries("T"), one->entries("T"));
    const cdxref::File f = cdxref::read(cdx(), [](const std::string&) { return ' '; });
    ASSERT_EQ(f.problem, "");
    EXPECT_EQ(f.version, 500u);

    // While one holds the lock the other waits and then reports the file in use.
    ASSERT_TRUE(one->lock());
    EXPECT_FALSE(two->lock(50));
    // insert takes the lock by itself, so it meets the same obstacle and reports it as an error.
    const DbfError e = errorOf([&] { two->insert("T", "XXXX", 1); });
    EXPECT_EQ(e.kind(), DbfError::Kind::InUse);
    one->unlock();
}

} // namespace
