#include "data/globals.h"

#include "data/data_error.h"

#include <algorithm>

namespace data {

namespace {
QString keyOf(const QString& name) { return name.trimmed().toLower(); }
} // namespace

bool Globals::has(const QString& name) const
{
    return vars_.contains(keyOf(name));
}

const Value& Globals::get(const QString& name) const
{
    auto it = vars_.constFind(keyOf(name));
    if (it == vars_.cend())
        throw DataError(DataError::Kind::UnknownName, "Variable '" + name.toStdString() + "' is not found");
    return it->value;
}

std::optional<Value> Globals::find(const QString& name) const
{
    auto it = vars_.constFind(keyOf(name));
    if (it == vars_.cend())
        return std::nullopt;
    return it->value;
}

void Globals::set(const QString& name, const Value& value)
{
    const QString key = keyOf(name);
    auto it = vars_.find(key);
    if (it == vars_.end())
        vars_.insert(key, Entry{name.trimmed(), value, {}});
    else
        it->value = value;
}

void Globals::declare(const QString& name, const Value& initial)
{
    const QString key = keyOf(name);
    auto it = vars_.find(key);
    if (it == vars_.end()) {
        Entry e{name.trimmed(), initial, {}};
        e.hidden.push_back(std::nullopt);
        vars_.insert(key, std::move(e));
    } else {
        it->hidden.push_back(it->value);
        it->value = initial;
    }
}

void Globals::release(const QString& name)
{
    auto it = vars_.find(keyOf(name));
    if (it == vars_.end())
        return;
    if (it->hidden.empty()) {
        // Never declared, only set: a release simply ends it.
        vars_.erase(it);
        return;
    }
    std::optional<Value> previous = std::move(it->hidden.back());
    it->hidden.pop_back();
    if (previous)
        it->value = std::move(*previous);
    else
        vars_.erase(it);
}

void Globals::remove(const QString& name)
{
    vars_.remove(keyOf(name));
}

QStringList Globals::names() const
{
    QStringList out;
    out.reserve(vars_.size());
    for (const Entry& e : vars_)
        out << e.name;
    std::sort(out.begin(), out.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return out;
}

QStringList Globals::namesWithPrefix(const QString& prefix) const
{
    QStringList out;
    for (const QString& n : names())
        if (n.startsWith(prefix, Qt::CaseInsensitive))
            out << n;
    return out;
}

QString Globals::text(const QString& name, const QString& fallback) const
{
    auto it = vars_.constFind(keyOf(name));
    if (it == vars_.cend() || it->value.type() != Value::Type::Text)
        return fallback;
    return it->value.asText();
}

QDate Globals::date(const QString& name) const
{
    auto it = vars_.constFind(keyOf(name));
    if (it == vars_.cend())
        return {};
    if (it->value.type() == Value::Type::Date)
        return it->value.asDate();
    if (it->value.type() == Value::Type::DateTime)
        return it->value.asDateTime().date();
    return {};
}

bool Globals::logical(const QString& name, bool fallback) const
{
    auto it = vars_.constFind(keyOf(name));
    if (it == vars_.cend() || it->value.type() != Value::Type::Logical)
        return fallback;
    return it->value.asLogical();
}

} // namespace data
