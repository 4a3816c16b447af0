#include "frame/help_topics.h"

#include "data/cursor.h"
#include "data/paths.h"
#include "frame/frame_tables.h"

#include <algorithm>
#include <cmath>

namespace frame {

std::vector<HelpTopic> readHelpTopics(const QString& tablePath)
{
    const data::TableSchema schema = helpTableSchema();
    data::Cursor cursor(QStringLiteral("cvnhelp"), tablePath, &schema, false, /*readOnly=*/true);
    std::vector<HelpTopic> topics;
    for (cursor.goTop(); !cursor.eof(); cursor.skip()) {
        HelpTopic t;
        t.id = static_cast<int>(std::llround(cursor.value(QStringLiteral("helpid")).asNumber().toDouble()));
        t.title = cursor.value(QStringLiteral("topic")).asText().trimmed();
        t.text = cursor.value(QStringLiteral("details")).asText();
        topics.push_back(t);
    }
    std::stable_sort(topics.begin(), topics.end(), [](const HelpTopic& a, const HelpTopic& b) { return a.id < b.id; });
    return topics;
}

QString helpTablePath(const data::Globals& globals)
{
    return data::paths::toFileSystem(data::paths::applyDataFolderRule(QStringLiteral("cvnhelp.dbf"), globals));
}

HelpService& HelpService::instance()
{
    static HelpService service;
    return service;
}

bool HelpService::callHelpId(int topic, const data::Globals& globals, QString* error)
{
    const QString remembered = source_;
    source_ = QString::fromLatin1(kHelpTableName);
    bool ok = true;
    try {
        const std::vector<HelpTopic> topics = readHelpTopics(helpTablePath(globals));
        if (display_)
            display_(topic, topics);
    } catch (const std::exception& e) {
        ok = false;
        if (error)
            *error = QStringLiteral("Help is not available: %1").arg(QString::fromUtf8(e.what()));
    }
    source_ = remembered;
    return ok;
}

} // namespace frame
