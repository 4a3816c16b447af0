/*
 * Turns the text of a small xBase-like language into a tree of nodes and computes its value for a
 * given context. Expression::parse runs Parser, which reads one token ahead and checks syntax,
 * function names and argument counts; the resulting ParsedExpression owns the tree. evaluate()
 * then walks it through the virtual eval(), and Call nodes reach their code through the function
 * table. Fields and variables are looked up only at evaluation, so a misspelled field passes
 * parsing. NameRef remembers where it found a field in mutable members, so even a const evaluation
 * writes to the shared tree.
 */
#include "data/expression.h"

#include "data/cursor.h"
#include "data/data_error.h"
#include "data/globals.h"
#include "data/text_compare.h"
#include "data/workspace.h"
#include "dbf/decimal.h"

#include <QLocale>
#include <cmath>
#include <cstring>
#include <strings.h>

namespace data {

namespace {

using Kind = DataError::Kind;
using Type = Value::Type;

// Does not return, which lets value-returning helpers such as Call::date end in a refusal without
// a return statement.
[[noreturn]] void fail(Kind kind, const QString& message)
{
    throw DataError(kind, message.toStdString());
}

// Text an expression builds is never longer than the longest text a field or memo holds, so
// that a stored filter cannot make the program take gigabytes or run for minutes per record.
void checkLength(int64_t length, const char* what)
{
    // Callers check the length before building the text, so the memory is not taken first. A text
    // of exactly kLongestText characters still passes.
    if (length > kLongestText)
        fail(Kind::DoesNotFit, QStringLiteral("%1: the text would be %2 characters long; an expression builds at most %3")
                                   .arg(QLatin1String(what))
                                   .arg(length)
                                   .arg(kLongestText));
}

// ------------------------------------------------------------------------------------------
// Values and comparison helpers

int64_t truncated(const Decimal& d)
{
    // Integer division drops the fraction toward zero: 12.75 is 1275 units at scale 2, and 1275 /
    // 100 gives 12; -12.75 gives -12.
    return d.units() / int64_t(dbf::powerOfTen(d.scale()));
}

// The empty date gets the smallest int64, so it sorts before real dates and equals another empty
// date.
int64_t dayNumber(const QDate& d)
{
    return d.isNull() ? std::numeric_limits<int64_t>::min() : d.toJulianDay();
}

// Takes off blanks only, so tabs and line ends stay; QString::trimmed would remove those too, and
// the left side with them.
QString rtrimmed(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return s.left(n);
}

QString ltrimmed(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && s.at(i) == QLatin1Char(' '))
        ++i;
    return s.mid(i);
}

// The switch has no default, so a compiler that checks enum switches can point out a Type added
// later without a word here.
const char* typeWord(Type t)
{
    switch (t) {
    case Type::Null: return "null";
    case Type::Text: return "text";
    case Type::Number: return "number";
    case Type::Date: return "date";
    case Type::Logical: return "logical";
    case Type::DateTime: return "date-time";
    }
    return "?";
}

// Since this never returns, the Add and Sub cases of Binary::eval can end with it and not run on
// into the next case.
[[noreturn]] void mismatch(const QString& what, const Value& a, const Value& b)
{
    fail(Kind::TypeMismatch, QStringLiteral("%1: cannot combine a %2 with a %3")
                                 .arg(what, QLatin1String(typeWord(a.type())), QLatin1String(typeWord(b.type()))));
}

// The result is eight characters wide either way, which keeps key widths constant. 5 March 2024
// gives "20240305", so text order is date order, and the blanks of an empty date sort before the
// digits.
QString dtos(const QDate& d)
{
    return d.isNull() ? QString(8, QLatin1Char(' ')) : d.toString(QStringLiteral("yyyyMMdd"));
}

// Ten characters wide for the empty date too, so columns and joined keys keep their width.
QString dtoc(const QDate& d)
{
    return d.isNull() ? QStringLiteral("  /  /    ") : d.toString(QStringLiteral("MM/dd/yyyy"));
}

// MM/DD/YYYY (or MM/DD/YY, read as 19YY from 50 on and 20YY below); anything else is empty.
QDate ctod(const QString& s)
{
    // Blanks around each part are allowed, but a blank part is not a number. The text dtoc builds
    // for an empty date therefore reads back as the empty date.
    const QStringList parts = s.trimmed().split(QLatin1Char('/'));
    if (parts.size() != 3)
        return {};
    bool okM = false, okD = false, okY = false;
    const int m = parts[0].trimmed().toInt(&okM);
    const int d = parts[1].trimmed().toInt(&okD);
    const QString ys = parts[2].trimmed();
    int y = ys.toInt(&okY);
    if (!okM || !okD || !okY)
        return {};
    // The count of characters decides, not the value: "49" becomes 2049 and "50" becomes 1950,
    // while "0050" stays the year 50.
    if (ys.size() <= 2)
        y += y >= 50 ? 1900 : 2000;
    const QDate date(y, m, d);
    // An impossible day such as 02/30/2024 ends as the empty date without an error; callers that
    // must refuse it, such as dateLiteral, test the result themselves.
    return date.isValid() ? date : QDate();
}

QString displayText(const Value& v)
{
    return v.toDisplayString();
}

} // namespace

// The result is negative, zero or positive, and the comparison operators, BETWEEN, INLIST, MIN and
// MAX all rest on it. Types are matched in pairs without conversion, so a number against a text is
// refused. Only text looks at exact.
int compareValues(const Value& a, const Value& b, bool exact)
{
    const Type ta = a.type(), tb = b.type();
    if (ta == Type::Text && tb == Type::Text)
        return text::sign(exact ? text::comparePadded(a.asText(), b.asText())
                                : text::compareOverRight(a.asText(), b.asText()));
    if (ta == Type::Number && tb == Type::Number)
        return text::sign(compare(a.asNumber(), b.asNumber()));
    if (ta == Type::Date && tb == Type::Date) {
        const int64_t x = dayNumber(a.asDate()), y = dayNumber(b.asDate());
        // Two tests are subtracted instead of the day numbers, because subtracting the smallest
        // int64 of an empty date would overflow.
        return (x > y) - (x < y);
    }
    // Pairs of plain dates were settled above, so at least one side has a time here. A date counts
    // as its local midnight: 15 March equals 15 March 00:00 and is less than 15 March 08:00.
    if ((ta == Type::Date || ta == Type::DateTime) && (tb == Type::Date || tb == Type::DateTime)) {
        auto stamp = [](const Value& v) -> int64_t {
            if (v.type() == Type::Date)
                return v.asDate().isNull() ? std::numeric_limits<int64_t>::min()
                                           : QDateTime(v.asDate(), QTime(0, 0)).toMSecsSinceEpoch();
            return v.asDateTime().isNull() ? std::numeric_limits<int64_t>::min() : v.asDateTime().toMSecsSinceEpoch();
        };
        const int64_t x = stamp(a), y = stamp(b);
        return (x > y) - (x < y);
    }
    // False sorts before true, as 0 - 1 is negative.
    if (ta == Type::Logical && tb == Type::Logical)
        return int(a.asLogical()) - int(b.asLogical());
    // Two nulls are equal; a null against a value of another type falls through to the refusal.
    if (ta == Type::Null && tb == Type::Null)
        return 0;
    mismatch(QStringLiteral("Comparison"), a, b);
}

namespace {

// ------------------------------------------------------------------------------------------
// Syntax tree

struct Node {
    // A leaf keeps 1 and the operator and call constructors set one more than their deepest child.
    // Parser::node refuses a tree past kMaxDepth, which bounds the recursion of eval, the
    // collectors and the destructors.
    int depth = 1; // levels of the tree below and including this node
    virtual ~Node() = default;
    virtual Value eval(const EvalContext& ctx) const = 0;
    virtual void collectNames(QStringList&) const {}
    virtual void collectFunctions(QStringList&) const {}
};
using NodePtr = std::unique_ptr<Node>;

// A constant fixed at parse time; evaluation ignores the context.
struct Literal final : Node {
    Value value;
    explicit Literal(Value v) : value(std::move(v)) {}
    Value eval(const EvalContext&) const override { return value; }
};

// A field (plain or alias.field) or a variable, resolved at evaluation: plain names are the
// context cursor's fields first, then variables. The field's index is remembered per cursor.
struct NameRef final : Node {
    QString written;      // as the expression spells it
    QString alias;        // empty for a plain name; "m" for a variable
    QString name;
    std::string upperName;
    // The cursor is remembered by address only. fieldOf checks the field's name again before it
    // trusts the index, so another cursor at the same address does not give a wrong field.
    mutable const Cursor* cachedCursor = nullptr;
    mutable int cachedIndex = -1;
    // The same kind of memory for ctx.record, keyed by its layout. Here an index of -1 is
    // remembered too and means that this layout has no such field.
    mutable const void* cachedLayout = nullptr;
    mutable int cachedLayoutIndex = -1;

