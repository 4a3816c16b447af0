#include "roads/road_selection_lookup.h"

namespace roads {

const forms::Dispatcher& poproadr()
{
    using namespace forms;
    auto names = [](std::initializer_list<const char*> list) {
        std::vector<NameTest> tests;
        for (const char* n : list)
            tests.push_back(plain(QString::fromLatin1(n)));
        return tests;
    };
    static const Dispatcher d(QStringLiteral("poproadr"), {
        {names({"unitb2", "unite2", "btwp7", "etwp7"}), openList(QStringLiteral("gettwp"))},
        {names({"roadnameb2", "roadnamee2", "brdname7", "erdname7"}), openList(QStringLiteral("getroad"))},
        {names({"routeb2", "routee2", "broute7", "eroute7"}), openList(QStringLiteral("getroute"))},
        {names({"loccodb2", "loccode2", "bloc7", "eloc7"}), openList(QStringLiteral("getrdsec"))},
        {names({"srouteb2", "sroutee2", "bsnroute7", "esnroute7"}), openList(QStringLiteral("getsnrte"))},
        {names({"classb2", "classe2"}), openList(QStringLiteral("getclass"))},
        {names({"typeb2", "typee2"}), openList(QStringLiteral("gettype"))},
    });
    return d;
}

} // namespace roads
