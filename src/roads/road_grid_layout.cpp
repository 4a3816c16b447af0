#include "roads/road_grid_layout.h"

#include "data/paths.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QTextStream>

namespace roads {

namespace {

QString orderName(int column) { return QStringLiteral("rdgridO%1").arg(column + 1); }
QString widthName(int column) { return QStringLiteral("rdgridW%1").arg(column + 1); }

void say(QString* problem, const QString& text) { if (problem) *problem = text; }

} // namespace

bool RoadGridLayout::isValid() const
{
    std::array<bool, kColumns> seen{};
    for (int c = 0; c < kColumns; ++c) {
        const int pos = order[c];
        if (pos < 1 || pos > kColumns || seen[pos - 1]) return false;
        seen[pos - 1] = true;
        if (width[c] < kMinWidth || width[c] > kMaxWidth) return false;
    }
    return true;
}

QString roadGridLayoutPath()
{
    return QDir(data::paths::currentFolder()).filePath(QStringLiteral("ROADGRID"));
}

std::optional<RoadGridLayout> loadRoadGridLayout(const QString& path, QString* problem)
{
    QFile file(path);
    if (!file.exists()) {
        say(problem, QStringLiteral("%1 does not exist").arg(path));
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        say(problem, QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString()));
        return std::nullopt;
    }
    if (file.size() > 64 * 1024) {
        say(problem, QStringLiteral("%1 is not a grid layout (too large)").arg(path));
        return std::nullopt;
    }
    QHash<QString, int> values;
    QTextStream in(&file);
    int lineNo = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        ++lineNo;
        if (line.isEmpty()) continue;
        const int eq = line.indexOf(QLatin1Char('='));
        bool ok = false;
        const int value = eq > 0 ? line.mid(eq + 1).trimmed().toInt(&ok) : 0;
        if (!ok) {
            say(problem, QStringLiteral("%1, line %2: not a name=number line").arg(path).arg(lineNo));
            return std::nullopt;
        }
        values.insert(line.left(eq).trimmed().toLower(), value);
    }
    RoadGridLayout layout;
    for (int c = 0; c < RoadGridLayout::kColumns; ++c) {
        const QString o = orderName(c).toLower(), w = widthName(c).toLower();
        if (!values.contains(o) || !values.contains(w)) {
            say(problem, QStringLiteral("%1 lacks %2 or %3").arg(path, orderName(c), widthName(c)));
            return std::nullopt;
        }
        layout.order[c] = values.value(o);
        layout.width[c] = values.value(w);
    }
    if (!layout.isValid()) {
        say(problem, QStringLiteral("%1 holds positions or widths that no grid can have").arg(path));
        return std::nullopt;
    }
    return layout;
}

bool saveRoadGridLayout(const QString& path, const RoadGridLayout& layout, QString* problem)
{
    if (!layout.isValid()) {
        say(problem, QStringLiteral("the grid layout is not valid"));
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        say(problem, QStringLiteral("%1 cannot be written: %2").arg(path, file.errorString()));
        return false;
    }
    QTextStream out(&file);
    for (int c = 0; c < RoadGridLayout::kColumns; ++c) out << orderName(c) << '=' << layout.order[c] << '\n';
    for (int c = 0; c < RoadGridLayout::kColumns; ++c) out << widthName(c) << '=' << layout.width[c] << '\n';
    out.flush();
    if (!file.commit()) {
        say(problem, QStringLiteral("%1 cannot be written: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

} // namespace roads
