// The daily crew worksheet list: worksheet headers by number, re-sorted in place in five
// orders, handing back the worksheet number alone. It reads the headers under an alias of its
// own, so that a header table the caller holds keeps its order and position.

#include "work/work_picklists.h"

namespace work {

namespace {
QString q(const char* s) { return QString::fromLatin1(s); }
} // namespace

forms::PickListDescription getdwsws()
{
    forms::PickListDescription d;
    d.name = q("getdwsws");
    d.caption = q("Select Daily Crew Worksheet ");
    d.heading = q("Select Daily Crew Worksheet");
    d.table = {q("dwshead"), q("rm3head"), q("recnum"), QString()};
    d.missingNotice = q("Daily Crew Worksheet File not found");
    d.key = q("recnum");
    d.columns = {
        {q("recnum"), q("WS#"), 50},         {q("date"), q("Date"), 60},          {q("project"), q("Project/\nWork Order"), 80},
        {q("rtno"), q("Route"), 70},         {q("rdname"), q("Road Name"), 90},   {q("roadsec"), q("Road Sec."), 100},
        {q("bloc"), q("From Loc."), 100},    {q("eloc"), q("To Loc."), 100},      {q("special"), q("Project Code"), 100},
    };
    d.sortButtons = {
        {q("Road Name"), q("rdname1"), {}}, {q("WS #"), q("recnum"), {}},   {q("Work Order"), q("project1"), {}},
        {q("Date"), q("date"), {}},         {q("Project Code"), q("special"), {}},
    };
    d.handBack.keyRules = {forms::assignVariable(forms::stem(q("recnum"), 2)),
                           forms::assignVariable(forms::stem(q("recnum"), 3))};
    d.handBack.fallback = forms::Fallback::WriteField;
    return d;
}

} // namespace work
