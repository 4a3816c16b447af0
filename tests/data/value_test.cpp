// Values and their conversion to and from field storage: what does not fit is refused and
// leaves the record as it was.

#include "data/data_error.h"
#include "data/field_value.h"
#include "data/value.h"
#include "dbf/codepage.h"
#include "dbf/field.h"

#include "table_fixture.h"

#include <gtest/gtest.h>

using data::DataError;
using data::Value;
using namespace testdata;
namespace fv = data::fieldvalue;

namespace {

// One field at offset 1 of a record of spaces, as the table would lay it out.
struct OneField {
    dbf::FieldDef f;
    QByteArray record;
    explicit OneField(dbf::FieldDef def) : f(std::move(def))
    {
        f.offset = 1;
        record = QByteArray(1 + f.length, ' ');
    }
    void write(const Value& v, bool truncate = false)
    {
        fv::write(record.data(), f, dbf::CodePage::windows1252(), v, truncate, QStringLiteral("roads"));
    }
    Value read() const { return fv::read(record.constData(), f, dbf::CodePage::windows1252()); }
    QByteArray bytes() const { return record.mid(1); }
};

DataError::Kind errorKind(const std::function<void()>& f)
{
    try {
        f();
    } catch (const DataError& e) {
        return e.kind();
    }
    ADD_FAILURE() << "expected a DataError";
    return DataError::Kind::Syntax;
}

TEST(Value, TypedAccessRefusesTheWrongType)
{
    EXPECT_TRUE(Value().isNull());
    EXPECT_EQ(text("abc").asText(), QStringLiteral("abc"));
    EXPECT_EQ(num(125, 2).asNumber(), dbf::Decimal::fromUnits(125, 2));
    EXPECT_EQ(errorKind([] { (void)text("1").asNumber(); }), DataError::Kind::TypeMismatch);
    EXPECT_EQ(errorKind([] { (void)num(1).asText(); }), DataError::Kind::TypeMismatch);
    EXPECT_EQ(errorKind([] { (void)Value().asDate(); }), DataError::Kind::TypeMismatch);
    EXPECT_EQ(errorKind([] { (void)Value::logical(true).asDate(); }), DataError::Kind::TypeMismatch);
}

TEST(Value, EmptinessAndDisplayFollowTheXbaseIdeas)
{
    struct Case { Value v; bool empty; const char* shown; };
    const Case cases[] = {
        {Value(), true, ""},
        {text(""), true, ""},
        {text("   "), true, "   "},
        {text(" a "), false, " a "},
        {num(0, 2), true, "0.00"},
        {num(-5, 1), false, "-0.5"},
        {Value::date(QDate()), true, "  /  /    "},
        {date(2024, 3, 7), false, "03/07/2024"},
        {Value::logical(false), true, ".F."},
        {Value::logical(true), false, ".T."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.v.isEmpty(), c.empty) << c.shown;
        EXPECT_EQ(c.v.toDisplayString(), QString::fromUtf8(c.shown));
    }
}

TEST(Value, EqualityNeedsTheSameTypeAndValue)
{
    EXPECT_EQ(text("a"), text("a"));
    EXPECT_FALSE(text("a") == text("a "));
    EXPECT_FALSE(text("1") == num(1));
    EXPECT_EQ(Value::date(QDate()), Value::date(QDate()));
    EXPECT_FALSE(Value::date(QDate()) == Value());
}

TEST(FieldValue, NumbersAreStoredExactlyAndRefusedWhenTooWide)
{
    struct Case { int64_t units; int scale; bool fits; const char* stored; };
    // N(5,2): at most "99.99" and "-9.99".
    const Case cases[] = {
        {9999, 2, true, "99.99"},
        {-999, 2, true, "-9.99"},
        {10, 2, true, " 0.10"},
        {1, 1, true, " 0.10"},     // 0.1 at another scale, stored exactly
        {1005, 3, true, " 1.01"},  // extra decimals round half away from zero
        {-1005, 3, true, "-1.01"},
        {10000, 2, false, nullptr},
        {-1000, 2, false, nullptr},
        {100, 0, false, nullptr},
    };
    for (const Case& c : cases) {
        OneField n(dbf::FieldDef::numeric("LEN", 5, 2));
        n.write(num(42));
        const QByteArray before = n.bytes();
        if (c.fits) {
            n.write(num(c.units, c.scale));
            EXPECT_EQ(n.bytes(), QByteArray(c.stored)) << c.units << "/10^" << c.scale;
            EXPECT_EQ(n.read().asNumber().toString(), std::string(c.stored).substr(std::string(c.stored).find_first_not_of(' ')));
        } else {
            EXPECT_EQ(errorKind([&] { n.write(num(c.units, c.scale)); }), DataError::Kind::DoesNotFit)
                << c.units << "/10^" << c.scale;
            EXPECT_EQ(n.bytes(), before) << "a refused value leaves the field as it was";
        }
    }
}

TEST(FieldValue, TextsLongerThanTheFieldAreRefusedUnlessCut)
{
    OneField c(dbf::FieldDef::character("NAME", 5));
    c.write(text("abc"));
    EXPECT_EQ(c.bytes(), QByteArray("abc  "));
    EXPECT_EQ(c.read(), text("abc  ")) << "texts read at the field's full width";

    c.write(text("abcde     ")) ;
    EXPECT_EQ(c.bytes(), QByteArray("abcde")) << "blanks past the width carry nothing";

    EXPECT_EQ(errorKind([&] { c.write(text("abcdef")); }), DataError::Kind::DoesNotFit);
    EXPECT_EQ(c.bytes(), QByteArray("abcde"));
    c.write(text("uvwxyz"), /*truncate=*/true);
    EXPECT_EQ(c.bytes(), QByteArray("uvwxy"));

    c.write(text("Café"));
    EXPECT_EQ(c.bytes(), QByteArray("Caf\xE9 ")) << "stored in Windows-1252";
    EXPECT_EQ(c.read(), text("Café "));
    EXPECT_EQ(errorKind([&] { c.write(Value::text(QStringLiteral("\u4E2D"))); }), DataError::Kind::DoesNotFit)
        << "a character the code page cannot hold is refused, not turned into '?'";
    EXPECT_EQ(c.bytes(), QByteArray("Caf\xE9 "));

    c.write(Value());
    EXPECT_EQ(c.bytes(), QByteArray("     ")) << "Null writes the field blank";
}

TEST(FieldValue, DatesAreBlankOrOnTheCalendar)
{
    OneField d(dbf::FieldDef::date("BUILT"));
    d.write(date(2023, 12, 31));
    EXPECT_EQ(d.bytes(), QByteArray("20231231"));
    EXPECT_EQ(d.read(), date(2023, 12, 31));

    d.write(Value::date(QDate()));
    EXPECT_EQ(d.bytes(), QByteArray("        "));
    EXPECT_EQ(d.read(), Value::date(QDate())) << "an empty date reads as the empty date";

    d.write(Value::dateTime(QDateTime(QDate(2020, 2, 29), QTime(13, 5))));
    EXPECT_EQ(d.bytes(), QByteArray("20200229")) << "a date-time keeps its day";

    for (const QDate& outside : {QDate(10000, 1, 1), QDate(-44, 3, 15)}) {
        EXPECT_EQ(errorKind([&] { d.write(Value::date(outside)); }), DataError::Kind::DoesNotFit) << outside.year();
        EXPECT_EQ(d.bytes(), QByteArray("20200229"));
    }
}

TEST(FieldValue, WrongTypesAreRefusedAndNamedInTheMessage)
{
    struct Case { dbf::FieldDef f; Value v; };
    const Case cases[] = {
        {dbf::FieldDef::numeric("LEN", 6, 2), text("12")},
        {dbf::FieldDef::character("NAME", 6), num(12)},
        {dbf::FieldDef::date("BUILT"), text("20240101")},
        {dbf::FieldDef::logical("PAVED"), num(1)},
    };
    for (const Case& c : cases) {
        OneField one(c.f);
        const QByteArray before = one.bytes();
        try {
            one.write(c.v);
            ADD_FAILURE() << c.f.name << " took a " << int(c.v.type());
        } catch (const DataError& e) {
            EXPECT_EQ(e.kind(), DataError::Kind::TypeMismatch);
            EXPECT_NE(std::string(e.what()).find("roads." + QString::fromStdString(c.f.name).toLower().toStdString()),
                      std::string::npos)
                << e.what();
        }
        EXPECT_EQ(one.bytes(), before);
    }
}

TEST(FieldValue, BlankFieldsReadAsTheBlankValueOfTheirType)
{
    struct Case { dbf::FieldDef f; Value blank; };
    const Case cases[] = {
        {dbf::FieldDef::character("NAME", 4), text("    ")},
        {dbf::FieldDef::numeric("LEN", 6, 2), num(0, 2)},
        {dbf::FieldDef::date("BUILT"), Value::date(QDate())},
        {dbf::FieldDef::logical("PAVED"), Value::logical(false)},
    };
    for (const Case& c : cases) {
        OneField one(c.f);
        EXPECT_EQ(one.read(), c.blank) << c.f.name;
        EXPECT_EQ(fv::blank(one.f), c.blank) << c.f.name;
        EXPECT_TRUE(c.blank.isEmpty());
    }
    OneField l(dbf::FieldDef::logical("PAVED"));
    l.write(Value::logical(true));
    EXPECT_EQ(l.bytes(), QByteArray("T"));
    EXPECT_EQ(l.read(), Value::logical(true));
}

TEST(FieldValue, MemoTextsMustFitTheCodePage)
{
    const dbf::FieldDef m = dbf::FieldDef::memo("NOTES");
    const dbf::CodePage& cp = dbf::CodePage::windows1252();
    EXPECT_TRUE(fv::isMemo(m));
    EXPECT_EQ(fv::encodeMemo(m, cp, text("Ñandú €"), QStringLiteral("roads")), QByteArray("\xD1" "and\xFA \x80"));
    EXPECT_EQ(errorKind([&] { fv::encodeMemo(m, cp, Value::text(QStringLiteral("\u4E2D")), QStringLiteral("roads")); }),
              DataError::Kind::DoesNotFit);
    EXPECT_EQ(errorKind([&] { fv::encodeMemo(m, cp, num(3), QStringLiteral("roads")); }), DataError::Kind::TypeMismatch);
    EXPECT_TRUE(fv::encodeMemo(m, cp, Value(), QStringLiteral("roads")).isEmpty());
}

} // namespace
