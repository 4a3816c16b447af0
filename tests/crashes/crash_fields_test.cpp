// The crash record's fields against the OH-1 form's layout: every name, type, width and box.
#include "crashes/crash_fields.h"
#include "crashes/crash_tables.h"

#include <gtest/gtest.h>

#include <QSet>

using crashes::CrashPage;
using dbf::FieldType;

namespace {

struct Expected {
    const char* name;
    char type;
    int width;
    int decimals;
    int box;
};

// Crash level, as the form lists it.
const Expected crashLevel[] = {
    {"reportno", 'C', 14, 0, 0},   {"hpreccnt", 'N', 3, 0, 0},    {"severe", 'C', 1, 0, 2},
    {"hitskip", 'C', 2, 0, 4},     {"agent", 'C', 6, 0, 0},       {"veped", 'N', 2, 0, 0},
    {"oh1date", 'D', 8, 0, 0},     {"oh1day", 'C', 3, 0, 0},      {"oh1time", 'C', 4, 0, 0},
    {"unit", 'C', 3, 0, 0},        {"city", 'C', 30, 0, 0},       {"latitude", 'N', 20, 8, 0},
    {"longitude", 'N', 20, 8, 0},  {"roadname", 'C', 32, 0, 0},   {"route", 'C', 7, 0, 0},
    {"dir1", 'C', 2, 0, 0},        {"dir2", 'C', 2, 0, 0},        {"distfeet", 'N', 10, 2, 0},
    {"distmiles", 'N', 8, 4, 0},   {"distref", 'C', 32, 0, 0},    {"loccode", 'C', 15, 0, 0},
    {"type_inter", 'C', 2, 0, 98}, {"occur", 'C', 2, 0, 99},      {"roadcont", 'C', 2, 0, 100},
    {"roadc_1", 'C', 2, 0, 101},   {"roadc_2", 'C', 2, 0, 101},   {"impact", 'C', 2, 0, 105},
    {"weather", 'C', 2, 0, 106},   {"light_1", 'C', 1, 0, 107},   {"light_2", 'C', 1, 0, 107},
    {"bus", 'C', 2, 0, 108},       {"workzone", 'C', 2, 0, 109},  {"typezone", 'C', 2, 0, 110},
    {"loczone", 'C', 2, 0, 111},   {"workers", 'C', 2, 0, 109},   {"hazmat", 'C', 2, 0, 109},
    {"hazmatre", 'C', 2, 0, 129},
};

// Per unit: the stem, with "_a"/"_b" (or "_a1".."_b4" for the numbered ones).
const Expected unitFields[] = {
    {"unit_", 'C', 2, 0, 0},    {"locnm_", 'C', 2, 0, 70},  {"type_", 'C', 2, 0, 71},
    {"preca_", 'C', 2, 0, 79},  {"contc_", 'C', 2, 0, 80},  {"defect_", 'C', 2, 0, 81},
    {"control_", 'C', 2, 0, 88}, {"frdir_", 'C', 2, 0, 89}, {"todir_", 'C', 2, 0, 89},
    {"firsthe_", 'C', 2, 0, 83}, {"mosthe_", 'C', 2, 0, 83}, {"loc_", 'C', 2, 0, 0},
    {"age_", 'N', 3, 0, 0},     {"dob_", 'D', 8, 0, 0},     {"sex_", 'C', 1, 0, 0},
    {"off_", 'C', 20, 0, 0},    {"offdes_", 'C', 30, 0, 0}, {"duits_", 'C', 2, 0, 92},
    {"duitt_", 'C', 2, 0, 93},  {"duitr_", 'N', 5, 3, 0},   {"cond_", 'C', 2, 0, 90},
    {"dui_", 'C', 1, 0, 91},    {"drugts_", 'C', 2, 0, 92}, {"drugtt_", 'C', 2, 0, 96},
};
const Expected numberedUnitFields[] = {{"soe_", 'C', 2, 0, 82}};   // 1 to 4
const Expected pairedUnitFields[] = {{"drugtr_", 'C', 2, 0, 97}};  // 1 and 2

// Per slot A to D.
const Expected slotFields[] = {
    {"injury_", 'C', 2, 0, 67}, {"safe_", 'C', 2, 0, 62},   {"pos_", 'C', 2, 0, 61},
    {"eject_", 'C', 2, 0, 65},  {"trap_", 'C', 2, 0, 66},   {"airbag_", 'C', 2, 0, 63},
    {"airbags_", 'C', 2, 0, 64},
};

std::vector<Expected> expectedFormFields()
{
    std::vector<Expected> out(std::begin(crashLevel), std::end(crashLevel));
    static std::vector<std::string> names; // keeps the generated names alive
    names.reserve(200);
    auto push = [&](const Expected& e, const std::string& name) {
        names.push_back(name);
        Expected copy = e;
        copy.name = names.back().c_str();
        out.push_back(copy);
    };
    for (const char* x : {"a", "b"}) {
        for (const Expected& e : unitFields)
            push(e, std::string(e.name) + x);
        for (int n = 1; n <= 4; ++n)
            push(numberedUnitFields[0], std::string("soe_") + x + std::to_string(n));
        for (int n = 1; n <= 2; ++n)
            push(pairedUnitFields[0], std::string("drugtr_") + x + std::to_string(n));
    }
    for (const Expected& e : slotFields)
        for (const char* x : {"a", "b", "c", "d"})
            push(e, std::string(e.name) + x);
    out.push_back({"notes", 'M', 4, 0, 0});
    return out;
}

} // namespace

