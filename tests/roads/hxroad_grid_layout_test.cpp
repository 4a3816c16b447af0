// ROADGRID: the history grid's remembered column order and widths.

#include "roads/road_grid_layout.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace roads::test {
namespace {

RoadGridLayout moved()
{
    RoadGridLayout l;
    l.order = {3, 1, 2, 6, 5, 4};
    l.width = {90, 60, 60, 100, 120, 300};
    return l;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(RoadGridLayoutFile, SavedLayoutReadsBackAndReplacesTheEarlierFile)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("ROADGRID"));
    writeFile(path, "anything that was here before\n");
    ASSERT_TRUE(saveRoadGridLayout(path, moved()));
    const auto back = loadRoadGridLayout(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, moved());

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.contains("rdgridO1=3\n"));
    EXPECT_TRUE(text.contains("rdgridW6=300\n"));
}

TEST(RoadGridLayoutFile, MissingFileGivesNoLayout)
{
    QTemporaryDir dir;
    QString problem;
    EXPECT_FALSE(loadRoadGridLayout(QDir(dir.path()).filePath(QStringLiteral("ROADGRID")), &problem));
    EXPECT_FALSE(problem.isEmpty());
}

TEST(RoadGridLayoutFile, DamagedFilesAreNotApplied)
{
    const QByteArray good = "rdgridO1=1\nrdgridO2=2\nrdgridO3=3\nrdgridO4=4\nrdgridO5=5\nrdgridO6=6\n"
                            "rdgridW1=80\nrdgridW2=80\nrdgridW3=80\nrdgridW4=80\nrdgridW5=80\nrdgridW6=200\n";
    struct Case { const char* what; QByteArray bytes; };
    QByteArray dupPosition = good;
    dupPosition.replace("rdgridO2=2", "rdgridO2=1");
    QByteArray zeroPos = good;
    zeroPos.replace("rdgridO6=6", "rdgridO6=0");
    QByteArray sevenPos = good;
    sevenPos.replace("rdgridO6=6", "rdgridO6=7");
    QByteArray narrow = good;
    narrow.replace("rdgridW3=80", "rdgridW3=2");
    QByteArray huge = good;
    huge.replace("rdgridW3=80", "rdgridW3=99999999");
    QByteArray word = good;
    word.replace("rdgridW4=80", "rdgridW4=wide");
    QByteArray missing = good;
    missing.replace("rdgridW5=80\n", "");
    const Case cases[] = {
        {"empty", QByteArray()},
        {"binary", QByteArray("\x00\x01\xff\xfe garbage", 12)},
        {"position twice", dupPosition},
        {"position 0", zeroPos},
        {"position 7", sevenPos},
        {"width too small", narrow},
        {"width too large", huge},
        {"width not a number", word},
        {"width missing", missing},
        {"cut short", good.left(40)},
    };
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("ROADGRID"));
    writeFile(path, good);
    ASSERT_TRUE(loadRoadGridLayout(path)) << "the good file itself";
    for (const Case& c : cases) {
        writeFile(path, c.bytes);
        QString problem;
        EXPECT_FALSE(loadRoadGridLayout(path, &problem)) << c.what;
        EXPECT_FALSE(problem.isEmpty()) << c.what;
    }
}

TEST(RoadGridLayoutFile, InvalidLayoutIsNotWritten)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("ROADGRID"));
    RoadGridLayout bad = moved();
    bad.order[0] = bad.order[1];
    EXPECT_FALSE(saveRoadGridLayout(path, bad));
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
} // namespace roads::test
