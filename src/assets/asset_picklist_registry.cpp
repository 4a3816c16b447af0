/*
 * Calls the maker function of each roadside asset pick-list in turn and moves the resulting
 * descriptions into the shared registry.
 */
#include "assets/asset_picklists.h"

#include "forms/pick_list_registry.h"

namespace assets {

std::vector<forms::PickListDescription> assetPickLists()
{
    std::vector<forms::PickListDescription> out;
    // Holds functions, not descriptions; a list left out here is not registered by
    // registerPickLists.
    for (auto make : {getculv, getculrd, getculrt, getbrdg, getbrgrd, getbrgrt, getguard, getgrdrd, getgrdrt, getsignid,
                      getsignno, getsignrd, getsignrt, getsignmu, getsleg, getslegd, getstype, getsmatt, getcolor,
                      getmntre, getsuptp, getmanuf, getsclas, getmaint})
        out.push_back(make());
    return out;
}

void registerPickLists()
{
    auto& registry = forms::PickListRegistry::instance();
    for (forms::PickListDescription& d : assetPickLists())
        registry.add(std::move(d));
}

} // namespace assets
