// Tables we write must read the same in other programs, and tables others write must read the
// same in ours: independent readers catch layout faults that a round trip through our own
// code cannot (both sides of a round trip share the same misreading).
//
// The peers are Debian packages the install script brings in; a missing peer skips its check
// rather than failing it, with the reason in the test output.

#include "dbf/dbf_error.h"
#include "dbf/field_codec.h"
#include "dbf/table_file.h"

#include "dbf_test_support.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <filesystem>
#include <optional>

using namespace dbf;
using namespace dbf::test;
namespace fs = std::filesystem;

namespace {

// Debian's interpreter: the first python3 on PATH may be another installation without the
// Debian modules.
const char* const kPython = "/usr/bin/python3";

struct Row {
    bool deleted;
    QString name;
    std::optional<const char*> amount; // N(10,2) as stored text, trimmed
    std::optional<const char*> rate;   // F(12,4)
    QDate opened;                      // null: empty date
    std::optional<bool> active;
    QString notes;
};

// A memo longer than one 64-byte block, with letters that Latin-1 would get wrong.
QString longMemo() {
    return QStringLiteral("Sección 12 – “curva peligrosa”, señal € retirada; ").repeated(6).trimmed();
}

// Accented Windows-1252 text: é, Ñ, ú, €, œ, ‰, Š, ’ (the last five sit in 0x80-0x9F, where
// Latin-1 has control characters).
const Row kRows[] = {
    {false, QStringLiteral("Café Ñandú € œ"), "-1234.56", "3.1416", QDate(2024, 2, 29), true, longMemo()},
    {true, QStringLiteral("Gelöscht"), "7.00", "0.5000", QDate(2000, 1, 1), false, QStringLiteral("gone")},
    {false, QStringLiteral("Zürich"), "0.00", std::nullopt, QDate(), false, QString()},
    {false, QStringLiteral("Smörgåsbord ‰ Š’"), "9999999.99", "-0.0001", QDate(1999, 12, 31), true,
     QStringLiteral("short ‰")},
};

FieldList fixtureFields() {
    FieldDef rate;
    rate.name = "rate";
    rate.type = FieldType::Float;
    rate.length = 12;
    rate.decimals = 4;
    return {FieldDef::character("name", 30), FieldDef::numeric("amount", 10, 2), rate, FieldDef::date("opened"),
            FieldDef::logical("active"), FieldDef::memo("notes")};
}

void writeFixture(const fs::path& path) {
    TableFile::create(path, fixtureFields());
    auto t = TableFile::open(path, OpenMode::Exclusive);
    const FieldList& f = t->fields();
    for (const Row& row : kRows) {
        QByteArray r = t->blankRecord();
        char* p = r.data();
        codec::writeText(p, f[0], t->codePage(), row.name);
        codec::writeNumber(p, f[1], row.amount ? Decimal::parse(*row.amount) : std::nullopt);
        codec::writeNumber(p, f[2], row.rate ? Decimal::parse(*row.rate) : std::nullopt);
        codec::writeDate(p, f[3], row.opened);
        codec::writeLogical(p, f[4], row.active);
        if (!row.notes.isEmpty())
            codec::writeMemoBlock(p, f[5], t->writeMemo(t->codePage().encode(row.notes)));
        codec::setDeleted(p, row.deleted);
        t->appendRecord(p);
    }
    t->flush();
}

struct ToolRun {
    bool started = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

ToolRun run(const QString& program, const QStringList& args, const QByteArray& input = {}) {
    ToolRun r;
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(10000))
        return r;
    r.started = true;
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

bool pythonHas(const char* module) {
    if (!fs::exists(kPython))
        return false;
    return run(kPython, {"-c", QString("import %1").arg(module)}).exitCode == 0;
}

std::string explain(const ToolRun& r) { return (r.out + "\n" + r.err).toStdString(); }

class PeerTables : public ScratchFolder {
protected:
    void SetUp() override {
        table = file("peer.dbf");
        writeFixture(table);
    }
    fs::path table;
};

// ---------------------------------------------------------------------------------------------
// dbfread reads every record (deleted ones through its deleted list) with the code page taken
// from the header byte, so a wrong byte or a wrong mapping shows as wrong text.

const char* const kDbfreadDump = R"PY(
import json, sys, datetime, decimal
from dbfread import DBF

def plain(v):
    if isinstance(v, (datetime.date, datetime.datetime)):
        return v.isoformat()
    if isinstance(v, decimal.Decimal):
        return str(v)
    if isinstance(v, bytes):
        return v.decode('latin-1')
    return v

t = DBF(sys.argv[1], load=True)
out = {'encoding': t.encoding,
       'fields': [[f.name, f.type, f.length, f.decimal_count] for f in t.fields],
       'records': [{k: plain(v) for k, v in r.items()} for r in t.records],
       'deleted': [{k: plain(v) for k, v in r.items()} for r in t.deleted]}
json.dump(out, sys.stdout, ensure_ascii=True)
)PY";

// dbfread hands numbers over as int or float; compare them as numbers at the field's scale.
void expectNumber(const QJsonValue& v, std::optional<const char*> stored, const char* what) {
    if (!stored) {
        EXPECT_TRUE(v.isNull()) << what;
        return;
    }
    ASSERT_TRUE(v.isDouble()) << what;
    EXPECT_DOUBLE_EQ(v.toDouble(), Decimal::parse(*stored)->toDouble()) << what;
}

void expectDbfreadRecord(const QJsonObject& r, const Row& row) {
    SCOPED_TRACE(row.name.toStdString());
    EXPECT_EQ(r["NAME"].toString(), row.name);
    expectNumber(r["AMOUNT"], row.amount, "AMOUNT");
    expectNumber(r["RATE"], row.rate, "RATE");
    if (row.opened.isNull())
        EXPECT_TRUE(r["OPENED"].isNull()) << "an empty date reads as no date";
    else
        EXPECT_EQ(r["OPENED"].toString(), row.opened.toString(Qt::ISODate));
    ASSERT_TRUE(r["ACTIVE"].isBool());
    EXPECT_EQ(r["ACTIVE"].toBool(), *row.active);
    if (row.notes.isEmpty())
        EXPECT_TRUE(r["NOTES"].isNull() || r["NOTES"].toString().isEmpty());
    else
        EXPECT_EQ(r["NOTES"].toString(), row.notes);
}

TEST_F(PeerTables, DbfreadReadsWhatWeWrite) {
    if (!pythonHas("dbfread"))
        GTEST_SKIP() << "python3-dbfread is not installed (scripts/install-deps.sh installs it)";
    const ToolRun r = run(kPython, {"-c", kDbfreadDump, QString::fromStdString(table.string())});
    ASSERT_EQ(r.exitCode, 0) << explain(r);
    const QJsonObject doc = QJsonDocument::fromJson(r.out).object();
    EXPECT_EQ(doc["encoding"].toString(), "cp1252");

    const QJsonArray fields = doc["fields"].toArray();
    const QJsonArray expectedFields = QJsonDocument::fromJson(R"([["NAME","C",30,0],["AMOUNT","N",10,2],
        ["RATE","F",12,4],["OPENED","D",8,0],["ACTIVE","L",1,0],["NOTES","M",4,0]])").array();
    EXPECT_EQ(fields, expectedFields) << QJsonDocument(fields).toJson().toStdString();

