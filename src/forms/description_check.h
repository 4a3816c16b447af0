#pragma once
// Checks of list and dispatcher descriptions. The one fault that order-sensitive tables
// invite: a listed name that an earlier test already takes, so that it never decides
// (`rm3det.mat1` listed before `rm3det.mat1loc`, or a stem before an exact name it covers).
// Shadowing between tests with the same outcome is harmless and not reported.

#include "forms/dispatcher.h"
#include "forms/pick_list.h"

#include <QString>
#include <QStringList>

namespace forms {

// One message per shadowed test: "gettwp block 2: `oh1.unitx` is taken by `oh1.unit` listed before it".
QStringList findShadowedNames(const PickListDescription& description);
QStringList findShadowedCases(const Dispatcher& dispatcher);

// Shadowed names and the plain faults of a description: no key, no table, no columns,
// an unknown sibling list.
QStringList checkPickList(const PickListDescription& description);
// checkPickList over every registered list.
QStringList checkRegisteredPickLists();

} // namespace forms
