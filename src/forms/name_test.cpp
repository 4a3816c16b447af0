#include "forms/name_test.h"

#include "data/names.h"

namespace forms {

bool NameTest::matches(const QString& target, bool exactComparison) const
{
    switch (kind) {
    case Kind::Plain: return data::names::plain(target, literal, exactComparison);
    case Kind::Exact: return data::names::exactName(target, literal);
    case Kind::Stem: return data::names::stem(target, literal, position);
    }
    return false;
}

QString NameTest::describe() const
{
    switch (kind) {
    case Kind::Plain: return QStringLiteral("`%1`").arg(literal);
    case Kind::Exact: return QStringLiteral("`%1` [exact]").arg(literal);
    case Kind::Stem: return QStringLiteral("\"%1\" at %2").arg(literal).arg(position);
    }
    return {};
}

bool shadows(const NameTest& earlier, const NameTest& later)
{
    using K = NameTest::Kind;
    const auto ci = Qt::CaseInsensitive;
    switch (earlier.kind) {
    case K::Plain:
        // Every name a full-name test takes begins with its literal.
        return later.kind != K::Stem && later.literal.startsWith(earlier.literal, ci);
    case K::Exact:
        return later.kind == K::Exact && later.literal.compare(earlier.literal, ci) == 0;
    case K::Stem: {
        const int at = earlier.position - 1;
        if (later.kind == K::Stem) {
            // The later stem's characters, from its own position, cover the earlier stem.
            const int offset = earlier.position - later.position;
            return offset >= 0 && later.literal.mid(offset, earlier.literal.size()).compare(earlier.literal, ci) == 0
                   && later.literal.size() >= offset + earlier.literal.size();
        }
        return later.literal.size() >= at + earlier.literal.size()
               && later.literal.mid(at, earlier.literal.size()).compare(earlier.literal, ci) == 0;
    }
    }
    return false;
}

} // namespace forms
