// Code pickers over boxes with and without rows: a box without rows takes a typed code, so
// that no crash field is left impossible to fill while its list is not loaded.
#include "crashes/code_lists.h"
#include "crashes/code_picker.h"
#include "crash_screen_fixture.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace crashes::test {
namespace {

CodeLists severityOnly()
{
    application();
    CodeLists lists;
    lists.add({2, QStringLiteral("1"), QStringLiteral("Fatal")});
    lists.add({2, QStringLiteral("2"), QStringLiteral("Injury")});
    return lists;
}

TEST(CodePicker, ABoxWithRowsIsPickOnly)
{
    const CodeLists lists = severityOnly();
    CodePicker picker(lists, CodePicker::Binding::CrashField, QStringLiteral("oh1.severe"));
    EXPECT_FALSE(picker.takesTypedCode());
    EXPECT_FALSE(picker.isEditable());
    EXPECT_EQ(picker.count(), 2);
}

// Roads conditions ("roadc_1") are held zero-padded and are two wide; the weather too.
TEST(CodePicker, ABoxWithoutRowsTakesATypedCodeAsWideAsTheField)
{
    const CodeLists lists = severityOnly();
    struct Case {
        const char* typed;
        const char* handedBack;
    };
    const Case cases[] = {
        {"2", "02"},   // padded as the list would have given it
        {"07", "07"},
        {"123", "12"}, // no wider than the field
        {"a4", "4"},   // digits only; "4" is then padded below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CodePicker picker(lists, CodePicker::Binding::CrashField, QStringLiteral("oh1.roadc_1"));
        ASSERT_TRUE(picker.takesTypedCode());
        picker.setCode(QStringLiteral("01"));
        EXPECT_EQ(picker.code(), QStringLiteral("01"));
        EXPECT_FALSE(picker.userChanged());

        QSignalSpy picked(&picker, &CodePicker::codePicked);
        picker.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
        picker.lineEdit()->selectAll();
        QTest::keyClicks(picker.lineEdit(), QString::fromLatin1(c.typed));
        QTest::keyClick(picker.lineEdit(), Qt::Key_Return);
        EXPECT_TRUE(picker.userChanged());
        const QString expected = QString::fromLatin1(c.handedBack);
        EXPECT_EQ(picker.code(), expected.size() == 1 ? QLatin1Char('0') + expected : expected);
        ASSERT_GE(picked.count(), 1);
        EXPECT_EQ(picked.last().at(0).toString(), picker.code());
    }
}

TEST(CodePicker, ATypedCodeIsNotTakenInViewModeAndAStoredOneIsKept)
{
    const CodeLists lists = severityOnly();
    CodePicker picker(lists, CodePicker::Binding::CrashField, QStringLiteral("oh1.weather"));
    ASSERT_TRUE(picker.takesTypedCode());
    picker.setCode(QStringLiteral("09"));
    picker.setReadOnly(true);
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    QTest::keyClicks(picker.lineEdit(), QStringLiteral("3"));
    EXPECT_FALSE(picker.userChanged());
    EXPECT_EQ(picker.code(), QStringLiteral("09"));
    EXPECT_EQ(picker.lineEdit()->text(), QStringLiteral("09"));
}

} // namespace
} // namespace crashes::test
