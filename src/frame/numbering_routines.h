#pragma once
// The numbering routines of the shared lookup dispatcher: instead of a list, a lookup in a
// number field gives the caller's current record the next number of its series.
//
//   culvass   culvert.culv_no   series table culvnum
//   guardass  guard.guard_no    series table guardnum
//   signass   sign.sign_no      series table signnum (the dispatcher runs it only when
//                               signnum exists)
//   invnoass  the field the lookup target names (rm3head.invoice), series table invnum
//
// Each writes only the named field of the caller's current record, as digits for a text
// field and as a number for a numeric one. A target with no current record gets nothing and
// takes no number. A failure (series in use, a number too wide for the field) is told in the
// status window and writes nothing.

#include <QString>

namespace data {
class Globals;
class Workspace;
}

namespace frame {

// Series table file names in the data folder.
inline constexpr const char* kCulvertSeries = "culvnum";
inline constexpr const char* kGuardrailSeries = "guardnum";
inline constexpr const char* kSignSeries = "signnum";
inline constexpr const char* kInvoiceSeries = "invnum";

bool culvass(data::Workspace& ws, data::Globals& globals);
bool guardass(data::Workspace& ws, data::Globals& globals);
bool signass(data::Workspace& ws, data::Globals& globals);
bool invnoass(const QString& popfield, data::Workspace& ws, data::Globals& globals);

// Gives the field `target` names the next number of the series in table `series`.
bool assignNextNumber(const QString& target, const QString& series, data::Workspace& ws, data::Globals& globals);

// Registers the culvert, guardrail and invoice series tables in the catalogue (they are also
// created on first use). The sign series `signnum` is not registered: its presence is what
// lets the dispatcher number signs, and the sign products create it.
void registerNumberingTables();

} // namespace frame
