/*
 * Builds the materials pick-list descriptions and moves each into the shared registry.
 */
#include "materials/materials_picklists.h"

#include "forms/pick_list_registry.h"

namespace materials {

std::vector<forms::PickListDescription> materialsPickLists()
{
    std::vector<forms::PickListDescription> out;
    // The makers share one signature, so a plain braced list holds them; a list left out here is
    // never registered by registerPickLists.
    for (auto make : {getmatgp, getmattp, getmatds, getmatsb, getmatsp, getmat, getmat2, getmat3, getmtab, geteqp,
                      getveh, getinvl, getrawc, getrawt, getraws, getvcode})
        out.push_back(make());
    return out;
}

void registerPickLists()
{
    auto& registry = forms::PickListRegistry::instance();
    for (forms::PickListDescription& d : materialsPickLists())
        registry.add(std::move(d));
}

} // namespace materials
