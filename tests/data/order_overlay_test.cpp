// A cursor's pending records laid over a table's shared order, without a file: the records are
// held in memory and the order is on one text field.

#include "data/change_buffer.h"
#include "data/order_index.h"
#include "data/order_key.h"
#include "data/order_overlay.h"
#include "dbf/codepage.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using data::ChangeBuffer;
using data::OrderIndex;
using data::OrderKey;
using data::OrderOverlay;
using data::PendingRecord;

// A record: the deletion mark, then NAME C(4).
QByteArray record(const char* name)
{
    QByteArray out(" ");
    out += QByteArray(name).leftJustified(4, ' ');
    return out;
}

dbf::FieldList nameField()
{
    dbf::FieldDef name = dbf::FieldDef::character("NAME", 4);
    name.offset = 1;
    return {name};
}

// The committed records, and the order's key from each record's bytes; a blank name stands for
// a record the order leaves out (as a FOR condition would).
class Records : public data::KeySource {
public:
    std::vector<QByteArray> rows; // record r is rows[r - 1]

    const char* committedRecord(uint32_t r) override { return rows[r - 1].constData(); }
    bool appendKey(const OrderKey& key, int64_t, const char* bytes, std::string& out) override
    {
        if (std::string(bytes + 1, 4) == "    ")
            return false;
        return key.appendDirect(out, bytes);
    }
};

struct Laid {
    std::vector<int64_t> recnos;
    std::vector<std::string> keys;
};

Laid walk(const OrderOverlay& overlay)
{
    Laid out;
    for (size_t i = 0; i < overlay.size(); ++i) {
        out.recnos.push_back(overlay.recnoAt(i));
        out.keys.emplace_back(overlay.keyAt(i));
        EXPECT_EQ(overlay.indexOf(overlay.recnoAt(i)), int64_t(i)) << "record " << overlay.recnoAt(i);
    }
    return out;
}

class OrderOverlayTest : public ::testing::Test {
protected:
    Records records;
    ChangeBuffer changes;

    // DD, BB, FF, BB as records 1 to 4: by name 2, 4, 1, 3.
    std::unique_ptr<OrderIndex> index(bool descending = false)
    {
        records.rows = {record("DD"), record("BB"), record("FF"), record("BB")};
        data::OrderDef def;
        def.tag = QStringLiteral("name");
        def.key = QStringLiteral("name");
        def.descending = descending;
        auto ix = std::make_unique<OrderIndex>(OrderKey(def, nameField(), dbf::CodePage::windows1252()));
        ix->build(records, uint32_t(records.rows.size()));
        ix->merge();
        return ix;
    }

    void edit(int64_t r, const char* name)
    {
        PendingRecord p;
        p.original = records.rows[size_t(r - 1)];
        p.current = record(name);
        changes.add(r, std::move(p));
    }

    int64_t append(const char* name)
    {
        const int64_t r = changes.takeNewNumber();
        PendingRecord p;
        p.original = record("");
        p.current = record(name);
        p.isNew = true;
        changes.add(r, std::move(p));
        return r;
    }
};

TEST_F(OrderOverlayTest, WithoutPendingRecordsTheSequenceIsTheIndex)
{
    const auto ix = index();
    OrderOverlay overlay(false);
    EXPECT_FALSE(overlay.current(*ix, changes.version()));
    overlay.lay(*ix, changes, records, 4);
    EXPECT_TRUE(overlay.current(*ix, changes.version()));
    const Laid laid = walk(overlay);
    EXPECT_EQ(laid.recnos, (std::vector<int64_t>{2, 4, 1, 3}));
    EXPECT_EQ(laid.keys, (std::vector<std::string>{"BB  ", "BB  ", "DD  ", "FF  "}));
}