    const QJsonArray live = doc["records"].toArray();
    const QJsonArray deleted = doc["deleted"].toArray();
    ASSERT_EQ(live.size(), 3) << r.out.toStdString();
    ASSERT_EQ(deleted.size(), 1) << r.out.toStdString();
    int liveAt = 0;
    for (const Row& row : kRows)
        expectDbfreadRecord(row.deleted ? deleted[0].toObject() : live[liveAt++].toObject(), row);
}

// ---------------------------------------------------------------------------------------------
// pgdbf turns the table into a PostgreSQL script: a CREATE TABLE from the descriptors and COPY
// text of the live records (it leaves deleted ones out), converted from the code page to UTF-8.

// The COPY text's fields of one line, its escapes undone; a null field is nullopt.
std::vector<std::optional<QString>> copyFields(const QString& line) {
    std::vector<std::optional<QString>> out;
    for (const QString& raw : line.split('\t')) {
        if (raw == "\\N") {
            out.emplace_back(std::nullopt);
            continue;
        }
        QString v;
        for (int i = 0; i < raw.size(); ++i) {
            if (raw[i] != '\\' || i + 1 == raw.size()) {
                v += raw[i];
                continue;
            }
            const QChar c = raw[++i];
            v += c == 't' ? QChar('\t') : c == 'n' ? QChar('\n') : c == 'r' ? QChar('\r') : c;
        }
        out.emplace_back(v);
    }
    return out;
}

