#pragma once
// Pick-lists: modal lookup lists over one table that hand the chosen row back to the target.
//
// How a pick-list is described. A list is data, not a dialog: fill a PickListDescription and
// register it by name, from the owning subsystem's registration function (called by main and
// by that subsystem's tests; static libraries drop self-registering objects):
//
//     PickListDescription d;
//     d.name = "gettwp";                       // the name dispatchers open it by
//     d.caption = d.heading = "Select Township";
//     d.table = {"town", "town", "tname", ""};  // alias, file, order tag, fixed filter
//     d.key = "unit";                          // the column handed back
//     d.columns = {{"unit", "Township", 70}, {"tname", "", 260}, {"city", "City", 150}};
//     d.handBack.keyRules = {                  // block 1, first match wins
//         assignVariable(stem("unit", 1)), assignVariable(stem("twp", 2)),
//     };
//     d.handBack.fallback = Fallback::WriteField;   // any other target: the field it names
//     d.handBack.companions = {                     // block 2, first match wins
//         {plain("oh1.unit"), {fill("city", "tname")}},
//         {plain("mail.twp"), {fill("city", "city"), fill("state", "state"), fill("zip", "zip")}},
//     };
//     PickListRegistry::instance().add(d);
//
// The variants are settings of the same description:
// - sort-order siblings: sortButtons, each with the order it shows; a button naming another
//   list (sibling) closes this list and opens that one on the same target;
// - the sign code-table lists (inverted block 1): keyRules writeField(plain(name)) for the
//   names they know, fallback AssignVariable;
// - the work-code lists: keyRules with side assignments (partner variables), a rule whose
//   action is None for "dflt" with its two side variables, fallback None, and companions that
//   write both codes;
// - companion fills copy Always, WhenSourceNotBlank (text not blank, number > 0) or
//   WhenTargetBlank; a fill may compute its value (compute) or apply only when a condition
//   holds (when: the owner rule on cfcompany); setVariable() fills a side variable instead of
//   a field, and a block-2 case may be a stem test ("dsup" at 1) like any name test;
// - a list's own way of writing for some names: a KeyRule with `custom`;
// - a row filter that reads a setting when the list opens (rowFilter: the application letter),
//   read-only fields computed when it opens (infoFields: the bonus title), and a list that may
//   read no column but those it shows (readsOnlyShownColumns: a table that may hold
//   credentials);
// - a filter bound to the caller's current record (rowFilter reading the caller's set) that is
//   applied again whenever the list becomes active (refilterOnActivate: the maintenance records
//   of the caller's sign);
// - what a description cannot say as data, as hooks: buttons of the list's own (actions: adding
//   a new row with its prefill) and a right-click on a row (rowAction: editing that row), over a
//   table the list opens for writing (writesOwnTable); buttons that change which rows it shows
//   (rowsButtons: the user's own location or all) and a list that opens maximised.
// Block 1 writes the key into a field only where the field can hold its kind: a company name
// is not forced into a numeric field when the case of block 2 for that target then writes the
// field itself (the number); anywhere else the refusal stands and is shown.
// A fill's target without a point is a field of the target's own record (the alias of
// `popfield`); "alias.field" names another open table. Values are cut to the target field's
// width; a target that names nothing open is not written. Check every registered description
// with findShadowedNames() (description_check.h); the hand-back runs without a window
// (hand_back.h), the list itself through runPickList() (pick_list_runner.h).

#include "forms/name_test.h"

#include "data/value.h"
#include "data/workspace.h"

#include <QString>
#include <functional>

class QWidget;
#include <vector>

namespace data {
class Cursor;
class Globals;
} // namespace data

namespace forms {

class HandBackJournal;
class PickListSession;
struct LookupContext;

struct PickColumn {
    QString field;
    QString label; // heading above the column; may be empty where the list shows none
    int width = 100; // pixels
};

// What a hand-back sees: the target, the chosen row (the current record of the list's cursor)
// and the caller's set. `journal` keeps what each write replaced, so that a refused write puts
// back what the hand-back had written before it (runHandBack sets it).
struct HandBackContext {
    QString popfield;
    data::Cursor& row;
    data::Workspace& workspace;
    data::Globals& globals;
    HandBackJournal* journal = nullptr;
    const std::vector<PickColumn>* readable = nullptr; // when set, the only columns column() reads

