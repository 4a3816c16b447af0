#pragma once
// What the main menu nrxhv9_main offers: the top-level screens by group, as the subsystems
// declared them in the screen registry. The start form shows the same groups.

#include <QString>
#include <vector>

namespace frame::shell {

struct ScreenItem {
    QString id;        // the screen registry's id
    QString caption;
};

struct ScreenGroup {
    QString menuTitle;   // with its access-key marker, e.g. "&Crashes"
    QString heading;     // on the start form
    std::vector<ScreenItem> screens;
};

std::vector<ScreenGroup> screenGroups();
// The caption an id has in the groups; the id itself when it is not listed.
QString defaultCaption(const QString& id);

// `caption` with an access-key marker before the first letter not in `used` (word starts
// first, then any letter), which is added to `used`; the caption unmarked when every letter
// is taken.
QString withAccessKey(const QString& caption, QString& used);

// The screens the standard toolbar carries, in menu order.
std::vector<QString> toolbarScreens();

} // namespace frame::shell
