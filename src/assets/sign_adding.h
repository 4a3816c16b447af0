#pragma once
// Adding and editing signs from the sign lists.
//
// "Add NEW Sign" takes the next sign identifier (getsnum2), appends the new sign already
// numbered, dated with the working date and prefilled with the location of the asking
// worksheet line, worksheet, response log call or work order, all in one write, so a failed
// numbering or a refused write leaves no record behind; then the sign is edited on the record
// screen (adsign) and its identifier goes back into the asking record's sign field, if the sign
// is still there under that identifier.
//
// Identifiers come from the series table `signidno` in the data folder, taken under its record
// lock (two users never get one identifier) and never below the highest all-digit identifier
// the sign table already holds, deleted signs included.
//
// A right-click on a sign edits it on the record screen; the list stays open.

#include "forms/lookup_context.h"
#include "forms/pick_list.h"

#include <QString>
#include <functional>

class QWidget;

namespace data {
class Cursor;
class Globals;
} // namespace data

namespace forms {
class PickListSession;
}

namespace assets {

// What edits one sign: the current record of `sign` (the list's table) inside the caller's
// set. The registration installs the sign record screen; tests install their own.
using SignEditor = std::function<void(forms::LookupContext& lookup, data::Cursor& sign, QWidget* parent)>;
void setSignEditor(SignEditor editor);

// adsign: edits the current record of `sign` and returns when the edit has ended, with the
// same sign current. Without an editor installed nothing is edited.
void adsign(forms::LookupContext& lookup, data::Cursor& sign, QWidget* parent);

// getsnum2: the next sign identifier for the sign table `sign`. Throws dbf::EngineError (the
// series in use by another user past the retries, the series table not writable).
QString nextSignId(data::Cursor& sign, const data::Globals& globals);

// "Add NEW Sign" on an open sign list; true when a sign was added (the list then closes).
// A failure is told in the status window and adds nothing.
bool addNewSign(forms::PickListSession& list, QWidget* parent);

// The sign lists' "Add NEW Sign" button, right-click edit and hint.
void addSignEditing(forms::PickListDescription& list);

} // namespace assets
