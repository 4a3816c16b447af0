#include "frame/tabexport_remembered.h"

#include "data/cursor.h"
#include "data/data_error.h"
#include "data/text_tidy.h"
#include "frame/frame_tables.h"

namespace frame {

namespace {
const QString kField = QStringLiteral("filename");
}

data::TableSchema xlsfileSchema()
{
    data::TableSchema s;
    s.name = QStringLiteral("xlsfile");
    s.description = QStringLiteral("Last Table Exported");
    s.module = QString::fromLatin1(kModuleCode);
    s.fields = {dbf::FieldDef::character("filename", 254)};
    return s;
}

RememberedExportFile::RememberedExportFile(data::Cursor& table) : table_(table)
{
    table_.setBuffering(data::Buffering::Row);
    table_.goTop();
    if (table_.eof())
        table_.appendBlank();
}

QString RememberedExportFile::name() const
{
    return data::text::withoutTrailingBlanks(table_.value(kField).asText());
}

void RememberedExportFile::edit(const QString& name)
{
    table_.setValue(kField, data::Value::text(name));
}

void RememberedExportFile::commit()
{
    if (!table_.commit())
        throw data::DataError(data::DataError::Kind::InUse, "the table xlsfile is in use; the file name was not remembered");
}

} // namespace frame
