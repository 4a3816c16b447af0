#include "crashes/crash_top_five.h"

#include "crashes/crash_work_tables.h"

#include "data/cursor.h"
#include "data/data_error.h"
#include "data/globals.h"
#include "dbf/field_codec.h"
#include "dbf/table_file.h"

#include <QHash>
#include <algorithm>

namespace crashes {

namespace {

const dbf::FieldDef& fieldOf(const dbf::TableFile& file, const char* name)
{
    for (const dbf::FieldDef& f : file.fields())
        if (QString::fromStdString(f.name).compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return f;
    throw data::DataError(data::DataError::Kind::UnknownName,
                          QStringLiteral("%1 has no field %2")
                              .arg(QString::fromStdString(file.displayName()), QLatin1String(name))
                              .toStdString());
}

QString trimmedRight(QString s)
{
    while (!s.isEmpty() && s.back() == QLatin1Char(' '))
        s.chop(1);
    return s;
}

} // namespace

std::vector<RankedCode> countTopFive(data::Cursor& codeLists, data::Cursor& work, CrashWorkTables& tables)
{
    dbf::TableFile& codes = codeLists.file();
    const dbf::FieldDef& box = fieldOf(codes, "box");
    const dbf::FieldDef& option = fieldOf(codes, "option");
    const dbf::FieldDef& desc = fieldOf(codes, "desc");
    const dbf::FieldDef& cnt = fieldOf(codes, "cnt");
    const dbf::CodePage& codeCp = codes.codePage();

    // The rows of box 80 as the code lists hold them, deleted rows left out.
    std::vector<QByteArray> rows;
    std::vector<RankedCode> ranked;
    QHash<QByteArray, int> byCode; // the code as the work table's bytes hold it, trailing blanks aside
    QByteArray record(codes.header().recordLength, ' ');
    const uint32_t count = codes.recordCount();
    for (uint32_t recno = 1; recno <= count; ++recno) {
        codes.readRecord(recno, record.data());
        if (dbf::codec::isDeleted(record.constData()))
            continue;
        const std::optional<dbf::Decimal> b = dbf::codec::readNumber(record.constData(), box);
        if (!b || b->toDouble() != kContributingBox)
            continue;
        const QString code = trimmedRight(dbf::codec::readText(record.constData(), option, codeCp));
        if (code.isEmpty() || code == QLatin1String("01"))
            continue;
        byCode.insert(work.file().codePage().encode(code), int(ranked.size()));
        ranked.push_back({code, 0, trimmedRight(dbf::codec::readText(record.constData(), desc, codeCp))});
        rows.push_back(record);
    }

    dbf::TableFile& units = work.file();
    const dbf::FieldDef& a = fieldOf(units, "contc_a");
    const dbf::FieldDef& b = fieldOf(units, "contc_b");
    QByteArray row(units.header().recordLength, ' ');
    const uint32_t forms = units.recordCount();
    for (uint32_t recno = 1; recno <= forms; ++recno) {
        units.readRecord(recno, row.data());
        if (dbf::codec::isDeleted(row.constData()))
            continue;
        for (const dbf::FieldDef* f : {&a, &b}) {
            const char* code = row.constData() + f->offset;
            int n = f->length;
            while (n > 0 && code[n - 1] == ' ')
                --n;
            const auto found = byCode.constFind(QByteArray::fromRawData(code, n));
            if (found != byCode.constEnd())
                ++ranked[size_t(*found)].count;
        }
    }

    // The copy with its counts, as the code lists' own structure.
    const QString path = tables.reserve(kCountAlias).path();
    dbf::TableFile::create(path.toStdString(), codes.fields());
    {
        auto out = dbf::TableFile::open(path.toStdString(), dbf::OpenMode::Exclusive);
        const dbf::FieldDef& outCnt = fieldOf(*out, "cnt");
        const bool sameLayout = out->header().recordLength == codes.header().recordLength && outCnt.offset == cnt.offset;
        for (size_t i = 0; i < rows.size(); ++i) {
            QByteArray copy = sameLayout ? rows[i] : out->blankRecord();
            if (!sameLayout) {
                dbf::codec::writeNumber(copy.data(), fieldOf(*out, "box"), dbf::Decimal::fromInt(kContributingBox));
                dbf::codec::writeText(copy.data(), fieldOf(*out, "option"), out->codePage(), ranked[i].code, true);
                dbf::codec::writeText(copy.data(), fieldOf(*out, "desc"), out->codePage(), ranked[i].description, true);
            }
            copy[0] = ' ';
            dbf::codec::writeNumber(copy.data(), outCnt, dbf::Decimal::fromInt(ranked[i].count));
            out->appendRecord(copy.constData());
        }
        out->flush();
    }

    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const RankedCode& x, const RankedCode& y) { return x.count > y.count; });
    return ranked;
}

const std::vector<QString>& topFiveRanks()
{
    static const std::vector<QString> ranks = {QStringLiteral("first"), QStringLiteral("second"),
                                               QStringLiteral("third"), QStringLiteral("fourth"),
                                               QStringLiteral("fifth")};
    return ranks;
}

void declareTopFive(data::Globals& globals)
{
    for (const QString& rank : topFiveRanks()) {
        globals.declare(rank + QLatin1Char('f'), data::Value::text(QString(2, QLatin1Char(' '))));
        globals.declare(rank + QLatin1Char('c'), data::Value::number(int64_t(0)));
        globals.declare(rank + QLatin1Char('d'), data::Value::text(QString(30, QLatin1Char(' '))));
    }
}

void setTopFive(data::Globals& globals, const std::vector<RankedCode>& ranked)
{
    const std::vector<QString>& ranks = topFiveRanks();
    for (size_t i = 0; i < ranks.size() && i < ranked.size(); ++i) {
        globals.set(ranks[i] + QLatin1Char('f'), data::Value::text(ranked[i].code));
        globals.set(ranks[i] + QLatin1Char('c'), data::Value::number(ranked[i].count));
        globals.set(ranks[i] + QLatin1Char('d'), data::Value::text(ranked[i].description));
    }
}

void releaseTopFive(data::Globals& globals)
{
    for (const QString& rank : topFiveRanks())
        for (const char* part : {"f", "c", "d"})
            globals.release(rank + QLatin1String(part));
}

} // namespace crashes
