/*
 * Maps fields of the inventory item screen to the pick-lists that fill them. Each entry pairs a
 * field key with a list to open by name and a check that the list's table exists, with the message
 * for when it does not. Both dispatchers are built on first use and shared afterwards.
 */
#include "materials/raw3pop.h"

namespace materials {

namespace {

QString q(const char* s) { return QString::fromLatin1(s); }

// One table, `name`, serves both vendor lists, by number and by name.
forms::FileCheck vendorFile() { return forms::fileCheck(q("name"), q("Vendor File not found")); }
forms::FileCheck maintenanceCodeFile()
{
    return forms::fileCheck(q("vemtab"), q("Vehicle Maintenance Code File not found"));
}

} // namespace

const forms::Dispatcher& raw3pop()
{
    using forms::openList;
    using forms::plain;
    // A local static, so the returned reference stays valid after the call.
    static const forms::Dispatcher d(q("raw3pop"), {
        {{plain(q("rawpop.supnum"))}, openList(q("getvend"), vendorFile())},
        {{plain(q("rawpop.supname"))}, openList(q("getname"), vendorFile())},
        {{plain(q("rawpop.loc"))}, openList(q("getinvl"), forms::fileCheck(q("rinvloc"), q("Inventory Locations File not found")))},
        {{plain(q("rawpop.catagory"))}, openList(q("getrawc"), forms::fileCheck(q("rawcat"), q("Inventory Category File not found")))},
        {{plain(q("rawpop.type"))}, openList(q("getrawt"), forms::fileCheck(q("rawtype"), q("Inventory Type File not found")))},
        {{plain(q("rawpop.invsrce"))}, openList(q("getraws"), forms::fileCheck(q("rawsrce"), q("Inventory Source File not found")))},
        {{plain(q("rawpop.vcode"))}, openList(q("getvcode"), maintenanceCodeFile())},
    });
    return d;
}

const forms::Dispatcher& vcodepop()
{
    // Shares maintenanceCodeFile with raw3pop, so both report a missing table in the same words.
    static const forms::Dispatcher d(q("vcodepop"), {
        {{forms::plain(q("rawpop.vcode"))}, forms::openList(q("getvcode"), maintenanceCodeFile())},
    });
    return d;
}

} // namespace materials
