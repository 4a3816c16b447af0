#include "frame/data_folder_seed_file.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace frame {

namespace {

[[noreturn]] void fail(const QString& source, int line, const QString& what)
{
    const QString where = line > 0 ? QStringLiteral("%1, line %2").arg(source).arg(line) : source;
    throw SeedError((where + QStringLiteral(": ") + what).toStdString());
}

std::optional<QString> unescapeCell(const QString& cell)
{
    QString out;
    out.reserve(cell.size());
    for (qsizetype i = 0; i < cell.size(); ++i) {
        if (cell[i] != u'\\') {
            out += cell[i];
            continue;
        }
        if (i + 1 >= cell.size())
            return std::nullopt;
        switch (cell[++i].unicode()) {
        case u'n': out += u'\n'; break;
        case u't': out += u'\t'; break;
        case u'\\': out += u'\\'; break;
        default: return std::nullopt;
        }
    }
    return out;
}

} // namespace

SeedRows readSeedFile(const QString& path)
{
    const QString source = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(source, 0, QStringLiteral("cannot be read: %1").arg(file.errorString()));
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder decode(QStringDecoder::Utf8);
    const QString text = decode(bytes);
    if (decode.hasError())
        fail(source, 0, QStringLiteral("is not UTF-8 text"));

    SeedRows seed;
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const QStringList raw = line.split(u'\t');
        if (seed.columns.isEmpty()) {
            for (const QString& c : raw) {
                if (c.trimmed().isEmpty())
                    fail(source, i + 1, QStringLiteral("a column without a name"));
                seed.columns.push_back(c.trimmed());
            }
            continue;
        }
        if (raw.size() != seed.columns.size())
            fail(source, i + 1, QStringLiteral("%1 cells where the first line names %2 columns")
                                    .arg(raw.size())
                                    .arg(seed.columns.size()));
        QStringList cells;
        for (const QString& c : raw) {
            const auto cell = unescapeCell(c);
            if (!cell)
                fail(source, i + 1, QStringLiteral("a backslash that starts no \\n, \\t or \\\\"));
            cells.push_back(*cell);
        }
        seed.rows.push_back(cells);
        seed.lines.push_back(i + 1);
    }
    if (seed.columns.isEmpty())
        fail(source, 0, QStringLiteral("has no line naming the columns"));
    return seed;
}

std::vector<SeedRecord> convertSeedRows(const SeedRows& seed, const dbf::FieldList& fields, const QString& source)
{
    std::vector<int> fieldOf;
    for (const QString& column : seed.columns) {
        int found = -1;
        for (size_t f = 0; f < fields.size(); ++f)
            if (column.compare(QString::fromStdString(fields[f].name), Qt::CaseInsensitive) == 0)
                found = static_cast<int>(f);
        if (found < 0)
            fail(source, 1, QStringLiteral("the column \"%1\" names no field of the table").arg(column));
        fieldOf.push_back(found);
    }

    std::vector<SeedRecord> records;
    for (size_t r = 0; r < seed.rows.size(); ++r) {
        const QStringList& row = seed.rows[r];
        const int dataLine = r < seed.lines.size() ? seed.lines[r] : 0;
        SeedRecord record;
        for (int c = 0; c < row.size(); ++c) {
            const QString& cell = row[c];
            if (cell.isEmpty())
                continue;
            const dbf::FieldDef& f = fields[fieldOf[c]];
            const QString fieldName = QString::fromStdString(f.name);
            using T = dbf::FieldType;
            data::Value value;
            if (f.type == T::Character || f.type == T::Memo) {
                value = data::Value::text(cell);
            } else if (dbf::holdsNumber(f.type)) {
                const auto d = dbf::Decimal::parse(cell.trimmed().toStdString());
                if (!d)
                    fail(source, dataLine, QStringLiteral("\"%1\" is not a number for %2").arg(cell, fieldName));
                value = data::Value::number(*d);
            } else if (f.type == T::Date) {
                QDate d = QDate::fromString(cell.trimmed(), QStringLiteral("yyyyMMdd"));
                if (!d.isValid())
                    d = QDate::fromString(cell.trimmed(), QStringLiteral("yyyy-MM-dd"));
                if (!d.isValid())
                    fail(source, dataLine, QStringLiteral("\"%1\" is not a date for %2").arg(cell, fieldName));
                value = data::Value::date(d);
            } else if (f.type == T::Logical) {
                const QString t = cell.trimmed().toUpper();
                if (t == QLatin1String("T") || t == QLatin1String("Y"))
                    value = data::Value::logical(true);
                else if (t == QLatin1String("F") || t == QLatin1String("N"))
                    value = data::Value::logical(false);
                else
                    fail(source, dataLine, QStringLiteral("\"%1\" is not a logical for %2").arg(cell, fieldName));
            } else {
                fail(source, dataLine, QStringLiteral("the field %1 cannot be filled from a seed file").arg(fieldName));
            }
            record.emplace_back(fieldOf[c], value);
        }
        records.push_back(std::move(record));
    }
    return records;
}

} // namespace frame
