// Parses the fuzzer's text as a filter and evaluates it over a small table (one record holds
// another program's overflow marker), on its own and as a filter with a count: whatever the
// text, the language answers with its own error type, never a crash, an allocation failure,
// a stack overflow or undefined behaviour.

#include "data/cursor.h"
#include "data/expression.h"
#include "data/globals.h"
#include "dbf/engine_error.h"
#include "dbf/table_file.h"

#include <QDate>
#include <QTemporaryDir>
#include <cstring>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

data::Cursor& table()
{
    static QTemporaryDir dir;
    static std::unique_ptr<data::Cursor> cursor = [] {
        const QString path = dir.filePath(QStringLiteral("roads.dbf"));
        dbf::TableFile::create(path.toStdString(), {dbf::FieldDef::character("NAME", 20), dbf::FieldDef::numeric("LEN", 6, 2),
                                                    dbf::FieldDef::date("BUILT"), dbf::FieldDef::logical("PAVED"),
                                                    dbf::FieldDef::memo("NOTES")});
        {
            data::Cursor seed(QStringLiteral("seed"), path, nullptr);
            const char* names[] = {"Oak Street", "Elm", "Ash Lane"};
            for (int i = 0; i < 3; ++i) {
                seed.appendBlank();
                seed.setValue(QStringLiteral("name"), data::Value::text(QString::fromLatin1(names[i])));
                seed.setValue(QStringLiteral("len"), data::Value::number(dbf::Decimal::fromUnits(1250 * (i + 1), 2)));
                seed.setValue(QStringLiteral("built"), data::Value::date(QDate(1998, 7, 4 + i)));
                seed.setValue(QStringLiteral("paved"), data::Value::logical(i % 2 == 0));
                seed.setValue(QStringLiteral("notes"), data::Value::text(QStringLiteral("notes of %1").arg(i)));
            }
        }
        // LEN of record 2 as another program stores an overflow.
        auto t = dbf::TableFile::open(path.toStdString());
        QByteArray r = t->readRecord(2);
        const dbf::FieldDef& len = t->fields()[1];
        std::memset(r.data() + len.offset, '*', size_t(len.length));
        t->writeRecord(2, r.constData());
        t.reset();
        return std::make_unique<data::Cursor>(QStringLiteral("roads"), path, nullptr);
    }();
    return *cursor;
}

data::Globals& globals()
{
    static data::Globals g;
    static const bool filled = [] {
        g.set(QStringLiteral("cfi"), data::Value::text(QStringLiteral("DATA\\")));
        g.set(QStringLiteral("lenb"), data::Value::number(int64_t(10)));
        return true;
    }();
    (void)filled;
    return g;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    data::Cursor& c = table();
    data::EvalContext ctx;
    ctx.cursor = &c;
    ctx.globals = &globals();
    try {
        auto e = data::Expression::parse(text);
        for (c.goTop(); !c.eof(); c.skip()) {
            try {
                (void)e->evaluate(ctx).toDisplayString();
            } catch (const dbf::EngineError&) {
            }
        }
        c.setFilterExpression(text, ctx);
        (void)c.count();
        (void)c.takeValueProblem();
    } catch (const dbf::EngineError&) {
    }
    c.clearFilter();
    return 0;
}