TEST_F(PeerTables, PgdbfReadsWhatWeWrite) {
    if (!fs::exists("/usr/bin/pgdbf"))
        GTEST_SKIP() << "pgdbf is not installed (scripts/install-deps.sh installs it)";
    const QString memo = QString::fromStdString(file("peer.fpt").string());
    const ToolRun r = run("/usr/bin/pgdbf", {"-s", "cp1252", "-m", memo, QString::fromStdString(table.string())});
    ASSERT_EQ(r.exitCode, 0) << explain(r);
    const QString script = QString::fromUtf8(r.out);
    EXPECT_TRUE(script.contains("CREATE TABLE peer (name VARCHAR(30), amount NUMERIC(10, 2), rate NUMERIC(")) << r.out.toStdString();
    EXPECT_TRUE(script.contains("opened DATE, active BOOLEAN, notes TEXT);")) << r.out.toStdString();

    const QStringList lines = script.split('\n');
    const qsizetype from = lines.indexOf(QStringLiteral("\\COPY peer FROM STDIN"));
    const qsizetype to = lines.indexOf(QStringLiteral("\\."));
    ASSERT_GE(from, 0) << r.out.toStdString();
    ASSERT_GT(to, from) << r.out.toStdString();
    const QStringList data = lines.mid(from + 1, to - from - 1);
    ASSERT_EQ(data.size(), 3) << "the deleted record is left out\n" << r.out.toStdString();
    int at = 0;
    for (const Row& row : kRows) {
        if (row.deleted)
            continue;
        SCOPED_TRACE(row.name.toStdString());
        const auto f = copyFields(data[at++]);
        ASSERT_EQ(f.size(), 6u);
        EXPECT_EQ(f[0], row.name);
        EXPECT_EQ(f[1], row.amount ? std::optional<QString>(*row.amount) : std::nullopt);
        EXPECT_EQ(f[2], row.rate ? std::optional<QString>(*row.rate) : std::nullopt);
        EXPECT_EQ(f[3], row.opened.isNull() ? std::nullopt : std::optional<QString>(row.opened.toString(Qt::ISODate)));
        EXPECT_EQ(f[4], QString(*row.active ? "t" : "f"));
        EXPECT_EQ(f[5].value_or(QString()), row.notes);
    }
}

// ---------------------------------------------------------------------------------------------
// Perl's xBase reader: the header facts and the live records, fields as it prints them (dates
// as YYYYMMDD, logicals as 1/0, numbers without their padding).

TEST_F(PeerTables, PerlDbfDumpReadsWhatWeWrite) {
    if (!fs::exists("/usr/bin/dbf_dump"))
        GTEST_SKIP() << "dbf_dump is not installed (libdbd-xbase-perl; scripts/install-deps.sh installs it)";
    const QString path = QString::fromStdString(table.string());
    const ToolRun info = run("/usr/bin/dbf_dump", {"--info", path});
    ASSERT_EQ(info.exitCode, 0) << explain(info);
    const QString facts = QString::fromLatin1(info.out);
    EXPECT_TRUE(facts.contains("Version:\t0x30")) << info.out.toStdString();
    EXPECT_TRUE(facts.contains("Num of records:\t4")) << info.out.toStdString();
    EXPECT_TRUE(facts.contains("Record length:\t66")) << info.out.toStdString();
    for (const char* field : {"NAME            C       30      0", "AMOUNT          N       10      2",
                              "RATE            F       12      4", "OPENED          D       8       0",
                              "ACTIVE          L       1       0", "NOTES           M       4       0"})
        EXPECT_TRUE(facts.contains(field)) << field << "\n" << info.out.toStdString();

    // Separators that no field holds, so that memo text cannot split a record.
    const ToolRun r = run("/usr/bin/dbf_dump", {"--fs=\x1f", "--rs=\x1e", path});
    ASSERT_EQ(r.exitCode, 0) << explain(r);
    ASSERT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    const QString text = CodePage::windows1252().decode(r.out.constData(), int(r.out.size()));
    QStringList records = text.split(QChar(0x1e));
    ASSERT_EQ(records.takeLast(), QString());
    ASSERT_EQ(records.size(), 3) << "the deleted record is left out\n" << text.toStdString();
    int at = 0;
    for (const Row& row : kRows) {
        if (row.deleted)
            continue;
        SCOPED_TRACE(row.name.toStdString());
        const QStringList f = records[at++].split(QChar(0x1f));
        ASSERT_EQ(f.size(), 6);
        EXPECT_EQ(f[0], row.name);
        EXPECT_EQ(f[1].toDouble(), Decimal::parse(*row.amount)->toDouble());
        EXPECT_EQ(f[2], row.rate ? QString(*row.rate) : QString());
        EXPECT_EQ(f[3], row.opened.isNull() ? QString() : row.opened.toString("yyyyMMdd"));
        EXPECT_EQ(f[4], *row.active ? "1" : "0");
        EXPECT_EQ(f[5], row.notes);
    }
}

