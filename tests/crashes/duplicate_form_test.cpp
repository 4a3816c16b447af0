// The next form of a report, the code-list pickers on stored values, and the township name
// looked up from its code, over real tables in a data folder.
#include "crash_screen_fixture.h"

#include "crashes/code_lists.h"
#include "crashes/code_picker.h"
#include "crashes/crash_computed.h"
#include "crashes/crash_fields.h"
#include "crashes/duplicate_form.h"

#include <QTest>

namespace crashes::test {
namespace {

class DuplicateFormTest : public CrashScreenFixture {
protected:
    std::unique_ptr<data::Cursor> crashTable()
    {
        auto c = openCursor(QStringLiteral("oh1"));
        c->setBuffering(data::Buffering::Row);
        c->goTop();
        return c;
    }
    static std::function<bool()> appendBlank(data::Cursor& c)
    {
        return [&c] {
            c.appendBlank();
            return true;
        };
    }
};

TEST_F(DuplicateFormTest, UnitNumbersOfEachForm)
{
    const std::tuple<int, const char*, const char*> cases[] = {
        {2, "03", "04"}, {3, "05", "06"}, {4, "07", "08"}, {5, "09", "10"}, {6, "11", "12"},
    };
    for (const auto& [form, a, b] : cases) {
        const auto units = unitNumbersForForm(form);
        ASSERT_TRUE(units) << form;
        EXPECT_EQ(units->first, QString::fromLatin1(a));
        EXPECT_EQ(units->second, QString::fromLatin1(b));
    }
    for (int form : {-1, 0, 1, 7, 12, 999})
        EXPECT_FALSE(unitNumbersForForm(form)) << form;
}

TEST_F(DuplicateFormTest, TheNextFormCopiesTheCrashLevelFieldsOnly)
{
    // Every field of the form filled, so that what is not copied shows.
    auto c = crashTable();
    c->appendBlank();
    for (const CrashField& f : crashFields()) {
        switch (f.kind) {
        case FieldKind::Text:
        case FieldKind::Code:
            c->setValue(f.name, data::Value::text(QString(f.width, QLatin1Char('7'))));
            break;
        case FieldKind::Number:
            c->setValue(f.name, data::Value::number(f.decimals ? *dbf::Decimal::parse("0.5") : dbf::Decimal::fromUnits(7, 0)));
            break;
        case FieldKind::Date: c->setValue(f.name, day(2024, 4, 2)); break;
        case FieldKind::Memo: c->setValue(f.name, txt("notes of form 1")); break;
        }
    }
    c->setValue(QStringLiteral("hpreccnt"), num(1));
    c->setValue(QStringLiteral("unit_a"), txt("01"));
    c->setValue(QStringLiteral("unit_b"), txt("02"));
    c->commit();
    std::map<QString, data::Value> before;
    for (const CrashField& f : crashFields())
        before[f.name] = c->value(f.name);

    const DuplicateResult r = duplicateForm(*c, appendBlank(*c));
    ASSERT_TRUE(r.added);
    EXPECT_TRUE(r.problem.isEmpty());
    c->commit();
    EXPECT_EQ(c->recno(), 2);
    for (const CrashField& f : crashFields()) {
        const data::Value now = c->value(f.name);
        if (f.name == QLatin1String("hpreccnt"))
            EXPECT_EQ(now.asNumber(), dbf::Decimal::fromUnits(2, 0));
        else if (f.name == QLatin1String("unit_a"))
            EXPECT_EQ(now.asText(), QStringLiteral("03"));
        else if (f.name == QLatin1String("unit_b"))
            EXPECT_EQ(now.asText(), QStringLiteral("04"));
        else if (duplicatedFields().contains(f.name))
            EXPECT_EQ(now, before[f.name]) << f.name.toStdString();
        else
            EXPECT_NE(now, before[f.name]) << f.name.toStdString() << " is copied but should not be";
    }
    EXPECT_EQ(c->value(QStringLiteral("city")).asText().trimmed(), QString());
}

TEST_F(DuplicateFormTest, FormsPastSixKeepTheirUnitNumbersAndNothingChecksNumbersInUse)
{
    addCrash({{"reportno", txt("2024-0009")}, {"hpreccnt", num(6)}, {"unit_a", txt("11")}, {"unit_b", txt("12")}});
    addCrash({{"reportno", txt("2024-0010")}, {"hpreccnt", num(1)}, {"unit_a", txt("01")}, {"unit_b", txt("02")}});
    addCrash({{"reportno", txt("2024-0010")}, {"hpreccnt", num(2)}, {"unit_a", txt("03")}, {"unit_b", txt("04")}});
    auto c = crashTable();
    ASSERT_TRUE(duplicateForm(*c, appendBlank(*c)).added);
    c->commit();
    EXPECT_EQ(c->value(QStringLiteral("hpreccnt")).asNumber(), dbf::Decimal::fromUnits(7, 0));
    EXPECT_EQ(c->value(QStringLiteral("unit_a")).asText(), QStringLiteral("11"));
    EXPECT_EQ(c->value(QStringLiteral("unit_b")).asText(), QStringLiteral("12"));
    // Form 1 of a report that has a form 2 already: a second form 2.
    c->go(2);
    ASSERT_TRUE(duplicateForm(*c, appendBlank(*c)).added);
    c->commit();
    EXPECT_EQ(c->value(QStringLiteral("hpreccnt")).asNumber(), dbf::Decimal::fromUnits(2, 0));
    EXPECT_EQ(c->value(QStringLiteral("reportno")).asText().trimmed(), QStringLiteral("2024-0010"));
    EXPECT_EQ(crashCount(), 5);
}

TEST_F(DuplicateFormTest, AnEmptyTableGivesABlankFirstFormAndARefusedAppendWritesNothing)
{
    auto c = crashTable();
    ASSERT_TRUE(c->eof());
    ASSERT_TRUE(duplicateForm(*c, appendBlank(*c)).added);
    c->commit();
    EXPECT_EQ(c->value(QStringLiteral("hpreccnt")).asNumber(), dbf::Decimal::fromUnits(1, 0));
    EXPECT_EQ(c->value(QStringLiteral("unit_a")).asText().trimmed(), QString());
    EXPECT_EQ(c->value(QStringLiteral("reportno")).asText().trimmed(), QString());

    c->setValue(QStringLiteral("reportno"), txt("2024-0011"));
    c->commit();
    const DuplicateResult refused = duplicateForm(*c, [] { return false; });
    EXPECT_FALSE(refused.added);
    EXPECT_EQ(crashCount(), 1);
    EXPECT_EQ(storedText(1, "reportno"), QStringLiteral("2024-0011"));
    EXPECT_EQ(stored(1, "hpreccnt").asNumber(), dbf::Decimal::fromUnits(1, 0));
}

TEST_F(DuplicateFormTest, TheFormNumberPast999IsReportedNotCut)
{
    addCrash({{"reportno", txt("2024-0012")}, {"hpreccnt", num(999)}});
    auto c = crashTable();
    const DuplicateResult r = duplicateForm(*c, appendBlank(*c));
    EXPECT_TRUE(r.added);
    EXPECT_EQ(r.problem, QStringLiteral("Form Number 1000 does not fit its field (at most 999)"));
}

// ---- pickers over the shipped code lists ----

TEST_F(DuplicateFormTest, PickersListTheirBoxAndKeepAStoredCodeTheListLacks)
{
    auto opt = openCursor(QStringLiteral("oh1opt"));
    const CodeLists lists = CodeLists::read(*opt);
    CodePicker severity(lists, CodePicker::Binding::CrashField, QString()); // the default binding
    EXPECT_EQ(severity.binding(), QStringLiteral("oh1.severe"));
    EXPECT_EQ(severity.box(), 2);
    QStringList codes;
    for (int i = 0; i < severity.count(); ++i)
        codes << severity.itemText(i);
    EXPECT_EQ(codes, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));
    EXPECT_EQ(lists.describe(2, QStringLiteral("1")), QStringLiteral("Fatal"));

