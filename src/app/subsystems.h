#pragma once
// Every folder's one registration, in the order the program makes them: the frame first, so
// that a subsystem's fuller schema of a family table replaces the frame's, then each
// subsystem. The program and the tests that need the whole program call this same list.

#include "assets/assets_registration.h"
#include "crashes/crash_registration.h"
#include "frame/frame_registration.h"
#include "materials/materials_registration.h"
#include "roads/road_registration.h"
#include "work/work_registration.h"

namespace app {

inline void registerSubsystems()
{
    frame::registerFrame();
    roads::registerRoadNetwork();
    crashes::registerCrashRecords();
    assets::registerRoadsideAssets();
    work::registerWorkPeopleVendors();
    materials::registerMaterialsEquipmentInventory();
}

} // namespace app
