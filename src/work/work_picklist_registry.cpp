/*
 * Calls each list's maker once and moves the resulting descriptions into the process-wide
 * pick-list registry.
 */
#include "work/work_picklists.h"

#include "forms/pick_list_registry.h"

namespace work {

std::vector<forms::PickListDescription> workPickLists()
{
    std::vector<forms::PickListDescription> out;
    // The braces deduce one function pointer type, so each maker must take no arguments and return
    // a PickListDescription.
    for (auto make : {getopno, getopcod, getopdsc, getemp, getemp2o, getemp2n, getwork, getwork2, getvend, getname,
                      getzlgm2, getdwsws, getrm3cd, getrm3c2, getbuexp, getpaytp, getcrew, getzuser, getzlnam,
                      getzphon, getzvend, getzvndn})
        out.push_back(make());
    return out;
}

void registerPickLists()
{
    auto& registry = forms::PickListRegistry::instance();
    for (forms::PickListDescription& d : workPickLists())
        registry.add(std::move(d));
}

} // namespace work
