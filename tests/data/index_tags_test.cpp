// A table's structural index kept by the data layer: a table made with tags from its declared
// orders is writable through a cursor and every change leaves each tag holding exactly what the
// table gives (checked by the independent reader from the records' bytes); the table's own tags
// decide its orders; a tag the engine cannot reproduce keeps the table read-only and says which.

#include "data/data_error.h"
#include "data/index_tags.h"
#include "data/workspace.h"
#include "data/globals.h"
#include "dbf/dbf_error.h"

#include "support/damaged_index.h"
#include "support/index_check.h"
#include "table_fixture.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace testdata;
using testsupport::RawRecord;

namespace {

std::string trimmed(std::string s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    s.erase(0, s.find_first_not_of(' '));
    return s;
}

class IndexTagsTest : public TableFixture {
protected:
    // Roads: every kind of key the tags of the family use.
    static data::TableSchema roadsSchema()
    {
        data::TableSchema s;
        s.name = QStringLiteral("roads");
        s.fields = {dbf::FieldDef::character("NAME", 20), dbf::FieldDef::character("ROUTE", 6),
                    dbf::FieldDef::numeric("LEN", 7, 2), dbf::FieldDef::date("BUILT")};
        s.orders = {
            {QStringLiteral("name"), QStringLiteral("UPPER(name)")},
            {QStringLiteral("routelen"), QStringLiteral("UPPER(route)+STR(len,7,2)")},
            {QStringLiteral("len"), QStringLiteral("len")},
            {QStringLiteral("built"), QStringLiteral("built"), true},
            {QStringLiteral("live"), QStringLiteral("DTOS(built)+name"), false, QStringLiteral("!DELETED()")},
        };
        return s;
    }

    QString makeTable(const data::TableSchema& schema)
    {
        const QString path = pathOf(schema.name + QStringLiteral(".dbf"));
        dbf::CreateOptions options;
        options.indexTags = data::indexTagsOf(schema);
        dbf::TableFile::create(path.toStdString(), schema.fields, options);
        return path;
    }

    // What each tag should hold, computed from the record bytes without the engine.
    std::string problem() const
    {
        return testsupport::indexProblem(
            pathOf("roads.cdx"), pathOf("roads.dbf"),
            {{"NAME", [](const RawRecord& r) { return std::optional(testsupport::upper1252(r["NAME"])); }},
             {"ROUTELEN",
              [](const RawRecord& r) {
                  char len[16];
                  std::snprintf(len, sizeof len, "%7.2f", trimmed(r["LEN"]).empty() ? 0.0 : std::stod(r["LEN"]));
                  return std::optional(testsupport::upper1252(r["ROUTE"]) + len);
              }},
             {"LEN",
              [](const RawRecord& r) {
                  return std::optional(cdxref::numberKey(trimmed(r["LEN"]).empty() ? 0.0 : std::stod(r["LEN"])));
              }},
             {"BUILT", [](const RawRecord& r) { return std::optional(cdxref::dateKey(r["BUILT"])); }},
             {"LIVE",
              [](const RawRecord& r) -> std::optional<std::string> {
                  if (r.deleted)
                      return std::nullopt;
                  return r["BUILT"] + r["NAME"];
              }}},
            {{"LEN", '\0'}, {"BUILT", '\0'}});
    }

