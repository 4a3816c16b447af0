/*
 * Builds a schema for each table the work lists read and moves them all into the shared table
 * catalogue. Tables outside the frame's caller records come from familyTableSchema, which takes a
 * name, a title, the fields and the orders; the others come from extendedCallerRecord, which takes
 * only what is added to the frame's record. Small helpers fix the type and width of values that
 * occur in several tables, so that a copied value fits where it lands. An order pairs a tag name
 * with its key expression, and the lists' sort buttons refer to the tag, so a tag and its buttons
 * must change together.
 */
#include "work/work_tables.h"

#include "data/table_catalog.h"
#include "frame/family_tables.h"

namespace work {

namespace {

using dbf::FieldDef;

// Widths shared with the records the lists copy into.
FieldDef structureNumber(const char* name) { return FieldDef::character(name, 20); }
// Shared by workord in project, wonumber in zlog and the project column of both rm3head and
// rm3code. Widening one of them alone would let a longer number be cut when it is copied to
// another.
FieldDef workOrder(const char* name) { return FieldDef::character(name, 10); }
// The text form of a work code, held as opno next to the numeric form below; the two are separate
// fields and neither is derived from the other here.
FieldDef operationCode1(const char* name) { return FieldDef::character(name, 6); }
// Five digits and no decimals, so 99999 is the largest value. The column is opcode in moptab and
// zlog but workcode in dwsfmast, project and rm3head; this helper keeps the type the same under
// both names.
FieldDef operationCode2(const char* name) { return FieldDef::numeric(name, 5); }
// The code column of buexp has this width too, so an account picked there fits the regular,
// overtime and vendor account fields whole.
FieldDef account(const char* name) { return FieldDef::character(name, 18); }
// Joins paytype in moptab and dwsfmast to the code column of paytab.
FieldDef payType(const char* name) { return FieldDef::character(name, 10); }
FieldDef initials(const char* name) { return FieldDef::character(name, 5); }
// The width counts the decimal point: eight positions with two decimals leave five digits before
// it, up to 99999.99, and a minus sign takes one of those.
FieldDef rate(const char* name) { return FieldDef::numeric(name, 8, 2); }
// Fourteen characters hold a number written as (555) 123-4567 exactly; an extension would not fit.
FieldDef phone(const char* name) { return FieldDef::character(name, 14); }
FieldDef companyName(const char* name) { return FieldDef::character(name, 40); }
FieldDef firstName(const char* name) { return FieldDef::character(name, 15); }
FieldDef lastName(const char* name) { return FieldDef::character(name, 20); }
FieldDef addressLine(const char* name) { return FieldDef::character(name, 30); }
FieldDef city(const char* name) { return FieldDef::character(name, 15); }
FieldDef state(const char* name) { return FieldDef::character(name, 2); }
// Ten characters hold the long form, five digits, a hyphen and four digits, as in 12345-6789.
FieldDef zip(const char* name) { return FieldDef::character(name, 10); }
FieldDef email(const char* name) { return FieldDef::character(name, 40); }

using frame::extendedCallerRecord;
using frame::familyTableSchema;

} // namespace

data::TableSchema workCodeSchema()
{
    // The tag named workcode sorts by the opcode column, since this table has no workcode field.
    // The key is numeric, so code 90 comes before 100, which a text key would reverse.
    return familyTableSchema("moptab", "Work codes",
                             {
                                 operationCode1("opno"),
                                 operationCode2("opcode"),
                                 FieldDef::character("opdesc", 40),
                                 payType("paytype"),
                                 account("regact"),
                                 account("otact"),
                                 // One flag per application letter; "N" hides the code from that application.
                                 FieldDef::character("m", 1),
                                 FieldDef::character("f", 1),
                                 FieldDef::character("l", 1),
                             },
                             {{"workcode", "opcode"}, {"opdesc", "UPPER(opdesc)"}});
}

data::TableSchema employeeSchema()
{
    // The initial and name keys are upper-cased, so Smith and SMITH sort together, while emp01 is
    // indexed as stored. The crew field is as wide as crew in rm3crew, but both widths are written
    // out by hand and must be changed together.
    return familyTableSchema("dwsfmast", "Employees",
                             {
                                 initials("initial01"),
                                 FieldDef::character("name01", 30),
                                 FieldDef::character("emp01", 6),
                                 rate("rate01"),
                                 rate("otrate"),
                                 payType("paytype"),
                                 account("regact"),
                                 account("otact"),
                                 FieldDef::character("class01", 20),
                                 FieldDef::character("inactive", 1),
                                 FieldDef::character("crew", 10),
                                 operationCode1("opno"),
                                 operationCode2("workcode"),
                                 FieldDef::character("vehicle", 18),
                                 FieldDef::character("spreader", 18),
                                 FieldDef::character("material", 18),
                                 FieldDef::character("location", 10),
                             },
                             {{"initial", "UPPER(initial01)"}, {"emp01", "emp01"}, {"name", "UPPER(name01)"}});
}

data::TableSchema workOrderSchema()
{
    // The roadname and route orders use fields that are not added here: they come from the frame's
    // project record, and these two orders depend on it keeping them. In the wodate key, DTOS
    // turns the date into eight characters, year first, so 15 March 2024 with work order A12 gives
    // 20240315A12, and text order is also date order.
    return extendedCallerRecord("project",
                                {
                                    workOrder("workord"),
                                    FieldDef::numeric("recnum", 7),
                                    FieldDef::character("pdesc", 40),
                                    FieldDef::date("wodate"),
                                    FieldDef::numeric("replacev", 12, 2),
                                    operationCode1("opno"),
                                    operationCode2("workcode"),
                                },
                                {{"workord", "UPPER(workord)"},
                                 {"recnum", "recnum"},
                                 {"roadname", "UPPER(roadname)"},
                                 {"route", "UPPER(route)"},
                                 // The issue date button orders by the date, work orders of one day by number.
                                 {"wodate", "DTOS(wodate)+UPPER(workord)"}});
}

data::TableSchema vendorSchema()
{
    // Here vendorno is a number of up to seven digits, as it is in rm3head, but in zlog and zname
    // it is text of ten characters. Code that compares or copies the number between these tables
    // has to allow for the two types.
    return familyTableSchema("name", "Vendors",
                                         {
                                             FieldDef::numeric("vendorno", 7),
                                             companyName("supnam"),
                                             FieldDef::character("contact", 30),
                                             FieldDef::date("compdate"),
                                             phone("hphone"),
                                             phone("fax"),
                                             FieldDef::character("vend14c", 14),
                                             account("account"),
                                             addressLine("ad1"),
                                             addressLine("ad2"),
                                             city("city"),
                                             state("state"),
                                             zip("zip"),
                                             firstName("fname"),
                                             lastName("lname"),
                                             phone("wphone"),
                                             phone("phone"),
                                             email("email"),
                                             FieldDef::character("fedid", 12),
                                             FieldDef::character("mcode", 1),
                                             FieldDef::character("acode", 1),
                                         },
                                         {{"supnum", "vendorno"}, {"name8", "UPPER(supnam)"}});
}

data::TableSchema responseLogSchema()
{
    // The rdname order relies on the road name field of the frame's zlog record. Unlike the wodate
    // order of project, date1 holds the date alone, so entries of one day have equal keys. Since
    // logno is text, 10 sorts before 9 unless the numbers are padded.
    return extendedCallerRecord("zlog",
                                {
                                    FieldDef::character("logno", 10),
                                    FieldDef::date("date"),
                                    FieldDef::character("callinst", 60),
                                    workOrder("wonumber"),
                                    operationCode1("opno"),
                                    operationCode2("opcode"),
                                    FieldDef::character("opdesc", 40),
                                    lastName("lname"),
                                    firstName("fname"),
                                    phone("phone"),
                                    phone("phone2"),
                                    phone("fax"),
                                    companyName("cname"),
                                    FieldDef::character("vendorno", 10),
                                    addressLine("ad1"),
                                    addressLine("ad2"),
                                    FieldDef::date("dated"),
                                },
                                {{"logno", "UPPER(logno)"},
                                 {"date1", "DTOS(date)"},
                                 {"rdname", "UPPER(rdname)"},
                                 {"wonumber", "UPPER(wonumber)"}});
}

data::TableSchema worksheetSchema()
{
    // The five orders are the ones that getdwsws names in its sort buttons, and recnum is also the
    // order it opens in. Its route, road name, section and location columns are not added here, so
    // they must stay in the frame's record. The foreman field has the same 30 characters as
    // foreman in rm3crew and name01 in dwsfmast.
    return extendedCallerRecord("rm3head",
                                {
                                    FieldDef::numeric("recnum", 7),
                                    FieldDef::date("date"),
                                    workOrder("project"),
                                    FieldDef::character("special", 10),
                                    operationCode1("opno"),
                                    operationCode2("workcode"),
                                    FieldDef::character("estnum", 10),
                                    FieldDef::character("logno", 10),
                                    account("account"),
                                    initials("selemp"),
                                    FieldDef::character("foreman", 30),
                                    initials("takeby"),
                                    FieldDef::numeric("vendorno", 7),
                                    companyName("vendnam"),
                                    firstName("fname"),
                                    lastName("lname"),
                                    phone("phone"),
                                    addressLine("ad1"),
                                    addressLine("ad2"),
                                    FieldDef::character("com2", 60),
                                    FieldDef::date("complete"),
                                },
                                {{"recnum", "recnum"},
                                 {"rdname1", "UPPER(rdname)"},
                                 {"project1", "UPPER(project)"},
                                 {"date", "DTOS(date)"},
                                 {"special", "UPPER(special)"}});
}

data::TableSchema projectCodeSchema()
{
    // The project column holds a work order number and takes its width from workOrder. The four
    // structure columns share one width, so a number of any kind fits its field whole.
    return familyTableSchema("rm3code", "Project codes",
                                         {
                                             FieldDef::character("special", 10),
                                             FieldDef::character("desc", 40),
                                             FieldDef::date("date"),
                                             workOrder("project"),
                                             structureNumber("sign_no"),
                                             structureNumber("culv_no"),
                                             structureNumber("bridge"),
                                             structureNumber("guard_no"),
                                         },
                                         {{"special", "UPPER(special)"}, {"desc", "UPPER(desc)"}});
}

data::TableSchema budgetAccountSchema()
{
    // Fourteen positions with two decimals leave eleven digits before the point, up to
    // 99999999999.99. The name unencumber uses all ten characters that a dBase field name may
    // have, so it cannot be lengthened.
    return familyTableSchema("buexp", "Budget expenditure accounts",
                                         {
                                             account("code"),
                                             FieldDef::character("desc", 40),
                                             FieldDef::character("fund", 20),
                                             FieldDef::numeric("unencumber", 14, 2),
                                             FieldDef::character("acode", 1),
                                         },
                                         {{"code", "UPPER(code)"}});
}

data::TableSchema payTypeSchema()
{
    // The regact and otact fields have the same names and width here as in moptab and dwsfmast, so
    // a pay type's accounts can be carried into either kind of record without being cut.
    return familyTableSchema("paytab", "Pay types",
                                         {
                                             payType("code"),
                                             FieldDef::character("descript", 40),
                                             account("regact"),
                                             account("otact"),
                                             FieldDef::character("costcat", 10),
                                         },
                                         {{"code", "UPPER(code)"}});
}

data::TableSchema crewSchema()
{
    // The crew and foreman widths repeat those in dwsfmast and rm3head by hand, with no shared
    // helper to keep them equal.
    return familyTableSchema("rm3crew", "Crews",
                                         {
                                             FieldDef::character("crew", 10),
                                             FieldDef::character("desc", 40),
                                             FieldDef::character("foreman", 30),
                                         },
                                         {{"crew", "UPPER(crew)"}});
}

// With an empty list of orders there is no tag to sort by, so a list over this table shows the
// records as stored. A sort button for users would first need an order added here.
data::TableSchema userSchema()
{
    // The family's user table may hold more (a sign-in secret among them); nothing here reads it.
    return familyTableSchema("zuser", "Users",
                                         {
                                             FieldDef::character("id", 20),
                                             FieldDef::character("lastname", 25),
                                             FieldDef::character("firstname", 20),
                                         },
                                         {});
}

data::TableSchema constituentSchema()
{
    // IWORK indexes the telephone number as stored text, punctuation included, so (555) 123-4567
    // and 555-123-4567 sort far apart. The tag name8 also exists in the vendor table with the same
    // key, but each belongs to its own table.
    return extendedCallerRecord("zname",
                                {
                                    lastName("lname"),
                                    firstName("fname"),
                                    companyName("supnam"),
                                    phone("wphone"),
                                    FieldDef::character("vendorno", 10),
                                    phone("hphone"),
                                    phone("fax"),
                                    email("email"),
                                },
                                {{"CLNAME", "UPPER(lname)"}, {"IWORK", "wphone"}, {"name8", "UPPER(supnam)"}});
}

std::vector<data::TableSchema> workTableSchemas()
{
    // A new schema function takes effect only once it is called here, because registerTables walks
    // this list and nothing else.
    return {workCodeSchema(),     employeeSchema(),      workOrderSchema(), vendorSchema(),
            responseLogSchema(),  worksheetSchema(),     projectCodeSchema(), budgetAccountSchema(),
            payTypeSchema(),      crewSchema(),          userSchema(),      constituentSchema()};
}

void registerTables()
{
    auto& catalog = data::TableCatalog::instance();
    // The loop keeps the returned vector alive until it ends, and the non-const reference lets
    // each schema be moved out of it instead of copied. Each schema is left moved-from, so it must
    // not be read after the add.
    for (data::TableSchema& s : workTableSchemas())
        catalog.add(std::move(s));
}

} // namespace work
