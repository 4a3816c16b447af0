// The crash screens' dispatcher: every case and what it leaves to the fallback notice.
#include "crashes/nrxhpop.h"

#include <gtest/gtest.h>

namespace {

// The pick-list a target opens, "" when no case serves it.
QString listFor(const QString& target, bool exact = false)
{
    const forms::Dispatcher& d = crashes::nrxhpop();
    const int i = d.match(target, exact);
    return i < 0 ? QString() : d.cases()[size_t(i)].action.pickList;
}

} // namespace

TEST(Nrxhpop, EveryCaseOpensItsList)
{
    const std::pair<const char*, const char*> cases[] = {
        {"oh1.route", "getroute"},   {"oh1.roadname", "getroad"}, {"oh1.unit", "gettwp"},
        {"oh1.city", "gettname"},    {"roadnameb", "getroad"},    {"roadnamee", "getroad"},
        {"roadnameb6", "getroad"},   {"roadnamee6", "getroad"},   {"brdname7", "getroad"},
        {"erdname7", "getroad"},     {"broute7", "getroute"},     {"eroute7", "getroute"},
        {"btwp7", "gettwp"},         {"etwp7", "gettwp"},         {"UNITB", "gettwp"},
        {"UNITE", "gettwp"},
        // names are compared without regard to case
        {"Oh1.Route", "getroute"},   {"OH1.UNIT", "gettwp"},      {"unitb", "gettwp"},
    };
    for (const auto& [target, list] : cases) {
        EXPECT_EQ(listFor(QString::fromLatin1(target)), QString::fromLatin1(list)) << target;
        EXPECT_EQ(listFor(QString::fromLatin1(target), true), QString::fromLatin1(list)) << target << " (exact)";
    }
}

TEST(Nrxhpop, OtherNamesGetTheFallbackNotice)
{
    // Whole names only: a unit number is no township, a road-condition bound no road name.
    for (const char* target : {"oh1.unit_a", "oh1.unit_b", "oh1.routex", "oh1.cityb", "oh1.weather",
                               "Oh1.Reportno", "Oh1.Oh1day", "roadcb", "roadce", "road", "unitb6",
                               "reportnob", "dateb", "severeb7", "getfile1", ""})
        EXPECT_EQ(listFor(QString::fromLatin1(target)), QString()) << target;
}
