// Every asset list's window at 1280x1024 and at 800x600, over signs, structures, legends, code
// words and maintenance records such as the office keeps, checked for cut labels, controls
// over one another and columns that cut their headings or values.

#include "asset_fixture.h"

#include "support/list_pictures.h"

namespace assets::test {
namespace {

class AssetListPictures : public testsupport::ListPictures<AssetFixture> {};

TEST_F(AssetListPictures, EveryListShowsItsHeadingsAndValuesWhole)
{
    const testsupport::SampleRows samples = {
        {"culv_no", {"C-1047-03", "B-0212"}},
        {"guard_no", {"G-2231-L", "G-0007"}},
        {"route_no", {"SR 123", "CR 1047"}},
        {"road_name", {"NORTH RIVER ROAD", "OLD STATE ROUTE 4"}},
        {"log_point", {"12.3456", "0.75"}},
        {"loccode", {"RIV-003-A", "SR123-07"}},
        {"unit", {"07", "112"}},
        {"sign_id", {"1047", "1048"}},
        {"sign_no", {"S-1047", "4471-R"}},
        {"legend", {"W11-2A", "R1-1"}},
        {"desc", {"DEER CROSSING", "STOP"}},
        {"side", {"R", "L"}},
        {"dirface", {"NB", "SW"}},
        {"comments", {"POST REPLACED 2023", "FADED"}},
        {"ldesc", {"DEER CROSSING", "STOP"}},
        {"back_color", {"YELLOW", "RED"}},
        {"leg_color", {"BLACK", "WHITE"}},
        {"size", {"30X30", "36X36"}},
        {"mattype", {"ALUMINUM", "PLYWOOD"}},
        {"sign_type", {"WARNING", "REGULATORY"}},
        {"color", {"FLUOR. YELLOW", "ORANGE"}},
        {"owner", {"COUNTY", "TOWNSHIP"}},
        {"support", {"U-CHANNEL POST", "SQUARE TUBE"}},
        {"manuf", {"HIGH INTENSITY PRISMATIC", "ENGINEER GRADE"}},
        {"lifeyears", {"10", "7"}},
        {"sign_class", {"SCHOOL ZONE", "GUIDE"}},
        {"date", {"2024-03-15", "2023-11-02"}},
        {"rep_cause1", {"KNOCKED DOWN", "FADED"}},
        {"rep_work1", {"REPLACED SIGN", "CLEANED"}},
        {"rep_work2", {"NEW POST", "STRAIGHTENED"}},
        {"maint_id", {"M-000311", "M-000298"}},
    };
    // The culvert lists and the bridge lists each show their own kind.
    const testsupport::FilterValues filters = {{"culvert", {{"typestr", {"CULVERT", "BRIDGE"}}}}};
    pictureEveryList(assetPickLists(), samples, filters, [this](const forms::PickListDescription& d) {
        // The maintenance list shows the records of the sign its caller is on.
        if (d.name == QLatin1String("getmaint") && !ws().isOpen(QStringLiteral("sign")))
            ws().openPath(QStringLiteral("sign"), tablePath(QStringLiteral("sign"))).go(1);
    });
}

} // namespace
} // namespace assets::test