// Pending records stand by their keys as edited, never by the key the index still holds for
// them; new records come after the file's records of the same key, in the order appended.
TEST_F(OrderOverlayTest, PendingRecordsStandByTheirEditedKeys)
{
    struct Case {
        const char* what;
        bool descending;
        std::map<int64_t, const char*> edits;
        std::vector<const char*> added; // numbered -1, -2, ...
        std::vector<int64_t> expected;
    };
    const std::vector<Case> cases = {
        {"an edit moves the record to its new key", false, {{3, "AA"}}, {}, {3, 2, 4, 1}},
        {"an edit moves it among equal keys by number", false, {{2, "DD"}}, {}, {4, 1, 2, 3}},
        {"an edit the order leaves out hides its indexed entry", false, {{1, ""}}, {}, {2, 4, 3}},
        {"an edit that keeps the key keeps the place", false, {{4, "BB"}}, {}, {2, 4, 1, 3}},
        {"new records by key, after the file's of the same key", false, {}, {"BB", "AA", "BB"},
         {-2, 2, 4, -1, -3, 1, 3}},
        {"a new record the order leaves out is not in it", false, {}, {""}, {2, 4, 1, 3}},
        {"edits and new records together", false, {{1, "ZZ"}, {2, "FF"}}, {"FF", "CC"}, {4, -2, 2, 3, -1, 1}},
        {"descending: keys reversed, equal keys still by number", true, {{3, "BB"}}, {"DD"}, {1, -1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        changes = ChangeBuffer();
        const auto ix = index(c.descending);
        for (const auto& [r, name] : c.edits)
            edit(r, name);
        std::map<int64_t, std::string> keyOf;
        for (const char* name : c.added)
            keyOf[append(name)] = QByteArray(name).leftJustified(4, ' ').toStdString();
        for (const auto& [r, name] : c.edits)
            keyOf[r] = QByteArray(name).leftJustified(4, ' ').toStdString();
        OrderOverlay overlay(c.descending);
        overlay.lay(*ix, changes, records, 4);
        const Laid laid = walk(overlay);
        EXPECT_EQ(laid.recnos, c.expected);
        for (size_t i = 0; i < laid.recnos.size(); ++i) {
            const int64_t r = laid.recnos[i];
            const std::string want
                = keyOf.count(r) ? keyOf[r] : records.rows[size_t(r - 1)].mid(1).toStdString();
            EXPECT_EQ(laid.keys[i], want) << "record " << r;
        }
        for (const auto& [r, name] : c.edits) {
            if (std::string(name).empty()) {
                EXPECT_EQ(overlay.indexOf(r), -1) << "record " << r << " is out of the order";
            }
        }
    }
}

TEST_F(OrderOverlayTest, LaysAgainWhenTheIndexOrThePendingRecordsChange)
{
    const auto ix = index();
    OrderOverlay overlay(false);
    edit(3, "AA");
    overlay.lay(*ix, changes, records, 4);
    ASSERT_TRUE(overlay.current(*ix, changes.version()));

    changes.at(3).current = record("EE");
    changes.touch();
    EXPECT_FALSE(overlay.current(*ix, changes.version())) << "the pending record was edited again";
    overlay.lay(*ix, changes, records, 4);
    EXPECT_EQ(walk(overlay).recnos, (std::vector<int64_t>{2, 4, 1, 3}));

    // Another cursor commits record 1 as "AA".
    records.rows[0] = record("AA");
    ix->update(records, 1, records.rows[0].constData());
    ix->merge();
    EXPECT_FALSE(overlay.current(*ix, changes.version())) << "the shared index changed";
    overlay.lay(*ix, changes, records, 4);
    EXPECT_EQ(walk(overlay).recnos, (std::vector<int64_t>{1, 2, 4, 3}));

    changes.erase(3);
    overlay.lay(*ix, changes, records, 4);
    EXPECT_EQ(walk(overlay).recnos, (std::vector<int64_t>{1, 2, 4, 3})) << "record 3 back at its indexed key";
}

// A walk from a record the order leaves out goes on at the first entry after its key, equal
// keys placed by record number.
TEST_F(OrderOverlayTest, InsertionPointOfARecordOutOfTheOrder)
{
    const auto ix = index();
    OrderOverlay overlay(false);
    edit(1, "");
    overlay.lay(*ix, changes, records, 4); // 2 BB, 4 BB, 3 FF
    EXPECT_EQ(overlay.insertionPoint("DD  ", 1), 2u);
    EXPECT_EQ(overlay.insertionPoint("BB  ", 3), 1u) << "between record 2 and record 4";
    EXPECT_EQ(overlay.insertionPoint("BB  ", 1), 0u);
    EXPECT_EQ(overlay.insertionPoint("BB  ", -1), 2u) << "a new record after the file's";
    EXPECT_EQ(overlay.insertionPoint("ZZ  ", 1), 3u);

    changes = ChangeBuffer();
    const auto descending = index(true);
    OrderOverlay down(true);
    edit(1, "");
    down.lay(*descending, changes, records, 4); // 3 FF, 2 BB, 4 BB
    EXPECT_EQ(down.insertionPoint("DD  ", 1), 1u);
    EXPECT_EQ(down.insertionPoint("BB  ", 3), 2u);
}

} // namespace
