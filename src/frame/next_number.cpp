#include "frame/next_number.h"

#include "dbf/dbf_error.h"
#include "dbf/field_codec.h"
#include "data/index_tags.h"
#include "dbf/table_file.h"

#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <thread>

namespace frame {

namespace {

constexpr const char* kLastField = "LASTNO";

std::filesystem::path fsPath(const QString& path) { return std::filesystem::path(path.toStdString()); }

// Opens the series table, creating it when missing. Two users creating it at once: the one
// whose creation fails because the file now exists simply opens it.
std::unique_ptr<dbf::TableFile> openSeries(const QString& path)
{
    if (!QFileInfo::exists(path)) {
        try {
            dbf::TableFile::create(fsPath(path), NextNumber::fields());
        } catch (const dbf::DbfError&) {
            if (!QFileInfo::exists(path))
                throw;
        }
    }
    // A table another user is creating this moment exists before its header is written; give
    // that user a moment (up to a second) rather than taking the half-made file for a damaged one.
    for (int attempt = 0;; ++attempt) {
        try {
            return data::openTableFile(fsPath(path), dbf::OpenMode::Shared); // with its index tags, if it has any
        } catch (const dbf::DbfError&) {
            if (attempt >= 50)
                throw;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
}

} // namespace

NextNumber::NextNumber(QString path) : path_(std::move(path)) {}

dbf::FieldList NextNumber::fields()
{
    return {dbf::FieldDef::numeric(kLastField, 10)};
}

int64_t NextNumber::take(int64_t floor)
{
    auto table = openSeries(path_);
    const int field = table->fieldIndex(kLastField);
    if (field < 0)
        throw dbf::DbfError(dbf::DbfError::Kind::Invalid, table->displayName(),
                            "the number series table has no field LASTNO");
    const dbf::FieldDef& def = table->fields()[size_t(field)];

    // Record 1's lock is the series' lock, also while the table is still empty, so that only
    // one user appends the first record.
    if (!table->lockRecord(1))
        throw dbf::DbfError(dbf::DbfError::Kind::InUse, table->displayName(),
                            "the number series is in use by another user; try again");
    struct Unlock {
        dbf::TableFile& t;
        ~Unlock() { t.unlockRecord(1); }
    } unlock{*table};

    if (table->recordCount() == 0) {
        const int64_t next = floor + 1;
        QByteArray record = table->blankRecord();
        dbf::codec::writeNumber(record.data(), def, dbf::Decimal::fromInt(next));
        table->appendRecord(record.constData());
        table->flush();
        return next;
    }

    QByteArray record = table->readRecord(1);
    const auto last = dbf::codec::readNumber(record.constData(), def);
    int64_t lastWhole = 0;
    if (last) {
        if (auto whole = last->rescaled(0))
            lastWhole = whole->units();
    }
    const int64_t next = std::max(lastWhole, floor) + 1;
    dbf::codec::writeNumber(record.data(), def, dbf::Decimal::fromInt(next));
    table->writeRecord(1, record.constData());
    table->flush();
    return next;
}

int64_t highestNumberIn(dbf::TableFile& table, const QString& field)
{
    const int index = table.fieldIndex(field.toStdString());
    if (index < 0)
        return 0;
    const dbf::FieldDef& def = table.fields()[size_t(index)];
    int64_t highest = 0;
    const uint32_t count = table.recordCount();
    for (uint32_t recno = 1; recno <= count; ++recno) {
        const QByteArray record = table.readRecord(recno);
        int64_t value = 0;
        if (def.type == dbf::FieldType::Character) {
            const QString text = dbf::codec::readText(record.constData(), def, table.codePage()).trimmed();
            if (text.isEmpty() || !std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
                continue;
            bool ok = false;
            value = text.toLongLong(&ok);
            if (!ok)
                continue;
        } else {
            std::optional<dbf::Decimal> number;
            try {
                number = dbf::codec::readNumber(record.constData(), def);
            } catch (const dbf::DbfError&) {
                continue;
            }
            if (!number)
                continue;
            auto whole = number->rescaled(0);
            if (!whole)
                continue;
            value = whole->units();
        }
        highest = std::max(highest, value);
    }
    return highest;
}

int64_t highestNumberIn(const QString& path, const QString& field)
{
    if (!QFileInfo::exists(path))
        return 0;
    try {
        auto table = dbf::TableFile::open(fsPath(path), dbf::OpenMode::Shared, /*readOnly=*/true);
        return highestNumberIn(*table, field);
    } catch (const dbf::DbfError&) {
        return 0;
    }
}

} // namespace frame
