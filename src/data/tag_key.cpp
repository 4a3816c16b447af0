#include "data/tag_key.h"

#include "data/data_error.h"
#include "data/field_value.h"
#include "data/record_fields.h"

#include "dbf/index_keys.h"
#include "dbf/text_key.h"

#include <cstring>

namespace data {

namespace {

// Functions whose results the engine reproduces byte for byte as the other programs compute
// them in their index keys and conditions.
const char* const kKeyFunctions[] = {"UPPER", "DTOS",  "STR",   "LEFT", "SUBSTR", "PADR",    "ALLTRIM",
                                     "TRIM",  "RTRIM", "LTRIM", "IIF",  "EMPTY",  "DELETED"};

constexpr int kLongestKey = 240;

// Whether a field's values have a key encoding the other programs agree on.
QString fieldProblem(const dbf::FieldDef& f)
{
    if (f.flags & 0x02)
        return QStringLiteral("it reads the field %1, which may hold no value").arg(QString::fromStdString(f.name).toLower());
    switch (f.type) {
    case dbf::FieldType::Character:
    case dbf::FieldType::Numeric:
    case dbf::FieldType::Float:
    case dbf::FieldType::Integer:
    case dbf::FieldType::Date:
    case dbf::FieldType::Logical: return {};
    case dbf::FieldType::Double:
        if (!fieldvalue::isMemo(f))
            return {};
        break;
    default: break;
    }
    return QStringLiteral("it reads the field %1 of type %2")
        .arg(QString::fromStdString(f.name).toLower(), fieldvalue::typeText(f));
}

int fieldIndexOf(const dbf::FieldList& fields, const QString& name)
{
    for (size_t i = 0; i < fields.size(); ++i)
        if (QString::fromStdString(fields[i].name).compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// A record to try the expressions on: every text field filled to its width (so that trimmed
// results show the longest key they can give), numbers zero, dates empty.
QByteArray probeRecord(const dbf::FieldList& fields)
{
    int length = 1;
    for (const dbf::FieldDef& f : fields)
        length = std::max(length, f.offset + f.length);
    QByteArray record(length, ' ');
    for (const dbf::FieldDef& f : fields) {
        switch (f.type) {
        case dbf::FieldType::Character: std::memset(record.data() + f.offset, 'X', size_t(f.length)); break;
        case dbf::FieldType::Integer:
        case dbf::FieldType::Double:
        case dbf::FieldType::Currency:
        case dbf::FieldType::DateTime:
            if (!fieldvalue::isMemo(f))
                std::memset(record.data() + f.offset, 0, size_t(f.length));
            break;
        default: break;
        }
    }
    return record;
}

} // namespace

TagKey::~TagKey() = default;

std::unique_ptr<TagKey> TagKey::compile(const dbf::TagInfo& tag, const dbf::FieldList& fields,
                                        const dbf::CodePage& codePage, const QString& table, QString* whyNot)
{
    auto text = [&](const std::string& bytes) { return codePage.decode(bytes.data(), int(bytes.size())); };
    return compile(QString::fromStdString(tag.name), text(tag.keyExpression), text(tag.forExpression), tag.keyLength,
                   fields, codePage, table, whyNot);
}

std::unique_ptr<TagKey> TagKey::compile(const QString& tag, const QString& key, const QString& forCondition,
                                        int keyLength, const dbf::FieldList& fields, const dbf::CodePage& codePage,
                                        const QString& table, QString* whyNot)
{
    auto refuse = [&](const QString& why) -> std::unique_ptr<TagKey> {
        if (whyNot)
            *whyNot = why;
        return nullptr;
    };
    std::unique_ptr<TagKey> k(new TagKey());
    k->name_ = tag;
    k->fields_ = fields;
    k->codePage_ = &codePage;
    k->table_ = table;

    auto parse = [&](const QString& text, const char* what, std::shared_ptr<const Expression>& out) -> QString {
        try {
            out = Expression::parse(text);
        } catch (const DataError&) {
            return QStringLiteral("its %1 \"%2\" is not an expression this program reads").arg(QLatin1String(what), text);
        }
        for (const QString& name : out->names()) {
            if (name.contains(QLatin1Char('.')) || name.contains(QLatin1String("->")))
                return QStringLiteral("its %1 \"%2\" names %3, a field of another table").arg(QLatin1String(what), text, name);
            const int idx = fieldIndexOf(k->fields_, name);
            if (idx < 0)
                return QStringLiteral("its %1 \"%2\" reads %3, which is no field of the table").arg(QLatin1String(what), text, name);
            const QString problem = fieldProblem(k->fields_[size_t(idx)]);
            if (!problem.isEmpty())
                return problem;
        }
        for (const QString& fn : out->functions()) {
            if (std::none_of(std::begin(kKeyFunctions), std::end(kKeyFunctions),
                             [&](const char* known) { return fn == QLatin1String(known); }))
                return QStringLiteral("its %1 \"%2\" calls %3(), which this program does not compute as the index needs")
                    .arg(QLatin1String(what), text, fn);
            if (fn == QLatin1String("DELETED"))
                k->readsDeletion_ = true;
        }
        return {};
    };

    const QString keyText = key.trimmed();
    k->keyText_ = keyText;
    if (keyText.isEmpty())
        return refuse(QStringLiteral("it has no key expression"));
    if (QString why = parse(keyText, "key", k->key_); !why.isEmpty())
        return refuse(why);
    const QString forText = forCondition.trimmed();
    if (!forText.isEmpty())
        if (QString why = parse(forText, "FOR condition", k->for_); !why.isEmpty())
            return refuse(why);

    // The key's type and width come from trying it on a record.
    const QByteArray probe = probeRecord(k->fields_);
    RecordFields source(k->fields_, codePage, table);
    source.point(probe.constData(), 1);
    EvalContext context;
    context.record = &source;
    Value keyValue, forValue;
    try {
        keyValue = k->key_->evaluate(context);
        if (k->for_)
            forValue = k->for_->evaluate(context);
    } catch (const DataError& e) {
        return refuse(QStringLiteral("its expressions cannot be computed (%1)").arg(QString::fromUtf8(e.what())));
    }
    if (k->for_ && forValue.type() != Value::Type::Logical)
        return refuse(QStringLiteral("its FOR condition \"%1\" is not a condition").arg(forText));

    int expected = 0;
    switch (keyValue.type()) {
    case Value::Type::Text: {
        k->type_ = 'C';
        const int width = int(keyValue.asText().size());
        expected = keyLength > 0 ? keyLength : width;
        if (expected < 1)
            return refuse(QStringLiteral("its key \"%1\" gives an empty text").arg(keyText));
        if (expected > kLongestKey)
            return refuse(QStringLiteral("its key \"%1\" is %2 characters long; an index key holds at most %3")
                              .arg(keyText)
                              .arg(expected)
                              .arg(kLongestKey));
        break;
    }
    case Value::Type::Number: {
        const QStringList names = k->key_->names();
        const bool bare = names.size() == 1 && k->key_->functions().isEmpty()
            && keyText.compare(names.front(), Qt::CaseInsensitive) == 0;
        const dbf::FieldDef* field = bare ? &k->fields_[size_t(fieldIndexOf(k->fields_, names.front()))] : nullptr;
        const bool bareInteger = field && field->type == dbf::FieldType::Integer;
        // A double field's key is its stored double itself: through a decimal it would be
        // rounded to the field's decimals and miss the key the other programs wrote.
        if (field && field->type == dbf::FieldType::Double)
            k->doubleField_ = field;
        k->type_ = bareInteger ? 'I' : 'N';
        expected = bareInteger ? dbf::indexkey::kIntegerKeyLength : dbf::indexkey::kNumericKeyLength;
        break;
    }
    case Value::Type::Date:
        k->type_ = 'D';
        expected = dbf::indexkey::kDateKeyLength;
        break;
    case Value::Type::Logical:
        k->type_ = 'L';
        expected = dbf::indexkey::kLogicalKeyLength;
        break;
    default: return refuse(QStringLiteral("its key \"%1\" gives a value with no index key of its kind").arg(keyText));
    }
    if (keyLength > 0 && keyLength != expected)
        return refuse(QStringLiteral("its keys are %1 bytes long where its key \"%2\" gives %3")
                          .arg(keyLength)
                          .arg(keyText)
                          .arg(expected));
    k->length_ = expected;
    return k;
}

void TagKey::keyOf(const Value& v, std::string& key) const
{
    key.clear();
    switch (type_) {
    case 'C':
        if (v.type() != Value::Type::Text)
            break;
        dbf::textkey::appendText(key, v.asText(), size_t(length_), dbf::textkey::Case::AsStored, *codePage_);
        return;
    case 'N':
        if (v.type() != Value::Type::Number)
            break;
        key = dbf::indexkey::numeric(v.asNumber().toDouble());
        return;
    case 'I':
        if (v.type() != Value::Type::Number)
            break;
        key = dbf::indexkey::integer(int32_t(v.asNumber().units()));
        return;
    case 'D':
        if (v.type() != Value::Type::Date)
            break;
        key = dbf::indexkey::date(v.asDate());
        return;
    case 'L':
        if (v.type() != Value::Type::Logical)
            break;
        key = dbf::indexkey::logical(v.asLogical());
        return;
    default: break;
    }
    throw DataError(DataError::Kind::TypeMismatch,
                    QStringLiteral("Table %1, index tag %2: the key \"%3\" gave a value of another kind than its keys")
                        .arg(table_, name_, keyText_)
                        .toStdString());
}

bool TagKey::takesIn(const FieldSource& record) const
{
    if (!for_)
        return true;
    EvalContext context;
    context.record = &record;
    const Value v = for_->evaluate(context);
    return v.type() == Value::Type::Logical && v.asLogical();
}

bool TagKey::evaluate(const FieldSource& record, std::string& key) const
{
    // A record the condition leaves out has no key in the tag; its key is not needed.
    if (!takesIn(record))
        return false;
    EvalContext context;
    context.record = &record;
    keyOf(key_->evaluate(context), key);
    return true;
}

bool TagKey::evaluate(const char* record, int64_t recno, std::string& key) const
{
    RecordFields source(fields_, *codePage_, table_);
    source.point(record, recno);
    if (!doubleField_)
        return evaluate(source, key);
    if (!takesIn(source))
        return false;
    double v;
    std::memcpy(&v, record + doubleField_->offset, sizeof v); // little-endian, as the file stores it
    key = dbf::indexkey::numeric(v);
    return true;
}

} // namespace data
