#pragma once
// viewgoo2: shows the sign on the web map in the desktop's browser. The address has a fixed
// scheme, host and path; the sign's road, its intersecting road or location, and the office's
// town line (cfaddr2) go in as one percent-encoded search value, so nothing in a record can
// change where the browser goes. No shell is involved: the address goes to the desktop's
// browser through the seams.

#include <QString>
#include <QUrl>

namespace data {
class Globals;
class Workspace;
} // namespace data

namespace assets {

// The map address for the current record of `alias`; an empty address when the sign has no
// road to place it by.
QUrl signMapAddress(data::Workspace& workspace, const data::Globals& globals, const QString& alias = QStringLiteral("sign2"));

// Opens it; false, with a notice saying why, when there is nothing to show or no browser.
bool viewgoo2(data::Workspace& workspace, const data::Globals& globals);

} // namespace assets
