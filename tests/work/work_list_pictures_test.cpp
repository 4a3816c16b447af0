// Every work, people and vendor list's window at 1280x1024 and at 800x600, over work codes,
// employees, work orders, vendors, calls, worksheets, codes, users and constituents such as the
// office keeps, checked for cut labels, controls over one another and columns that cut their
// headings or values.

#include "work_fixture.h"

#include "support/list_pictures.h"

namespace work::test {
namespace {

// Opens each list that workPickLists() returns over sample rows and leaves the measuring to the
// shared picture fixture. The class adds nothing of its own and only joins that fixture to the
// work tables and lists. The test supplies what the fixture cannot know: the running application's
// letter, sample values by field name, and the values that get rows past a list's filter.
class WorkListPictures : public testsupport::ListPictures<WorkFixture> {};

TEST_F(WorkListPictures, EveryListShowsItsHeadingsAndValuesWhole)
{
    globals().set("curapp", txt("M")); // the work code lists show the codes of the running application
    // Entries go by field name and not by table, so one entry serves each list that has such a
    // column, and fields with the same content under two names (route and rtno, roadname and
    // rdname) repeat their values. Many pairs include a long or awkward value, such as "ZENITH
    // QUARRY & STONE" or the negative "-350.25", because a column is only proved wide enough by
    // the widest text it is shown. When a list gains a column, add its field here.
    const testsupport::SampleRows samples = {
        {"opno", {"MOW1", "PAT12"}},
        {"opcode", {"310", "1205"}},
        {"opdesc", {"ROADSIDE MOWING", "COLD PATCH POTHOLES"}},
        {"initial01", {"JQP", "AMC"}},
        {"name01", {"PUBLIC, JOHN Q.", "McCARTHY, ANNE"}},
        {"emp01", {"100", "2215"}},
        {"rate01", {"22.50", "31.75"}},
        {"otrate", {"33.75", "47.63"}},
        {"paytype", {"REG", "OVERTIME"}},
        {"regact", {"2011-7100-4210", "2011-7100-4250"}},
        {"otact", {"2011-7100-4220", "2011-7100-4260"}},
        {"crew", {"NORTH", "BRIDGE"}},
        {"foreman", {"PUBLIC, JOHN Q.", "McCARTHY, ANNE"}},
        {"workord", {"WO-24-0117", "WO-23-0982"}},
        {"recnum", {"1207", "86"}},
        {"pdesc", {"CULVERT REPLACEMENT", "DITCH CLEANING"}},
        {"wodate", {"2024-03-01", "2023-10-17"}},
        {"replacev", {"15000.00", "2350.50"}},
        {"route", {"SR 123", "CR 1047"}},
        {"rtno", {"SR 123", "CR 1047"}},
        {"roadname", {"NORTH RIVER ROAD", "OLD STATE ROUTE 4"}},
        {"rdname", {"NORTH RIVER ROAD", "OLD STATE ROUTE 4"}},
        {"loccode", {"RIV-003-A", "SR123-07"}},
        {"roadsec", {"RIV-003-A", "SR123-07"}},
        {"fromloc", {"ELM AVE", "COUNTY LINE"}},
        {"bloc", {"ELM AVE", "COUNTY LINE"}},
        {"location", {"ELM AVE", "MILL RD"}},
        {"toloc", {"OAK DR", "MILL CREEK BRIDGE"}},
        {"eloc", {"OAK DR", "MILL CREEK BRIDGE"}},
        {"vendorno", {"1001", "20417"}},
        {"supnam", {"ACME PAVING CO.", "ZENITH QUARRY & STONE"}},
        {"contact", {"JO SMITH", "R. VANDERHOFF"}},
        {"compdate", {"2025-01-31", "2024-12-15"}},
        {"hphone", {"(937) 555-0101", "555-0102"}},
        {"wphone", {"937-555-0401", "555-0402"}},
        {"fax", {"(937) 555-0199", "555-0198"}},
        {"logno", {"L-24-0311", "L-23-1187"}},
        {"date", {"2024-04-02", "2023-12-28"}},
        {"callinst", {"POTHOLE", "TREE DOWN"}},
        {"wonumber", {"WO-24-0117", "WO-23-0982"}},
        {"project", {"WO-24-0117", "WO-23-0982"}},
        {"special", {"SP-BRDG-2", "SP-PAINT"}},
        {"desc", {"BRIDGE DECK REPAIR", "ZONE PAINTING"}},
        {"culv_no", {"C-1047-03", "C-0212"}},
        {"bridge", {"B-0044", "B-0212"}},
        {"guard_no", {"G-2231-L", "G-0007"}},
        {"sign_no", {"1047", "1048"}},
        {"code", {"7100-4210", "OVERTIME"}},
        {"fund", {"MVL GAS TAX", "GENERAL"}},
        {"unencumber", {"125000.00", "-350.25"}},
        {"descript", {"REGULAR TIME", "OVERTIME"}},
        {"costcat", {"LABOR", "BONUS"}},
        {"id", {"JPUBLIC", "AMCCARTHY"}},
        {"lastname", {"PUBLIC", "McCARTHY"}},
        {"firstname", {"JOHN", "ANNE"}},
        {"lname", {"DOE", "VANDERHOFF"}},
        {"fname", {"JANE", "RICHARD"}},
    };
    // Active vendors and accounts.
    const testsupport::FilterValues filters = {{"name", {{"acode", {"Y"}}}}, {"buexp", {{"acode", {"Y"}}}}};
    // Without the "Y" in acode the active-only vendor lists would filter out their sample rows,
    // and an empty window gives no values to check for cuts.
    pictureEveryList(workPickLists(), samples, filters);
}

} // namespace
} // namespace work::test
