#pragma once
// The key and FOR condition of one tag of a table's structural index, compiled once against
// the table's fields and evaluated per record, so that the bytes written into the index file
// are the bytes the other programs of the family compute for the same record.
//
// A tag compiles only when every part of it can be reproduced exactly: fields of the table
// (no variables, no other tables, no memo, date-time or nullable fields), the functions index
// keys use (UPPER DTOS STR LEFT SUBSTR PADR ALLTRIM TRIM RTRIM LTRIM IIF EMPTY DELETED, with +
// and comparisons) and a result of a type with a known key encoding. Anything else gives the
// reason instead, and the table stays read-only. Collation and option bits are the index
// file's own business (dbf::TagInfo::maintenanceProblem).

#include "data/expression.h"
#include "dbf/codepage.h"
#include "dbf/field.h"
#include "dbf/table_file.h"

#include <QString>
#include <memory>
#include <string>

namespace data {

class TagKey {
public:
    // The compiled tag, or null with `whyNot` saying what cannot be kept current. `keyLength`
    // is the tag header's (0 for a tag being created: the key's own width); `table` names the
    // table in messages. The fields must carry their record offsets.
    static std::unique_ptr<TagKey> compile(const QString& tag, const QString& key, const QString& forCondition,
                                           int keyLength, const dbf::FieldList& fields, const dbf::CodePage& codePage,
                                           const QString& table, QString* whyNot);
    // The same for a tag as its index file holds it (expressions in the table's code page).
    static std::unique_ptr<TagKey> compile(const dbf::TagInfo& tag, const dbf::FieldList& fields,
                                           const dbf::CodePage& codePage, const QString& table, QString* whyNot);

    // C, N, D, I or L.
    char keyType() const { return type_; }
    int keyLength() const { return length_; }
    // Whether the key or FOR condition reads the deletion mark: only those tags change when a
    // record is deleted or recalled.
    bool readsDeletion() const { return readsDeletion_; }

    // For a record's raw bytes (deletion flag first): false when the FOR condition leaves the
    // record out, else true with `key` set to the key's bytes. Throws DataError when a value
    // cannot be had (a number field holding another program's overflow marker).
    bool evaluate(const char* record, int64_t recno, std::string& key) const;
    bool evaluate(const FieldSource& record, std::string& key) const;

    ~TagKey();

private:
    TagKey() = default;
    void keyOf(const Value& v, std::string& key) const;
    // Whether the FOR condition (when there is one) takes the record in.
    bool takesIn(const FieldSource& record) const;

    QString name_, keyText_;
    char type_ = 'C';
    int length_ = 0;
    bool readsDeletion_ = false;
    std::shared_ptr<const Expression> key_, for_;
    dbf::FieldList fields_;
    const dbf::FieldDef* doubleField_ = nullptr; // the key is this double field alone (in fields_)
    const dbf::CodePage* codePage_ = nullptr;
    QString table_;
};

} // namespace data
