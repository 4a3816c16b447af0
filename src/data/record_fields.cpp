#include "data/record_fields.h"

#include "data/field_value.h"
#include "dbf/field_codec.h"

#include <strings.h>

namespace data {

RecordFields::RecordFields(const dbf::FieldList& fields, const dbf::CodePage& codePage, QString table)
    : fields_(fields), codePage_(codePage), table_(std::move(table))
{
}

int RecordFields::fieldIndex(const QString& name) const
{
    const QByteArray wanted = name.toLatin1();
    for (size_t i = 0; i < fields_.size(); ++i)
        if (strcasecmp(fields_[i].name.c_str(), wanted.constData()) == 0)
            return int(i);
    return -1;
}

Value RecordFields::value(int field) const
{
    const dbf::FieldDef& f = fields_[size_t(field)];
    if (fieldvalue::isMemo(f))
        return Value::text(QString()); // never reached: index keys refuse memo fields
    return fieldvalue::read(record_, f, codePage_);
}

bool RecordFields::deleted() const
{
    return dbf::codec::isDeleted(record_);
}

QString RecordFields::describe(int field) const
{
    return QStringLiteral("Table %1, record %2, field %3")
        .arg(table_)
        .arg(recno_)
        .arg(QString::fromStdString(fields_[size_t(field)].name).toLower());
}

} // namespace data
