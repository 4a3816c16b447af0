#pragma once
// The roadside asset lists' tests: the shared pick-list fixture with the asset tables and lists
// registered.

#include "assets/asset_picklists.h"
#include "assets/asset_tables.h"

#include "support/pick_list_fixture.h"

namespace assets::test {

using testsupport::asText;
using testsupport::changed;
using testsupport::Changes;
using testsupport::day;
using testsupport::dec;
using testsupport::num;
using testsupport::txt;
using testsupport::Values;

class AssetFixture : public testsupport::PickListFixture {
protected:
    void registerSubsystem() override
    {
        registerTables();
        registerPickLists();
    }

    // The location fields of the worksheet line, worksheet, work order and response log.
    void locationCallers()
    {
        caller("rm3det", {"route", "rdname", "loccode", "bloc", "eloc", "twp", "culv_no", "bridge", "guard_no", "sign_no", "mat1"},
               {"blog", "elog", "length"}, {"date"});
        caller("rm3time", {"route", "rdname", "loccode", "bloc", "eloc", "twp", "culv_no", "bridge", "guard_no"},
               {"blog", "elog", "length"});
        caller("rm3head", {"rtno", "rdname", "roadsec", "bloc", "eloc", "twp", "culv_no", "bridge", "guard_no", "sign_no"},
               {"log_point", "elog", "length"}, {"date"});
        caller("project", {"route", "roadname", "loccode", "fromloc", "toloc", "twp", "culv_no", "bridge", "guard_no", "sign_no"},
               {"beglog", "endlog", "length", "width"});
        caller("zlog", {"route", "rdname", "loccode", "location", "toloc", "twp", "culv_no", "bridge", "guard_no", "sign_no"},
               {"log_point", "length"}, {"date"});
    }
};

} // namespace assets::test
