#include "crashes/crash_selection.h"

#include "crashes/crash_criteria.h"
#include "crashes/crash_work_tables.h"

#include "data/cursor.h"
#include "data/data_error.h"
#include "data/field_value.h"
#include "dbf/field_codec.h"
#include "dbf/table_file.h"

#include <QByteArray>
#include <algorithm>
#include <cstring>
#include <numeric>

namespace crashes {

namespace {

const dbf::FieldDef& fieldOf(const dbf::FieldList& fields, const QString& name)
{
    for (const dbf::FieldDef& f : fields)
        if (QString::fromStdString(f.name).compare(name, Qt::CaseInsensitive) == 0)
            return f;
    throw data::DataError(data::DataError::Kind::UnknownName,
                          QStringLiteral("The crash table has no field %1").arg(name).toStdString());
}

// A key part that sorts as the Part's orders ask, compared byte by byte: texts and dates as
// the record holds them (a date is YYYYMMDD, blanks when empty, so the empty date comes
// first), numbers as a biased big-endian integer.
void appendKey(QByteArray& key, const char* record, const dbf::FieldDef& f)
{
    if (f.type == dbf::FieldType::Character || f.type == dbf::FieldType::Date) {
        key.append(record + f.offset, f.length);
        return;
    }
    const std::optional<dbf::Decimal> n = dbf::codec::readNumber(record, f);
    const uint32_t biased = uint32_t(int64_t(n ? n->toDouble() : 0) + 0x80000000LL);
    const char bytes[4] = {char(biased >> 24), char(biased >> 16), char(biased >> 8), char(biased)};
    key.append(bytes, 4);
}

} // namespace

QStringList crashSortFields(const QString& sortOrder)
{
    if (sortOrder == QLatin1String("Road Name"))
        return {QStringLiteral("roadname"), QStringLiteral("oh1date"), QStringLiteral("reportno"), QStringLiteral("hpreccnt")};
    if (sortOrder == QLatin1String("Crash Date"))
        return {QStringLiteral("oh1date"), QStringLiteral("roadname"), QStringLiteral("reportno"), QStringLiteral("hpreccnt")};
    if (sortOrder == QLatin1String("Township"))
        return {QStringLiteral("unit"), QStringLiteral("roadname"), QStringLiteral("reportno"), QStringLiteral("hpreccnt")};
    return {QStringLiteral("reportno"), QStringLiteral("oh1date"), QStringLiteral("hpreccnt")};
}

QString crashSortTitle(const QString& sortOrder)
{
    if (sortOrder == QLatin1String("Road Name"))
        return QStringLiteral("Route / Road Name");
    if (sortOrder == QLatin1String("Crash Date") || sortOrder == QLatin1String("Township"))
        return sortOrder;
    return QStringLiteral("Report Number");
}

data::Cursor& selectCrashes(data::Cursor& crashes, const CrashFilter& filter, const QString& sortOrder,
                            CrashWorkTables& tables, const SelectionProgress& progress)
{
    dbf::TableFile& source = crashes.file();
    const dbf::FieldList& fields = source.fields();
    std::vector<const dbf::FieldDef*> keyFields;
    for (const QString& k : crashSortFields(sortOrder))
        keyFields.push_back(&fieldOf(fields, k));

    // The matching records are kept as read, so that the copy needs no second pass over the
    // crash table in the new order.
    struct Row {
        size_t at;  // of the record in `matched`, and of its key in `keys`
        size_t key;
    };
    std::vector<Row> rows;
    std::vector<char> matched;
    QByteArray keys;
    QByteArray key;
    const int length = source.header().recordLength;
    QByteArray record(length, ' ');
    const uint32_t count = source.recordCount();
    for (uint32_t recno = 1; recno <= count; ++recno) {
        if (progress && recno % 4096 == 0)
            progress(recno, count);
        source.readRecord(recno, record.data());
        if (dbf::codec::isDeleted(record.constData()) || !filter.matches(record.constData()))
            continue;
        rows.push_back({matched.size(), size_t(keys.size())});
        matched.insert(matched.end(), record.constData(), record.constData() + length);
        key.clear();
        for (const dbf::FieldDef* f : keyFields)
            appendKey(key, record.constData(), *f);
        keys.append(key);
    }
    // Every key has the same width: the fields' widths, four bytes for a number.
    const size_t keyWidth = rows.empty() ? 0 : size_t(keys.size()) / rows.size();
    const char* keyBytes = keys.constData();
    if (progress)
        progress(count, count);
    std::stable_sort(rows.begin(), rows.end(), [keyBytes, keyWidth](const Row& a, const Row& b) {
        return std::memcmp(keyBytes + a.key, keyBytes + b.key, keyWidth) < 0;
    });

    // The rows with all their fields, the notes copied into the work table's own memo file.
    const data::TempTable& work = tables.reserve(kWorkFileAlias);
    dbf::TableFile::create(work.path().toStdString(), fields);
    {
        auto target = dbf::TableFile::open(work.path().toStdString(), dbf::OpenMode::Exclusive);
        const dbf::FieldList& out = target->fields();
        const int outLength = target->header().recordLength;
        bool sameLayout = outLength == length && out.size() == fields.size();
        for (size_t i = 0; sameLayout && i < out.size(); ++i)
            sameLayout = out[i].offset == fields[i].offset && out[i].length == fields[i].length;
        std::vector<size_t> memos;
        for (size_t i = 0; i < fields.size(); ++i)
            if (data::fieldvalue::isMemo(fields[i]))
                memos.push_back(i);
        const QByteArray blank = target->blankRecord();
        constexpr size_t kChunkBytes = 1 << 20;
        const size_t perChunk = std::max<size_t>(1, kChunkBytes / size_t(outLength));
        std::vector<char> chunk;
        chunk.reserve(perChunk * size_t(outLength));
        auto flushChunk = [&] {
            if (!chunk.empty())
                target->appendRecords(chunk.data(), uint32_t(chunk.size() / size_t(outLength)));
            chunk.clear();
        };
        for (const Row& row : rows) {
            const char* in = matched.data() + row.at;
            const size_t start = chunk.size();
            if (sameLayout) {
                chunk.insert(chunk.end(), in, in + length);
            } else {
                chunk.insert(chunk.end(), blank.constData(), blank.constData() + outLength);
                char* copy = chunk.data() + start;
                copy[0] = in[0];
                for (size_t i = 0; i < out.size(); ++i)
                    std::memcpy(copy + out[i].offset, in + fields[i].offset,
                                size_t(std::min(out[i].length, fields[i].length)));
            }
            for (size_t i : memos) {
                const uint32_t block = dbf::codec::readMemoBlock(in, fields[i]);
                const uint32_t written = block == 0 ? 0 : target->writeMemo(source.readMemo(block));
                dbf::codec::writeMemoBlock(chunk.data() + start, out[i], written);
            }
            if (chunk.size() >= perChunk * size_t(outLength))
                flushChunk();
        }
        flushChunk();
        target->flush();
    }
    data::Cursor& opened = tables.open(kWorkFileAlias);
    opened.goTop();
    return opened;
}

} // namespace crashes
