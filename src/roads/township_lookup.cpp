#include "roads/township_lookup.h"

namespace roads {

const forms::Dispatcher& poptown()
{
    using namespace forms;
    static const Dispatcher d(QStringLiteral("poptown"), {
        // Like the shared dispatcher, the city list first makes sure the mail routes are there.
        {{plain(QStringLiteral("town.city"))},
         openList(QStringLiteral("getcity"), fileCheck(QStringLiteral("mail"), QStringLiteral("Mail Routes File not found")))},
        {{plain(QStringLiteral("unitb3")), plain(QStringLiteral("unite3"))}, openList(QStringLiteral("gettwp"))},
    });
    return d;
}

} // namespace roads