    NameRef(QString w, QString a, QString n) : written(std::move(w)), alias(std::move(a)), name(std::move(n))
    {
        // Prepared once, so that fieldOf can compare plain bytes on each call without converting
        // the name again.
        upperName = name.toUpper().toStdString();
    }

    // A number field read as no value (another program's overflow marker): whatever needs the
    // field cannot go on with this record, and says which it is.
    static Value checked(const Cursor& c, int idx, Value v)
    {
        // Values other than null go through untouched, so callers can wrap each cursor read in
        // this.
        if (!v.isNull())
            return v;
        const dbf::FieldDef& f = c.fields()[size_t(idx)];
        // The message repeats the marker at the width of the field: a field of length 5 is shown
        // as *****.
        fail(Kind::NoValue, QStringLiteral("Table %1, record %2: field %3 holds %4, a number too wide for the field, "
                                           "and has no value to use")
                                .arg(c.tableName())
                                .arg(c.recno())
                                .arg(QString::fromStdString(f.name).toLower(), QString(f.length, QLatin1Char('*'))));
    }

    // Gives the field's index in the cursor, or -1. The remembered index counts only if it is
    // still in range and still carries the name, so a changed field list leads to a new lookup. A
    // miss is not reused: an unknown name is searched for each time.
    int fieldOf(const Cursor* c) const
    {
        if (c == cachedCursor && cachedIndex >= 0) {
            const dbf::FieldList& fl = c->fields();
            // Names are mostly stored in capitals: the plain comparison settles nearly every call.
            if (size_t(cachedIndex) < fl.size()
                && (fl[cachedIndex].name == upperName || strcasecmp(fl[cachedIndex].name.c_str(), upperName.c_str()) == 0))
                return cachedIndex;
        }
        const int idx = c->fieldIndex(name);
        cachedCursor = c;
        cachedIndex = idx;
        return idx;
    }

    // Order of lookup: an "m" alias goes to the variables only, another alias goes to a cursor
    // only, and a plain name tries the record, then the cursor's fields, then the variables.
    // Changing the order changes which value a stored expression finds when a field and a variable
    // share a name.
    Value eval(const EvalContext& ctx) const override
    {
        // Tested before the cursors, so a table opened under the alias "m" cannot be reached by
        // that alias here.
        if (alias.compare(QLatin1String("m"), Qt::CaseInsensitive) == 0) {
            if (ctx.globals)
                if (auto v = ctx.globals->find(name))
                    return *v;
            fail(Kind::UnknownName, QStringLiteral("Variable '%1' is not found").arg(name));
        }
        // An aliased name does not look at ctx.record, even when the alias is that of the context
        // cursor: the value comes from the cursor itself.
        if (!alias.isEmpty()) {
            const Cursor* c = nullptr;
            // The context cursor is asked first, so its own alias works even when the context has
            // no workspace.
            if (ctx.cursor && ctx.cursor->alias().compare(alias, Qt::CaseInsensitive) == 0)
                c = ctx.cursor;
            else if (ctx.workspace)
                c = ctx.workspace->find(alias);
            if (!c)
                fail(Kind::UnknownName, QStringLiteral("Alias '%1' is not found").arg(alias));
            const int idx = fieldOf(c);
            if (idx < 0)
                fail(Kind::UnknownName, QStringLiteral("Field '%1' is not found").arg(written));
            return checked(*c, idx, c->value(idx));
        }
        // A record supplied with the context goes before the cursor. If it lacks the field, the
        // search goes on below instead of failing.
        if (ctx.record) {
            const void* layout = ctx.record->layout();
            // A null layout identifies nothing, so the index is looked up anew each time. This
            // also covers the first call, when cachedLayout is still null.
            if (layout != cachedLayout || !layout) {
                cachedLayoutIndex = ctx.record->fieldIndex(name);
                cachedLayout = layout;
            }
            if (cachedLayoutIndex >= 0) {
                Value v = ctx.record->value(cachedLayoutIndex);
                // The same rule as checked(), but the record describes the field itself, as there
                // may be no cursor to ask.
                if (v.isNull())
                    fail(Kind::NoValue, QStringLiteral("%1 holds a number too wide for the field and has no value to use")
                                            .arg(ctx.record->describe(cachedLayoutIndex)));
                return v;
            }
        }
        if (ctx.cursor) {
            const int idx = fieldOf(ctx.cursor);
            if (idx >= 0)
                return checked(*ctx.cursor, idx, ctx.cursor->value(idx));
        }
        if (ctx.globals)
            if (auto v = ctx.globals->find(name))
                return *v;
        fail(Kind::UnknownName, QStringLiteral("Variable '%1' is not found").arg(written));
    }

    void collectNames(QStringList& out) const override
    {
        // The test respects case and spelling, so Total, TOTAL and orders.total in one expression
        // are three entries.
        if (!out.contains(written))
            out << written;
    }
};

enum class Op { Add, Sub, Mul, Div, Mod, Pow, Eq, ExactEq, Ne, Lt, Le, Gt, Ge, Contains, And, Or };

// The result takes the sign of the divisor, unlike the C++ operator. -7 % 3: the remainder is -1,
// its sign differs from that of 3, so 3 is added and the result is 2. In the same way 7 % -3 is
// -2.
Decimal modulo(const Decimal& a, const Decimal& b)
{
    // Both numbers go to the larger scale so that their units can be divided directly: 5.5 % 2
    // becomes 55 % 20 = 15 units at scale 1, which is 1.5.
    const int scale = std::max(a.scale(), b.scale());
    const auto ra = a.rescaled(scale), rb = b.rescaled(scale);
    if (!ra || !rb)
        fail(Kind::DoesNotFit, QStringLiteral("Number too large for %"));
    // A zero divisor gives zero; the integer remainder below would be undefined for it.
    if (rb->units() == 0)
        return Decimal::fromUnits(0, scale);
    int64_t r = ra->units() % rb->units();
    // A zero remainder must be left alone, or -6 % 3 would come out as 3.
    if (r != 0 && ((r < 0) != (rb->units() < 0)))
        r += rb->units();
    return Decimal::fromUnits(r, scale);
}

Decimal power(const Decimal& a, const Decimal& b)
{
    // Calculated in floating point. The finite test also catches results with no real value, such
    // as -8 ^ 0.5, and 0 ^ -1; both get the "too large" message.
    const double r = std::pow(a.toDouble(), b.toDouble());
    if (!std::isfinite(r) || std::fabs(r) > 9.0e14)
        fail(Kind::DoesNotFit, QStringLiteral("Result of ^ is too large"));
    // Keeps at least four decimals, so 2 ^ 0.5 is 1.4142; only the scale of the base can raise
    // that, not the scale of the exponent.
    return Decimal::fromDouble(r, std::max(a.scale(), 4));
}

QDate addDays(const QDate& d, const Decimal& n)
{
    return d.isNull() ? d : d.addDays(truncated(n));
}

struct Binary final : Node {
    Op op;
    NodePtr l, r;
    // The depth is read from l and r, since a and b have already been moved from when the body
    // runs.
    Binary(Op o, NodePtr a, NodePtr b) : op(o), l(std::move(a)), r(std::move(b)) { depth = std::max(l->depth, r->depth) + 1; }

