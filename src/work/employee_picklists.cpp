// The employee lists: three orders over the employee master, active employees with initials
// only. The key is the initials; the crew foreman and the employee name of a job take the
// employee's name instead, and the worksheet, job and transaction records take the rates.

#include "work/work_picklists.h"

namespace work {

namespace {

using forms::CompanionCase;
using forms::CopyMode;
using forms::KeyRule;
using forms::PickColumn;
using forms::fill;
using forms::plain;
using forms::stem;

QString q(const char* s) { return QString::fromLatin1(s); }

PickColumn initials(int width) { return {q("initial01"), q("Emp ID"), width}; }
PickColumn name(int width) { return {q("name01"), q("Name"), width}; }
PickColumn number(int width) { return {q("emp01"), q("Emp #"), width}; }
PickColumn rate() { return {q("rate01"), q("Rate"), 100}; }
PickColumn overtimeRate() { return {q("otrate"), q("O.T. Rate"), 100}; }
PickColumn payType() { return {q("paytype"), q("Pay Type"), 100}; }

std::vector<KeyRule> keyRules()
{
    using forms::assignVariable;
    using forms::writeField;
    return {
        assignVariable(stem(q("dflt"), 1), {},
                       {{q("dfltrate01"), q("rate01")}, {q("dfltotrate"), q("otrate")}, {q("dfltpaytyp"), q("paytype")}}),
        writeField(plain(q("insp2.inspector"))),
        writeField(plain(q("insp2.insp2"))),
        assignVariable(stem(q("insp2"), 1)),
        assignVariable(stem(q("cemp"), 1), {}, {{q("nempreg"), q("rate01")}, {q("nempot"), q("otrate")}}),
        assignVariable(stem(q("emp"), 2)),
        assignVariable(stem(q("emp"), 1)),
        assignVariable(stem(q("inspect"), 1)),
        assignVariable(stem(q("mecha"), 2)),
        assignVariable(stem(q("forem"), 2)),
        assignVariable(stem(q("forem"), 3)),
        assignVariable(stem(q("emp"), 4)),
        writeField(plain(q("rm3crew.foreman")), q("name01")),
        assignVariable(stem(q("owner"), 2)),
        writeField(plain(q("rhead.empname")), q("name01")),
        assignVariable(stem(q("item"), 2)),
    };
}

// A worksheet line's rates always; its pay type and accounts only from the employee's own.
std::vector<forms::CompanionFill> lineFills()
{
    return {
        fill(q("emp1rate"), q("rate01")),
        fill(q("emp1otr"), q("otrate")),
        fill(q("paytype"), q("paytype"), CopyMode::WhenSourceNotBlank),
        fill(q("regact"), q("regact"), CopyMode::WhenSourceNotBlank),
        fill(q("otact"), q("otact"), CopyMode::WhenSourceNotBlank),
    };
}

// A transaction item picked from the employees is labour at the employee's rate.
std::vector<forms::CompanionFill> labourFills()
{
    return {
        fill(q("ucost"), q("rate01")),
        fill(q("idesc"), q("class01")),
        forms::fillConstant(q("item"), data::Value::text(q("LABOR"))),
    };
}

std::vector<CompanionCase> companions()
{
    return {
        {plain(q("ditchwrk.emp1")), {fill(q("emp1rate"), q("rate01"))}},
        {plain(q("maint2.employee")), {fill(q("rate"), q("rate01"))}},
        {plain(q("rm3det.emp1")), lineFills()},
        {plain(q("wodetail.emp1")), {fill(q("emp1rate"), q("rate01"))}},
        {plain(q("vjob.mechanic")), {fill(q("rate"), q("rate01"))}},
        {plain(q("stdvjob.mechanic")), {fill(q("rate"), q("rate01"))}},
        {plain(q("vjoblab.chg1")), {fill(q("rate"), q("rate01")), fill(q("otrate"), q("otrate"))}},
        {plain(q("stdlab.chg1")), {fill(q("rate"), q("rate01")), fill(q("otrate"), q("otrate"))}},
        {plain(q("rm3time.emp1")), lineFills()},
        {plain(q("ttran.item")), labourFills()},
        {plain(q("ttran2.item")), labourFills()},
    };
}

forms::PickListDescription employeeList(const char* listName, const char* order, std::vector<PickColumn> columns)
{
    forms::PickListDescription d;
    d.name = q(listName);
    d.caption = d.heading = q("Select Employee");
    // Initials not all blanks (a first blank does not hide them) and not marked inactive.
    d.table = {q("dwsfmast"), q("dwsfmast"), q(order), q("NOT EMPTY(initial01) AND NOT inactive == \"Y\"")};
    d.key = q("initial01");
    d.missingNotice = q("Employee File not found");
    d.columns = std::move(columns);
    d.handBack.keyRules = keyRules();
    d.handBack.fallback = forms::Fallback::WriteField;
    d.handBack.companions = companions();
    d.sortButtons = {
        {q("Emp ID"), q("initial"), q("getemp")},
        {q("Emp #"), q("emp01"), q("getemp2o")},
        {q("Name"), q("name"), q("getemp2n")},
    };
    return d;
}

} // namespace

forms::PickListDescription getemp()
{
    return employeeList("getemp", "initial",
                        {initials(50), name(150), rate(), overtimeRate(), payType(), number(100)});
}

forms::PickListDescription getemp2o()
{
    return employeeList("getemp2o", "emp01",
                        {number(50), initials(150), name(100), rate(), overtimeRate(), payType()});
}

forms::PickListDescription getemp2n()
{
    return employeeList("getemp2n", "name",
                        {name(150), initials(50), rate(), overtimeRate(), payType(), number(100)});
}

} // namespace work
