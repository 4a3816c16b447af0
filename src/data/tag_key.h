#pragma once
// The key and FOR condition of one tag of a table's structural index, compiled once against
// the table's fields and evaluated per record, so that the bytes written into the index file
// are the bytes the other programs of the family compute for the same record.
//
// A tag compiles only when every part of it can be reproduced exactly: fields of the table
// (no variables, no other tables), the functions index keys use (UPPER DTOS STR LEFT SUBSTR
// PADR ALLTRIM TRIM RTRIM LTRIM IIF EMPTY DELETED, with + and comparisons), machine collation,
// known option bits, and a result of a type with a known key encoding. Anything else gives the
// reason instead, and the table stays read-only.

#include "data/expression.h"
#include "dbf/codepage.h"
#include "dbf/field.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace data {

// What a tag of a structural index says of itself.
struct TagDefinition {
    QString name;
    QString key;             // the key expression as stored
    QString forCondition;    // empty: every record is in the tag
    int keyLength = 0;       // from the tag header; 0 for a tag being created (taken from the key)
    uint8_t options = 0x60;  // the header's option bits
    bool descending = false;
    QByteArray collation;    // the header's 8 collation bytes; zeros or "MACHINE" mean machine
};

enum class TagKeyType { Character, Numeric, Integer, Date, Logical };

class TagKey {
public:
    // The compiled tag, or null with `whyNot` saying what cannot be kept current.
    // `table` names the table in messages.
    static std::unique_ptr<TagKey> compile(const TagDefinition& tag, const dbf::FieldList& fields,
                                           const dbf::CodePage& codePage, const QString& table, QString* whyNot);

    const TagDefinition& definition() const { return tag_; }
    TagKeyType keyType() const { return type_; }
    int keyLength() const { return length_; }
    // Whether the key or FOR condition reads the deletion mark: only those tags change when a
    // record is deleted or recalled.
    bool readsDeletion() const { return readsDeletion_; }

    struct Entry {
        QByteArray key;
        bool included = false; // FOR holds (always, without a FOR condition)
    };
    // For a record's raw bytes (deletion flag first). Throws DataError when a value cannot be
    // had (a number field holding another program's overflow marker).
    Entry evaluate(const char* record, int64_t recno) const;
    Entry evaluate(const FieldSource& record) const;

    ~TagKey();

private:
    TagKey() = default;
    QByteArray keyOf(const Value& v) const;

    TagDefinition tag_;
    TagKeyType type_ = TagKeyType::Character;
    int length_ = 0;
    bool readsDeletion_ = false;
    std::shared_ptr<const Expression> key_, for_;
    dbf::FieldList fields_;
    const dbf::CodePage* codePage_ = nullptr;
    QString table_;
};

} // namespace data
