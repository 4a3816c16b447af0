#pragma once
// A table record's raw bytes as an expression reads them: fields by name, the deletion mark
// and the record number, decoded on demand. Index tag keys are computed from the bytes being
// written, before any cursor sees them.

#include "data/expression.h"
#include "dbf/codepage.h"
#include "dbf/field.h"

#include <QString>

namespace data {

class RecordFields final : public FieldSource {
public:
    // `fields` and `codePage` must outlive this; `table` names the table in messages.
    RecordFields(const dbf::FieldList& fields, const dbf::CodePage& codePage, QString table);

    // The record to read from now on (deletion flag first, the table's record length).
    void point(const char* record, int64_t recno)
    {
        record_ = record;
        recno_ = recno;
    }

    const void* layout() const override { return &fields_; }
    int fieldIndex(const QString& name) const override;
    Value value(int field) const override;
    bool deleted() const override;
    int64_t recno() const override { return recno_; }
    QString describe(int field) const override;

private:
    const dbf::FieldList& fields_;
    const dbf::CodePage& codePage_;
    QString table_;
    const char* record_ = nullptr;
    int64_t recno_ = 0;
};

} // namespace data