    Value eval(const EvalContext& ctx) const override
    {
        // Handled before the other operators because the right side may have to stay unevaluated:
        // when the left side decides, an unknown name or wrong type on the right raises no error.
        if (op == Op::And || op == Op::Or) {
            const Value a = l->eval(ctx);
            if (a.type() != Type::Logical)
                fail(Kind::TypeMismatch, QStringLiteral("AND/OR need logical values"));
            if (op == Op::And && !a.asLogical())
                return Value::logical(false);
            if (op == Op::Or && a.asLogical())
                return Value::logical(true);
            const Value b = r->eval(ctx);
            if (b.type() != Type::Logical)
                fail(Kind::TypeMismatch, QStringLiteral("AND/OR need logical values"));
            return b;
        }
        // From here on both sides are evaluated, left first, so an error on the left is the one
        // reported.
        const Value a = l->eval(ctx);
        const Value b = r->eval(ctx);
        const Type ta = a.type(), tb = b.type();
        switch (op) {
        case Op::Add:
            if (ta == Type::Text && tb == Type::Text) {
                // The sum is made in 64 bits and checked before the two texts are joined.
                checkLength(int64_t(a.asText().size()) + b.asText().size(), "+");
                return Value::text(a.asText() + b.asText());
            }
            if (ta == Type::Number && tb == Type::Number)
                return Value::number(a.asNumber() + b.asNumber());
            if (ta == Type::Date && tb == Type::Number)
                return Value::date(addDays(a.asDate(), b.asNumber()));
            // A date may stand on either side of the plus; a date-time is accepted only on the
            // left.
            if (ta == Type::Number && tb == Type::Date)
                return Value::date(addDays(b.asDate(), a.asNumber()));
            // A number counts as seconds against a date-time, but as days against a date.
            if (ta == Type::DateTime && tb == Type::Number)
                return Value::dateTime(a.asDateTime().addSecs(truncated(b.asNumber())));
            mismatch(QStringLiteral("+"), a, b);
        case Op::Sub:
            if (ta == Type::Text && tb == Type::Text) {
                // xBase: the left text's trailing blanks move to the end of the result.
                checkLength(int64_t(a.asText().size()) + b.asText().size(), "-");
                // "AB  " - "CD" gives "ABCD  ": left is "AB", and the two blanks taken off are
                // added again at the end. The result is as long as both texts together, which is
                // what the length check counted.
                const QString left = rtrimmed(a.asText());
                return Value::text(left + b.asText() + QString(a.asText().size() - left.size(), QLatin1Char(' ')));
            }
            if (ta == Type::Number && tb == Type::Number)
                return Value::number(a.asNumber() - b.asNumber());
            if (ta == Type::Date && tb == Type::Number)
                return Value::date(addDays(a.asDate(), -b.asNumber()));
            if (ta == Type::Date && tb == Type::Date) {
                // An empty date has no distance to another, so the difference is zero, the same as
                // between two equal dates.
                if (a.asDate().isNull() || b.asDate().isNull())
                    return Value::number(0);
                // Positive when the left date is the later one: 10 March minus 1 March is 9.
                return Value::number(b.asDate().daysTo(a.asDate()));
            }
            if (ta == Type::DateTime && tb == Type::DateTime)
                return Value::number(b.asDateTime().secsTo(a.asDateTime()));
            if (ta == Type::DateTime && tb == Type::Number)
                return Value::dateTime(a.asDateTime().addSecs(-truncated(b.asNumber())));
            mismatch(QStringLiteral("-"), a, b);
        case Op::Mul:
        case Op::Div:
        case Op::Mod:
        case Op::Pow:
            // One type check for all four operators, so the inner switch can read both numbers
            // directly.
            if (ta != Type::Number || tb != Type::Number)
                mismatch(QStringLiteral("Arithmetic"), a, b);
            switch (op) {
            case Op::Mul: return Value::number(a.asNumber() * b.asNumber());
            case Op::Div: return Value::number(a.asNumber() / b.asNumber());
            case Op::Mod: return Value::number(modulo(a.asNumber(), b.asNumber()));
            default: return Value::number(power(a.asNumber(), b.asNumber()));
            }
        case Op::Eq: return Value::logical(compareValues(a, b, ctx.exact) == 0);
        case Op::Ne: return Value::logical(compareValues(a, b, ctx.exact) != 0);
        case Op::Lt: return Value::logical(compareValues(a, b, ctx.exact) < 0);
        case Op::Le: return Value::logical(compareValues(a, b, ctx.exact) <= 0);
        case Op::Gt: return Value::logical(compareValues(a, b, ctx.exact) > 0);
        case Op::Ge: return Value::logical(compareValues(a, b, ctx.exact) >= 0);
        // Text is compared character by character without padding, so "AB" == "AB " is false
        // whatever ctx.exact says. For other types this is the same as "=".
        case Op::ExactEq:
            if (ta == Type::Text && tb == Type::Text)
                return Value::logical(a.asText() == b.asText());
            return Value::logical(compareValues(a, b, true) == 0);
        case Op::Contains:
            if (ta != Type::Text || tb != Type::Text)
                mismatch(QStringLiteral("$"), a, b);
            // The left text is sought in the right one, with regard to case. An empty left text
            // counts as not found, whereas QString::contains would report it as found.
            return Value::logical(!a.asText().isEmpty() && b.asText().contains(a.asText()));
        // Already answered at the top of eval; the cases are listed so that the switch covers all
        // of Op.
        case Op::And:
        case Op::Or: break;
        }
        return {};
    }

    void collectNames(QStringList& out) const override
    {
        l->collectNames(out);
        r->collectNames(out);
    }
    void collectFunctions(QStringList& out) const override
    {
        l->collectFunctions(out);
        r->collectFunctions(out);
    }
};

struct Unary final : Node {
    char op; // '-', '+', '!'
    NodePtr e;
    Unary(char o, NodePtr x) : op(o), e(std::move(x)) { depth = e->depth + 1; }
    Value eval(const EvalContext& ctx) const override
    {
        const Value v = e->eval(ctx);
        // NOT needs a logical value, and both signs need a number: even a plus is refused before a
        // text, though it leaves a number as it was.
        if (op == '!') {
            if (v.type() != Type::Logical)
                fail(Kind::TypeMismatch, QStringLiteral("NOT needs a logical value"));
            return Value::logical(!v.asLogical());
        }
        if (v.type() != Type::Number)
            fail(Kind::TypeMismatch, QStringLiteral("Sign needs a number"));
        return op == '-' ? Value::number(-v.asNumber()) : v;
    }
    void collectNames(QStringList& out) const override { e->collectNames(out); }
    void collectFunctions(QStringList& out) const override { e->collectFunctions(out); }
};

// ------------------------------------------------------------------------------------------
// Functions

struct Call;
using Impl = Value (*)(const Call& call, const EvalContext& ctx);

// One row of the language's function table. The parser checks the argument count against these
// limits, so an implementation may read its first minArgs arguments without testing; beyond those
// it must ask count().
struct FunctionDef {
    const char* name;
    int minArgs;
    int maxArgs; // -1: any number
    Impl impl;
};

// A function call in the tree. fn points into the static table, so the node does not own it. The
// helpers below fetch an argument and check its type for the implementations.
struct Call final : Node {
    const FunctionDef* fn;
    std::vector<NodePtr> args;
    Call(const FunctionDef* f, std::vector<NodePtr> a) : fn(f), args(std::move(a))
    {
        // A call without arguments stays at depth 1; otherwise it lies one level above its deepest
        // argument.
        for (const NodePtr& n : args)
            depth = std::max(depth, n->depth + 1);
    }
    // The implementation gets the node and not a list of values, so it decides which arguments are
    // evaluated; IIF, INLIST and NVL depend on this.
    Value eval(const EvalContext& ctx) const override { return fn->impl(*this, ctx); }
    void collectNames(QStringList& out) const override
    {
        for (const NodePtr& a : args)
            a->collectNames(out);
    }
    void collectFunctions(QStringList& out) const override
    {
        // Lists the full name from the table, so an abbreviated ALLT appears as ALLTRIM, once
        // however often it is called.
        if (!out.contains(QLatin1String(fn->name)))
            out << QLatin1String(fn->name);
        for (const NodePtr& a : args)
            a->collectFunctions(out);
    }