    data::Globals globals;
    data::Workspace ws{globals};
};

TEST_F(IndexTagsTest, EveryChangeThroughACursorKeepsEveryTagMatchingTheTable)
{
    const QString path = makeTable(roadsSchema());
    data::Cursor& c = ws.openPath(QStringLiteral("roads"), path);
    ASSERT_FALSE(c.readOnly()) << c.file().readOnlyReason();
    ASSERT_TRUE(c.file().structuralIndex());

    // Enough records for leaves to split and the roots to grow a level, in a scattered order.
    QRandomGenerator random(23);
    const QStringList names = {QStringLiteral("Oak"), QStringLiteral("élan"), QStringLiteral("Zürich"),
                               QStringLiteral("maple"), QStringLiteral("Œuvre"), QStringLiteral("")};
    for (int i = 0; i < 600; ++i) {
        c.appendBlank();
        c.setValue(QStringLiteral("name"), data::Value::text(names[i % names.size()] + QString::number(random.bounded(1000))));
        c.setValue(QStringLiteral("route"), data::Value::text(QStringLiteral("sr%1").arg(random.bounded(40))));
        c.setValue(QStringLiteral("len"), num(random.bounded(-50000, 50000), 2));
        if (i % 7)
            c.setValue(QStringLiteral("built"), date(1950 + random.bounded(70), 1 + random.bounded(12), 1 + random.bounded(28)));
    }
    EXPECT_EQ(problem(), "") << "after appends";

    // Key edits, some moving a record from one end of a tag to the other.
    for (int i = 0; i < 200; ++i) {
        c.go(1 + random.bounded(600));
        c.setValue(QStringLiteral("name"), data::Value::text(i % 2 ? QStringLiteral("AAA") : QStringLiteral("zzz")));
        c.setValue(QStringLiteral("len"), num(random.bounded(-50000, 50000), 2));
    }
    EXPECT_EQ(problem(), "") << "after edits";

    // Deleting takes a record out of the tag whose condition reads the mark only; recall puts it back.
    c.setHideDeleted(false);
    for (int r = 1; r <= 600; r += 3) {
        c.go(r);
        c.deleteRecord();
    }
    EXPECT_EQ(problem(), "") << "after deletes";
    for (int r = 1; r <= 600; r += 6) {
        c.go(r);
        c.recall();
    }
    EXPECT_EQ(problem(), "") << "after recalls";

    // Buffered edits and a buffered new record reach the tags when committed, not before.
    c.setBuffering(data::Buffering::Table);
    c.go(5);
    c.setValue(QStringLiteral("name"), text("Buffered"));
    c.appendBlank();
    c.setValue(QStringLiteral("name"), text("New one"));
    EXPECT_EQ(problem(), "");
    ASSERT_TRUE(c.commitAll());
    EXPECT_EQ(problem(), "") << "after a buffered commit";
    EXPECT_EQ(c.file().checkIndex(), std::nullopt);
}

TEST_F(IndexTagsTest, OrdersFollowTheTablesTagsAndTakeTagsNotDeclared)
{
    // The declared order "name" says name as typed; the table's tag says UPPER(name) and wins.
    data::TableSchema declared = roadsSchema();
    const QString path = makeTable(declared);
    declared.orders = {{QStringLiteral("Name"), QStringLiteral("name")}};
    {
        data::Cursor c(QStringLiteral("roads"), path, &declared);
        fillNames(c, {QStringLiteral("beta"), QStringLiteral("Alpha"), QStringLiteral("gamma")});
        c.setValue(QStringLiteral("built"), date(2001, 1, 1));
    }
    data::Cursor c(QStringLiteral("roads"), path, &declared);
    auto walk = [&](const QString& order, const char* field) {
        c.setOrder(order);
        QStringList out;
        for (c.goTop(); !c.eof(); c.skip(1))
            out << c.value(QString::fromLatin1(field)).toDisplayString().trimmed();
        return out;
    };
    EXPECT_EQ(walk(QStringLiteral("NAME"), "name"), (QStringList{"Alpha", "beta", "gamma"}));
    // "built" is only a tag, and descending: the dated record first, empty dates after.
    EXPECT_EQ(walk(QStringLiteral("built"), "name"), (QStringList{"gamma", "beta", "Alpha"}));
}

TEST_F(IndexTagsTest, ATagTheEngineCannotReproduceKeepsTheTableReadOnlyAndNamesIt)
{
    const QString path = pathOf("roads.dbf");
    data::TableSchema s = roadsSchema();
    dbf::CreateOptions options;
    options.indexTags = data::indexTagsOf(s);
    dbf::TagDefinition odd = options.indexTags.front();
    odd.name = "LOWNAME";
    odd.keyExpression = "LOWER(name)";
    options.indexTags.push_back(odd);
    dbf::TableFile::create(path.toStdString(), s.fields, options);

    data::Cursor& c = ws.openPath(QStringLiteral("roads"), path);
    EXPECT_TRUE(c.readOnly());
    const QString why = QString::fromStdString(c.file().readOnlyReason());
    EXPECT_TRUE(why.contains(QLatin1String("LOWNAME")) && why.contains(QLatin1String("LOWER()"))) << why;
    try {
        c.appendBlank();
        FAIL() << "a read-only table took a record";
    } catch (const dbf::DbfError& e) {
        EXPECT_NE(std::string(e.what()).find("roads.dbf"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("LOWNAME"), std::string::npos) << e.what();
    }
    // Its tags still give its orders for reading.
    c.setOrder(QStringLiteral("name"));
    EXPECT_EQ(c.count(), 0);
}

// A tag that cannot take a change does not make the write fail: the record is in the table,
// the other tags have it, and the cursor hands the index's notice on once, whether the record
// was written at once or committed from the buffer.
TEST_F(IndexTagsTest, ARecordATagCannotTakeIsStoredAndItsNoticeHandedOnOnce)
{
    const QString path = makeTable(roadsSchema());
    {
        data::Cursor c(QStringLiteral("roads"), path, nullptr);
        fillNames(c, {QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")});
    }
    testsupport::damageIndexTag(pathOf("roads.cdx"), "LEN");
    data::Cursor& c = ws.openPath(QStringLiteral("roads"), path);
    ASSERT_FALSE(c.readOnly()) << c.file().readOnlyReason();
    EXPECT_TRUE(c.takeWriteNotices().isEmpty());

    c.go(1);
    c.setValue(QStringLiteral("len"), num(150, 2)); // unbuffered: written at once
    QStringList notices = c.takeWriteNotices();
    ASSERT_EQ(notices.size(), 1) << notices.join(QLatin1Char('\n'));
    EXPECT_TRUE(notices[0].startsWith(QLatin1String("Record 1 was saved, but tag LEN of roads.cdx could not take the change (")))
        << notices[0];
    EXPECT_TRUE(notices[0].endsWith(QLatin1String("); rebuild the index to mend it."))) << notices[0];

    c.setBuffering(data::Buffering::Table);
    c.go(2);
    c.setValue(QStringLiteral("len"), num(275, 2));
    c.appendBlank();
    c.setValue(QStringLiteral("name"), text("Delta"));
    c.setValue(QStringLiteral("len"), num(300, 2));
    EXPECT_TRUE(c.takeWriteNotices().isEmpty()); // nothing written yet
    ASSERT_TRUE(c.commitAll());
    notices = c.takeWriteNotices();
    ASSERT_EQ(notices.size(), 2) << notices.join(QLatin1Char('\n'));
    EXPECT_TRUE(notices[0].startsWith(QLatin1String("Record 2 was saved, but tag LEN"))) << notices[0];
    EXPECT_TRUE(notices[1].startsWith(QLatin1String("Record 4 was saved, but tag LEN"))) << notices[1];
    EXPECT_TRUE(c.takeWriteNotices().isEmpty()); // handed out once
    EXPECT_FALSE(c.hasPendingChanges());
    EXPECT_TRUE(c.commitAll());
    EXPECT_TRUE(c.takeWriteNotices().isEmpty()); // nothing left to write again

    // Stored whole, and the sound tags hold it.
    data::Cursor other(QStringLiteral("other"), path, nullptr);
    ASSERT_EQ(other.recordCount(), 4);
    other.go(4);
    EXPECT_EQ(other.value(QStringLiteral("name")).asText().trimmed(), QStringLiteral("Delta"));
    EXPECT_EQ(other.value(QStringLiteral("len")), num(300, 2));
    EXPECT_TRUE(c.file().structuralIndex()->contains("NAME", "DELTA               ", 4));
    const auto difference = c.file().checkIndex();
    ASSERT_TRUE(difference);
    EXPECT_EQ(difference->tag, "LEN");
}

} // namespace

// A unique tag of another program's table gives one record per key, the lowest numbered, and
// goes on doing so as records change: a record that stood for its key and leaves it hands the
// key to the next record holding it; a record taking a key that a lower record holds stays out.
TEST_F(IndexTagsTest, AUniqueTagShowsTheLowestRecordOfEachKeyAsRecordsChange)
{
    const QString path = pathOf("towns.dbf");
    dbf::CreateOptions options;
    dbf::TagDefinition tag;
    tag.name = "CODE";
    tag.keyExpression = "code";
    tag.keyLength = 3;
    tag.unique = true;
    options.indexTags = {tag};
    dbf::TableFile::create(path.toStdString(), {dbf::FieldDef::character("CODE", 3), dbf::FieldDef::character("NAME", 10)},
                           options);
    data::Cursor c(QStringLiteral("towns"), path, nullptr);
    const char* const rows[][2] = {{"020", "b1"}, {"010", "a1"}, {"020", "b2"}, {"010", "a2"}, {"030", "c1"}};
    for (const auto& row : rows) {
        c.appendBlank();
        c.setValue(QStringLiteral("code"), data::Value::text(QString::fromLatin1(row[0])));
        c.setValue(QStringLiteral("name"), data::Value::text(QString::fromLatin1(row[1])));
    }
    c.setOrder(QStringLiteral("code"));
    auto walk = [&c] {
        QStringList out;
        for (c.goTop(); !c.eof(); c.skip(1))
            out << c.value(QStringLiteral("name")).toDisplayString().trimmed();
        return out;
    };
    EXPECT_EQ(walk(), (QStringList{"a1", "b1", "c1"}));
    EXPECT_EQ(c.count(), 3);

    c.go(2); // a1 leaves 010 for 040: a2 now stands for 010
    c.setValue(QStringLiteral("code"), data::Value::text(QStringLiteral("040")));
    EXPECT_EQ(walk(), (QStringList{"a2", "b1", "c1", "a1"}));

    c.go(5); // c1 takes 020, which b1 holds lower down: 030 is gone, c1 stays out
    c.setValue(QStringLiteral("code"), data::Value::text(QStringLiteral("020")));
    EXPECT_EQ(walk(), (QStringList{"a2", "b1", "a1"}));

    c.appendBlank(); // a new key shows; a held one does not
    c.setValue(QStringLiteral("code"), data::Value::text(QStringLiteral("005")));
    c.setValue(QStringLiteral("name"), data::Value::text(QStringLiteral("new")));
    c.appendBlank();
    c.setValue(QStringLiteral("code"), data::Value::text(QStringLiteral("010")));
    c.setValue(QStringLiteral("name"), data::Value::text(QStringLiteral("again")));
    EXPECT_EQ(walk(), (QStringList{"new", "a2", "b1", "a1"}));
}