    bool exact() const { return workspace.exact(); }
    // The alias part of the target ("oh1" of "oh1.unit"); empty for a variable name.
    QString targetAlias() const;
    // A column of the chosen row; throws DataError(UnknownName) for an unknown column, and for
    // one outside `readable` when that is set.
    data::Value column(const QString& name) const;
};

struct SortButton {
    QString caption;
    QString order;   // the order this button shows
    QString sibling; // empty: re-sort this list in place; else close and open this list
};

enum class CopyMode { Always, WhenSourceNotBlank, WhenTargetBlank };
// How a text counts as blank in a copy condition: all blanks (the rule), or by the single-blank
// comparison that some lists make (first character blank unless exact comparison is on).
enum class BlankTest { AllBlanks, SingleBlank };

struct CompanionFill {
    QString target; // field of the target's record, or "alias.field"
    QString source; // column of the chosen row (unused when compute is set)
    CopyMode mode = CopyMode::Always;
    BlankTest blank = BlankTest::AllBlanks;
    std::function<data::Value(const HandBackContext&)> compute; // the value, when not a plain column
    std::function<bool(const HandBackContext&)> when;           // extra condition, e.g. the owner rule
    bool toVariable = false; // target names a declared variable (a side variable), not a field
};

inline CompanionFill fill(const QString& target, const QString& source, CopyMode mode = CopyMode::Always)
{
    return {target, source, mode, BlankTest::AllBlanks, {}, {}, false};
}
// The side variable gets the column, always; undeclared, it is not created.
inline CompanionFill setVariable(const QString& variable, const QString& source)
{
    return {variable, source, CopyMode::Always, BlankTest::AllBlanks, {}, {}, true};
}
// The field gets a fixed value, always ("LABOR").
inline CompanionFill fillConstant(const QString& target, const data::Value& value)
{
    return {target, {}, CopyMode::Always, BlankTest::AllBlanks, [value](const HandBackContext&) { return value; }, {},
            false};
}

struct CompanionCase {
    NameTest test;
    std::vector<CompanionFill> fills;
};

struct SideAssignment {
    QString variable;
    QString source; // column of the chosen row
};

struct KeyRule {
    enum class Action { AssignVariable, WriteField, None };
    NameTest test;
    Action action = Action::AssignVariable;
    QString column;                      // handed back instead of the list's key when set
    std::vector<SideAssignment> side;    // partner variables assigned as well
    std::function<void(HandBackContext&)> custom; // a list's own way; runs instead of `action`
};

inline KeyRule assignVariable(const NameTest& test, const QString& column = {}, std::vector<SideAssignment> side = {})
{
    return {test, KeyRule::Action::AssignVariable, column, std::move(side), {}};
}
inline KeyRule writeField(const NameTest& test, const QString& column = {})
{
    return {test, KeyRule::Action::WriteField, column, {}, {}};
}

// What block 1 does with a target that no key rule takes.
enum class Fallback { WriteField, AssignVariable, None };

struct HandBackRules {
    std::vector<KeyRule> keyRules;         // block 1, first match wins
    Fallback fallback = Fallback::WriteField;
    std::vector<CompanionCase> companions; // block 2, first match wins
};

// A read-only field of the list's window whose text is computed when the list opens; the
// variable of the same name gets that text when the asking screen has declared it.
struct InfoField {
    QString name; // object name of the field and name of its variable ("BONUSTITLE")
    std::function<QString(const data::Globals&)> text;
};

// A button of the list's own beside its sort buttons ("Add NEW Sign"). It runs with the list
// open, its table current and the highlighted row its current record; it returns true when it
// has done the list's work (the list then closes), false to leave the list open, showing its
// table as it now is.
struct PickListAction {
    QString caption;
    std::function<bool(PickListSession& session, QWidget* window)> run;
};

// A button that changes which rows the list shows ("Show MY Location", "Show ALL Locations"):
// the fixed filter and this rule in place of rowFilter; the order stays, the first row.
struct RowsButton {
    QString caption;
    std::function<bool(data::Cursor& row, const LookupContext& lookup)> rows;
};

struct PickListDescription {
    QString name;    // "gettwp"
    QString caption; // window title
    QString heading; // label above the list
    data::TableDeclaration table; // alias, file, order tag, fixed filter
    QString key;     // column handed back
    std::vector<PickColumn> columns;
    std::vector<SortButton> sortButtons; // next to "Sort by:"; none for most lists
    HandBackRules handBack;
    // Rows listed besides the fixed filter, decided by the settings as they stand when the list
    // opens (the application letter); built as code, so no setting's text becomes a filter.
    std::function<bool(data::Cursor& row, const LookupContext& lookup)> rowFilter;
    std::vector<InfoField> infoFields; // under the list
    // The hand-back may read only the shown columns (the key among them): for a table whose
    // other columns may hold what no list should pass on.
    bool readsOnlyShownColumns = false;
    // What the user is told when the table's file is not in the data folder ("Employee File
    // not found"); empty: the file's name and " File not found".
    QString missingNotice;

    // What some lists add to the frame:
    QString sortLabel = QStringLiteral("Sort by:"); // the label before the sort buttons
    std::vector<PickListAction> actions;           // buttons of the list's own
    // A right-click on a row makes it the highlighted row and runs this with the list open
    // (editing the row elsewhere); the list stays open on the same order and shows the table
    // as it now is.
    std::function<void(PickListSession& session, QWidget* window)> rowAction;
    QString hint; // a line under the rows telling what the list offers besides a pick
    // The list's table is opened for writing (a list that adds or edits rows of its own table);
    // every other list reads its table only.
    bool writesOwnTable = false;
    // The row filter depends on the caller's records as they stand: it is applied again, back on
    // the first row, each time the list's window becomes active.
    bool refilterOnActivate = false;
    std::vector<RowsButton> rowsButtons; // after the sort buttons, before the list's own
    bool maximised = false;              // opens maximised
};

} // namespace forms
