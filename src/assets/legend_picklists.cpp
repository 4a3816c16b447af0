// The legend lists, by MUTCD code and by description. A pick for a sign's main legend fills the
// sign from the legend row: the list by code only where the sign has no value yet (its cost
// only where it is 0) and always the description; the list by description replaces them all.
// A second or third legend brings its own description.
//
// "Has no value yet" is a blank of the field's width: a colour that merely begins with a blank
// is a value and is kept, whatever the set's comparison setting.

#include "assets/asset_picklists.h"

namespace assets {

namespace {

using forms::CopyMode;
using forms::fill;

QString q(const char* s) { return QString::fromLatin1(s); }

std::vector<forms::CompanionFill> mainLegendFills(CopyMode dependent)
{
    return {fill(q("cost"), q("lprice"), dependent),        fill(q("back_color"), q("back_color"), dependent),
            fill(q("leg_color"), q("leg_color"), dependent), fill(q("size"), q("size"), dependent),
            fill(q("desc"), q("ldesc")),                     fill(q("mattype"), q("mattype"), dependent),
            fill(q("type"), q("type"), dependent)};
}

forms::PickListDescription legendList(const char* name, const char* order, bool descriptionFirst, CopyMode dependent)
{
    forms::PickListDescription d;
    d.name = q(name);
    d.caption = d.heading = q("Select Sign MUTCD Code");
    d.table = {q("slegpop"), q("sleg"), q(order), QString()};
    d.missingNotice = q("Sign Legend File not found");
    d.key = q("legend");
    const forms::PickColumn code{q("legend"), q("MUTCD Code"), 90};
    const forms::PickColumn description{q("ldesc"), q("Description"), 250};
    d.columns = descriptionFirst ? std::vector<forms::PickColumn>{description, code}
                                 : std::vector<forms::PickColumn>{code, description};
    for (const forms::PickColumn& c : {forms::PickColumn{q("back_color"), q("Back"), 50},
                                       forms::PickColumn{q("leg_color"), q("Legend"), 50},
                                       forms::PickColumn{q("size"), q("Size"), 75},
                                       forms::PickColumn{q("mattype"), q("Material Type"), 100}})
        d.columns.push_back(c);
    d.sortLabel = q("Sort Codes by:");
    d.sortButtons = {
        {q("MUTCD Code"), q("slgnd"), q("getsleg")},
        {q("Description"), q("ldesc"), q("getslegd")},
    };
    using forms::assignVariable;
    using forms::stem;
    d.handBack.keyRules = {assignVariable(stem(q("leg"), 1)), assignVariable(stem(q("leg"), 3)),
                           assignVariable(stem(q("leg"), 2)), assignVariable(stem(q("mutcd"), 2))};
    d.handBack.fallback = forms::Fallback::WriteField;
    for (const char* alias : {"sign", "sign2"}) {
        const QString a = q(alias);
        d.handBack.companions.push_back({forms::plain(a + q(".legend")), mainLegendFills(dependent)});
        d.handBack.companions.push_back({forms::plain(a + q(".mutcd2")), {fill(q("desc2"), q("ldesc"))}});
        d.handBack.companions.push_back({forms::plain(a + q(".mutcd3")), {fill(q("desc3"), q("ldesc"))}});
    }
    return d;
}

} // namespace

forms::PickListDescription getsleg() { return legendList("getsleg", "slgnd", false, CopyMode::WhenTargetBlank); }
forms::PickListDescription getslegd() { return legendList("getslegd", "ldesc", true, CopyMode::Always); }

} // namespace assets
