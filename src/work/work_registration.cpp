/*
 * Registers the work tables first, then the pick-lists over them.
 */
#include "work/work_registration.h"

#include "work/work_picklists.h"
#include "work/work_tables.h"

namespace work {

void registerWorkPeopleVendors()
{
    registerTables();
    registerPickLists();
}

} // namespace work
