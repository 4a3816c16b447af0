// The constituent lists: every constituent by last name, by work phone and (twice) by company
// name, each handing back its own column and copying the constituent's other data into the
// response log, a transaction payee, a worksheet header or a permit.

#include "work/work_picklists.h"

namespace work {

namespace {

using forms::CompanionFill;
using forms::PickColumn;
using forms::assignVariable;
using forms::fill;
using forms::plain;
using forms::stem;

QString q(const char* s) { return QString::fromLatin1(s); }

PickColumn lastName(int width) { return {q("lname"), q("Last Name"), width}; }
PickColumn firstName() { return {q("fname"), q("First Name"), 100}; }
PickColumn company() { return {q("supnam"), q("Vendor Name"), 200}; }
PickColumn workPhone() { return {q("wphone"), q("Work Phone"), 100}; }
PickColumn number() { return {q("vendorno"), q("Vendor #"), 50}; }

// Caller field <- constituent field, in the order written; "address" stands for the five
// address fields.
std::vector<CompanionFill> fills(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    std::vector<CompanionFill> out;
    for (const auto& [target, source] : pairs) {
        if (QLatin1String(target) == QLatin1String("address")) {
            for (const char* f : {"ad1", "ad2", "city", "state", "zip"})
                out.push_back(fill(q(f), q(f)));
        } else {
            out.push_back(fill(q(target), q(source)));
        }
    }
    return out;
}
constexpr const char* kAddress = "address";

forms::PickListDescription constituentList(const char* name, const char* heading, const char* order, const char* key,
                                           std::vector<PickColumn> columns)
{
    forms::PickListDescription d;
    d.name = q(name);
    d.caption = q("Select Constituent");
    d.heading = q(heading);
    d.table = {q("znames"), q("zname"), q(order), QString()};
    d.missingNotice = q("Constituent File not found");
    d.key = q(key);
    d.columns = std::move(columns);
    d.handBack.fallback = forms::Fallback::WriteField;
    return d;
}

} // namespace

forms::PickListDescription getzlnam()
{
    auto d = constituentList("getzlnam", "Select Constituent By Last Name", "CLNAME", "lname",
                             {lastName(120), firstName(), company(), workPhone(), number()});
    d.handBack.keyRules = {assignVariable(stem(q("lnam"), 2)), assignVariable(stem(q("lnam"), 3))};
    d.handBack.companions = {
        {plain(q("zlog.lname")),
         fills({{"fname", "fname"}, {"phone", "wphone"}, {kAddress, ""}, {"cname", "supnam"}, {"phone2", "hphone"},
                {"fax", "fax"}, {"vendorno", "vendorno"}})},
        {plain(q("ttranpay.lname")), fills({{"fname", "fname"}, {"phone", "wphone"}, {kAddress, ""}, {"company", "supnam"}})},
        {plain(q("rm3head.lname")),
         fills({{"vendnam", "supnam"}, {"vendorno", "vendorno"}, {kAddress, ""}, {"fname", "fname"}, {"phone", "wphone"}})},
        {plain(q("permits.lname")),
         fills({{kAddress, ""}, {"fname", "fname"}, {"wphone", "wphone"}, {"email", "email"}, {"hphone", "hphone"}})},
    };
    return d;
}

forms::PickListDescription getzphon()
{
    auto d = constituentList("getzphon", "Select Constituent By Work/Cell Phone Number", "IWORK", "wphone",
                             {workPhone(), lastName(100), firstName(), company(), number()});
    d.handBack.keyRules = {assignVariable(stem(q("phon"), 2))};
    d.handBack.companions = {
        // The response log's second phone stays as it was.
        {plain(q("zlog.phone")),
         fills({{"fname", "fname"}, {"lname", "lname"}, {kAddress, ""}, {"cname", "supnam"}, {"fax", "fax"},
                {"vendorno", "vendorno"}})},
        {plain(q("ttranpay.phone")), fills({{"fname", "fname"}, {"lname", "lname"}, {kAddress, ""}, {"company", "supnam"}})},
        {plain(q("rm3head.phone")),
         fills({{"vendnam", "supnam"}, {"vendorno", "vendorno"}, {kAddress, ""}, {"fname", "fname"}, {"lname", "lname"}})},
        {plain(q("permits.wphone")),
         fills({{kAddress, ""}, {"fname", "fname"}, {"lname", "lname"}, {"hphone", "hphone"}, {"email", "email"}})},
    };
    return d;
}

forms::PickListDescription getzvend()
{
    auto d = constituentList("getzvend", "Select Constituent By Company Name", "name8", "supnam",
                             {company(), lastName(100), firstName(), workPhone(), number()});
    d.handBack.keyRules = {assignVariable(stem(q("cnam"), 2)), assignVariable(stem(q("supna"), 2)),
                           assignVariable(stem(q("supnu"), 2), q("vendorno"))};
    d.handBack.companions = {
        {plain(q("zlog.cname")),
         fills({{"fname", "fname"}, {"phone", "wphone"}, {kAddress, ""}, {"lname", "lname"}, {"phone2", "hphone"},
                {"fax", "fax"}, {"vendorno", "vendorno"}})},
        {plain(q("ttranpay.company")), fills({{"fname", "fname"}, {"lname", "lname"}, {kAddress, ""}, {"phone", "wphone"}})},
        {plain(q("rm3head.vendnam")),
         fills({{"vendorno", "vendorno"}, {kAddress, ""}, {"fname", "fname"}, {"lname", "lname"}, {"phone", "wphone"}})},
    };
    return d;
}

forms::PickListDescription getzvndn()
{
    auto d = constituentList("getzvndn", "Select Constituent By Company Name", "name8", "vendorno",
                             {number(), company(), lastName(100), firstName(), workPhone()});
    d.handBack.keyRules = {assignVariable(stem(q("supnum"), 2))};
    d.handBack.companions = {
        {plain(q("zlog.vendorno")),
         fills({{"fname", "fname"}, {"phone", "wphone"}, {kAddress, ""}, {"lname", "lname"}, {"fax", "fax"},
                {"cname", "supnam"}, {"phone2", "hphone"}})},
        {plain(q("rm3head.vendorno")),
         fills({{"vendnam", "supnam"}, {kAddress, ""}, {"fname", "fname"}, {"lname", "lname"}, {"phone", "wphone"}})},
    };
    return d;
}

} // namespace work