// ---------------------------------------------------------------------------------------------
// The other way round: python3-dbf writes the same rows as a version 0x83 table (.dbt memos),
// a version 0xF5 table and a 0x30 table (.fpt memos), and our engine reads them.

// The writer's table kinds go by the version byte each one writes with a memo field: a probe
// table of each kind, beside the table to write, tells which kind that is.
const char* const kPeerTableKindByVersion = R"PY(
import dbf, os
def kind_writing(version, beside):
    probe = os.path.join(os.path.dirname(beside), 'probe_%02x.dbf' % version)
    for kind in dbf.table_types:
        dbf.Table(probe, 'n C(1); m M', dbf_type=kind).close()
        with open(probe, 'rb') as f:
            if f.read(1)[0] == version:
                return kind
    raise SystemExit('no table kind of the writer has version byte 0x%02x' % version)
)PY";

const char* const kPythonDbfWrite = R"PY(
import dbf, datetime, decimal, json, sys
version, path = int(sys.argv[1], 16), sys.argv[2]
rows = json.load(sys.stdin)
# The 0x83 tables have no floating field type: the rate is a plain numeric there.
rate = 'N(12,4)' if version == 0x83 else 'F(12,4)'
t = dbf.Table(path, 'name C(30); amount N(10,2); rate %s; opened D; active L; notes M' % rate,
              dbf_type=kind_writing(version, path), codepage='cp1252')
t.open(dbf.READ_WRITE)
num = lambda v: None if v is None else decimal.Decimal(v)
for r in rows:
    day = None if r['opened'] is None else datetime.date.fromisoformat(r['opened'])
    t.append((r['name'], num(r['amount']), num(r['rate']), day, r['active'], r['notes']))
    if r['deleted']:
        dbf.delete(t[-1])
t.close()
)PY";

QByteArray rowsAsJson() {
    QJsonArray rows;
    for (const Row& row : kRows) {
        QJsonObject o;
        o["deleted"] = row.deleted;
        o["name"] = row.name;
        o["amount"] = row.amount ? QJsonValue(*row.amount) : QJsonValue();
        o["rate"] = row.rate ? QJsonValue(*row.rate) : QJsonValue();
        o["opened"] = row.opened.isNull() ? QJsonValue() : QJsonValue(row.opened.toString(Qt::ISODate));
        o["active"] = row.active ? QJsonValue(*row.active) : QJsonValue();
        o["notes"] = row.notes;
        rows.append(o);
    }
    return QJsonDocument(rows).toJson(QJsonDocument::Compact);
}

