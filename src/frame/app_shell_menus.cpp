#include "frame/app_shell_menus.h"

namespace frame::shell {

namespace {

std::vector<ScreenGroup> makeGroups()
{
    auto item = [](const char* id, const char* caption) {
        return ScreenItem{QString::fromLatin1(id), QString::fromLatin1(caption)};
    };
    return {
        {QStringLiteral("&Crashes"), QStringLiteral("Crash Records"),
         {item("oh1", "Crash Entry"), item("impoh1", "Import Crash File"), item("oh1sel", "Crash Reports"),
          item("oh1sel2", "Crash Graphs"), item("oh1sum", "Day of Week Graph")}},
        {QStringLiteral("&Roads"), QStringLiteral("Road Network"),
         {item("hxroad", "Road Sections"), item("hxtown", "Townships"), item("rdclass", "Road Classes"),
          item("rdtype", "Surface Types")}},
        {QStringLiteral("R&eports"), QStringLiteral("Road Reports"),
         {item("selrdmast", "Road Section Report"), item("seltown", "Township Report"),
          item("selclass", "Road Class Report"), item("seltype", "Surface Type Report")}},
        {QStringLiteral("&System"), QStringLiteral("System"),
         {item("sysvars", "System Variables"), item("filestat", "Table Listing"), item("tabexport", "Table Export")}},
    };
}

} // namespace

const std::vector<ScreenGroup>& screenGroups()
{
    static const std::vector<ScreenGroup> groups = makeGroups();
    return groups;
}

QString defaultCaption(const QString& id)
{
    for (const ScreenGroup& g : screenGroups())
        for (const ScreenItem& s : g.screens)
            if (s.id == id)
                return s.caption;
    return id;
}

const std::vector<QString>& toolbarScreens()
{
    // The screens of every day's work; the system screens are set up once and stay in the
    // menu and on the start form.
    static const std::vector<QString> ids = {QStringLiteral("oh1"), QStringLiteral("oh1sel"), QStringLiteral("hxroad"),
                                             QStringLiteral("hxtown")};
    return ids;
}

} // namespace frame::shell
