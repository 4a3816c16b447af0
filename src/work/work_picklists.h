#pragma once
// The work, people and vendor pick-lists, each a description on the pick-list engine
// (forms/pick_list.h), opened by name by the shared lookup dispatcher and by their siblings.
//
//   work codes    getopno getopcod getopdsc   moptab    siblings; partner variables; no field
//                                                        written but through the whole names
//   employees     getemp getemp2o getemp2n    dwsfmast  siblings; initials, or the name
//   work orders   getwork getwork2            project2  four in-place orders each
//   vendors       getvend getname             name      active vendors; side variables
//   response log  getzlgm2                    zlogsel   four in-place orders
//   worksheets    getdwsws                    dwshead   five in-place orders
//   project codes getrm3cd getrm3c2           rm3code   siblings; structure numbers into blanks
//   accounts      getbuexp                    buexp2    active accounts
//   pay types     getpaytp                    paytabx   the bonus title; the accounts
//   crews         getcrew                     rm3crew2
//   users         getzuser                    zuser     stored order; reads id and names only
//   constituents  getzlnam getzphon getzvend getzvndn   znames

#include "forms/pick_list.h"

namespace work {

forms::PickListDescription getopno();
forms::PickListDescription getopcod();
forms::PickListDescription getopdsc();

forms::PickListDescription getemp();
forms::PickListDescription getemp2o();
forms::PickListDescription getemp2n();

forms::PickListDescription getwork();
forms::PickListDescription getwork2();

forms::PickListDescription getvend();
forms::PickListDescription getname();

forms::PickListDescription getzlgm2();
forms::PickListDescription getdwsws();

forms::PickListDescription getrm3cd();
forms::PickListDescription getrm3c2();

forms::PickListDescription getbuexp();
forms::PickListDescription getpaytp();
forms::PickListDescription getcrew();
forms::PickListDescription getzuser();

forms::PickListDescription getzlnam();
forms::PickListDescription getzphon();
forms::PickListDescription getzvend();
forms::PickListDescription getzvndn();

// The application filter of the work code lists: the flag column that `curapp` picks, or
// none for any other letter (compared case-sensitively, as the letter is a value).
QString applicationFlag(const QString& curapp, bool exactComparison);

// The text of the pay type list's bonus title for the setting `cfbtitle`.
QString bonusTitle(const QString& cfbtitle);

// Every description above, in the order listed.
std::vector<forms::PickListDescription> workPickLists();

// Adds them all to the pick-list registry.
void registerPickLists();

} // namespace work
