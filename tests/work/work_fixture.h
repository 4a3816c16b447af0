#pragma once
// The work lists' tests: the shared pick-list fixture with the work tables and lists registered.

#include "work/work_picklists.h"
#include "work/work_tables.h"

#include "support/pick_list_fixture.h"

namespace work::test {

using testsupport::asText;
using testsupport::changed;
using testsupport::Changes;
using testsupport::day;
using testsupport::dec;
using testsupport::num;
using testsupport::txt;
using testsupport::Values;

class WorkFixture : public testsupport::PickListFixture {
protected:
    void registerSubsystem() override
    {
        registerTables();
        registerPickLists();
    }
};

} // namespace work::test
