#pragma once
// An order's key written as a byte string that sorts with memcmp exactly as the language's
// comparison of the key values does (texts compared padded with blanks, exact):
//   text     the code page's bytes. A key the order builds at one width (fields, UPPER(field),
//            DTOS(date), STR(number,w,d), joined with +) is written as it stands; any other
//            text key is written with its blanks escaped and an end mark, so that texts of
//            different lengths still compare as if padded (see appendPaddedText)
//   number   the value at 18 decimals as a 128-bit integer, sign bit flipped, big-endian:
//            exact for every number a field can hold, 19- and 20-digit fields included
//   date     the day number as a 64-bit integer, sign bit flipped, big-endian; the empty date
//            is all zero bytes, below every date
//   logical  one byte, 0 for false; date-time as the date, in milliseconds
// Keys of the common shapes are built straight from the record's bytes, with no evaluation and
// no string per record; the rest are evaluated and their value written as above.

#include "data/table_schema.h"
#include "data/value.h"
#include "dbf/codepage.h"
#include "dbf/field.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace data {

class Expression;

class OrderKey {
public:
    // Parses the key and the condition (DataError(Syntax) when either does not parse) and
    // works out whether the key can be built from the record's bytes.
    OrderKey(const OrderDef& def, const dbf::FieldList& fields, const dbf::CodePage& cp);

    const OrderDef& def() const { return def_; }
    const std::shared_ptr<const Expression>& expression() const { return key_; }
    // Null when every record is in the order.
    const std::shared_ptr<const Expression>& condition() const { return condition_; }
    // Whether the key and condition read only the table's own fields, so that one order built
    // over the committed records serves every cursor of the table.
    bool readsOnlyTheRecord() const { return recordOnly_; }
    // The type of every key: known from the key's shape, or from the first key evaluated.
    std::optional<Value::Type> keyType() const { return direct_ ? std::optional<Value::Type>(directType_) : seenType_; }
    // Refuses an evaluated key of another type than those before it (DataError(TypeMismatch)).
    void checkType(const Value& v) const;
    // Starts the type check afresh (the order is built again).
    void forgetType() const { seenType_.reset(); }

    // Appends the key of `record` built from its bytes. False, with nothing appended, when this
    // key (or this record: a number field holding another program's overflow marker) needs
    // evaluating.
    bool appendDirect(std::string& key, const char* record) const;
    // Appends an evaluated key value.
    void appendValue(std::string& key, const Value& v) const;
    // The text a text key holds (for seeks, which compare texts by the language's rules).
    void textOf(std::string_view key, std::string& out) const;
    // The key bytes of a value to seek, of the order's type.
    void probeOf(const Value& v, std::string& out) const;

    // The encodings, for the index files' neighbours and the tests.
    static void appendNumber(std::string& key, const Decimal& n);
    static void appendDate(std::string& key, const QDate& d);
    static void appendDateTime(std::string& key, const QDateTime& t);
    // A text of any length whose key bytes compare with memcmp as the texts compare padded
    // with blanks: trailing blanks are dropped, each inner blank is written as 0x20 and a mark
    // saying whether the next other byte sorts below (0x01) or above (0x21) a blank, and the
    // text ends with 0x20 0x20.
    static void appendPaddedText(std::string& key, const char* bytes, size_t size);

private:
    enum class Part { Field, Upper, Dtos, Str, Number, Date, Logical };
    struct Segment {
        Part part;
        int field;
        int width = 0, decimals = 0; // STR
    };

    bool compileDirect(const dbf::FieldList& fields);

    OrderDef def_;
    std::shared_ptr<const Expression> key_, condition_;
    dbf::FieldList fields_;
    const dbf::CodePage* cp_;
    bool recordOnly_ = false;
    bool direct_ = false;
    Value::Type directType_ = Value::Type::Null;
    std::vector<Segment> segments_;
    mutable std::optional<Value::Type> seenType_;
};

} // namespace data
