// The project code lists: by code and by description. A worksheet header, line or time line
// gets the code's structure numbers only where its own are still blank: a structure number
// entered on the record is never overwritten.

#include "work/work_picklists.h"

namespace work {

namespace {

using forms::CopyMode;
using forms::fill;

QString q(const char* s) { return QString::fromLatin1(s); }

// Source and target fields have the same names. Blankness is tested for each field by itself: a
// record with a bridge number but no sign number keeps its bridge and still receives the code's
// sign_no.
std::vector<forms::CompanionFill> structureNumbersIntoBlanks()
{
    std::vector<forms::CompanionFill> f;
    for (const char* field : {"culv_no", "bridge", "guard_no", "sign_no"})
        f.push_back(fill(q(field), q(field), CopyMode::WhenTargetBlank));
    return f;
}

forms::PickListDescription projectCodeList(const char* name, const char* order, bool descriptionFirst)
{
    forms::PickListDescription d;
    d.name = q(name);
    d.caption = d.heading = q("Select Project Code");
    d.table = {q("rm3code"), q("rm3code"), q(order), QString()};
    d.missingNotice = q("Project Code File not found");
    // The key stays the project code in both orders, so picking from the description list hands
    // back the same value as picking from the code list; descriptionFirst swaps only the two
    // leading columns.
    d.key = q("special");
    const forms::PickColumn code{q("special"), q("Project Code"), 100};
    const forms::PickColumn description{q("desc"), q("Description"), 200};
    d.columns = descriptionFirst ? std::vector<forms::PickColumn>{description, code}
                                 : std::vector<forms::PickColumn>{code, description};
    // The explicit std::pair fixes the type for the braced entries after it, so at least one entry
    // must keep it or the loop no longer compiles.
    for (auto [field, label] : {std::pair{"date", "Date"}, {"sign_no", "Sign"}, {"culv_no", "Culvert"},
                                {"bridge", "Bridge"}, {"guard_no", "Guardrail"}})
        d.columns.push_back({q(field), q(label), 50});
    // The third member names the list to switch to, and must match the names passed by getrm3cd
    // and getrm3c2 below. Switching lists, and not just re-sorting, is what also changes the
    // leading column.
    d.sortButtons = {
        {q("Project Code"), q("special"), q("getrm3cd")},
        {q("Description"), q("desc"), q("getrm3c2")},
    };
    d.handBack.keyRules = {forms::assignVariable(forms::stem(q("special"), 2)),
                           forms::assignVariable(forms::stem(q("special"), 3))};
    d.handBack.fallback = forms::Fallback::WriteField;
    d.handBack.companions = {
        {forms::plain(q("rm3det.special")), structureNumbersIntoBlanks()},
        {forms::plain(q("rm3time.special")), structureNumbersIntoBlanks()},
        {forms::plain(q("rm3head.special")), structureNumbersIntoBlanks()},
    };
    return d;
}

} // namespace

forms::PickListDescription getrm3cd() { return projectCodeList("getrm3cd", "special", false); }
forms::PickListDescription getrm3c2() { return projectCodeList("getrm3c2", "desc", true); }

} // namespace work