    // An upper-case binding names no box: every row of every box.
    CodePicker any(lists, CodePicker::Binding::CrashField, QStringLiteral("OH1.SEVERE"));
    EXPECT_FALSE(any.box());
    EXPECT_EQ(any.count(), int(lists.rows(std::nullopt).size()));

    CodePicker weather(lists, CodePicker::Binding::CriteriaVariable, QStringLiteral("weatherb"));
    EXPECT_EQ(weather.box(), 106);
    weather.setCode(QStringLiteral("00"));
    EXPECT_TRUE(weather.showsUnlisted());
    EXPECT_EQ(weather.currentText(), QStringLiteral("00"));
    EXPECT_EQ(weather.code(), QStringLiteral("00"));
    EXPECT_FALSE(weather.userChanged());
    // Picking a listed code replaces it; the note row of the unlisted value goes with the next value.
    const int row = weather.findText(QStringLiteral("03"));
    ASSERT_GE(row, 0);
    weather.setCurrentIndex(row);
    emit weather.activated(row);
    EXPECT_TRUE(weather.userChanged());
    EXPECT_EQ(weather.code(), QStringLiteral("03"));
    weather.setCode(QStringLiteral("05"));
    EXPECT_FALSE(weather.showsUnlisted());
    EXPECT_EQ(weather.findText(QStringLiteral("00")), -1);
    // Read-only pickers open no list and take no keys.
    weather.setReadOnly(true);
    QTest::keyClick(&weather, Qt::Key_Down);
    EXPECT_EQ(weather.code(), QStringLiteral("05"));
    EXPECT_FALSE(weather.userChanged());
}

// ---- the township name from its code ----

TEST_F(DuplicateFormTest, TheTownshipNameComesFromTheWholeCode)
{
    auto town = openCursor(QStringLiteral("town"));
    addRecord(*town, {{"unit", txt("")}, {"tname", txt("A blank-coded township")}});
    addRecord(*town, {{"unit", txt("BT")}, {"tname", txt("Two-letter code")}});
    town->setOrder(QStringLiteral("tunit"));
    const std::pair<const char*, std::optional<QString>> cases[] = {
        {"BTH", QStringLiteral("Bath Township")},
        {"bth", QStringLiteral("Bath Township")},
        {"CLY", QStringLiteral("Clay Township of the Long Name")}, // cut to 30
        {"BT", QStringLiteral("Two-letter code")},
        {"B", std::nullopt},
        {"XXX", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
    };
    for (const auto& [code, name] : cases)
        EXPECT_EQ(townshipName(*town, QString::fromLatin1(code)), name) << code;
}

} // namespace
} // namespace crashes::test
