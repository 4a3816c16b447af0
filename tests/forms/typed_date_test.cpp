// Dates as users type them: the slashed forms, the digits alone, two-digit years by the
// window ending twenty years ahead, and what is no date at all.
#include "forms/typed_date.h"

#include <gtest/gtest.h>

namespace forms::test {
namespace {

TEST(TypedDate, TheUsualFormsAreReadAndTheRestRefused)
{
    struct Case {
        const char* typed;
        bool ok;
        QDate date;
    };
    const Case cases[] = {
        {"06/01/2026", true, QDate(2026, 6, 1)},
        {"6/1/2026", true, QDate(2026, 6, 1)},
        {"06012026", true, QDate(2026, 6, 1)},
        {"060126", true, QDate(2026, 6, 1)},
        {"6/1/27", true, QDate(2027, 6, 1)},
        {"6-1-46", true, QDate(2046, 6, 1)},   // the window's last year
        {"6.1.47", true, QDate(1947, 6, 1)},   // and its first
        {"12/31/99", true, QDate(1999, 12, 31)},
        {"2026-06-01", true, QDate(2026, 6, 1)},
        {" 6 / 1 /2026", true, QDate(2026, 6, 1)}, // a mask's blanks
        {"02/29/2024", true, QDate(2024, 2, 29)},
        {"", true, QDate()},
        {"  /  /    ", true, QDate()},
        {"13452026", false, QDate()},
        {"02/29/2026", false, QDate()},
        {"0601202", false, QDate()},
        {"6/1/202", false, QDate()},
        {"June 1", false, QDate()},
        {"00/00/0000", false, QDate()},
    };
    for (const Case& c : cases) {
        const TypedDate d = readTypedDate(QString::fromLatin1(c.typed), 2026);
        EXPECT_EQ(d.ok, c.ok) << c.typed;
        EXPECT_EQ(d.date, c.date) << c.typed;
    }
}

} // namespace
} // namespace forms::test
