// The code lists shipped with the product: well formed, and holding every code that the
// program's own logic tests.
#include "crashes/code_boxes.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QTextStream>

namespace {

struct SeedRow { int box; QString option; QString desc; };

std::vector<SeedRow> readSeed()
{
    QFile f(QStringLiteral(ROADOFFICE_SOURCE_DIR "/resources/crashes/oh1opt.tsv"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    const QStringList header = in.readLine().split(QLatin1Char('\t'));
    EXPECT_EQ(header, (QStringList{QStringLiteral("box"), QStringLiteral("option"), QStringLiteral("desc")}));
    std::vector<SeedRow> rows;
    while (!in.atEnd()) {
        const QStringList cells = in.readLine().split(QLatin1Char('\t'));
        EXPECT_EQ(cells.size(), 3) << cells.join(QLatin1Char('|')).toStdString();
        if (cells.size() != 3)
            continue;
        bool ok = false;
        rows.push_back({cells[0].toInt(&ok), cells[1], cells[2]});
        EXPECT_TRUE(ok) << cells[0].toStdString();
    }
    return rows;
}

} // namespace

TEST(CodeListSeed, RowsFitTheTableAndAreUniquePerBox)
{
    const auto rows = readSeed();
    ASSERT_FALSE(rows.empty());
    QSet<QString> seen;
    for (const SeedRow& r : rows) {
        const QString key = QStringLiteral("%1/%2").arg(r.box).arg(r.option);
        EXPECT_FALSE(seen.contains(key)) << key.toStdString();
        seen.insert(key);
        EXPECT_FALSE(r.option.isEmpty());
        EXPECT_LE(r.option.size(), 2) << key.toStdString();
        EXPECT_EQ(r.option, r.option.trimmed()) << key.toStdString();
        EXPECT_LE(r.desc.size(), 60) << key.toStdString();
    }
}

TEST(CodeListSeed, EveryCodeTheLogicTestsIsPresent)
{
    QHash<int, QStringList> byBox;
    for (const SeedRow& r : readSeed())
        byBox[r.box] << r.option;
    const auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    // severity 1 to 3 and hit/skip 2 and 3 (the summary counts them), alcohol/drugs 2 to 5
    for (const char* c : {"1", "2", "3"})
        EXPECT_TRUE(byBox[2].contains(QString::fromLatin1(c))) << "severity " << c;
    for (const char* c : {"2", "3"})
        EXPECT_TRUE(byBox[4].contains(QString::fromLatin1(c))) << "hit/skip " << c;
    for (const char* c : {"2", "3", "4", "5"})
        EXPECT_TRUE(byBox[91].contains(QString::fromLatin1(c))) << "alcohol/drugs " << c;
    // the unit-type groups 01-33 (12-17 among them), 34-37 and 41, 38-40; 38 for a non-motorist
    for (int n = 1; n <= 41; ++n)
        EXPECT_TRUE(byBox[71].contains(two(n))) << "unit type " << n;
    // contributing circumstance 01, which the top five leaves out
    EXPECT_TRUE(byBox[80].contains(QStringLiteral("01")));
    // one-character codes stay one character: the fields hold one
    for (int box : {2, 91, 107})
        for (const QString& c : byBox[box])
            EXPECT_EQ(c.size(), 1) << box << " " << c.toStdString();
    // the two-digit fields hold two-digit codes
    for (int box : {71, 80, 82, 98, 106})
        for (const QString& c : byBox[box])
            EXPECT_EQ(c.size(), 2) << box << " " << c.toStdString();
}

TEST(CodeListSeed, EveryBoxWithRowsIsOneAPickerLists)
{
    QSet<int> mapped;
    for (const char* f : {"severe", "hitskip", "type_a", "contc_a", "soe_a1", "dui_a", "type_inter", "occur",
                          "roadcont", "weather", "light_1"})
        mapped.insert(crashes::boxForField(QStringLiteral("oh1.") + QLatin1String(f)).value_or(-1));
    for (const SeedRow& r : readSeed())
        EXPECT_TRUE(mapped.contains(r.box)) << r.box;
}
