#pragma once
// Every global setting (names beginning "cf") with its type, its width and its default, in
// one table. Start-up gives each setting its default when the settings file does not hold
// it; screens read the widths from here.

#include "data/value.h"

#include <QString>
#include <vector>

namespace data { class Globals; }

namespace frame {

struct SettingDef {
    QString name;               // lower case, as the screens bind it
    data::Value::Type type;     // Text, Number, Date or Logical
    int width;                  // longest text a screen lets the user enter; 0: no limit
    data::Value defaultValue;
    QString meaning;
};

// The settings in the order the settings file lists them.
const std::vector<SettingDef>& settingDefinitions();
// Without regard to case; nullptr for a setting the program does not know.
const SettingDef* findSetting(const QString& name);

// Gives every known setting that `globals` lacks, or holds with another type, its default.
void applySettingDefaults(data::Globals& globals);

// The setting that keeps the access password's salted hash (empty: no password set).
inline constexpr const char* kPasswordSetting = "cfpwhash";
// The maker's web address, phone and fax shown on the about box (blank: not shown).
inline constexpr const char* kMakerWebSetting = "cfmakerweb";
inline constexpr const char* kMakerPhoneSetting = "cfmakerphone";
inline constexpr const char* kMakerFaxSetting = "cfmakerfax";
// The text of cfmatp/cfeqpp that selects the cost-table lists.
inline constexpr const char* kCostTableSource = "Cost Table File";

} // namespace frame
