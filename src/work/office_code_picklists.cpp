// The budget account, pay type, crew and user lists: one table each, one order each, no
// siblings. The pay type list carries the pay type's accounts into the record that asked and
// shows the title of the bonus cost category; the user list reads nothing of the user table
// but the identifier and the two names.

#include "work/work_picklists.h"

#include "data/globals.h"
#include "data/names.h"

namespace work {

namespace {

using forms::CopyMode;
using forms::assignVariable;
using forms::fill;
using forms::plain;
using forms::setVariable;
using forms::stem;

QString q(const char* s) { return QString::fromLatin1(s); }

// Fills in what the four lists of this file share and leaves columns, key rules and companions
// empty, so each caller must add its own columns and rules to the returned description. The
// fallback is already set here, so a caller has to replace it if its list must not write the
// asking field.
forms::PickListDescription singleList(const char* name, const char* caption, const char* heading,
                                      data::TableDeclaration table, const char* key, const char* missingNotice)
{
    forms::PickListDescription d;
    d.name = q(name);
    d.caption = q(caption);
    d.heading = q(heading);
    d.table = std::move(table);
    d.key = q(key);
    d.missingNotice = q(missingNotice);
    d.handBack.fallback = forms::Fallback::WriteField;
    return d;
}

} // namespace

QString bonusTitle(const QString& cfbtitle)
{
    // A blank title yields one space and not an empty string. A title is appended as it stands, so
    // "SAFETY" gives "BONUS COST CATEGORY IS SAFETY".
    if (data::names::isBlank(cfbtitle))
        return QStringLiteral(" ");
    return QStringLiteral("BONUS COST CATEGORY IS ") + cfbtitle;
}

forms::PickListDescription getbuexp()
{
    // The last member of the table declaration limits the list to accounts whose acode is "Y"; the
    // other three lists here leave it empty and show every row.
    auto d = singleList("getbuexp", "Select Budget Expenditure Account", "Select Budget Account",
                        {q("buexp2"), q("buexp"), q("code"), q("acode == \"Y\"")}, "code",
                        "Budget Account File not found");
    d.columns = {{q("code"), q("Account"), 150}, {q("desc"), q("Description"), 200},
                 {q("fund"), q("Fund"), 150},    {q("unencumber"), q("Unencumbered"), 150}};
    d.handBack.keyRules = {assignVariable(stem(q("account"), 2)), assignVariable(stem(q("code"), 2)),
                           assignVariable(stem(q("acct"), 2))};
    return d;
}

forms::PickListDescription getpaytp()
{
    auto d = singleList("getpaytp", "Select Pay Type", "Select Pay Type", {q("paytabx"), q("paytab"), q("code"), {}},
                        "code", "Pay Type File not found");
    d.columns = {{q("code"), q("Pay Type"), 100},
                 {q("descript"), q("Description"), 200},
                 {q("regact"), q("Regular Account"), 100},
                 {q("otact"), q("OT Account"), 100},
                 {q("costcat"), q("Category"), 75}};
    // The lambda reads cfbtitle from the globals it is handed each time it runs, so the title
    // follows the variable's value at that moment and not the value it had when this description
    // was built.
    d.infoFields = {{q("BONUSTITLE"), [](const data::Globals& g) { return bonusTitle(g.text(q("cfbtitle"))); }}};
    d.handBack.keyRules = {assignVariable(stem(q("paytype"), 2)), assignVariable(stem(q("paytype1"), 1))};
    // Where no copy mode is given, a blank source is copied too, so a pay type without an OT
    // account clears otact on dwsfmast and moptab, while rm3det keeps its own. The paytype1
    // criterion has no record behind it and so sets variables instead of fields. For tcpaytabx, a
    // description already entered stays.
    d.handBack.companions = {
        // A worksheet line keeps an account the pay type does not name.
        {plain(q("rm3det.paytype")),
         {fill(q("regact"), q("regact"), CopyMode::WhenSourceNotBlank),
          fill(q("otact"), q("otact"), CopyMode::WhenSourceNotBlank)}},
        {plain(q("dwsfmast.paytype")), {fill(q("regact"), q("regact")), fill(q("otact"), q("otact"))}},
        {plain(q("moptab.paytype")), {fill(q("regact"), q("regact")), fill(q("otact"), q("otact"))}},
        {stem(q("paytype1"), 1),
         {setVariable(q("COSTCAT1"), q("costcat")), setVariable(q("regact1"), q("regact")),
          setVariable(q("otact1"), q("otact"))}},
        {plain(q("tcpaytabx.code")), {fill(q("descript"), q("descript"), CopyMode::WhenTargetBlank)}},
    };
    return d;
}

forms::PickListDescription getcrew()
{
    auto d = singleList("getcrew", "Select Crew", "Select Crew", {q("rm3crew2"), q("rm3crew"), q("crew"), {}}, "crew",
                        "Crew File not found");
    d.columns = {{q("crew"), q("Crew"), 100}, {q("desc"), q("Description"), 200}, {q("foreman"), q("Foreman"), 100}};
    // There are no companions, so the foreman is only shown in the list: the crew code alone goes
    // back to the caller.
    d.handBack.keyRules = {assignVariable(stem(q("crew"), 2))};
    return d;
}

forms::PickListDescription getzuser()
{
    // In the order the users are stored.
    auto d = singleList("getzuser", "Select User", "Select User", {q("zuser"), q("zuser"), {}, {}}, "id",
                        "User File not found");
    d.columns = {{q("id"), q("User ID"), 200}, {q("lastname"), q("Last Name"), 200}, {q("firstname"), q("First Name"), 200}};
    // Only the three columns above are read, so a companion fill added to this list could not draw
    // on any other field of the user table.
    d.readsOnlyShownColumns = true;
    d.handBack.keyRules = {assignVariable(stem(q("who"), 2)), assignVariable(stem(q("take"), 2)),
                           assignVariable(stem(q("user"), 4))};
    return d;
}

} // namespace work
