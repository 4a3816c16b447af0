// Trailing blanks off stored values, and names in proper case.
#include "data/text_tidy.h"

#include <gtest/gtest.h>

namespace {

TEST(TextTidy, OnlyTrailingBlanksGoAndProperCaseTakesTheFirstLetterUp)
{
    const std::pair<QString, QString> trims[] = {
        {"AB   ", "AB"}, {"  AB ", "  AB"}, {"A B", "A B"}, {"    ", ""}, {"", ""}, {"Culvert\t\n", "Culvert"},
    };
    for (const auto& [stored, shown] : trims)
        EXPECT_EQ(data::text::withoutTrailingBlanks(stored), shown) << stored.toStdString();

    const std::pair<QString, QString> names[] = {
        {"rdmast", "Rdmast"}, {"OH1", "Oh1"}, {"x", "X"}, {"", ""}, {"éCOLE", "École"},
    };
    for (const auto& [name, proper] : names)
        EXPECT_EQ(data::text::properCase(name), proper) << name.toStdString();
}

} // namespace
