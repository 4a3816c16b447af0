// The sign code lists: the allowed words of a sign's descriptive fields, one code table each.
// They write a record's field only for the names they know (the sign, the legend, the inventory
// item and the inventory receipt); any other target is a variable of the asking screen.

#include "assets/asset_picklists.h"

namespace assets {

namespace {

QString q(const char* s) { return QString::fromLatin1(s); }

// Builds the description shared by the code lists. The first column is the word handed back and
// further columns are for display, so columns must hold at least one entry. Each of knownNames
// becomes a rule that writes a field, and a target outside them falls to the variable assignment.
forms::PickListDescription codeList(const char* name, const char* caption, const char* heading, const char* table,
                                    const char* order, std::vector<forms::PickColumn> columns,
                                    std::initializer_list<const char*> knownNames, const char* missing)
{
    forms::PickListDescription d;
    d.name = q(name);
    d.caption = q(caption);
    d.heading = q(heading);
    // The table's own name stands in both places, unlike the sign and legend lists, which give a
    // second name such as sign2 for sign.
    d.table = {q(table), q(table), q(order), QString()};
    d.missingNotice = q(missing);
    // Read before the move on the next line, which leaves columns without its entries.
    d.key = columns.front().field;
    d.columns = std::move(columns);
    for (const char* known : knownNames)
        d.handBack.keyRules.push_back(forms::writeField(forms::plain(q(known))));
    // For getstype, the target "raw.signtype" has a rule and is written as a field; a target
    // without one is assigned as a variable.
    d.handBack.fallback = forms::Fallback::AssignVariable;
    return d;
}

} // namespace

// The word comes from the column sign_type but goes into fields of other names: type in the sign
// and legend records, signtype in raw and rrcp.
forms::PickListDescription getstype()
{
    return codeList("getstype", "Select Sign TYPE", "Select Sign Type", "tabstype", "type",
                    {{q("sign_type"), q("Sign TYPE"), 600}},
                    {"sign.type", "sign2.type", "sleg.type", "raw.signtype", "rrcp.signtype"},
                    "Sign Type File not found");
}

// Column and target fields share the name mattype here, so the known names differ only in their
// alias.
forms::PickListDescription getsmatt()
{
    return codeList("getsmatt", "Select Material Type", "Select Material Type", "tabmattp", "mattype",
                    {{q("mattype"), q("Material Type"), 600}},
                    {"sleg.mattype", "sign.mattype", "sign2.mattype", "raw.mattype", "rrcp.mattype"},
                    "Material Type File not found");
}

// One list serves both the background and the legend colour. The target's name alone decides which
// field is written, so each alias needs both of its names here.
forms::PickListDescription getcolor()
{
    return codeList("getcolor", "Select Color", "Select Color", "tabcolor", "color", {{q("color"), q("Color"), 600}},
                    {"sign.back_color", "sign.leg_color", "sign2.back_color", "sign2.leg_color", "sleg.back_color",
                     "sleg.leg_color", "raw.leg_color", "rrcp.leg_color", "raw.back_color", "rrcp.back_color"},
                    "Color File not found");
}

// Only the sign's own two aliases are known names; the same holds for the support type and the
// classification.
forms::PickListDescription getmntre()
{
    return codeList("getmntre", "Select Maintenance Responsibility", "Select Maintenance Responsibility", "tabmntre",
                    "owner", {{q("owner"), q("Maintenance Responsibility"), 600}}, {"sign.owner", "sign2.owner"},
                    "Maintenance Responsibility File not found");
}

forms::PickListDescription getsuptp()
{
    return codeList("getsuptp", "Select Support Type", "Select Support Type", "tabsuptp", "support",
                    {{q("support"), q("Support Type"), 600}}, {"sign.support", "sign2.support"},
                    "Support Type File not found");
}

// The one code list with a second column. A pick hands back manuf, the first column; lifeyears is
// only shown, as the description has no companion fills to copy it.
forms::PickListDescription getmanuf()
{
    return codeList("getmanuf", "Select Sheeting Type", "Select Sheeting Type", "tabmanuf", "manuf",
                    {{q("manuf"), q("Sheeting Type"), 300}, {q("lifeyears"), q("Lifetime Expectancy (YEARS)"), 100}},
                    {"sign.manuf", "sign2.manuf", "rrcp.manuf", "raw.manuf"}, "Sheeting Type File not found");
}

// The table is named tabclass, while its column, its order and the target field are named
// sign_class.
forms::PickListDescription getsclas()
{
    return codeList("getsclas", "Select Sign Classification", "Select Sign Classification", "tabclass", "sign_class",
                    {{q("sign_class"), q("Sign Classification"), 600}}, {"sign.sign_class", "sign2.sign_class"},
                    "Sign Classification File not found");
}

} // namespace assets