    size_t count() const { return args.size(); }
    // Nothing is remembered: each call evaluates the argument's whole subtree again, so an
    // implementation should fetch a value once and keep it.
    Value arg(size_t i, const EvalContext& ctx) const { return args[i]->eval(ctx); }
    [[noreturn]] void wrong(size_t i, const char* want) const
    {
        // i counts from zero, while the message counts arguments from one.
        fail(Kind::TypeMismatch,
             QStringLiteral("%1(): argument %2 must be %3").arg(QLatin1String(fn->name)).arg(i + 1).arg(QLatin1String(want)));
    }
    QString text(size_t i, const EvalContext& ctx) const
    {
        // There is no conversion: a number passed to a text function is refused and must go
        // through STR() or TRANSFORM() first.
        const Value v = arg(i, ctx);
        if (v.type() != Type::Text)
            wrong(i, "text");
        return v.asText();
    }
    Decimal number(size_t i, const EvalContext& ctx) const
    {
        const Value v = arg(i, ctx);
        if (v.type() != Type::Number)
            wrong(i, "a number");
        return v.asNumber();
    }
    // Fractions are dropped toward zero, so a position or width of 2.9 counts as 2.
    int64_t integer(size_t i, const EvalContext& ctx) const { return truncated(number(i, ctx)); }
    QDate date(size_t i, const EvalContext& ctx) const
    {
        const Value v = arg(i, ctx);
        if (v.type() == Type::Date)
            return v.asDate();
        // A date-time is accepted wherever a date is wanted, and its time of day is dropped.
        if (v.type() == Type::DateTime)
            return v.asDateTime().date();
        wrong(i, "a date");
    }
};

Value fnUpper(const Call& c, const EvalContext& x)
{
    QString s = c.text(0, x);
    text::upperInCodePageInPlace(s);
    return Value::text(std::move(s));
}
Value fnLower(const Call& c, const EvalContext& x)
{
    QString s = c.text(0, x);
    text::lowerInCodePageInPlace(s);
    return Value::text(std::move(s));
}
Value fnRtrim(const Call& c, const EvalContext& x) { return Value::text(rtrimmed(c.text(0, x))); }
Value fnLtrim(const Call& c, const EvalContext& x) { return Value::text(ltrimmed(c.text(0, x))); }
Value fnAlltrim(const Call& c, const EvalContext& x) { return Value::text(ltrimmed(rtrimmed(c.text(0, x)))); }

Value fnSubstr(const Call& c, const EvalContext& x)
{
    const QString s = c.text(0, x);
    // Positions count from 1, and a start below 1 is read as 1 without shortening the length:
    // SUBSTR("ABCDE", 0, 2) is "AB".
    const int64_t start = std::max<int64_t>(1, c.integer(1, x));
    // Returns before the third argument is evaluated, so an error in that argument goes unnoticed
    // when the start lies past the end.
    if (start > s.size())
        return Value::text(QString());
    if (c.count() < 3)
        return Value::text(s.mid(start - 1));
    const int64_t len = c.integer(2, x);
    // The test is needed because QString::mid takes a length of -1 as "to the end".
    // SUBSTR("ABCDE", 2, 3) becomes mid(1, 3), which is "BCD".
    return Value::text(len <= 0 ? QString() : s.mid(start - 1, len));
}

Value fnLeft(const Call& c, const EvalContext& x)
{
    const QString s = c.text(0, x);
    const int64_t n = c.integer(1, x);
    // A negative count must give empty text, but QString::left would return the whole text for it.
    return Value::text(n <= 0 ? QString() : s.left(n));
}

Value fnRight(const Call& c, const EvalContext& x)
{
    const QString s = c.text(0, x);
    const int64_t n = c.integer(1, x);
    return Value::text(n <= 0 ? QString() : s.right(n));
}

// Trailing blanks count; trim the text first if they should not.
Value fnLen(const Call& c, const EvalContext& x) { return Value::number(int64_t(c.text(0, x).size())); }

Value fnAt(const Call& c, const EvalContext& x)
{
    const QString what = c.text(0, x), in = c.text(1, x);
    const int64_t occurrence = c.count() > 2 ? c.integer(2, x) : 1;
    // An empty search text would match at every position, so it is answered with 0, meaning not
    // found, as is an occurrence below 1.
    if (what.isEmpty() || occurrence < 1)
        return Value::number(0);
    qsizetype from = 0;
    for (int64_t k = 1;; ++k) {
        const qsizetype at = in.indexOf(what, from);
        if (at < 0)
            return Value::number(0);
        if (k == occurrence)
            return Value::number(int64_t(at + 1));
        // Goes on one character after the last match, not after its end, so matches may overlap:
        // AT("AA", "AAAA", 2) is 2.
        from = at + 1;
    }
}

QString padFill(const Call& c, const EvalContext& x)
{
    if (c.count() < 3)
        return QStringLiteral(" ");
    const QString f = c.text(2, x);
    // Only the first character fills. An empty fill text becomes a blank, so pad() can take the
    // first character without a test.
    return f.isEmpty() ? QStringLiteral(" ") : f.left(1);
}

Value pad(const Call& c, const EvalContext& x, int where) // -1 left, 0 centre, 1 right
{
    // The value may be of another type than text; it is padded as the user would read it.
    const QString s = displayText(c.arg(0, x));
    const int64_t n = std::max<int64_t>(0, c.integer(1, x));
    checkLength(n, where < 0 ? "PADL()" : where > 0 ? "PADR()" : "PADC()");
    const QChar fill = padFill(c, x).at(0);
    // A text that is too long loses its right end in all three functions, PADL included:
    // PADL("ABCDE", 3) is "ABC".
    if (s.size() >= n)
        return Value::text(s.left(n));
    const qsizetype extra = n - s.size();
    if (where < 0)
        return Value::text(QString(extra, fill) + s);
    if (where > 0)
        return Value::text(s + QString(extra, fill));
    // An odd blank goes to the right: PADC("AB", 5) has 3 to add, one on the left and two on the
    // right.
    return Value::text(QString(extra / 2, fill) + s + QString(extra - extra / 2, fill));
}
Value fnPadl(const Call& c, const EvalContext& x) { return pad(c, x, -1); }
Value fnPadr(const Call& c, const EvalContext& x) { return pad(c, x, 1); }
Value fnPadc(const Call& c, const EvalContext& x) { return pad(c, x, 0); }

Value fnSpace(const Call& c, const EvalContext& x)
{
    // A negative count is read as zero and gives empty text.
    const int64_t n = std::max<int64_t>(0, c.integer(0, x));
    checkLength(n, "SPACE()");
    return Value::text(QString(qsizetype(n), QLatin1Char(' ')));
}

Value fnReplicate(const Call& c, const EvalContext& x)
{
    const QString s = c.text(0, x);
    const int64_t n = std::max<int64_t>(0, c.integer(1, x));
    if (!s.isEmpty())
        checkLength(n > kLongestText ? n : n * int64_t(s.size()), "REPLICATE()");
    // Empty text is answered separately, since the length check above was skipped for it and n may
    // be huge.
    return Value::text(s.isEmpty() ? QString() : s.repeated(qsizetype(n)));
}

// Digits past `decimals` go one at a time from the last, each rounding half away from zero:
// 1.154995 to two decimals is 1.16. Index keys built with STR() must be the bytes the other
// programs of the family build, and theirs round this way.
Decimal roundedStepwise(const Decimal& n, int decimals)
{
    Decimal r = n;
    // The steps for 1.154995 to two decimals are 1.15500, 1.1550, 1.155 and 1.16, where a single
    // rounding would give 1.15. A number with no more than the wanted decimals passes through
    // unchanged.
    for (int scale = n.scale() - 1; scale >= decimals; --scale)
        r = *r.rescaled(scale); // one digit fewer never outgrows the units
    return r;
}

// STR(n [, width [, decimals]]): right-aligned; decimals are given up before the number is,
// and a number whose whole part does not fit shows as asterisks, as xBase does.
QString strOf(const Decimal& n, int64_t width, int64_t decimals)
{
    width = std::clamp<int64_t>(width, 1, 255);
    decimals = std::clamp<int64_t>(decimals, 0, 18);
    // Each try rounds the original number again. STR(123.456, 5, 2) needs six characters as
    // 123.46, so the next try uses one decimal and gives "123.5".
    for (int64_t d = decimals; d >= 0; --d) {
        // Decimals also need room for the point and at least one digit before it, so two decimals
        // take a width of four or more.
        if (d > 0 && d + 2 > width)
            continue;
        if (auto s = roundedStepwise(n, int(d)).toFieldText(int(width), int(d)))
            return QString::fromStdString(*s);
    }
    // Reached when the number does not fit even without decimals; the asterisks fill the whole
    // width, so a key keeps its length.
    return QString(width, QLatin1Char('*'));
}

Value fnStr(const Call& c, const EvalContext& x)
{
    const Decimal n = c.number(0, x);
    // Without further arguments the number is rounded to a whole one and set in ten characters:
    // STR(2.5) is nine blanks and a 3.
    const int64_t width = c.count() > 1 ? c.integer(1, x) : 10;
    const int64_t decimals = c.count() > 2 ? c.integer(2, x) : 0;
    return Value::text(strOf(n, width, decimals));
}

Value fnVal(const Call& c, const EvalContext& x)
{
    const QString s = c.text(0, x);
    // Reads the number at the start of the text and stops at the first character that cannot
    // belong to it: VAL(" -12.5kg") is -12.5. Text without a number gives zero, not an error.
    qsizetype i = 0;
    while (i < s.size() && s.at(i) == QLatin1Char(' '))
        ++i;
    std::string num;
    if (i < s.size() && (s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('+'))) {
        if (s.at(i) == QLatin1Char('-'))
            num += '-';
        ++i;
    }
    bool digits = false, point = false;
    for (; i < s.size(); ++i) {
        const QChar ch = s.at(i);
        // QChar::isDigit also accepts digits of other scripts, which the cast to char below would
        // spoil.
        if (ch.isDigit() && ch.unicode() < 128) {
            num += char(ch.unicode());
            digits = true;
        } else if (ch == QLatin1Char('.') && !point) {
            num += '.';
            point = true;
        } else {
            break;
        }
    }
    // Without this test a lone sign or point would go on to the number parser.
    if (!digits)
        return Value::number(Decimal::fromUnits(0, 0));
    // "12." is read as 12; the loose point goes before parsing.
    if (num.back() == '.')
        num.pop_back();
    if (auto d = Decimal::parse(num))
        return Value::number(*d);
    // Digits that Decimal cannot hold also give zero, so this result alone does not show that the
    // text was a zero.
    return Value::number(Decimal::fromUnits(0, 0));
}

Value fnDtos(const Call& c, const EvalContext& x) { return Value::text(dtos(c.date(0, x))); }
Value fnDtoc(const Call& c, const EvalContext& x)
{
    const QDate d = c.date(0, x);
    // A second argument of 1 asks for the sortable form that DTOS gives; other numbers are
    // ignored.
    if (c.count() > 1 && c.integer(1, x) == 1)
        return Value::text(dtos(d));
    return Value::text(dtoc(d));
}
Value fnCtod(const Call& c, const EvalContext& x) { return Value::date(ctod(c.text(0, x))); }

Value fnDate(const Call& c, const EvalContext& x)
{
    // Today's date is read from the system at each evaluation, so the same expression can give
    // another result after midnight.
    if (c.count() == 0)
        return Value::date(QDate::currentDate());
    // The table allows none to three arguments, so one or two get past the parser and are refused
    // only here, at evaluation.
    if (c.count() != 3)
        fail(Kind::TypeMismatch, QStringLiteral("DATE() takes no arguments or year, month and day"));
    const QDate d(int(c.integer(0, x)), int(c.integer(1, x)), int(c.integer(2, x)));
    // Unlike CTOD(), which answers an impossible date with the empty one, this stops with an
    // error.
    if (!d.isValid())
        fail(Kind::DoesNotFit, QStringLiteral("DATE(): not a date of the calendar"));
    return Value::date(d);
}

Value fnYear(const Call& c, const EvalContext& x)
{
    const QDate d = c.date(0, x);
    // The empty date gives 0, as it does in MONTH, DAY and DOW.
    return Value::number(d.isNull() ? 0 : d.year());
}
Value fnMonth(const Call& c, const EvalContext& x)
{
    const QDate d = c.date(0, x);
    return Value::number(d.isNull() ? 0 : d.month());
}
Value fnDay(const Call& c, const EvalContext& x)
{
    const QDate d = c.date(0, x);
    return Value::number(d.isNull() ? 0 : d.day());
}
Value fnDow(const Call& c, const EvalContext& x)
{
    const QDate d = c.date(0, x);
    // Qt counts Monday as 1 to Sunday as 7. 7 % 7 + 1 makes Sunday 1, Monday becomes 2 and
    // Saturday 7.
    return Value::number(d.isNull() ? 0 : d.dayOfWeek() % 7 + 1); // Sunday is 1
}
Value fnCdow(const Call& c, const EvalContext& x)
{
    static const char* const names[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    const QDate d = c.date(0, x);
    // Names are English whatever the locale. The null test must come first, because the weekday of
    // an empty date is 0 and would index before the array.
    return Value::text(d.isNull() ? QString() : QString::fromLatin1(names[d.dayOfWeek() - 1]));
}

Value fnEmpty(const Call& c, const EvalContext& x) { return Value::logical(c.arg(0, x).isEmpty()); }

Value fnBetween(const Call& c, const EvalContext& x)
{
    const Value v = c.arg(0, x), lo = c.arg(1, x), hi = c.arg(2, x);
    // Both limits belong to the range. Texts are compared under ctx.exact, as the >= and <=
    // operators do.
    return Value::logical(compareValues(v, lo, x.exact) >= 0 && compareValues(v, hi, x.exact) <= 0);
}

Value fnInlist(const Call& c, const EvalContext& x)
{
    const Value v = c.arg(0, x);
    for (size_t i = 1; i < c.count(); ++i)
        if (compareValues(v, c.arg(i, x), x.exact) == 0)
            return Value::logical(true);
    return Value::logical(false);
}

Value fnIif(const Call& c, const EvalContext& x)
{
    const Value cond = c.arg(0, x);
    if (cond.type() != Type::Logical)
        c.wrong(0, "logical");
    // Only the chosen branch is evaluated, so IIF(qty = 0, 0, total / qty) does not divide when
    // qty is zero.
    return c.arg(cond.asLogical() ? 1 : 2, x);
}

// MIN and MAX in one: sign is 1 to keep the larger value and -1 to keep the smaller, by turning
// the comparison round.
Value extreme(const Call& c, const EvalContext& x, int sign)
{
    Value best = c.arg(0, x);
    for (size_t i = 1; i < c.count(); ++i) {
        Value v = c.arg(i, x);
        // The strict test keeps the earlier of two equal values. Text is compared exactly here,
        // whatever ctx.exact says.
        if (compareValues(v, best, true) * sign > 0)
            best = std::move(v);
    }
    return best;
}
Value fnMin(const Call& c, const EvalContext& x) { return extreme(c, x, -1); }
Value fnMax(const Call& c, const EvalContext& x) { return extreme(c, x, 1); }

Value fnAbs(const Call& c, const EvalContext& x)
{
    const Decimal n = c.number(0, x);
    return Value::number(n.isNegative() ? -n : n);
}

Value fnInt(const Call& c, const EvalContext& x) { return Value::number(truncated(c.number(0, x))); }

Value fnRound(const Call& c, const EvalContext& x)
{
    const Decimal n = c.number(0, x);
    const int64_t places = c.integer(1, x);
    if (places >= 0) {
        // Asking for more decimals than the number has widens its scale, and that can outgrow the
        // units of a large number; the refusal below covers this.
        auto r = n.rescaled(int(std::min<int64_t>(places, 18)));
        if (!r)
            fail(Kind::DoesNotFit, QStringLiteral("ROUND(): number too large"));
        return Value::number(*r);
    }
    // Negative places round to the left of the point. ROUND(1270, -2): the unit is 100, 1270 / 100
    // is 12.7, which rounds to 13, and 13 * 100 gives 1300.
    const int64_t unit = int64_t(dbf::powerOfTen(int(std::min<int64_t>(-places, 18))));
    const Decimal step = Decimal::fromInt(unit);
    auto whole = (n / step).rescaled(0);
    if (!whole)
        fail(Kind::DoesNotFit, QStringLiteral("ROUND(): number too large"));
    return Value::number(*whole * step);
}

// With an alias the result is a cursor or an error. Without one it is the context's cursor, which
// may be null, so callers must test it.
Cursor* cursorArg(const Call& c, const EvalContext& x)
{
    if (c.count() == 0)
        return x.cursor;
    const QString alias = c.text(0, x).trimmed();
    if (x.cursor && x.cursor->alias().compare(alias, Qt::CaseInsensitive) == 0)
        return x.cursor;
    Cursor* cur = x.workspace ? x.workspace->find(alias) : nullptr;
    if (!cur)
        fail(Kind::UnknownName, QStringLiteral("Alias '%1' is not found").arg(alias));
    return cur;
}

Value fnRecno(const Call& c, const EvalContext& x)
{
    // Without an alias the context's record goes before its cursor, in step with how plain field
    // names are resolved. An alias always asks a cursor.
    if (c.count() == 0 && x.record)
        return Value::number(x.record->recno());
    Cursor* cur = cursorArg(c, x);
    // Without a cursor the record number is 0.
    return Value::number(cur ? cur->recno() : 0);
}

Value fnDeleted(const Call& c, const EvalContext& x)
{
    if (c.count() == 0 && x.record)
        return Value::logical(x.record->deleted());
    Cursor* cur = cursorArg(c, x);
    // Without a cursor the answer is false, not an error.
    return Value::logical(cur && cur->deleted());
}

// TRANSFORM's pictures: function codes after "@" (! upper case, Z blank when zero, L leading
// zeros, B left-aligned) and a template (9 # X A N ! take a character, . and , place the
// decimal point and thousands separators in numbers, anything else is copied).
QString transformNumber(const Decimal& n, const QString& functions, const QString& templ)
{
    // A blanked zero keeps the width of the template, so columns stay aligned; without a template
    // the text is empty.
    if (functions.contains(QLatin1Char('Z'), Qt::CaseInsensitive) && n.isZero())
        return QString(templ.isEmpty() ? 0 : templ.size(), QLatin1Char(' '));
    if (templ.isEmpty())
        return QString::fromStdString(n.toString());
    const qsizetype point = templ.indexOf(QLatin1Char('.'));
    // The digit places after the first point set the rounding: "999.99" asks for two decimals.
    int decimals = 0;
    if (point >= 0)
        for (qsizetype i = point + 1; i < templ.size(); ++i)
            if (templ.at(i) == QLatin1Char('9') || templ.at(i) == QLatin1Char('#'))
                ++decimals;
    auto r = n.rescaled(decimals);
    // A number that cannot be held at that scale fills the template with asterisks.
    if (!r)
        return QString(templ.size(), QLatin1Char('*'));
    std::string plain = r->toString(); // "-123.45"
    const bool negative = !plain.empty() && plain[0] == '-';
    if (negative)
        plain.erase(0, 1);
    const size_t dot = plain.find('.');
    std::string whole = plain.substr(0, dot);
    std::string frac = dot == std::string::npos ? std::string() : plain.substr(dot + 1);
    // A zero before the point is not written, so 0.5 in "99.99" is "  .50". Without a point in the
    // template it stays, or zero would show as nothing.
    if (whole == "0" && point >= 0)
        whole.clear();
    const bool leadingZeros = functions.contains(QLatin1Char('L'), Qt::CaseInsensitive);
    const qsizetype intEnd = point >= 0 ? point : templ.size();
    QString out(templ.size(), QLatin1Char(' '));
    // whole part, right to left
    qsizetype wi = qsizetype(whole.size()) - 1;
    bool wroteDigit = false;
    // Filled from the right, so that digits meet the places next to the point first: 1234.5 in
    // "9,999.99" is "1,234.50".
    for (qsizetype i = intEnd - 1; i >= 0; --i) {
        const QChar t = templ.at(i);
        if (t == QLatin1Char('9') || t == QLatin1Char('#')) {
            if (wi >= 0) {
                out[i] = QLatin1Char(whole[wi--]);
                wroteDigit = true;
            } else if (leadingZeros) {
                out[i] = QLatin1Char('0');
            } else if (negative && wroteDigit) {
                // The minus takes the first free digit place left of the digits: -12 in "9999" is
                // " -12". Clearing wroteDigit marks it as placed, so it is not repeated further
                // left.
                out[i] = QLatin1Char('-');
                wroteDigit = false;
            }
        } else if (t == QLatin1Char(',')) {
            // A separator shows only while digits remain to its left, so 234.5 in "9,999.99"
            // starts with two blanks instead of a comma.
            out[i] = wi >= 0 || leadingZeros ? QLatin1Char(',') : QLatin1Char(' ');
        } else {
            out[i] = t;
        }
    }
    // Digits left over, or a minus that found no place, would show a wrong number. Asterisks
    // replace it: -1234 in "9999" is "****".
    if (wi >= 0 || (negative && wroteDigit && !out.contains(QLatin1Char('-'))))
        return QString(templ.size(), QLatin1Char('*'));
    if (point >= 0) {
        out[point] = QLatin1Char('.');
        size_t fi = 0;
        for (qsizetype i = point + 1; i < templ.size(); ++i) {
            const QChar t = templ.at(i);
            if (t == QLatin1Char('9') || t == QLatin1Char('#'))
                out[i] = fi < frac.size() ? QLatin1Char(frac[fi++]) : QLatin1Char('0');
            else
                out[i] = t;
        }
    }
    if (functions.contains(QLatin1Char('B'), Qt::CaseInsensitive))
        out = ltrimmed(out).leftJustified(templ.size(), QLatin1Char(' '));
    return out;
}

QString transformText(const QString& s, const QString& functions, const QString& templ)
{
    const bool upper = functions.contains(QLatin1Char('!'));
    if (templ.isEmpty())
        return upper ? text::upperInCodePage(s) : s;
    QString out;
    // Only places of the template use up a character of the text; copied ones do not. "5551234" in
    // "999-9999" becomes "555-1234".
    qsizetype si = 0;
    for (QChar t : templ) {
        switch (t.unicode()) {
        case '9': case '#': case 'X': case 'x': case 'A': case 'a': case 'N': case 'n': case '!': {
            // Text that runs out is filled with blanks and surplus text is cut. The character is
            // not checked against its place, so a letter goes into a 9 as it is.
            const QChar ch = si < s.size() ? s.at(si++) : QLatin1Char(' ');
            // A "!" in the template raises only its own character, while "!" among the function
            // codes raises every character taken from the text.
            out += (t == QLatin1Char('!') || upper) ? text::upperInCodePage(ch) : ch;
            break;
        }
        default: out += t;
        }
    }
    return out;
}

Value fnTransform(const Call& c, const EvalContext& x)
{
    const Value v = c.arg(0, x);
    QString functions, templ;
    if (c.count() > 1) {
        QString picture = c.text(1, x);
        // The codes run from "@" to the first blank and the template follows it: "@Z 999.99" gives
        // "Z" and "999.99". A picture without "@" is all template, and "@!" alone has no template.
        if (picture.startsWith(QLatin1Char('@'))) {
            const qsizetype space = picture.indexOf(QLatin1Char(' '));
            functions = picture.mid(1, space < 0 ? -1 : space - 1);
            templ = space < 0 ? QString() : picture.mid(space + 1);
        } else {
            templ = picture;
        }
    }
    switch (v.type()) {
    case Type::Number: return Value::text(transformNumber(v.asNumber(), functions, templ));
    case Type::Text: return Value::text(transformText(v.asText(), functions, templ));
    // Dates, logical values and the rest are first written as the user reads them and then fitted
    // as text.
    default: return Value::text(transformText(displayText(v), functions, templ));
    }
}

Value fnNvl(const Call& c, const EvalContext& x)
{
    Value v = c.arg(0, x);
    // The second argument is evaluated only for a null. A null field does not get this far,
    // because NameRef has already refused it with NoValue.
    return v.isNull() ? c.arg(1, x) : v;
}

// A new function needs only its row here. If its first four letters match those of another, that
// abbreviation becomes ambiguous and findFunction refuses it.
const FunctionDef functions[] = {
    {"UPPER", 1, 1, fnUpper},     {"LOWER", 1, 1, fnLower},       {"TRIM", 1, 1, fnRtrim},
    {"RTRIM", 1, 1, fnRtrim},     {"LTRIM", 1, 1, fnLtrim},       {"ALLTRIM", 1, 1, fnAlltrim},
    {"SUBSTR", 2, 3, fnSubstr},   {"LEFT", 2, 2, fnLeft},         {"RIGHT", 2, 2, fnRight},
    {"LEN", 1, 1, fnLen},         {"AT", 2, 3, fnAt},             {"PADL", 2, 3, fnPadl},
    {"PADR", 2, 3, fnPadr},       {"PADC", 2, 3, fnPadc},         {"SPACE", 1, 1, fnSpace},
    {"REPLICATE", 2, 2, fnReplicate}, {"STR", 1, 3, fnStr},       {"VAL", 1, 1, fnVal},
    {"DTOS", 1, 1, fnDtos},       {"DTOC", 1, 2, fnDtoc},         {"CTOD", 1, 1, fnCtod},
    {"DATE", 0, 3, fnDate},       {"YEAR", 1, 1, fnYear},         {"MONTH", 1, 1, fnMonth},
    {"DAY", 1, 1, fnDay},         {"DOW", 1, 1, fnDow},           {"CDOW", 1, 1, fnCdow},
    {"EMPTY", 1, 1, fnEmpty},     {"BETWEEN", 3, 3, fnBetween},   {"INLIST", 2, -1, fnInlist},
    {"IIF", 3, 3, fnIif},         {"MIN", 2, -1, fnMin},          {"MAX", 2, -1, fnMax},
    {"ABS", 1, 1, fnAbs},         {"INT", 1, 1, fnInt},           {"ROUND", 2, 2, fnRound},
    {"RECNO", 0, 1, fnRecno},     {"DELETED", 0, 1, fnDeleted},   {"TRANSFORM", 1, 2, fnTransform},
    {"NVL", 2, 2, fnNvl},
};

// A function by name, without regard to case; as in xBase a name of four or more letters
// may stand for the function it begins (ALLT for ALLTRIM).
const FunctionDef* findFunction(const QString& name)
{
    const QByteArray upper = name.toUpper().toLatin1();
    // Whole names are tried first, which is how short ones such as AT and STR are found.
    for (const FunctionDef& f : functions)
        if (upper == f.name)
            return &f;
    if (upper.size() < 4)
        return nullptr;
    const FunctionDef* found = nullptr;
    for (const FunctionDef& f : functions) {
        // REPL finds REPLICATE. A name longer than the table's does not match, as the comparison
        // then meets the end of f.name.
        if (std::strncmp(f.name, upper.constData(), size_t(upper.size())) == 0) {
            // A second match makes the abbreviation ambiguous, and it is treated as unknown
            // instead of taking the first.
            if (found)
                return nullptr;
            found = &f;
        }
    }
    return found;
}

// ------------------------------------------------------------------------------------------
// Lexer and parser

enum class Tok { End, Literal, Name, LParen, RParen, Comma, Op };

// One piece of the text. type tells which members are filled: value for a literal, text for an
// operator, and text, alias and name for a name.
struct Token {
    Tok type = Tok::End;
    QString text; // Op: normalised operator; Name: as written
    QString alias, name;
    Value value;
    // Counted from zero; error() adds one for the message.
    int pos = 0;
};

bool isIdentStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// Recursive descent with one token in hand. Each parse method starts with tok_ on its first token
// and leaves it on the first one it does not use. From loosest to tightest the levels are OR, AND,
// NOT, comparisons, + and -, the * / % group, ^, signs, and single values.
class Parser {
public:
    // Reads the first token at once, so a bad first character is already refused by the
    // constructor.
    explicit Parser(const QString& text) : s_(text) { next(); }

    NodePtr parseAll()
    {
        if (tok_.type == Tok::End)
            error(tok_.pos, QStringLiteral("the expression is empty"));
        NodePtr e = parseOr();
        // parseOr stops at the first token it cannot use. Without this test the rest of a text
        // such as "1 2" would be dropped silently.
        if (tok_.type != Tok::End)
            error(tok_.pos, QStringLiteral("unexpected '%1'").arg(tokenText()));
        return e;
    }

private:
    // Only a reference, so the text must outlive the parser; tokens and tree nodes hold their own
    // copies of what they need.
    const QString& s_;
    // The position just past tok_, where next() goes on reading.
    int i_ = 0;
    Token tok_;
    int nesting_ = 0;

    // Parentheses, function calls, NOT and signs each go one level down the parser; deeper
    // text is refused before it could exhaust the stack (here or when evaluated).
    struct Nest {
        Parser& p;
        explicit Nest(Parser& parser) : p(parser)
        {
            // When this throws, the destructor does not run and the count stays raised, which has
            // no effect because the error ends the whole parse.
            if (++p.nesting_ > kMaxDepth)
                p.error(p.tok_.pos, QStringLiteral("the expression is nested more than %1 levels deep").arg(kMaxDepth));
        }
        ~Nest() { --p.nesting_; }
    };

    // The same for the tree a long chain of operators builds (a + b + c ...).
    NodePtr node(NodePtr n) const
    {
        // The chain a + b + c nests no parser calls beyond the ordinary levels, yet its tree is
        // three deep and evaluation recurses into it. Checking after each operator stops the
        // growth as soon as the limit is passed.
        if (n->depth > kMaxDepth)
            error(tok_.pos, QStringLiteral("the expression is nested more than %1 levels deep").arg(kMaxDepth));
        return n;
    }

    [[noreturn]] void error(int pos, const QString& what) const
    {
        // A hostile text may be very long: the message shows its start.
        const QString shown = s_.size() > 120 ? s_.left(120) + QStringLiteral("...") : s_;
        fail(Kind::Syntax, QStringLiteral("Expression \"%1\" is not valid: %2 at position %3").arg(shown, what).arg(pos + 1));
    }

    // Shows at least one character, even where the token is empty.
    QString tokenText() const { return s_.mid(tok_.pos, std::max(1, i_ - tok_.pos)); }

    bool peekDotWord(int at, const char* word) const
    {
        // ".WORD." at position `at` (the first point), without regard to case.
        const int n = int(std::strlen(word));
        // The closing point must still lie inside the text; this also keeps the reads below in
        // range.
        if (at + n + 1 >= s_.size())
            return false;
        if (s_.at(at) != QLatin1Char('.'))
            return false;
        if (QStringView(s_).mid(at + 1, n).compare(QLatin1String(word), Qt::CaseInsensitive) != 0)
            return false;
        return s_.at(at + 1 + n) == QLatin1Char('.');
    }

    // Tells the point that opens an operator from a decimal point or one between alias and field:
    // in "1.AND.x" the number is 1. The words must match the table in next(), or a number or name
    // before a new word would be read wrongly.
    bool dotOperatorAt(int at) const
    {
        for (const char* w : {"AND", "OR", "NOT", "T", "F", "Y", "N"})
            if (peekDotWord(at, w))
                return true;
        return false;
    }

    // The length is that of the source and may differ from the token's text: "!=" and "#" both
    // become "<>", and ".AND." takes five characters.
    void op(const char* text, int len)
    {
        tok_.type = Tok::Op;
        tok_.text = QLatin1String(text);
        i_ += len;
    }

    void next()
    {
        while (i_ < s_.size() && s_.at(i_).isSpace())
            ++i_;
        // A fresh token has type End, so past the end of the text each further call gives End
        // again.
        tok_ = Token{};
        tok_.pos = i_;
        if (i_ >= s_.size())
            return;
        const QChar c = s_.at(i_);
        const QChar c1 = i_ + 1 < s_.size() ? s_.at(i_ + 1) : QChar();

        // A leading sign is not part of the number; it becomes a Unary node. A number may begin
        // with its point, as in ".5".
        if (c.isDigit() || (c == QLatin1Char('.') && c1.isDigit())) {
            int j = i_;
            while (j < s_.size() && s_.at(j).isDigit())
                ++j;
            if (j < s_.size() && s_.at(j) == QLatin1Char('.') && !dotOperatorAt(j)) {
                ++j;
                while (j < s_.size() && s_.at(j).isDigit())
                    ++j;
            }
            // Refuses "12abc", and with it exponents such as 1e5, which the language does not
            // have.
            if (j < s_.size() && isIdentStart(s_.at(j)))
                error(j, QStringLiteral("a number runs into a name"));
            std::string digits = s_.mid(i_, j - i_).toStdString();
            if (!digits.empty() && digits.back() == '.')
                digits.pop_back();
            auto d = Decimal::parse(digits);
            if (!d)
                error(i_, QStringLiteral("the number is too large"));
            tok_.type = Tok::Literal;
            tok_.value = Value::number(*d);
            i_ = j;
            return;
        }
        // There is no escape character: a text that contains one kind of quote must be enclosed in
        // another kind or in square brackets.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            const qsizetype end = s_.indexOf(close, i_ + 1);
            if (end < 0)
                error(i_, QStringLiteral("a text has no closing %1").arg(close));
            tok_.type = Tok::Literal;
            tok_.value = Value::text(s_.mid(i_ + 1, end - i_ - 1));
            i_ = int(end) + 1;
            return;
        }
        if (c == QLatin1Char('{')) {
            const qsizetype end = s_.indexOf(QLatin1Char('}'), i_ + 1);
            if (end < 0)
                error(i_, QStringLiteral("a date has no closing }"));
            tok_.type = Tok::Literal;
            // The date is checked while parsing, so an impossible one is a syntax error before a
            // record is read.
            tok_.value = Value::date(dateLiteral(s_.mid(i_ + 1, end - i_ - 1).trimmed(), i_));
            i_ = int(end) + 1;
            return;
        }
        if (c == QLatin1Char('.')) {
            // Kinds 0 to 2 are operators, 3 stands for true and 4 for false.
            static const struct { const char* word; int kind; } words[] = {
                {"AND", 0}, {"OR", 1}, {"NOT", 2}, {"T", 3}, {"Y", 3}, {"F", 4}, {"N", 4}};
            for (const auto& w : words) {
                if (peekDotWord(i_, w.word)) {
                    const int len = int(std::strlen(w.word)) + 2;
                    if (w.kind >= 3) {
                        tok_.type = Tok::Literal;
                        tok_.value = Value::logical(w.kind == 3);
                        i_ += len;
                    } else {
                        op(w.kind == 0 ? "AND" : w.kind == 1 ? "OR" : "NOT", len);
                    }
                    return;
                }
            }
            error(i_, QStringLiteral("unexpected '.'"));
        }
        if (isIdentStart(c)) {
            int j = i_;
            while (j < s_.size() && isIdentChar(s_.at(j)))
                ++j;
            const QString first = s_.mid(i_, j - i_);
            const QString upper = first.toUpper();
            // The three words also work without points, so no field or variable can be reached by
            // these names alone. T, F, Y and N need their points and stay free as names.
            if (upper == QLatin1String("AND") || upper == QLatin1String("OR") || upper == QLatin1String("NOT")) {
                op(upper == QLatin1String("AND") ? "AND" : upper == QLatin1String("OR") ? "OR" : "NOT", j - i_);
                return;
            }
            tok_.type = Tok::Name;
            tok_.name = first;
            int sep = 0;
            // Three readings of a point after a name: "a.AND.b" leaves it to the operator, "a.b"
            // joins alias and field, and otherwise the name ends before it.
            if (j < s_.size() && s_.at(j) == QLatin1Char('.') && !dotOperatorAt(j) && j + 1 < s_.size()
                && isIdentStart(s_.at(j + 1)))
                sep = 1;
            else if (j + 2 < s_.size() && s_.at(j) == QLatin1Char('-') && s_.at(j + 1) == QLatin1Char('>')
                     && isIdentStart(s_.at(j + 2)))
                sep = 2;
            if (sep) {
                int k = j + sep;
                while (k < s_.size() && isIdentChar(s_.at(k)))
                    ++k;
                tok_.alias = first;
                tok_.name = s_.mid(j + sep, k - j - sep);
                j = k;
            }
            // Keeps the whole spelling with alias and separator, for messages and for the list of
            // names.
            tok_.text = s_.mid(i_, j - i_);
            i_ = j;
            return;
        }
        switch (c.unicode()) {
        case '(': tok_.type = Tok::LParen; ++i_; return;
        case ')': tok_.type = Tok::RParen; ++i_; return;
        case ',': tok_.type = Tok::Comma; ++i_; return;
        case '=': return c1 == QLatin1Char('=') ? op("==", 2) : op("=", 1);
        case '<':
            if (c1 == QLatin1Char('>'))
                return op("<>", 2);
            return c1 == QLatin1Char('=') ? op("<=", 2) : op("<", 1);
        case '>': return c1 == QLatin1Char('=') ? op(">=", 2) : op(">", 1);
        case '!': return c1 == QLatin1Char('=') ? op("<>", 2) : op("NOT", 1);
        case '#': return op("<>", 1);
        case '$': return op("$", 1);
        case '+': return op("+", 1);
        case '-': return op("-", 1);
        // "**" is another spelling of "^".
        case '*': return c1 == QLatin1Char('*') ? op("^", 2) : op("*", 1);
        case '/': return op("/", 1);
        case '%': return op("%", 1);
        case '^': return op("^", 1);
        default: break;
        }
        error(i_, QStringLiteral("'%1' is not part of the language").arg(c));
    }

    QDate dateLiteral(const QString& body, int pos) const
    {
        QString stripped = body;
        stripped.remove(QLatin1Char(' '));
        stripped.remove(QLatin1Char('/'));
        stripped.remove(QLatin1Char('-'));
        stripped.remove(QLatin1Char('^'));
        // Braces holding only blanks, slashes, dashes or a caret, as in {} and {  /  /  }, are the
        // empty date and not an error.
        if (stripped.isEmpty())
            return {};
        if (body.startsWith(QLatin1Char('^'))) {
            QString iso = body.mid(1).trimmed();
            iso.replace(QLatin1Char('/'), QLatin1Char('-'));
            // After a caret the year comes first, with dashes or slashes. Only ten characters are
            // read, so anything after the day, such as a time, is ignored.
            const QDate d = QDate::fromString(iso.left(10), QStringLiteral("yyyy-MM-dd"));
            if (!d.isValid())
                error(pos, QStringLiteral("{%1} is not a date of the calendar").arg(body));
            return d;
        }
        // Without the caret the order is month, day, year, with ctod's rule for short years. An
        // unreadable date is refused here, whereas the CTOD() function returns the empty date.
        const QDate d = ctod(body);
        if (!d.isValid())
            error(pos, QStringLiteral("{%1} is not a date of the calendar").arg(body));
        return d;
    }

    bool isOp(const char* o) const { return tok_.type == Tok::Op && tok_.text == QLatin1String(o); }

    NodePtr parseOr()
    {
        NodePtr l = parseAnd();
        while (isOp("OR")) {
            next();
            // Each new node takes the tree so far as its left side, so operators of one level
            // group from the left; the other binary levels work the same way.
            l = node(std::make_unique<Binary>(Op::Or, std::move(l), parseAnd()));
        }
        return l;
    }

    NodePtr parseAnd()
    {
        NodePtr l = parseNot();
        while (isOp("AND")) {
            next();
            l = node(std::make_unique<Binary>(Op::And, std::move(l), parseNot()));
        }
        return l;
    }

    NodePtr parseNot()
    {
        if (isOp("NOT")) {
            Nest nest(*this);
            next();
            // Calls itself, so NOT may be repeated. It stands above the comparisons, so NOT a = b
            // means NOT (a = b).
            return node(std::make_unique<Unary>('!', parseNot()));
        }
        return parseComparison();
    }

    NodePtr parseComparison()
    {
        NodePtr l = parseAdditive();
        for (;;) {
            Op o;
            if (isOp("="))
                o = Op::Eq;
            else if (isOp("=="))
                o = Op::ExactEq;
            else if (isOp("<>"))
                o = Op::Ne;
            else if (isOp("<"))
                o = Op::Lt;
            else if (isOp("<="))
                o = Op::Le;
            else if (isOp(">"))
                o = Op::Gt;
            else if (isOp(">="))
                o = Op::Ge;
            else if (isOp("$"))
                o = Op::Contains;
            else
                return l;
            next();
            // Comparisons may be chained but group from the left: 1 < 2 < 3 compares a logical
            // value with 3, which parses and is refused at evaluation.
            l = node(std::make_unique<Binary>(o, std::move(l), parseAdditive()));
        }
    }

    NodePtr parseAdditive()
    {
        NodePtr l = parseMultiplicative();
        for (;;) {
            Op o;
            if (isOp("+"))
                o = Op::Add;
            else if (isOp("-"))
                o = Op::Sub;
            else
                return l;
            next();
            // Grouping from the left makes 10 - 3 - 2 equal 5 and not 9.
            l = node(std::make_unique<Binary>(o, std::move(l), parseMultiplicative()));
        }
    }

    NodePtr parseMultiplicative()
    {
        NodePtr l = parsePower();
        for (;;) {
            Op o;
            if (isOp("*"))
                o = Op::Mul;
            else if (isOp("/"))
                o = Op::Div;
            else if (isOp("%"))
                o = Op::Mod;
            else
                return l;
            next();
            l = node(std::make_unique<Binary>(o, std::move(l), parsePower()));
        }
    }

    NodePtr parsePower()
    {
        NodePtr l = parseUnary();
        while (isOp("^")) {
            next();
            // Powers group from the left too, so 2 ^ 3 ^ 2 is 64, not 512. Signs bind tighter: -2
            // ^ 2 is 4, and 2 ^ -1 needs no parentheses.
            l = node(std::make_unique<Binary>(Op::Pow, std::move(l), parseUnary()));
        }
        return l;
    }

    NodePtr parseUnary()
    {
        if (isOp("-") || isOp("+")) {
            Nest nest(*this);
            // The sign is copied first, because next() overwrites tok_.
            const char o = tok_.text.at(0).toLatin1();
            next();
            return node(std::make_unique<Unary>(o, parseUnary()));
        }
        return parsePrimary();
    }

    NodePtr parsePrimary()
    {
        switch (tok_.type) {
        case Tok::Literal: {
            auto n = std::make_unique<Literal>(tok_.value);
            next();
            return n;
        }
        case Tok::LParen: {
            Nest nest(*this);
            next();
            // Parentheses add no node, so only the nesting count and not the tree's depth limits
            // them.
            NodePtr e = parseOr();
            if (tok_.type != Tok::RParen)
                error(tok_.pos, tok_.type == Tok::End ? QStringLiteral("a ')' is missing")
                                                      : QStringLiteral("')' expected, not '%1'").arg(tokenText()));
            next();
            return e;
        }
        case Tok::Name: {
            // The name is kept in a copy, because only the following token tells whether it is a
            // call.
            Token name = tok_;
            next();
            // Without a parenthesis a function's name is an ordinary name, so a field called DATE
            // or LEFT can still be read.
            if (tok_.type != Tok::LParen)
                return std::make_unique<NameRef>(name.text, name.alias, name.name);
            if (!name.alias.isEmpty())
                error(name.pos, QStringLiteral("'%1' is not a function").arg(name.text));
            // Functions are resolved while parsing, so an unknown one is refused even in a branch
            // that would never be evaluated.
            const FunctionDef* fn = findFunction(name.name);
            if (!fn)
                error(name.pos, QStringLiteral("'%1' is not a function of the language").arg(name.text));
            Nest nest(*this);
            next();
            std::vector<NodePtr> args;
            if (tok_.type != Tok::RParen) {
                for (;;) {
                    args.push_back(parseOr());
                    if (tok_.type == Tok::Comma) {
                        // After a comma another argument must follow, so a list that ends in a
                        // comma is a syntax error.
                        next();
                        continue;
                    }
                    break;
                }
            }
            if (tok_.type != Tok::RParen)
                error(tok_.pos, tok_.type == Tok::End ? QStringLiteral("a ')' is missing")
                                                      : QStringLiteral("')' expected, not '%1'").arg(tokenText()));
            next();
            const int n = int(args.size());
            // The implementations rely on this check when they read arguments by index; a maximum
            // of -1 sets no upper limit.
            if (n < fn->minArgs || (fn->maxArgs >= 0 && n > fn->maxArgs))
                error(name.pos, QStringLiteral("%1() does not take %2 argument(s)").arg(QLatin1String(fn->name)).arg(n));
            return node(std::make_unique<Call>(fn, std::move(args)));
        }
        case Tok::End: error(tok_.pos, QStringLiteral("the expression ends too early"));
        default: error(tok_.pos, QStringLiteral("unexpected '%1'").arg(tokenText()));
        }
    }
};

// The finished expression: it owns the tree and keeps the lists of names and functions.
class ParsedExpression final : public Expression {
public:
    ParsedExpression(const QString& text, NodePtr root) : root_(std::move(root))
    {
        text_ = text;
        // Collected once from the whole tree, including branches that an evaluation may skip, so
        // callers can inspect an expression without evaluating it.
        root_->collectNames(names_);
        root_->collectFunctions(functions_);
    }
    Value evaluate(const EvalContext& context) const override { return root_->eval(context); }
    QStringList names() const override { return names_; }
    QStringList functions() const override { return functions_; }

private:
    NodePtr root_;
    QStringList names_;
    QStringList functions_;
};

} // namespace

std::shared_ptr<const Expression> Expression::parse(const QString& text)
{
    // The parser refers to text, which stays alive for this call; the returned expression has its
    // own copy.
    Parser p(text);
    // A faulty text leaves here as a DataError of kind Syntax, so the caller gets a complete
    // expression and never a null pointer.
    NodePtr root = p.parseAll();
    return std::make_shared<ParsedExpression>(text, std::move(root));
}

} // namespace data
