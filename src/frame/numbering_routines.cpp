#include "frame/numbering_routines.h"

#include "data/cursor.h"
#include "data/data_error.h"
#include "data/globals.h"
#include "data/names.h"
#include "data/paths.h"
#include "data/table_catalog.h"
#include "data/workspace.h"
#include "dbf/dbf_error.h"
#include "forms/notices.h"
#include "frame/next_number.h"
#include "dbf/engine_error.h"

namespace frame {

namespace {

QString seriesPath(const QString& series, const data::Globals& globals)
{
    return data::paths::toFileSystem(data::paths::applyDataFolderRule(series + QStringLiteral(".dbf"), globals));
}

} // namespace

bool assignNextNumber(const QString& target, const QString& series, data::Workspace& ws, data::Globals& globals)
{
    const data::Target t = data::Target::resolve(target, ws, globals);
    if (t.kind() != data::Target::Kind::Field)
        return false;
    data::Cursor& cursor = *t.cursor();
    const dbf::FieldDef& def = cursor.fields()[size_t(t.field())];
    const QString fieldName = QString::fromStdString(def.name);
    try {
        const int64_t floor = highestNumberIn(cursor.path(), fieldName);
        const int64_t next = NextNumber(seriesPath(series, globals)).take(floor);
        const data::Value value = def.type == dbf::FieldType::Character
                                      ? data::Value::text(QString::number(next))
                                      : data::Value::number(next);
        cursor.setValue(t.field(), value);
        return true;
    } catch (const dbf::EngineError& e) {
        forms::Notices::instance().show(QString::fromStdString(e.what()));
    }
    return false;
}

bool culvass(data::Workspace& ws, data::Globals& globals)
{
    return assignNextNumber(QStringLiteral("culvert.culv_no"), QString::fromLatin1(kCulvertSeries), ws, globals);
}

bool guardass(data::Workspace& ws, data::Globals& globals)
{
    return assignNextNumber(QStringLiteral("guard.guard_no"), QString::fromLatin1(kGuardrailSeries), ws, globals);
}

bool signass(data::Workspace& ws, data::Globals& globals)
{
    return assignNextNumber(QStringLiteral("sign.sign_no"), QString::fromLatin1(kSignSeries), ws, globals);
}

bool invnoass(const QString& popfield, data::Workspace& ws, data::Globals& globals)
{
    return assignNextNumber(popfield, QString::fromLatin1(kInvoiceSeries), ws, globals);
}

void registerNumberingTables()
{
    auto& catalog = data::TableCatalog::instance();
    const struct { const char* name; const char* description; } series[] = {
        {kCulvertSeries, "Last culvert and bridge number given"},
        {kGuardrailSeries, "Last guardrail number given"},
        {kInvoiceSeries, "Last invoice number given"},
    };
    for (const auto& s : series) {
        if (catalog.find(QString::fromLatin1(s.name)))
            continue;
        data::TableSchema schema;
        schema.name = QString::fromLatin1(s.name);
        schema.description = QString::fromLatin1(s.description);
        schema.fields = NextNumber::fields();
        catalog.add(std::move(schema));
    }
}

} // namespace frame