TEST_F(PeerTables, TablesWrittenByPythonDbfReadTheSameInOurEngine) {
    if (!pythonHas("dbf"))
        GTEST_SKIP() << "python3-dbf is not installed (scripts/install-deps.sh installs it)";
    struct Kind {
        uint8_t version;
        const char* memoExtension;
        FieldType rateType;
    };
    const Kind kinds[] = {
        {0x83, ".dbt", FieldType::Numeric},
        {0xF5, ".fpt", FieldType::Float},
        {0x30, ".fpt", FieldType::Float},
    };
    for (const Kind& k : kinds) {
        const std::string version = QString::number(k.version, 16).toStdString();
        SCOPED_TRACE("version 0x" + version);
        const fs::path path = file("theirs_" + version + ".dbf");
        const ToolRun w = run(kPython, {"-c", QString::fromLatin1(kPeerTableKindByVersion) + kPythonDbfWrite, QString::fromStdString(version), QString::fromStdString(path.string())}, rowsAsJson());
        ASSERT_EQ(w.exitCode, 0) << explain(w);
        EXPECT_EQ(TableFile::memoPathFor(path).extension(), k.memoExtension);

        auto t = TableFile::open(path);
        EXPECT_EQ(t->header().version, k.version);
        EXPECT_EQ(t->codePage().number(), 1252);
        EXPECT_FALSE(t->readOnly()) << t->readOnlyReason();
        ASSERT_EQ(t->fields().size(), 6u);
        const FieldList& f = t->fields();
        EXPECT_EQ(f[2].type, k.rateType);
        EXPECT_EQ(f[5].type, FieldType::Memo);
        ASSERT_EQ(t->recordCount(), std::size(kRows));
        uint32_t recno = 0;
        for (const Row& row : kRows) {
            SCOPED_TRACE(row.name.toStdString());
            const QByteArray r = t->readRecord(++recno);
            const char* p = r.constData();
            EXPECT_EQ(codec::isDeleted(p), row.deleted);
            EXPECT_EQ(codec::readText(p, f[0], t->codePage()).trimmed(), row.name);
            const auto amount = codec::readNumber(p, f[1]);
            EXPECT_EQ(amount, row.amount ? Decimal::parse(*row.amount) : std::nullopt);
            const auto rate = codec::readNumber(p, f[2]);
            EXPECT_EQ(rate, row.rate ? Decimal::parse(*row.rate) : std::nullopt);
            EXPECT_EQ(codec::readDate(p, f[3]), row.opened);
            EXPECT_EQ(codec::readLogical(p, f[4]), row.active);
            const QByteArray memo = t->readMemo(codec::readMemoBlock(p, f[5]));
            EXPECT_EQ(t->codePage().decode(memo.constData(), int(memo.size())), row.notes);
        }
    }
}

// The 0x30 variant's binary fields and its hidden null-flags column, as another writer lays
// them out.
TEST_F(PeerTables, BinaryFieldsWrittenByPythonDbfReadInOurEngine) {
    if (!pythonHas("dbf"))
        GTEST_SKIP() << "python3-dbf is not installed (scripts/install-deps.sh installs it)";
    const fs::path path = file("binary.dbf");
    const char* script = R"PY(
import dbf, datetime, decimal, sys
t = dbf.Table(sys.argv[1], 'cnt I; dbl B; cur Y; stamp T; name C(10) NULL', dbf_type=kind_writing(0x30, sys.argv[1]),
              codepage='cp1252')
t.open(dbf.READ_WRITE)
t.append((-42, 2.5, decimal.Decimal('1234.5678'), datetime.datetime(2023, 1, 2, 3, 4, 5), 'Ñu'))
t.append((2000000001, -0.125, decimal.Decimal('-1.0001'), None, None))
t.close()
)PY";
    const ToolRun w = run(kPython, {"-c", QString::fromLatin1(kPeerTableKindByVersion) + script, QString::fromStdString(path.string())});
    ASSERT_EQ(w.exitCode, 0) << explain(w);

    auto t = TableFile::open(path);
    const FieldList& f = t->fields();
    ASSERT_EQ(f.size(), 5u) << "the null-flags column stays hidden";
    EXPECT_EQ(t->fieldIndex("_NullFlags"), -1);
    ASSERT_EQ(t->recordCount(), 2u);
    const QByteArray a = t->readRecord(1);
    EXPECT_EQ(codec::readNumber(a.constData(), f[0]), Decimal::fromInt(-42));
    EXPECT_EQ(codec::readNumber(a.constData(), f[1]), Decimal::parse("2.5"));
    EXPECT_EQ(codec::readNumber(a.constData(), f[2]), Decimal::parse("1234.5678"));
    EXPECT_EQ(codec::readDateTime(a.constData(), f[3]), QDateTime(QDate(2023, 1, 2), QTime(3, 4, 5)));
    EXPECT_EQ(codec::readText(a.constData(), f[4], t->codePage()).trimmed(), QStringLiteral("Ñu"));
    const QByteArray b = t->readRecord(2);
    EXPECT_EQ(codec::readNumber(b.constData(), f[0]), Decimal::fromInt(2000000001));
    EXPECT_EQ(codec::readNumber(b.constData(), f[1]), Decimal::parse("-0.125"));
    EXPECT_EQ(codec::readNumber(b.constData(), f[2]), Decimal::parse("-1.0001"));
    EXPECT_TRUE(codec::readDateTime(b.constData(), f[3]).isNull());
    EXPECT_EQ(codec::readText(b.constData(), f[4], t->codePage()).trimmed(), QString());
}

} // namespace
