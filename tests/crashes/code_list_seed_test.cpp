// The code lists shipped with the product: well formed, and holding every code that the
// program's own logic tests.
#include "crashes/code_boxes.h"
#include "crashes/crash_fields.h"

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

namespace {

QHash<int, std::vector<SeedRow>> seedByBox()
{
    QHash<int, std::vector<SeedRow>> byBox;
    for (SeedRow& r : readSeed())
        byBox[r.box].push_back(std::move(r));
    return byBox;
}

// Boxes whose code lists are not shipped yet: no public copy of the form's list for them was
// at hand. Their pickers open empty and a stored code shows as it is. Take a box out of this
// list when its rows are added.
const QSet<int> boxesWithoutAList = {61, 62, 63, 64, 65, 66, 67, 70, 79, 81, 83, 88, 89,
                                     90, 92, 93, 96, 97, 101, 105, 108, 109, 110, 111, 129};

// Boxes whose codes are shipped without their descriptions, for the same reason.
const QSet<int> boxesWithoutDescriptions = {80, 82, 106, 107};

} // namespace

// Every box a crash field takes its codes from has rows, except the boxes known to be missing;
// a box that gains its rows must leave that list, so the list stays true.
TEST(CodeListSeed, EveryBoxAFieldTakesHasItsList)
{
    const auto byBox = seedByBox();
    QSet<int> fieldBoxes;
    for (const crashes::CrashField& f : crashes::crashFields()) {
        if (f.kind != crashes::FieldKind::Code || f.box == 0)
            continue;
        fieldBoxes.insert(f.box);
        EXPECT_EQ(crashes::boxForField(QStringLiteral("oh1.") + f.name).value_or(-1), f.box) << f.name.toStdString();
    }
    for (int box : fieldBoxes) {
        if (boxesWithoutAList.contains(box))
            EXPECT_FALSE(byBox.contains(box)) << "box " << box << " has rows now: take it out of the missing list";
        else
            EXPECT_TRUE(byBox.contains(box)) << "box " << box << " has no rows";
    }
    for (int box : boxesWithoutAList)
        EXPECT_TRUE(fieldBoxes.contains(box)) << "box " << box << " is no field's box";
    for (auto it = byBox.cbegin(); it != byBox.cend(); ++it)
        EXPECT_TRUE(fieldBoxes.contains(it.key())) << "rows of box " << it.key() << ", which no field takes";
}

// A picker hands back the option as it is stored: it must fit every field that takes the box,
// and the fields held zero-padded take two digits and nothing else.
TEST(CodeListSeed, CodesFitEveryFieldThatTakesThem)
{
    const auto byBox = seedByBox();
    const QStringList& padded = crashes::zeroPaddedCodeFields();
    for (const crashes::CrashField& f : crashes::crashFields()) {
        if (f.kind != crashes::FieldKind::Code || f.box == 0)
            continue;
        const bool twoDigits = padded.contains(f.name);
        for (const SeedRow& r : byBox.value(f.box)) {
            EXPECT_LE(r.option.size(), f.width) << f.name.toStdString() << " " << r.option.toStdString();
            bool digits = !r.option.isEmpty();
            for (QChar c : r.option)
                digits = digits && c.isDigit();
            EXPECT_TRUE(digits) << f.name.toStdString() << " '" << r.option.toStdString() << "'";
            if (twoDigits)
                EXPECT_EQ(r.option.size(), 2) << f.name.toStdString() << " " << r.option.toStdString();
        }
    }
}

// Within a box, one code is one number: "1" and "01" in the same list would be two entries
// that the reports count apart.
TEST(CodeListSeed, NoCodeIsListedTwiceUnderAnotherPadding)
{
    for (const auto& [box, rows] : seedByBox().asKeyValueRange()) {
        QHash<int, QString> seen;
        for (const SeedRow& r : rows) {
            const int n = r.option.toInt();
            EXPECT_FALSE(seen.contains(n)) << box << ": " << seen.value(n).toStdString() << " and "
                                           << r.option.toStdString();
            seen.insert(n, r.option);
        }
    }
}

// The list shows the description beside the code; only the boxes known to lack them ship
// codes without one, and a box that gains them must leave that list.
TEST(CodeListSeed, CodesCarryTheirDescriptions)
{
    for (const auto& [box, rows] : seedByBox().asKeyValueRange()) {
        bool anyBlank = false;
        for (const SeedRow& r : rows) {
            anyBlank = anyBlank || r.desc.trimmed().isEmpty();
            if (!boxesWithoutDescriptions.contains(box))
                EXPECT_FALSE(r.desc.trimmed().isEmpty()) << box << " " << r.option.toStdString();
        }
        if (boxesWithoutDescriptions.contains(box))
            EXPECT_TRUE(anyBlank) << "box " << box << " is described now: take it out of the list";
    }
}
