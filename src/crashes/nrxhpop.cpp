#include "crashes/nrxhpop.h"

namespace crashes {

const forms::Dispatcher& nrxhpop()
{
    using namespace forms;
    static const Dispatcher d(QStringLiteral("nrxhpop"), {
        // the crash record: road by route and by name, township by code and by name
        {{exact(QStringLiteral("oh1.route"))}, openList(QStringLiteral("getroute"))},
        {{exact(QStringLiteral("oh1.roadname"))}, openList(QStringLiteral("getroad"))},
        {{exact(QStringLiteral("oh1.unit"))}, openList(QStringLiteral("gettwp"))},
        {{exact(QStringLiteral("oh1.city"))}, openList(QStringLiteral("gettname"))},
        // road-name bounds of the report and graph screens, the import and the browse dialog
        {{exact(QStringLiteral("roadnameb")), exact(QStringLiteral("roadnamee")),
          exact(QStringLiteral("roadnameb6")), exact(QStringLiteral("roadnamee6")),
          exact(QStringLiteral("brdname7")), exact(QStringLiteral("erdname7"))},
         openList(QStringLiteral("getroad"))},
        // the browse dialog's route bounds
        {{exact(QStringLiteral("broute7")), exact(QStringLiteral("eroute7"))}, openList(QStringLiteral("getroute"))},
        // township bounds
        {{exact(QStringLiteral("btwp7")), exact(QStringLiteral("etwp7")), exact(QStringLiteral("UNITB")),
          exact(QStringLiteral("UNITE"))},
         openList(QStringLiteral("gettwp"))},
    });
    return d;
}

} // namespace crashes
