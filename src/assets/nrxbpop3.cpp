/*
 * Ties the sign2 field names to what a lookup does on them: sign_no runs a numbering routine, the
 * others open a pick-list named by its registered name. The sign number and legend entries also
 * carry a file check with its own notice.
 */
#include "assets/nrxbpop3.h"

#include "frame/numbering_routines.h"

namespace assets {

namespace {

using forms::openList;
using forms::plain;

QString q(const char* s) { return QString::fromLatin1(s); }
// Puts the alias in front, so sign2("type") tests for "sign2.type".
forms::NameTest sign2(const char* field) { return plain(q("sign2.") + q(field)); }

} // namespace

const forms::Dispatcher& nrxbpop3()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const forms::Dispatcher d(q("nrxbpop3"), {
        {{sign2("sign_no")},
         forms::runRoutine(
             [](forms::LookupContext& c) {
                 // Workspace and globals come from the calling context; the static table must not
                 // hold on to one screen's data.
                 frame::assignNextNumber(q("sign2.sign_no"), q(frame::kSignSeries), c.workspace, c.globals);
             },
             forms::fileCheck(q(frame::kSignSeries), q("Sign Number File not found")))},
        {{sign2("legend"), sign2("mutcd2"), sign2("mutcd3")},
         openList(q("getsleg"), forms::fileCheck(q("sleg"), q("Sign Legend File not found")))},
        {{sign2("type")}, openList(q("getstype"))},
        {{sign2("mattype")}, openList(q("getsmatt"))},
        {{sign2("back_color"), sign2("leg_color")}, openList(q("getcolor"))},
        {{sign2("owner")}, openList(q("getmntre"))},
        {{sign2("support")}, openList(q("getsuptp"))},
        {{sign2("manuf")}, openList(q("getmanuf"))},
        {{sign2("sign_class")}, openList(q("getsclas"))},
        {{sign2("route_no"), sign2("inter_rout"), sign2("tourrt")}, openList(q("getroute"))},
        {{sign2("road_name"), sign2("inter_road")}, openList(q("getroad"))},
        {{sign2("loccode")}, openList(q("getrdsec"))},
        {{sign2("fromloc")}, openList(q("getrdblc"))},
        {{sign2("subdiv")}, openList(q("getsubd"))},
        {{sign2("unit")}, openList(q("gettwp"))},
    });
    return d;
}

} // namespace assets
