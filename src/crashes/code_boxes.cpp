#include "crashes/code_boxes.h"

#include <QHash>
#include <utility>

namespace crashes {

namespace {

// Box and the crash fields that take its codes.
struct BoxFields { int box; std::initializer_list<const char*> fields; };

const QHash<QString, int>& fieldBoxes()
{
    static const QHash<QString, int> map = [] {
        const BoxFields table[] = {
            {2, {"severe"}},
            {4, {"hitskip"}},
            {61, {"pos_a", "pos_b", "pos_c", "pos_d"}},
            {62, {"safe_a", "safe_b", "safe_c", "safe_d"}},
            {63, {"airbag_a", "airbag_b", "airbag_c", "airbag_d"}},
            {64, {"airbags_a", "airbags_b", "airbags_c", "airbags_d"}},
            {65, {"eject_a", "eject_b", "eject_c", "eject_d"}},
            {66, {"trap_a", "trap_b", "trap_c", "trap_d"}},
            {67, {"injury_a", "injury_b", "injury_c", "injury_d"}},
            {70, {"locnm_a", "locnm_b"}},
            {71, {"type_a", "type_b"}},
            {79, {"preca_a", "preca_b"}},
            {80, {"contc_a", "contc_b"}},
            {81, {"defect_a", "defect_b"}},
            {82, {"soe_a1", "soe_a2", "soe_a3", "soe_a4", "soe_b1", "soe_b2", "soe_b3", "soe_b4"}},
            {83, {"firsthe_a", "firsthe_b", "mosthe_a", "mosthe_b"}},
            {88, {"control_a", "control_b"}},
            {89, {"frdir_a", "todir_a", "frdir_b", "todir_b"}},
            {90, {"cond_a", "cond_b"}},
            {91, {"dui_a", "dui_b"}},
            {92, {"duits_a", "duits_b", "drugts_a", "drugts_b"}},
            {93, {"duitt_a", "duitt_b"}},
            {96, {"drugtt_a", "drugtt_b"}},
            {97, {"drugtr_a1", "drugtr_a2", "drugtr_b1", "drugtr_b2"}},
            {98, {"type_inter"}},
            {99, {"occur"}},
            {100, {"roadcont"}},
            {101, {"roadc_1", "roadc_2"}},
            {105, {"impact"}},
            {106, {"weather"}},
            {107, {"light_1", "light_2"}},
            {108, {"bus"}},
            {109, {"workzone", "workers", "hazmat"}},
            {110, {"typezone"}},
            {111, {"loczone"}},
            {129, {"hazmatre"}},
        };
        QHash<QString, int> m;
        for (const BoxFields& b : table)
            for (const char* f : b.fields)
                m.insert(QStringLiteral("oh1.") + QLatin1String(f), b.box);
        return m;
    }();
    return map;
}

// Tested in this order; the first prefix the name begins with gives the box.
const std::pair<const char*, int> variablePrefixes[] = {
    {"severe", 2},    {"hitskip", 4},    {"pos", 61},       {"safe", 62},     {"airbags", 64},
    {"airbag", 63},   {"eject", 65},     {"trap", 66},      {"injury", 67},   {"locnm", 70},
    {"preca", 79},    {"contc", 80},     {"defect", 81},    {"soe", 82},      {"firsthe", 83},
    {"mosthe", 83},   {"control", 88},   {"frdir", 89},     {"todir", 89},    {"cond", 90},
    {"duits", 92},    {"duitt", 93},     {"dui", 91},       {"drugts", 92},   {"drugtt", 96},
    {"drugtr", 97},   {"type_int", 98},  {"typezone", 110}, {"type", 71},     {"occur", 99},
    {"roadcont", 100}, {"roadc", 101},   {"impact", 105},   {"weather", 106}, {"light", 107},
    {"bus", 108},     {"workzone", 109}, {"loczone", 111},  {"workers", 109}, {"hazmatre", 129},
    {"hazmat", 109},
};

} // namespace

std::optional<int> boxForField(const QString& binding)
{
    const auto it = fieldBoxes().constFind(binding);
    if (it == fieldBoxes().constEnd())
        return std::nullopt;
    return *it;
}

std::optional<int> boxForVariable(const QString& name)
{
    for (const auto& [prefix, box] : variablePrefixes) {
        if (name.startsWith(QLatin1String(prefix), Qt::CaseSensitive))
            return box;
    }
    return std::nullopt;
}

} // namespace crashes
