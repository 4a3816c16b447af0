// The shared input masks: what each accepts as typed, and what it leaves in the field.
#include "forms/input_masks.h"

#include <gtest/gtest.h>

namespace forms::test {
namespace {

TEST(InputMasks, NumberMaskTakesItsDigitsSignAndPointAndLeavesCommasForTheFixUp)
{
    NumberMask amount(7, 2, true);
    const struct {
        const char* typed;
        QValidator::State state;
    } cases[] = {
        {"", QValidator::Acceptable},          {"1234567.89", QValidator::Acceptable},
        {"-5", QValidator::Acceptable},        {" 12.5 ", QValidator::Acceptable},
        {"-", QValidator::Intermediate},       {".", QValidator::Intermediate},
        {"1,234.50", QValidator::Intermediate}, {"12345678", QValidator::Invalid},
        {"1.234", QValidator::Invalid},        {"1.2.3", QValidator::Invalid},
        {"1 2", QValidator::Invalid},          {"12a", QValidator::Invalid},
    };
    for (const auto& c : cases) {
        QString input = QString::fromLatin1(c.typed);
        int pos = 0;
        EXPECT_EQ(amount.validate(input, pos), c.state) << c.typed;
    }

    QString shown = QStringLiteral("1,234.50");
    amount.fixup(shown);
    EXPECT_EQ(shown, QStringLiteral("1234.50"));
    QString wrong = QStringLiteral("1,2,3.456");
    amount.fixup(wrong);
    EXPECT_EQ(wrong, QStringLiteral("1,2,3.456")) << "what cannot be stored is left for the user to see";

    NumberMask whole(3, 0, false);
    for (const char* refused : {"1.", "-1", "1000"}) {
        QString input = QString::fromLatin1(refused);
        int pos = 0;
        EXPECT_EQ(whole.validate(input, pos), QValidator::Invalid) << refused;
    }

    NumberMask percent(3, 1, false);
    percent.setLimit(100);
    for (const auto& [typed, state] : {std::pair{"100", QValidator::Acceptable}, std::pair{"100.1", QValidator::Intermediate},
                                       std::pair{"250", QValidator::Intermediate}}) {
        QString input = QString::fromLatin1(typed);
        int pos = 0;
        EXPECT_EQ(percent.validate(input, pos), state) << typed;
    }

    for (const auto& [plain, grouped] : {std::pair{"1234567.5", "1,234,567.5"}, std::pair{"-1000", "-1,000"},
                                         std::pair{"999", "999"}, std::pair{"", ""}, std::pair{"1,000", "1,000"}})
        EXPECT_EQ(NumberMask::grouped(QString::fromLatin1(plain)), QString::fromLatin1(grouped)) << plain;
}

TEST(InputMasks, UpperCaseMaskKeepsEveryCharacterInItsPlace)
{
    UpperCaseMask upper;
    // "ß" and "µ" have no capital of one character in the code page: they stay, so the text
    // keeps its length and its place in the field.
    for (const auto& [typed, shown] : {std::pair{u"aBç 1-x", u"ABÇ 1-X"}, std::pair{u"straße", u"STRAßE"},
                                       std::pair{u"µm", u"µM"}, std::pair{u"œuvre", u"ŒUVRE"}}) {
        QString input = QString::fromUtf16(typed);
        int pos = 0;
        EXPECT_EQ(upper.validate(input, pos), QValidator::Acceptable);
        EXPECT_EQ(input, QString::fromUtf16(shown));
    }
}

} // namespace
} // namespace forms::test
