/*
 * Turns the current sign's road, crossing or location, and town into a map search address and
 * opens it in the browser. signMapAddress gives an empty address when there is no current record
 * or no road name, and viewgoo2 stops on that with a notice.
 */
#include "assets/sign_map.h"

#include "data/cursor.h"
#include "data/globals.h"
#include "data/workspace.h"
#include "forms/notices.h"
#include "forms/seams.h"

#include <QStringList>
#include <QUrlQuery>

namespace assets {

namespace {

// simplified() strips the padding and shrinks inner runs of blanks to one, so a field of blanks
// counts as empty, just like a field the table does not have.
QString field(data::Cursor& sign, const char* name)
{
    const QString n = QString::fromLatin1(name);
    return sign.hasField(n) ? sign.value(n).asText().simplified() : QString();
}

} // namespace

QUrl signMapAddress(data::Workspace& workspace, const data::Globals& globals, const QString& alias)
{
    if (!workspace.isOpen(alias))
        return {};
    data::Cursor& sign = workspace.cursor(alias);
    if (sign.eof() || sign.bof())
        return {};
    const QString road = field(sign, "road_name");
    if (road.isEmpty())
        return {};
    // The crossing places a sign best; failing that, its location along the road.
    QString place = road;
    const QString crossing = field(sign, "inter_road");
    const QString location = field(sign, "fromloc");
    if (!crossing.isEmpty())
        place += QStringLiteral(" & ") + crossing;
    else if (!location.isEmpty())
        place += QStringLiteral(", ") + location;
    // Road "MAIN ST", crossing "OAK AVE" and town "SPRINGFIELD" give "MAIN ST & OAK AVE,
    // SPRINGFIELD".
    const QString town = globals.text(QStringLiteral("cfaddr2")).simplified();
    if (!town.isEmpty())
        place += QStringLiteral(", ") + town;

    QUrl address;
    address.setScheme(QStringLiteral("https"));
    address.setHost(QStringLiteral("www.google.com"));
    address.setPath(QStringLiteral("/maps/search/"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("api"), QStringLiteral("1"));
    // Encoded before it goes in, so the "&" between two roads becomes %26 and does not end the
    // search value.
    query.addQueryItem(QStringLiteral("query"), QString::fromLatin1(QUrl::toPercentEncoding(place)));
    // The query is already fully encoded, so strict parsing takes it without tolerant corrections.
    address.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return address;
}

bool viewgoo2(data::Workspace& workspace, const data::Globals& globals)
{
    const QUrl address = signMapAddress(workspace, globals);
    if (address.isEmpty()) {
        forms::Notices::instance().show(QStringLiteral("This sign has no road name to show it on the map by"));
        return false;
    }
    if (!forms::Seams::current().openWebAddress(address)) {
        forms::Notices::instance().show(QStringLiteral("The web browser could not be started to show the map"));
        return false;
    }
    return true;
}

} // namespace assets
