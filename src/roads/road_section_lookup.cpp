#include "roads/road_section_lookup.h"

namespace roads {

const forms::Dispatcher& poproad()
{
    using namespace forms;
    static const Dispatcher d(QStringLiteral("poproad"), {
        {{plain(QStringLiteral("rdmast.route"))}, openList(QStringLiteral("getroute"))},
        {{plain(QStringLiteral("rdmast.roadname"))}, openList(QStringLiteral("getroad"))},
        {{plain(QStringLiteral("rdmast.loccode"))}, openList(QStringLiteral("getrdsec"))},
        {{plain(QStringLiteral("rdmast.subdiv"))}, openList(QStringLiteral("getsubd"))},
        {{plain(QStringLiteral("rdmast.snroute"))}, openList(QStringLiteral("getsnrte"))},
        {{plain(QStringLiteral("rdmast.twp"))}, openList(QStringLiteral("gettwp"))},
        {{plain(QStringLiteral("rdmast.inspector"))}, openList(QStringLiteral("getemp"))},
        {{plain(QStringLiteral("rdmast.class"))}, openList(QStringLiteral("getclass"))},
        {{plain(QStringLiteral("rdmast.type"))}, openList(QStringLiteral("gettype"))},
        // The location fields and the history grid's inspector, beyond the lists the screen must open.
        {{plain(QStringLiteral("rdmast.fromloc"))}, openList(QStringLiteral("getrdblc"))},
        {{plain(QStringLiteral("rdmast.toloc"))}, openList(QStringLiteral("getrdelc"))},
        {{plain(QStringLiteral("rdhist.inspector"))}, openList(QStringLiteral("getemp"))},
    });
    return d;
}

} // namespace roads