TEST(CrashFields, EveryFieldOfTheFormAtItsTypeWidthAndBox)
{
    const auto expected = expectedFormFields();
    ASSERT_EQ(expected.size(), 126u);
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        const crashes::CrashField* f = crashes::findCrashField(QString::fromLatin1(e.name));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(char(f->type), e.type);
        EXPECT_EQ(f->width, e.width);
        EXPECT_EQ(f->decimals, e.decimals);
        EXPECT_EQ(f->box, e.box);
        EXPECT_FALSE(f->importOnly);
    }
}

TEST(CrashFields, TheFormFieldsAndTheImportFieldsAreAllThereIs)
{
    int form = 0, imported = 0;
    QSet<QString> names;
    for (const auto& f : crashes::crashFields()) {
        EXPECT_FALSE(names.contains(f.name)) << f.name.toStdString();
        names.insert(f.name);
        EXPECT_LE(f.name.size(), 10) << f.name.toStdString();
        (f.importOnly ? imported : form)++;
    }
    EXPECT_EQ(form, 126);
    EXPECT_EQ(imported, 23);
    // What the state's file carries beyond the form's boxes.
    for (const char* stem : {"occ_", "ins_", "tow_", "dam_", "dams_", "speed_", "action_", "ptoi_", "trktp_",
                             "trkcls_", "transpt_"})
        for (const char* x : {"a", "b"})
            EXPECT_TRUE(names.contains(QString::fromLatin1(stem) + QLatin1String(x))) << stem << x;
    EXPECT_TRUE(names.contains(QStringLiteral("postspd")));
}

TEST(CrashFields, PagesHoldTheFieldsTheEntryScreenShows)
{
    // 33 on page 1, 43 on page 2, 28 on page 3 (besides the alcohol test status, which page 3
    // shows again), the notes; 21 form fields on no page.
    int counts[5] = {};
    for (const auto& f : crashes::crashFields())
        if (!f.importOnly)
            counts[int(f.page)]++;
    EXPECT_EQ(counts[int(CrashPage::Page1)], 33);
    EXPECT_EQ(counts[int(CrashPage::Page2)], 43);
    EXPECT_EQ(counts[int(CrashPage::Page3)], 28);
    EXPECT_EQ(counts[int(CrashPage::Notes)], 1);
    EXPECT_EQ(counts[int(CrashPage::Hidden)], 21);
    EXPECT_EQ(crashes::findCrashField(QStringLiteral("hazmat"))->page, CrashPage::Page2);
    EXPECT_EQ(crashes::findCrashField(QStringLiteral("dui_b"))->page, CrashPage::Page3);
    EXPECT_EQ(crashes::findCrashField(QStringLiteral("airbags_c"))->page, CrashPage::Hidden);
}

TEST(CrashFields, CaptionsOfTheFormAsTheScreenWritesThem)
{
    const std::pair<const char*, const char*> cases[] = {
        {"reportno", "Local Report #"},        {"veped", "# Units"},
        {"unit", "City/Township"},             {"city", "City/Township Name"},
        {"distfeet", "Dist. In Feet:"},        {"distmiles", "Dist. In Miles:"},
        {"occur", "Location-First"},           {"unit_a", "Unit A:"},
        {"unit_b", "Unit-B:"},                 {"age_b", "Age-B:"},
        {"offdes_a", "Offense Desc.-A:"},      {"off_b", "Offense Charged-B:"},
        {"dui_a", "Alcohol/Drugs?"},           {"hazmat", "Haz Mats Placard"},
    };
    for (const auto& [name, label] : cases)
        EXPECT_EQ(crashes::findCrashField(QString::fromLatin1(name))->label, QString::fromLatin1(label)) << name;
}

TEST(CrashFields, UpperCaseTextFields)
{
    for (const char* name : {"reportno", "agent", "unit", "unit_a", "unit_b", "sex_a", "sex_b"})
        EXPECT_TRUE(crashes::findCrashField(QString::fromLatin1(name))->upper) << name;
    for (const char* name : {"city", "roadname", "route", "distref", "off_a", "offdes_b"})
        EXPECT_FALSE(crashes::findCrashField(QString::fromLatin1(name))->upper) << name;
}

TEST(CrashFields, DuplicatedAndZeroPaddedLists)
{
    const QStringList& dup = crashes::duplicatedFields();
    EXPECT_EQ(dup.size(), 38);
    EXPECT_EQ(dup.first(), QStringLiteral("reportno"));
    EXPECT_EQ(dup.last(), QStringLiteral("unit_b"));
    EXPECT_FALSE(dup.contains(QStringLiteral("city")));
    EXPECT_FALSE(dup.contains(QStringLiteral("notes")));
    const QStringList& pad = crashes::zeroPaddedCodeFields();
    EXPECT_EQ(pad.size(), 34);
    for (const QString& n : dup + pad)
        EXPECT_NE(crashes::findCrashField(n), nullptr) << n.toStdString();
}

TEST(CrashTables, SchemasAndOrders)
{
    const data::TableSchema s = crashes::crashSchema();
    EXPECT_EQ(s.name, QStringLiteral("oh1"));
    EXPECT_EQ(s.fields.size(), crashes::crashFields().size());
    for (const char* tag : {"oh1date", "roadname", "route", "unit", "reportno", "agent"})
        EXPECT_NE(s.findOrder(QString::fromLatin1(tag)), nullptr) << tag;
    const data::TableSchema o = crashes::codeListSchema();
    EXPECT_EQ(o.name, QStringLiteral("oh1opt"));
    ASSERT_EQ(o.fields.size(), 4u);
    EXPECT_EQ(o.fields[1].name, "option");
    EXPECT_EQ(o.fields[1].length, 2);
    EXPECT_TRUE(o.orders.empty());
    EXPECT_EQ(o.seedFile, QStringLiteral("crashes/oh1opt.tsv"));
}
