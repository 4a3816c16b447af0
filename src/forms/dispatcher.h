#pragma once
// Lookup dispatchers: which pick-list (or numbering routine) serves a lookup target.
//
// How a dispatcher is described. A dispatcher is a name and an ordered table of cases; the
// first case with a passing name test decides, and a target that no case takes gets
// "Popup selection is not available for this field". Write it as data, one line per row of
// its table:
//
//     const forms::Dispatcher& poptown() {
//         using namespace forms;
//         static const Dispatcher d("poptown", {
//             {{plain("town.city")}, openList("getcity", fileCheck("mail", "Mail Routes File not found"))},
//             {{plain("rm3head.city"), plain("rm3head.cityb")}, openList("getcity")},   // several names, one action
//             {{exact("rm3det.mat1")}, bySetting("cfmatp", "Cost Table File", "getmat", "getmatgp")},
//             {{stem("unit", 1), stem("unit", 2), stem("twp", 2)}, openList("gettwp")},
//             {{plain("culvert.culv_no")}, runRoutine(culvass)},
//         });
//         return d;
//     }
//
// and call it from the screen's lookup: `poptown().run(context)`. The run remembers the
// selected table and selects it again on every way out; it makes the case's file check first
// (the table file in the data folder; when missing, the case's notice and nothing else); it
// opens the list by its registered name (PickListRegistry) modally and waits for it; a list
// not (yet) registered is answered like an unknown field. A case whose action depends on run
// time state (a setting, `which_str`) gives a chooser instead (bySetting, or any function
// returning the action). Check a new dispatcher with findShadowedCases() (description_check.h).

#include "forms/lookup_context.h"
#include "forms/name_test.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace forms {

// A table file that must exist in the data folder before the case may act.
struct FileCheck {
    QString file;   // table file name as the dispatcher lists it ("mail", "sign")
    QString notice; // shown when it is missing ("Mail Routes File not found")
};

inline FileCheck fileCheck(const QString& file, const QString& notice) { return {file, notice}; }

struct DispatchAction {
    QString pickList;                              // open this list...
    std::function<void(LookupContext&)> routine;   // ...or run this routine
    std::optional<FileCheck> check;                // made before either

    bool isNothing() const { return pickList.isEmpty() && !routine; }
};

inline DispatchAction openList(const QString& name, std::optional<FileCheck> check = {})
{
    return {name, {}, std::move(check)};
}
inline DispatchAction runRoutine(std::function<void(LookupContext&)> routine, std::optional<FileCheck> check = {})
{
    return {{}, std::move(routine), std::move(check)};
}
// A case that matched and does nothing, silently (the "stru" row for an unknown kind).
inline DispatchAction doNothing() { return {}; }

using ActionChooser = std::function<DispatchAction(const LookupContext&)>;

struct DispatchCase {
    std::vector<NameTest> tests; // any one that passes takes the case
    DispatchAction action;
    ActionChooser choose;        // when set, decides the action at run time instead

    DispatchCase(std::vector<NameTest> t, DispatchAction a) : tests(std::move(t)), action(std::move(a)) {}
    DispatchCase(std::vector<NameTest> t, ActionChooser c) : tests(std::move(t)), choose(std::move(c)) {}
};

// `ifList` when the setting passes a plain test against `value`, else `elseList`.
ActionChooser bySetting(const QString& setting, const QString& value, const QString& ifList,
                        const QString& elseList, std::optional<FileCheck> check = {});

// Opens a pick-list by name for a lookup; the default runs the registered list modally.
using PickListOpener = std::function<void(const QString& name, LookupContext&)>;

struct DispatchResult {
    enum class Kind { OpenedList, RanRoutine, FileMissing, NotAvailable, Nothing };
    Kind kind = Kind::NotAvailable;
    QString pickList; // for OpenedList
    int caseIndex = -1;
};

inline const QString kPopupNotAvailable = QStringLiteral("Popup selection is not available for this field");

class Dispatcher {
public:
    Dispatcher(QString name, std::vector<DispatchCase> cases);

    const QString& name() const { return name_; }
    const std::vector<DispatchCase>& cases() const { return cases_; }

    // The index of the first case that takes `popfield`, -1 when none does.
    int match(const QString& popfield, bool exactComparison) const;
    // One lookup: see the note at the top. `opener` replaces the modal run (tests).
    DispatchResult run(LookupContext& context, const PickListOpener& opener = {}) const;

private:
    QString name_;
    std::vector<DispatchCase> cases_;
};

// Whether a table file exists in the data folder, by the presence-test rule (cfsysdrv, cfi and
// the file name as they stand, the table extension added).
bool tableFilePresent(const data::Globals& globals, const QString& file);

} // namespace forms
