// Which box a picker lists, from its binding.
#include "crashes/code_boxes.h"

#include <gtest/gtest.h>

namespace {

struct BoxCase { const char* name; int box; }; // box 0: none, every row is listed

} // namespace

TEST(CodeBoxes, CrashFieldBindingsMatchWholeNamesWithTheirCase)
{
    const BoxCase cases[] = {
        {"oh1.severe", 2},      {"oh1.hitskip", 4},    {"oh1.pos_d", 61},      {"oh1.safe_c", 62},
        {"oh1.airbag_a", 63},   {"oh1.airbags_a", 64}, {"oh1.eject_b", 65},    {"oh1.trap_d", 66},
        {"oh1.injury_c", 67},   {"oh1.locnm_b", 70},   {"oh1.type_a", 71},     {"oh1.preca_b", 79},
        {"oh1.contc_a", 80},    {"oh1.defect_b", 81},  {"oh1.soe_b4", 82},     {"oh1.mosthe_b", 83},
        {"oh1.control_a", 88},  {"oh1.todir_b", 89},   {"oh1.cond_b", 90},     {"oh1.dui_a", 91},
        {"oh1.drugts_b", 92},   {"oh1.duits_a", 92},   {"oh1.duitt_b", 93},    {"oh1.drugtt_a", 96},
        {"oh1.drugtr_b2", 97},  {"oh1.type_inter", 98}, {"oh1.occur", 99},     {"oh1.roadcont", 100},
        {"oh1.roadc_2", 101},   {"oh1.impact", 105},   {"oh1.weather", 106},   {"oh1.light_2", 107},
        {"oh1.bus", 108},       {"oh1.workers", 109},  {"oh1.hazmat", 109},    {"oh1.typezone", 110},
        {"oh1.loczone", 111},   {"oh1.hazmatre", 129},
        // not a mapped name: letter case, another field, a prefix of a name, no alias
        {"Oh1.Severe", 0},      {"OH1.WEATHER", 0},    {"oh1.unit", 0},        {"oh1.soe_a", 0},
        {"severe", 0},          {"oh1.severe ", 0},    {"", 0},
    };
    for (const BoxCase& c : cases) {
        const auto box = crashes::boxForField(QString::fromLatin1(c.name));
        EXPECT_EQ(box.value_or(0), c.box) << c.name;
    }
}

TEST(CodeBoxes, CriteriaVariablesTakeTheFirstPrefixTheyBeginWith)
{
    const BoxCase cases[] = {
        // the variables the selection screens and the browse dialog bind
        {"severeb", 2},      {"severee7", 2},     {"weatherb", 106},  {"weathere", 106},
        {"roadcb", 101},     {"roadce", 101},     {"lightb", 107},    {"lighte", 107},
        {"type_interb", 98}, {"type_intere", 98}, {"duib", 91},       {"duie7", 91},
        {"soeb", 82},        {"soee", 82},        {"contcb", 80},     {"contce", 80},
        {"typeb", 71},       {"typee", 71},
        // a longer prefix stands before the shorter one it begins with
        {"typezoneX", 110},  {"roadcont1", 100},  {"airbagsb", 64},   {"airbagb", 63},
        {"hazmatreb", 129},  {"hazmatb", 109},    {"duitsb", 92},     {"duittb", 93},
        {"drugtsb", 92},     {"injuryb", 67},     {"defecte", 81},
        // shorter than every prefix it starts, or no prefix at all, or another case
        {"ty", 0},           {"du", 0},           {"road", 0},        {"Severeb", 0},
        {"reportnob", 0},    {"UNITB", 0},        {"", 0},
    };
    for (const BoxCase& c : cases) {
        const auto box = crashes::boxForVariable(QString::fromLatin1(c.name));
        EXPECT_EQ(box.value_or(0), c.box) << c.name;
    }
}
