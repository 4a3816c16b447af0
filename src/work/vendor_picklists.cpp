// The vendor lists: active vendors by number and by company name. The key goes to a criterion
// or the field that asked; the vendor's name or number, phone, address, code, account and
// contact names go to the records of the family that keep a vendor, and a few criteria set
// fixed side variables instead.

#include "work/work_picklists.h"

namespace work {

namespace {

using forms::CompanionCase;
using forms::CompanionFill;
using forms::CopyMode;
using forms::KeyRule;
using forms::PickColumn;
using forms::fill;
using forms::plain;
using forms::setVariable;
using forms::stem;

QString q(const char* s) { return QString::fromLatin1(s); }

PickColumn number() { return {q("vendorno"), q("Vendor #"), 50}; }
PickColumn company() { return {q("supnam"), q("Vendor Name"), 200}; }
PickColumn contact() { return {q("contact"), q("Contact"), 100}; }
PickColumn compliance() { return {q("compdate"), q("Compliance Date"), 100}; }
PickColumn phone() { return {q("hphone"), q("Phone"), 75}; }
PickColumn fax() { return {q("fax"), q("Fax"), 75}; }

// The two criteria that set a fixed pair, the vendor number and code, and not the variable
// that the target names. The two-letter stems come first: "bv" and "ev" bound criteria.
KeyRule numberAndCode(const char* prefix)
{
    const QString p = q(prefix);
    const QString code = p.left(1) + QStringLiteral("code");
    return KeyRule{stem(p, 1), KeyRule::Action::None, {}, {{p, q("vendorno")}, {code, q("vend14c")}}, {}};
}

void addAddress(std::vector<CompanionFill>& f)
{
    for (const char* field : {"ad1", "ad2", "city", "state", "zip"})
        f.push_back(fill(q(field), q(field)));
}

std::vector<CompanionFill> nameAndPhone(const char* nameField)
{
    return {fill(q(nameField), q("supnam")), fill(q("phone"), q("hphone"))};
}
std::vector<CompanionFill> numberAndPhone()
{
    return {fill(q("supnum"), q("vendorno")), fill(q("phone"), q("hphone"))};
}
// An inventory item keeps an account it already has.
CompanionFill accountIntoBlankCode() { return fill(q("code"), q("account"), CopyMode::WhenTargetBlank); }

// A budget record: the vendor code, the name or number, the address and the account.
std::vector<CompanionFill> budgetFills(const char* nameOrNumberField, const char* source)
{
    std::vector<CompanionFill> f = {fill(q("vend14c"), q("vend14c")), fill(q(nameOrNumberField), q(source))};
    addAddress(f);
    f.push_back(accountIntoBlankCode());
    return f;
}

// A worksheet header: the name or number, the address, the contact names and the phone.
std::vector<CompanionFill> worksheetHeaderFills(const char* nameOrNumberField, const char* source)
{
    std::vector<CompanionFill> f = {fill(q(nameOrNumberField), q(source))};
    addAddress(f);
    f.push_back(fill(q("fname"), q("fname")));
    f.push_back(fill(q("lname"), q("lname")));
    f.push_back(fill(q("phone"), q("hphone")));
    return f;
}

forms::PickListDescription vendorList(const char* name, const char* heading, const char* order, const char* key,
                                      std::vector<PickColumn> columns)
{
    forms::PickListDescription d;
    d.name = q(name);
    d.caption = q("Select Vendor");
    d.heading = q(heading);
    d.table = {q("name"), q("name"), q(order), q("acode == \"Y\"")};
    d.missingNotice = q("Vendor File not found");
    d.key = q(key);
    d.columns = std::move(columns);
    d.handBack.fallback = forms::Fallback::WriteField;
    return d;
}

} // namespace

forms::PickListDescription getvend()
{
    auto d = vendorList("getvend", "Select Vendor By Vendor Number", "supnum", "vendorno",
                        {number(), company(), contact(), compliance(), phone(), fax()});
    using forms::assignVariable;
    d.handBack.keyRules = {
        assignVariable(stem(q("bv"), 1)),   assignVariable(stem(q("ev"), 1)),   numberAndCode("cnum"),
        numberAndCode("nnum"),              assignVariable(stem(q("num"), 2)),  assignVariable(stem(q("bsup"), 1)),
        assignVariable(stem(q("sup"), 2)),  assignVariable(stem(q("esup"), 1)), assignVariable(stem(q("fsup"), 1)),
        assignVariable(stem(q("tsup"), 1)), assignVariable(stem(q("vend"), 2)), assignVariable(stem(q("dsup"), 1)),
    };
    std::vector<CompanionFill> inventoryItem = nameAndPhone("supname");
    inventoryItem.push_back(accountIntoBlankCode());
    d.handBack.companions = {
        {plain(q("rquo.supnum")), nameAndPhone("supname")},
        {plain(q("rord.supnum")), nameAndPhone("supname")},
        {plain(q("rrcp.supnum")), nameAndPhone("supname")},
        {plain(q("rhead.supnum")), {fill(q("supname"), q("supnam"))}},
        {plain(q("rawparts.supnum")), {fill(q("supname"), q("supnam"))}},
        {plain(q("raw.supnum")), inventoryItem},
        {plain(q("raw2.supnum")), inventoryItem},
        // The inventory item screen's own copy keeps its account as the user left it.
        {plain(q("rawpop.supnum")), nameAndPhone("supname")},
        {plain(q("bu2.vendorno")), budgetFills("vendor", "supnam")},
        {plain(q("butran.vendorno")), budgetFills("vendor", "supnam")},
        {plain(q("butran.shipto")), {fill(q("shipname"), q("supnam"))}},
        {plain(q("rm3det.vendorno")), {fill(q("vendnam"), q("supnam"))}},
        {plain(q("rm3head.vendorno")), worksheetHeaderFills("vendnam", "supnam")},
        {plain(q("mtable.vendorno")), {fill(q("vendor"), q("supnam"))}},
        {plain(q("buinv.vendorno")), {fill(q("vend14c"), q("vend14c")), fill(q("vendor"), q("supnam"))}},
        {plain(q("workfile.supnum")), nameAndPhone("supname")},
        {stem(q("dsup"), 1), {setVariable(q("dsupname"), q("supnam")), setVariable(q("dphone"), q("hphone"))}},
    };
    return d;
}

forms::PickListDescription getname()
{
    auto d = vendorList("getname", "Select Vendor By Company Name", "name8", "supnam",
                        {company(), contact(), compliance(), number(), phone(), fax()});
    using forms::assignVariable;
    d.handBack.keyRules = {
        assignVariable(stem(q("supnam"), 2)), assignVariable(stem(q("supnm"), 2)), assignVariable(stem(q("vendn"), 2)),
        numberAndCode("cnum"), numberAndCode("nnum"),
    };
    std::vector<CompanionFill> inventoryItem = numberAndPhone();
    inventoryItem.push_back(accountIntoBlankCode());
    std::vector<CompanionFill> receivable;
    addAddress(receivable);
    for (auto [target, source] : {std::pair{"phone", "hphone"}, {"fax", "fax"}, {"email", "email"}, {"mcode", "mcode"},
                                  {"fedid", "fedid"}})
        receivable.push_back(fill(q(target), q(source)));
    d.handBack.companions = {
        {plain(q("rquo.supname")), numberAndPhone()},
        {plain(q("rord.supname")), numberAndPhone()},
        {plain(q("rhead.supname")), {fill(q("supnum"), q("vendorno"))}},
        {plain(q("rrcp.supname")), numberAndPhone()},
        {plain(q("rawparts.supname")), {fill(q("supnum"), q("vendorno"))}},
        {plain(q("raw.supname")), inventoryItem},
        {plain(q("raw2.supname")), inventoryItem},
        {plain(q("rawpop.supname")), numberAndPhone()},
        {plain(q("workfile.supname")), numberAndPhone()},
        {plain(q("bu2.vendor")), budgetFills("vendorno", "vendorno")},
        {plain(q("butran.vendor")), budgetFills("vendorno", "vendorno")},
        {plain(q("rm3det.vendnam")), {fill(q("vendorno"), q("vendorno"))}},
        {plain(q("rm3head.vendnam")), worksheetHeaderFills("vendorno", "vendorno")},
        // Tested before the invoice's vendor name, which would otherwise take it whenever exact
        // comparison is off and leave its code and name stale.
        {plain(q("buinv.vendorno")),
         {fill(q("vendorno"), q("vendorno")), fill(q("vend14c"), q("vend14c")), fill(q("vendor"), q("supnam"))}},
        {plain(q("buinv.vendor")), {fill(q("vendorno"), q("vendorno"))}},
        {plain(q("mtable.vendor")), {fill(q("vendorno"), q("vendorno"))}},
        {stem(q("dsup"), 1), {setVariable(q("dsupnum"), q("vendorno")), setVariable(q("dphone"), q("hphone"))}},
        {plain(q("townr.tname")), receivable},
        {plain(q("vjobout.odepart")),
         {fill(q("odepart"), q("supnam")), fill(q("oaddress1"), q("ad1")), fill(q("oaddress2"), q("ad2")),
          fill(q("ocity"), q("city")), fill(q("ostate"), q("state")), fill(q("ozip"), q("zip")),
          fill(q("vendorno"), q("vendorno"))}},
        {plain(q("permits.contractor")),
         {fill(q("cad1"), q("ad1")), fill(q("cad2"), q("ad2")), fill(q("ccity"), q("city")),
          fill(q("cstate"), q("state")), fill(q("czip"), q("zip")), fill(q("chphone"), q("hphone")),
          fill(q("cwphone"), q("wphone")), fill(q("ccphone"), q("phone")), fill(q("cemail"), q("email"))}},
    };
    return d;
}

} // namespace work
