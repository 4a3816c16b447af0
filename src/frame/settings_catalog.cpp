#include "frame/settings_catalog.h"

#include "data/globals.h"

namespace frame {

namespace {

using data::Value;

SettingDef text(const char* name, int width, const QString& value, const char* meaning)
{
    return {QString::fromLatin1(name), Value::Type::Text, width, Value::text(value), QString::fromLatin1(meaning)};
}

// A new installation keeps its tables in the folder "data" under the current folder.
const QString kDefaultDataLocation = QStringLiteral("data\\");

std::vector<SettingDef> makeDefinitions()
{
    std::vector<SettingDef> defs = {
        text("cfsysdrv", 0, {}, "prefix of every program-folder and data-folder path"),
        text("cfi", 45, kDefaultDataLocation, "Data Location, the folder after cfsysdrv"),
    };
    // The folder settings of the family's older programs follow the data location.
    for (const char* older : {"cfb", "cfc", "cfs", "cfg", "cfbu", "cff", "cft", "cfm", "cfv", "cfz"})
        defs.push_back(text(older, 45, kDefaultDataLocation, "folder of an older program of the family"));
    const std::vector<SettingDef> rest = {
        text("cfbakdrv", 45, {}, "backup folder"),
        text("cfsysdir", 0, {}, "folder between cfsysdrv and cfi in customer marker paths"),
        text("cfcompany", 0, {}, "owner name"),
        text("cfaddr1", 0, {}, "owner address, first line"),
        text("cfaddr2", 0, {}, "owner address, second line"),
        text("cfphone", 40, {}, "owner phone"),
        text("cffax", 40, {}, "owner fax"),
        // The maker's contact details on the about box; blank hides each.
        text(kMakerWebSetting, 0, {}, "the maker's web address, opened from the about box"),
        text(kMakerPhoneSetting, 40, {}, "the maker's phone number on the about box"),
        text(kMakerFaxSetting, 40, {}, "the maker's fax number on the about box"),
        // Start-up sets it to today whatever the file holds.
        {QStringLiteral("cfsysdate"), Value::Type::Date, 8, Value::date(QDate()), QStringLiteral("the application's current date")},
        // All blanks: every location.
        text("cfinvloc", 10, QString(10, QLatin1Char(' ')), "the user's inventory location"),
        text("cfmatp", 0, QString::fromLatin1(kCostTableSource), "where material look-ups come from"),
        text("cfeqpp", 0, QString::fromLatin1(kCostTableSource), "where equipment look-ups come from"),
        text("cfbtitle", 15, QString(15, QLatin1Char(' ')), "title of the bonus cost category"),
        text(kPasswordSetting, 0, {}, "salted hash of the access password; empty when none is set"),
        // Blank: the port number of the GPS defaults names the n-th serial port the platform lists.
        text("cfgpsdev", 0, {}, "serial device of the GPS receiver, in place of the port number"),
        text("cfgeourl", 0, QStringLiteral("https://maps.googleapis.com"), "scheme and host of the geocoding service"),
        text("cfgeoprobe", 0, QStringLiteral("www.google.com"), "host the reachability test asks about"),
    };
    defs.insert(defs.end(), rest.begin(), rest.end());
    return defs;
}

} // namespace

const std::vector<SettingDef>& settingDefinitions()
{
    static const std::vector<SettingDef> defs = makeDefinitions();
    return defs;
}

const SettingDef* findSetting(const QString& name)
{
    for (const SettingDef& d : settingDefinitions())
        if (d.name.compare(name, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

void applySettingDefaults(data::Globals& globals)
{
    for (const SettingDef& d : settingDefinitions()) {
        const auto current = globals.find(d.name);
        if (!current || current->type() != d.type)
            globals.set(d.name, d.defaultValue);
    }
}

} // namespace frame
