#include "frame/nrxmpop.h"

#include "frame/numbering_routines.h"

#include "data/globals.h"
#include "data/text_tidy.h"
#include "forms/lookup_context.h"

namespace frame {

namespace {

using forms::DispatchAction;
using forms::DispatchCase;
using forms::FileCheck;
using forms::NameTest;

NameTest p(const char* name) { return forms::plain(QString::fromLatin1(name)); }
NameTest x(const char* name) { return forms::exact(QString::fromLatin1(name)); }
NameTest s(const char* stem, int position) { return forms::stem(QString::fromLatin1(stem), position); }

DispatchAction list(const char* name, std::optional<FileCheck> check = {})
{
    return forms::openList(QString::fromLatin1(name), std::move(check));
}

// The table files some lists need, and what the user is told when one is missing.
FileCheck mailFile() { return forms::fileCheck(QStringLiteral("mail"), QStringLiteral("Mail Routes File not found")); }
FileCheck culvertFile()
{
    return forms::fileCheck(QStringLiteral("culvert"), QStringLiteral("Culvert/Bridge File not found"));
}
FileCheck signFile() { return forms::fileCheck(QStringLiteral("sign"), QStringLiteral("Sign File not found")); }
FileCheck signNumberFile()
{
    return forms::fileCheck(QStringLiteral("signnum"), QStringLiteral("Sign Number File not found"));
}
FileCheck signLegendFile()
{
    return forms::fileCheck(QStringLiteral("sleg"), QStringLiteral("Sign Legend File not found"));
}
FileCheck guardrailFile() { return forms::fileCheck(QStringLiteral("guard"), QStringLiteral("Guardrail File not found")); }
FileCheck vendorFile() { return forms::fileCheck(QStringLiteral("name"), QStringLiteral("Vendor File not found")); }
// The constituents' file has always been announced as the vendor file.
FileCheck constituentFile() { return forms::fileCheck(QStringLiteral("zname"), QStringLiteral("Vendor File not found")); }
FileCheck inventoryFile() { return forms::fileCheck(QStringLiteral("raw"), QStringLiteral("KRM Master File not found")); }
FileCheck maintenanceCodeFile()
{
    return forms::fileCheck(QStringLiteral("vemtab"), QStringLiteral("Vehicle Maintenance Code File not found"));
}
FileCheck inventoryLocationFile()
{
    return forms::fileCheck(QStringLiteral("rinvloc"), QStringLiteral("Inventory Locations File not found"));
}
FileCheck projectFile()
{
    return forms::fileCheck(QStringLiteral("project"), QStringLiteral("Project/Work Order File not found"));
}

const QString kCostTableFile = QStringLiteral("Cost Table File");

// Equipment from the cost table or from the vehicles, materials from the cost table or from
// the inventory items, as the office has set it up.
forms::ActionChooser equipment()
{
    return forms::bySetting(QStringLiteral("cfeqpp"), kCostTableFile, QStringLiteral("geteqp"), QStringLiteral("getveh"));
}
forms::ActionChooser material()
{
    return forms::bySetting(QStringLiteral("cfmatp"), kCostTableFile, QStringLiteral("getmat"), QStringLiteral("getmatgp"));
}
forms::ActionChooser costItem()
{
    return forms::bySetting(QStringLiteral("cfmatp"), kCostTableFile, QStringLiteral("getmtab"), QStringLiteral("getmatgp"));
}

forms::ActionChooser structure()
{
    return [](const forms::LookupContext& context) {
        return structureListFor(context.globals.text(QStringLiteral("which_str")));
    };
}

DispatchAction numbering(bool (*routine)(data::Workspace&, data::Globals&), std::optional<FileCheck> check = {})
{
    return forms::runRoutine([routine](forms::LookupContext& c) { routine(c.workspace, c.globals); }, std::move(check));
}

DispatchAction invoiceNumber()
{
    return forms::runRoutine([](forms::LookupContext& c) { invnoass(c.popfield, c.workspace, c.globals); });
}

} // namespace

DispatchAction structureListFor(const QString& whichStr)
{
    const QString kind = data::text::withoutTrailingBlanks(whichStr);
    if (kind == QLatin1String("Culvert"))
        return list("getculv", culvertFile());
    if (kind == QLatin1String("Guardrail"))
        return list("getguard", guardrailFile());
    if (kind == QLatin1String("Sign"))
        return list("getsignno", signFile());
    if (kind == QLatin1String("Bridge"))
        return list("getbrdg", culvertFile());
    return forms::doNothing();
}

const forms::Dispatcher& nrxmpop()
{
    // One line per row of the dispatcher's table, in its order; rows that share an action
    // share a line.
    static const forms::Dispatcher d(QStringLiteral("nrxmpop"), {
        // Crew worksheet header (and the line's township).
        {{p("rm3head.twp"), p("rm3det.twp")}, list("gettwp")},
        {{p("rm3head.project")}, list("getwork")},
        {{p("rm3head.rdname")}, list("getroad")},
        {{p("rm3head.rtno")}, list("getroute")},
        {{p("rm3head.roadsec")}, list("getrdsec")},
        {{p("rm3head.opno")}, list("getopno")},
        {{p("rm3head.workcode")}, list("getopcod")},
        {{p("rm3head.selemp")}, list("getemp")},
        {{p("rm3head.account")}, list("getbuexp")},
        {{p("rm3head.foreman"), p("rm3head.takeby")}, list("getemp")},
        {{p("rm3head.city"), p("rm3head.cityb")}, list("getcity", mailFile())},
        {{p("rm3head.estnum")}, list("getwork2")},
        {{p("rm3head.culv_no")}, list("getculv", culvertFile())},
        {{p("rm3head.sign_no")}, list("getsignno", signFile())},
        // Signs.
        {{p("sign.sign_no")}, numbering(signass, signNumberFile())},
        {{p("sign.legend")}, list("getsleg", signLegendFile())},
        {{p("rm3head.guard_no")}, list("getguard", guardrailFile())},
        {{p("rm3head.bridge")}, list("getbrdg", culvertFile())},
        {{p("rm3head.bloc"), p("rm3det.bloc")}, list("getrdblc")},
        {{p("rm3head.eloc"), p("rm3det.eloc")}, list("getrdelc")},
        // Vendors of the worksheets and of the cost table.
        {{p("rm3head.vendorno")}, list("getvend", vendorFile())},
        {{p("rm3head.vendnam")}, list("getname", vendorFile())},
        {{p("rm3det.vendorno")}, list("getvend", vendorFile())},
        {{p("rm3det.vendnam")}, list("getname", vendorFile())},
        {{p("mtable.vendorno")}, list("getvend", vendorFile())},
        {{p("mtable.vendor")}, list("getname", vendorFile())},
        {{p("mtable.special")}, list("getrm3cd")},
        // Culverts and bridges.
        {{p("culvert.unit")}, list("gettwp")},
        {{p("culvert.road_name")}, list("getroad")},
        {{p("culvert.route_no")}, list("getroute")},
        {{p("culvert.culv_no")}, numbering(culvass)},
        {{p("culvert.subdiv")}, list("getsubd")},
        {{p("culvert.loccode")}, list("getrdsec")},
        {{p("culvert.material")}, list("getmatgp", inventoryFile())},
        // Guardrails.
        {{p("guard.unit")}, list("gettwp")},
        {{p("guard.road_name")}, list("getroad")},
        {{p("guard.route_no")}, list("getroute")},
        {{p("guard.guard_no")}, numbering(guardass)},
        {{p("guard.loccode")}, list("getrdsec")},
        // The rest of the worksheet header.
        {{p("rm3head.phone")}, list("getzphon", constituentFile())},
        {{p("rm3head.lname")}, list("getzlnam", constituentFile())},
        {{p("rm3head.invoice")}, invoiceNumber()},
        {{p("rm3head.logno")}, list("getzlgm2")},
        {{p("rm3head.special")}, list("getrm3cd")},
        // Worksheet lines.
        {{p("rm3det.loccode")}, list("getrdsec")},
        {{p("rm3det.route")}, list("getroute")},
        {{p("rm3det.rdname")}, list("getroad")},
        {{p("rm3det.paytype")}, list("getpaytp")},
        {{p("rm3det.special")}, list("getrm3cd")},
        {{p("rm3det.project"), p("rm3code.project")}, list("getwork")},
        {{p("rm3det.vemcode")}, list("getvcode", maintenanceCodeFile())},
        {{s("matloc", 2)}, list("getinvl", inventoryLocationFile())},
        // Exact names: the first employee, equipment and material slots are prefixes of
        // other fields (rm3det.mat1loc).
        {{x("rm3det.emp1")}, list("getemp")},
        {{x("rm3det.eq1")}, equipment()},
        {{x("rm3det.mat1")}, material()},
        {{p("rm3det.opno")}, list("getopno")},
        {{p("rm3det.workcode")}, list("getopcod")},
        {{p("rm3det.regact"), p("rm3det.otact")}, list("getbuexp")},
        {{p("rm3det.estnum")}, list("getwork2")},
        {{p("rm3det.logno")}, list("getzlgm2")},
        {{p("rm3det.culv_no")}, list("getculv", culvertFile())},
        {{p("rm3det.sign_no")}, list("getsignno", signFile())},
        {{p("rm3det.guard_no")}, list("getguard", guardrailFile())},
        {{p("rm3det.bridge")}, list("getbrdg", culvertFile())},
        // Project codes.
        {{p("rm3code.culv_no")}, list("getculv", culvertFile())},
        {{p("rm3code.sign_no")}, list("getsignno", signFile())},
        {{p("rm3code.guard_no")}, list("getguard", guardrailFile())},
        {{p("rm3code.bridge")}, list("getbrdg", culvertFile())},
        {{x("rm3det.fuelpart")}, material()},
        // Employee master, crews and work codes.
        {{p("dwsfmast.crew")}, list("getcrew")},
        {{p("dwsfmast.paytype")}, list("getpaytp")},
        {{p("dwsfmast.regact"), p("dwsfmast.otact")}, list("getbuexp")},
        {{x("dwsfmast.vehicle"), x("dwsfmast.spreader")}, equipment()},
        {{x("dwsfmast.material")}, material()},
        {{x("dwsfmast.location"), x("rm3det.mat1loc"), x("rm3det.fuelploc")}, list("getinvl", inventoryLocationFile())},
        {{p("rm3crew.foreman")}, list("getemp")},
        {{p("moptab.paytype")}, list("getpaytp")},
        {{p("moptab.regact"), p("moptab.otact")}, list("getbuexp")},
        // Report criteria: the stem tells the field, the first characters the bound.
        {{s("crew", 2)}, list("getcrew")},
        {{s("unit", 1), s("unit", 2), s("twp", 2)}, list("gettwp")},
        {{s("rtwp", 2)}, list("gettwpr")},
        {{s("opno", 2)}, list("getopno")},
        {{s("workcode", 2)}, list("getopcod")},
        {{s("paytype", 2)}, list("getpaytp")},
        {{s("account", 2)}, list("getbuexp")},
        {{s("route", 2)}, list("getroute")},
        {{s("roadname", 2)}, list("getroad")},
        {{s("loccode", 2)}, list("getrdsec")},
        {{s("special", 2), s("special", 3)}, list("getrm3cd")},
        {{s("forem", 2), s("forem", 3)}, list("getemp")},
        {{s("estnum", 2), s("estnum", 3)}, list("getwork2", projectFile())},
        {{s("project", 2), s("project", 3)}, list("getwork", projectFile())},
        {{s("logno", 2)}, list("getzlgm2")},
        {{s("culvno", 2)}, list("getculv", culvertFile())},
        {{s("signno", 2)}, list("getsignno", signFile())},
        {{s("gardno", 2)}, list("getguard", guardrailFile())},
        {{s("brid", 2)}, list("getbrdg", culvertFile())},
        // Sign maintenance.
        {{p("maint2.sign_id")}, list("getsignno")},
        {{p("maint2.employee")}, list("getemp")},
        {{p("maint2.project")}, list("getwork", projectFile())},
        {{p("guard.material")}, list("getmatgp", inventoryFile())},
        // More criteria.
        {{s("bloc", 2)}, list("getrdblc")},
        {{s("eloc", 2)}, list("getrdelc")},
        {{s("recnum", 2), s("recnum", 3)}, list("getdwsws")},
        {{s("emp", 2)}, list("getemp")},
        {{s("eq", 2)}, equipment()},
        {{s("mat", 2)}, material()},
        {{s("work", 2)}, list("getopcod")},
        {{s("rdname", 2)}, list("getroad")},
        {{s("loc", 2), s("roadsec", 2)}, list("getrdsec")},
        {{s("route", 3)}, list("getroute")},
        {{s("rdname", 3)}, list("getroad")},
        {{s("loc", 3)}, list("getrdsec")},
        {{s("supn", 2), s("vendn", 2)}, list("getname", vendorFile())},
        {{s("stru", 2)}, structure()},
        {{s("invloc", 3)}, list("getinvl", inventoryLocationFile())},
        {{s("cdo", 2)}, costItem()},
        {{s("cd", 2)}, material()},
        {{s("user", 4)}, list("getzuser")},
    });
    return d;
}

} // namespace frame
