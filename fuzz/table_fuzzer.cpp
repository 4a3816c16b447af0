// Opens and scans a table with its memo file made of the fuzzer's bytes, then appends and
// rewrites a record where it may: whatever the bytes, the engine answers with its own error
// type, never a crash, an allocation failure or undefined behaviour.
//
// Input: one byte of flags (bit 0: the memo file is a .dbt, bit 1: open read-only), two bytes
// (little-endian) of table length, the table's bytes, the memo file's bytes.

#include "data/cursor.h"
#include "data/field_value.h"
#include "dbf/engine_error.h"
#include "dbf/field_codec.h"
#include "dbf/table_file.h"

#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

const fs::path& folder()
{
    static QTemporaryDir dir;
    static const fs::path path = dir.path().toStdString();
    return path;
}

void writeFile(const fs::path& p, const uint8_t* data, size_t n)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(n));
}

// Every field of every record through the runtime, as a browse shows them.
void scan(const QString& path)
{
    data::Cursor c(QStringLiteral("fuzz"), path, nullptr, false, true);
    c.setHideDeleted(false);
    int records = 0;
    for (c.goTop(); !c.eof() && records < 300; c.skip(), ++records) {
        for (int i = 0; i < int(c.fields().size()); ++i) {
            try {
                data::Value v = c.value(i);
                (void)v.toDisplayString();
            } catch (const dbf::EngineError&) {
                // a damaged field: the next one still reads
            }
        }
    }
}

void change(dbf::TableFile& t)
{
    QByteArray r = t.blankRecord();
    dbf::TableFile::MemoWrites memos;
    for (size_t i = 0; i < t.fields().size(); ++i)
        if (data::fieldvalue::isMemo(t.fields()[i]))
            memos.emplace_back(int(i), QByteArray("fuzzed memo text"));
    const uint32_t recno = memos.empty() ? t.appendRecord(r.constData()) : t.appendRecord(r.data(), memos);
    if (t.lockRecord(1)) {
        QByteArray first = t.readRecord(1);
        if (memos.empty())
            t.writeRecord(1, first.constData());
        else
            t.writeRecord(1, first.data(), memos);
        t.unlockRecord(1);
    }
    (void)t.readRecord(recno);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const uint8_t flags = data[0];
    const size_t tableLength = std::min<size_t>(size_t(data[1]) | (size_t(data[2]) << 8), size - 3);
    const fs::path table = folder() / "t.dbf";
    std::error_code ec;
    fs::remove(folder() / "t.fpt", ec);
    fs::remove(folder() / "t.dbt", ec);
    writeFile(table, data + 3, tableLength);
    writeFile(folder() / ((flags & 1) ? "t.dbt" : "t.fpt"), data + 3 + tableLength, size - 3 - tableLength);
    const QString path = QString::fromStdString(table.string());
    try {
        scan(path);
    } catch (const dbf::EngineError&) {
    }
    if (!(flags & 2)) {
        try {
            auto t = dbf::TableFile::open(table);
            change(*t);
            scan(path);
        } catch (const dbf::EngineError&) {
        }
    }
    return 0;
}
