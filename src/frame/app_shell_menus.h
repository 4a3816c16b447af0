#pragma once
// What the main menu nrxhv9_main offers: the top-level screens by group, with the caption an
// entry has until its screen is registered (the registry's caption wins then). The start
// form shows the same groups.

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

const std::vector<ScreenGroup>& screenGroups();
// The caption an id has in the groups; the id itself when it is not listed.
QString defaultCaption(const QString& id);

// The screens the standard toolbar carries.
const std::vector<QString>& toolbarScreens();

} // namespace frame::shell
