#include "forms/browse_condition.h"

#include "data/globals.h"
#include "data/value.h"

namespace forms {

QString textLiteral(const QString& value)
{
    if (value.isEmpty()) return QStringLiteral("''");
    // Each piece runs as far as one delimiter allows; the longest run wins, so a value with a
    // single kind of quote stays one literal.
    struct Delimiter { QChar open, close; };
    static const Delimiter delimiters[] = {{u'\'', u'\''}, {u'"', u'"'}, {u'[', u']'}};
    QStringList pieces;
    qsizetype at = 0;
    while (at < value.size()) {
        qsizetype bestEnd = at;
        const Delimiter* best = &delimiters[0];
        for (const Delimiter& d : delimiters) {
            qsizetype end = value.indexOf(d.close, at);
            if (end < 0) end = value.size();
            if (end > bestEnd) { bestEnd = end; best = &d; }
        }
        pieces << QString(best->open) + value.mid(at, bestEnd - at) + QString(best->close);
        at = bestEnd;
    }
    return pieces.size() == 1 ? pieces.front() : QLatin1Char('(') + pieces.join(QLatin1Char('+')) + QLatin1Char(')');
}

QString dateLiteral(const QDate& date)
{
    if (!date.isValid()) return QStringLiteral("{}");
    return QStringLiteral("{^%1-%2-%3}")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString BrowseCondition::boundText(const QString& value, int width)
{
    return value.toUpper().leftJustified(width, QLatin1Char(' '), true);
}

bool BrowseCondition::isLowerDefault(const QString& value, int width)
{
    return boundText(value, width).trimmed().isEmpty();
}

bool BrowseCondition::isUpperDefault(const QString& value, int width, bool zAtAnyLength)
{
    if (zAtAnyLength) {
        QString t = value.toUpper();
        while (t.endsWith(QLatin1Char(' '))) t.chop(1);
        return !t.isEmpty() && t.count(QLatin1Char('Z')) == t.size();
    }
    return boundText(value, width) == QString(width, QLatin1Char('Z'));
}

QString BrowseCondition::textBetween(const QString& field, const QString& lower, const QString& upper, int width)
{
    return QStringLiteral("(UPPER(%1) >= %2 AND UPPER(%1) <= %3)")
        .arg(field, textLiteral(boundText(lower, width)), textLiteral(boundText(upper, width)));
}

void BrowseCondition::textLower(const QString& field, const QString& value, int width)
{
    if (isLowerDefault(value, width)) return;
    clauses_ << QStringLiteral("UPPER(%1) >= %2").arg(field, textLiteral(boundText(value, width)));
}

void BrowseCondition::textUpper(const QString& field, const QString& value, int width, bool zAtAnyLength)
{
    if (isUpperDefault(value, width, zAtAnyLength)) return;
    clauses_ << QStringLiteral("UPPER(%1) <= %2").arg(field, textLiteral(boundText(value, width)));
}

void BrowseCondition::dateLower(const QString& field, const QDate& value)
{
    if (!value.isValid()) return;
    clauses_ << QStringLiteral("%1 >= %2").arg(field, dateLiteral(value));
}

void BrowseCondition::dateUpper(const QString& field, const QDate& value)
{
    if (value == browseUpperDate()) return;
    clauses_ << QStringLiteral("%1 <= %2").arg(field, dateLiteral(value));
}

void declareRangeVariables(data::Globals& globals, const std::vector<BrowseRange>& ranges)
{
    for (const BrowseRange& r : ranges) {
        switch (r.kind) {
        case BrowseRange::Kind::Date:
            globals.declare(r.lower, data::Value::date(QDate()));
            globals.declare(r.upper, data::Value::date(browseUpperDate()));
            break;
        case BrowseRange::Kind::Code:
            globals.declare(r.lower, data::Value::text(QStringLiteral(" ")));
            globals.declare(r.upper, data::Value::text(r.upperDefault));
            break;
        case BrowseRange::Kind::Text:
            globals.declare(r.lower, data::Value::text(QString(r.width, QLatin1Char(' '))));
            globals.declare(r.upper, data::Value::text(QString(r.width, QLatin1Char('Z'))));
            break;
        }
    }
}

void releaseRangeVariables(data::Globals& globals, const std::vector<BrowseRange>& ranges)
{
    for (const BrowseRange& r : ranges) {
        globals.release(r.lower);
        globals.release(r.upper);
    }
}

void BrowseCondition::addRange(const BrowseRange& range, const data::Globals& globals)
{
    if (range.kind == BrowseRange::Kind::Date) {
        dateLower(range.field, globals.date(range.lower));
        dateUpper(range.field, globals.has(range.upper) ? globals.date(range.upper) : browseUpperDate());
        return;
    }
    if (range.kind == BrowseRange::Kind::Code) {
        const QString lower = globals.text(range.lower, QStringLiteral(" "));
        const QString upper = globals.text(range.upper, range.upperDefault);
        textLower(range.field, lower, 1);
        if (boundText(upper, 1) != boundText(range.upperDefault, 1))
            clauses_ << QStringLiteral("UPPER(%1) <= %2").arg(range.field, textLiteral(boundText(upper, 1)));
        return;
    }
    const bool narrower = range.typedWidth > 0 && range.typedWidth != range.width;
    textLower(range.field, globals.text(range.lower), range.width);
    textUpper(range.field, globals.text(range.upper, QString(range.width, QLatin1Char('Z'))), range.width, narrower);
}

QString BrowseCondition::text() const
{
    QStringList all{base_};
    all << clauses_;
    return all.join(QStringLiteral(" AND "));
}

} // namespace forms
