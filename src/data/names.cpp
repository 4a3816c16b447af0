#include "data/names.h"

#include "data/cursor.h"
#include "data/globals.h"
#include "data/text_compare.h"
#include "data/workspace.h"

namespace data {

namespace names {

bool plain(const QString& target, const QString& listed, bool exact)
{
    if (exact)
        return text::comparePadded(target, listed, Qt::CaseInsensitive) == 0;
    return text::compareOverRight(target, listed, Qt::CaseInsensitive) == 0;
}

bool exactName(const QString& target, const QString& listed)
{
    return target.compare(listed, Qt::CaseInsensitive) == 0;
}

bool stem(const QString& target, const QString& stemText, int position)
{
    if (position < 1 || stemText.isEmpty())
        return false;
    const qsizetype from = position - 1;
    if (target.size() < from + stemText.size())
        return false;
    return QStringView(target).mid(from, stemText.size()).compare(stemText, Qt::CaseInsensitive) == 0;
}

bool isBlank(const QString& textValue)
{
    for (QChar c : textValue)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

bool blankBySingleSpace(const QString& textValue, bool exact)
{
    // The comparison `field = " "`: over one character while exact is off, the whole text
    // (trailing blanks ignored) while it is on. Value tests keep case, which blanks ignore.
    const QString blank = QStringLiteral(" ");
    if (exact)
        return text::comparePadded(textValue, blank) == 0;
    return text::compareOverRight(textValue, blank) == 0;
}

} // namespace names

Target Target::resolve(const QString& rawName, Workspace& ws, Globals& globals, Record record)
{
    Target t;
    t.name_ = rawName.trimmed();
    t.globals_ = &globals;
    if (t.name_.isEmpty())
        return t;
    const qsizetype dot = t.name_.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        const QString alias = t.name_.left(dot);
        const QString field = t.name_.mid(dot + 1);
        if (alias.isEmpty() || field.isEmpty() || field.contains(QLatin1Char('.')))
            return t;
        Cursor* c = ws.find(alias);
        if (!c)
            return t;
        const int index = c->fieldIndex(field);
        if (index < 0 || (record == Record::Current && c->eof()))
            return t;
        t.kind_ = Kind::Field;
        t.cursor_ = c;
        t.field_ = index;
        return t;
    }
    if (record == Record::Any || globals.has(t.name_))
        t.kind_ = Kind::Variable;
    return t;
}

Target Target::ofField(Cursor& cursor, int field)
{
    Target t;
    if (field < 0 || size_t(field) >= cursor.fields().size())
        return t;
    t.kind_ = Kind::Field;
    t.cursor_ = &cursor;
    t.field_ = field;
    t.name_ = cursor.alias() + QLatin1Char('.') + QString::fromStdString(cursor.fields().at(size_t(field)).name).toLower();
    return t;
}

const dbf::FieldDef* Target::fieldDef() const
{
    return kind_ == Kind::Field ? &cursor_->fields().at(size_t(field_)) : nullptr;
}

bool Target::atRecord() const
{
    return kind_ == Kind::Variable || (kind_ == Kind::Field && !cursor_->eof());
}

Value Target::read() const
{
    switch (kind_) {
    case Kind::Field: return cursor_->value(field_);
    case Kind::Variable: return globals_->find(name_).value_or(Value());
    case Kind::None: break;
    }
    return {};
}

bool Target::write(const Value& v) const
{
    switch (kind_) {
    case Kind::Field:
        cursor_->setValue(field_, v, /*truncateText=*/true);
        return true;
    case Kind::Variable:
        globals_->set(name_, v);
        return true;
    case Kind::None: break;
    }
    return false;
}

} // namespace data
