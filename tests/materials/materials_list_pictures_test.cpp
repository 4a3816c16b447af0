// Every materials, equipment and inventory list's window at 1280x1024 and at 800x600, over
// inventory items, the cost table, vehicles, locations and codes such as the office keeps,
// checked for cut labels, controls over one another and columns that cut their headings or
// values.

#include "materials_fixture.h"

#include "support/list_pictures.h"

namespace materials::test {
namespace {

class MaterialsListPictures : public testsupport::ListPictures<MaterialsFixture> {};

TEST_F(MaterialsListPictures, EveryListShowsItsHeadingsAndValuesWhole)
{
    const testsupport::SampleRows samples = {
        {"tagnum", {"PIPE12-CMP", "SALT"}},
        {"loc", {"GARAGE", "NORTH YARD"}},
        {"loc2", {"BIN A-12", "DOME 2"}},
        {"desc", {"CULVERT PIPE 12 IN CORRUGATED", "ROAD SALT"}},
        {"type", {"PIPE", "BULK"}},
        {"units", {"FT", "TON"}},
        {"supname", {"ACME PAVING CO.", "ZENITH QUARRY & STONE"}},
        {"supnum", {"1001", "20417"}},
        {"acost", {"12.500", "57.250"}},
        {"qtyhand", {"1240.000", "85.5"}},
        {"cd", {"GRAV-304", "LOADER-950"}},
        {"cdtype", {"M", "E"}},
        {"matdesc", {"GRAVEL #304 LIMESTONE", "WHEEL LOADER"}},
        {"unit", {"12.500", "85.000"}},
        {"unittype", {"TON", "HOUR"}},
        {"cpm", {"0.900", "1.250"}},
        {"vendor", {"ZENITH QUARRY & STONE", "ACME PAVING CO."}},
        {"inv_no", {"T-20", "GRADER-07"}},
        {"make", {"INTERNATIONAL", "FORD"}},
        {"model", {"7400 DUMP", "F-550"}},
        {"rental", {"60.00", "145.50"}},
        {"miles", {"184220", "9120"}},
        {"hours", {"3120.5", "88"}},
        {"date", {"2024-03-15", "2023-11-02"}},
        {"cname", {"MAIN GARAGE", "NORTH YARD"}},
        {"cat", {"AGG", "SGN"}},
        {"srce", {"P", "S"}},
        {"code", {"BRK1", "OIL"}},
        {"descript", {"BRAKE SHOES, FRONT", "OIL CHANGE"}},
        {"costcat", {"PARTS", "LABOR"}},
        {"intcode", {"200", "100"}},
        {"hstcode", {"H-200", "H-100"}},
        {"typecost", {"P", "L"}},
    };
    // Active items; the cost table's materials and its equipment.
    const testsupport::FilterValues filters = {{"raw", {{"acode", {"Y"}}}}, {"mtable", {{"cdtype", {"M", "E"}}}}};
    pictureEveryList(materialsPickLists(), samples, filters);
}

} // namespace
} // namespace materials::test
