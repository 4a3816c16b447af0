// Another program stores asterisks in a number field when a value did not fit. Such a field
// has no value: it reads as Null, whatever needs its number gets a typed error naming the
// table, record and field, and scans, counts and orders leave the record out and go on.

#include "data/cursor.h"
#include "data/data_error.h"
#include "data/expression.h"
#include "data/table_schema.h"
#include "dbf/table_file.h"
#include "table_fixture.h"

#include <QFile>
#include <gtest/gtest.h>

using data::Cursor;
using data::DataError;
using data::Value;
using namespace testdata;

namespace {

const QString kLen = QStringLiteral("len");

qint64 fieldOffset(const QString& path, int64_t recno, const dbf::FieldDef& f)
{
    auto t = dbf::TableFile::open(path.toStdString(), dbf::OpenMode::Shared, true);
    return t->header().headerLength + (recno - 1) * t->header().recordLength + f.offset;
}

void patchField(const QString& path, int64_t recno, const dbf::FieldDef& f, const QByteArray& bytes)
{
    const qint64 at = fieldOffset(path, recno, f);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.seek(at);
    file.write(bytes);
}

std::string fieldBytes(const QString& path, int64_t recno, const dbf::FieldDef& f)
{
    const qint64 at = fieldOffset(path, recno, f);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    file.seek(at);
    return file.read(f.length).toStdString();
}

class OverflowMarker : public TableFixture {
protected:
    void SetUp() override
    {
        schema.name = QStringLiteral("roads");
        schema.orders = {{QStringLiteral("bylen"), QStringLiteral("len"), false, {}},
                         {QStringLiteral("byname"), QStringLiteral("UPPER(name)"), false, {}}};
        path = createRoads();
        Cursor seed(QStringLiteral("seed"), path, nullptr);
        fillNames(seed, {QStringLiteral("Oak"), QStringLiteral("Elm"), QStringLiteral("Ash")});
        int i = 0;
        for (int64_t units : {1250, 700, 300}) {
            seed.go(++i);
            seed.setValue(kLen, num(units, 2));
        }
        // LEN N(6,2) of record 2, as another program stores an overflow.
        patchField(path, 2, seed.file().fields()[2], "******");
    }

    data::TableSchema schema;
    QString path;
};

TEST_F(OverflowMarker, TheFieldHasNoValueAndWhatNeedsItsNumberNamesTableRecordAndField)
{
    Cursor c(QStringLiteral("roads"), path, nullptr);
    ASSERT_TRUE(c.go(2));
    EXPECT_TRUE(c.value(kLen).isNull());
    EXPECT_EQ(c.value(QStringLiteral("name")).asText().trimmed(), QStringLiteral("Elm")) << "the rest of the record reads";
    data::EvalContext ctx;
    ctx.cursor = &c;
    for (const char* text : {"len > 5", "STR(len, 6, 2)", "len + 1"}) {
        SCOPED_TRACE(text);
        try {
            data::Expression::parse(QString::fromLatin1(text))->evaluate(ctx);
            ADD_FAILURE() << "evaluated without a value";
        } catch (const DataError& e) {
            EXPECT_EQ(e.kind(), DataError::Kind::NoValue);
            const QString m = QString::fromUtf8(e.what());
            EXPECT_TRUE(m.contains(QStringLiteral("roads")) && m.contains(QStringLiteral("record 2"))
                        && m.contains(QStringLiteral("len")))
                << e.what();
        }
    }
    ASSERT_TRUE(c.go(1));
    EXPECT_EQ(data::Expression::parse(QStringLiteral("len > 5"))->evaluate(ctx), Value::logical(true));
}

TEST_F(OverflowMarker, FiltersCountsAndOrdersLeaveTheRecordOutAndGoOn)
{
    Cursor c(QStringLiteral("roads"), path, &schema);
    ASSERT_TRUE(c.go(2));
    data::EvalContext ctx;
    c.setFilterExpression(QStringLiteral("len > 1"), ctx); // tried on record 2 first: not refused
    EXPECT_EQ(c.count(), 2);
    EXPECT_EQ(namesInView(c), (QStringList{QStringLiteral("Oak"), QStringLiteral("Ash")}));
    const QString problem = c.takeValueProblem();
    EXPECT_TRUE(problem.contains(QStringLiteral("record 2"))) << problem;
    EXPECT_TRUE(c.takeValueProblem().isEmpty()) << "told once";

    c.clearFilter();
    c.setOrder(QStringLiteral("bylen"));
    EXPECT_EQ(namesInView(c), (QStringList{QStringLiteral("Ash"), QStringLiteral("Oak")}));
    EXPECT_FALSE(c.takeValueProblem().isEmpty());
    c.setOrder(QStringLiteral("byname"));
    EXPECT_EQ(namesInView(c), (QStringList{QStringLiteral("Ash"), QStringLiteral("Elm"), QStringLiteral("Oak")}))
        << "an order that does not need the number keeps the record";
}

TEST_F(OverflowMarker, ChangingAnotherFieldKeepsTheMarkerAsStored)
{
    {
        Cursor c(QStringLiteral("roads"), path, nullptr);
        c.setBuffering(data::Buffering::Row);
        ASSERT_TRUE(c.go(2));
        c.setValue(QStringLiteral("name"), text("Elm Street"));
        EXPECT_TRUE(c.commit());
    }
    Cursor c(QStringLiteral("roads"), path, nullptr);
    ASSERT_TRUE(c.go(2));
    EXPECT_EQ(c.value(QStringLiteral("name")).asText().trimmed(), QStringLiteral("Elm Street"));
    EXPECT_TRUE(c.value(kLen).isNull());
    EXPECT_EQ(fieldBytes(path, 2, c.fields()[2]), "******");
}

} // namespace
