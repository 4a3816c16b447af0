// The response log list: calls by log number, re-sorted in place by date, road name or work
// order. A worksheet header or line that asks gets the call's location, work codes and
// structure numbers; the header also the caller's name and address, the problem and the work
// order given to the call.

#include "work/work_picklists.h"

namespace work {

namespace {

using forms::CopyMode;
using forms::fill;

QString q(const char* s) { return QString::fromLatin1(s); }

} // namespace

forms::PickListDescription getzlgm2()
{
    forms::PickListDescription d;
    d.name = q("getzlgm2");
    d.caption = q("Select Response Log Records");
    d.heading = q("Select Work Order from Response Log File");
    d.table = {q("zlogsel"), q("zlog"), q("logno"), QString()};
    d.missingNotice = q("Response Log File not found");
    d.key = q("logno");
    d.columns = {
        {q("logno"), q("Log #"), 85},       {q("date"), q("Date"), 65},           {q("callinst"), q("Problem"), 150},
        {q("route"), q("Route"), 65},       {q("rdname"), q("Road Name"), 200},   {q("location"), q("Location"), 100},
        {q("wonumber"), q("Work Order #"), 85},
    };
    d.sortButtons = {
        {q("Date"), q("date1"), {}},
        {q("Road Name"), q("rdname"), {}},
        {q("Work Order"), q("wonumber"), {}},
        {q("Log #"), q("logno"), {}},
    };
    d.handBack.keyRules = {forms::assignVariable(forms::stem(q("logno"), 2))};
    d.handBack.fallback = forms::Fallback::WriteField;
    d.handBack.companions = {
        {forms::plain(q("rm3head.logno")),
         {
             fill(q("rtno"), q("route")),
             fill(q("rdname"), q("rdname")),
             fill(q("roadsec"), q("loccode")),
             fill(q("opno"), q("opno"), CopyMode::WhenSourceNotBlank),
             fill(q("workcode"), q("opcode"), CopyMode::WhenSourceNotBlank),
             fill(q("twp"), q("twp")),
             fill(q("lname"), q("lname")),
             fill(q("fname"), q("fname")),
             fill(q("phone"), q("phone")),
             fill(q("ad1"), q("ad1")),
             fill(q("ad2"), q("ad2")),
             fill(q("city"), q("city")),
             fill(q("state"), q("state")),
             fill(q("zip"), q("zip")),
             fill(q("com2"), q("callinst")),
             fill(q("complete"), q("dated")),
             // A call without a work order clears the header's.
             fill(q("project"), q("wonumber")),
             fill(q("bloc"), q("location")),
             fill(q("eloc"), q("toloc")),
             fill(q("log_point"), q("log_point")),
             fill(q("culv_no"), q("culv_no")),
             fill(q("guard_no"), q("guard_no")),
             fill(q("sign_no"), q("sign_no")),
             fill(q("bridge"), q("bridge")),
         }},
        {forms::plain(q("rm3det.logno")),
         {
             fill(q("route"), q("route")),
             fill(q("rdname"), q("rdname")),
             fill(q("loccode"), q("loccode")),
             fill(q("bloc"), q("location")),
             fill(q("opno"), q("opno"), CopyMode::WhenSourceNotBlank),
             fill(q("workcode"), q("opcode"), CopyMode::WhenSourceNotBlank),
             fill(q("twp"), q("twp")),
             fill(q("eloc"), q("toloc")),
             fill(q("blog"), q("log_point")),
             fill(q("project"), q("wonumber")),
             fill(q("culv_no"), q("culv_no")),
             fill(q("guard_no"), q("guard_no")),
             fill(q("sign_no"), q("sign_no")),
             fill(q("bridge"), q("bridge")),
         }},
    };
    return d;
}

} // namespace work
