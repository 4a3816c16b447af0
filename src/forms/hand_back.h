#pragma once
// The hand-back of a pick-list, without a window: block 1 puts the chosen key where the
// target points (a criteria variable, or the field of the caller's current record), block 2
// copies companion columns into the same record. Each write goes through the target rules of
// the data layer: only `alias.field` of a table open in the caller's set with a current record,
// or a declared variable; anything else is not written.

#include "forms/pick_list.h"

#include <QString>
#include <QStringList>

namespace forms {

struct HandBackResult {
    QStringList written; // targets written, in order ("popfield" names and "alias.field")
    QString error;       // the refusal that stopped the hand-back, empty when none
    bool ok() const { return error.isEmpty(); }
};

// Runs both blocks of `rules` for the chosen row (the current record of `context.row`),
// handing back the column `key`. A write the data layer refuses (a value that does not fit,
// a locked record) stops the hand-back, puts back what it had written before, and is reported
// in the result; the caller shows it.
HandBackResult runHandBack(const HandBackRules& rules, const QString& key, HandBackContext& context);

// Single writes, for a list's own `custom` rules.
// The value into the field `name` ("alias.field"); false when it names nothing writable.
bool writeFieldTarget(const QString& name, const data::Value& value, HandBackContext& context);
// The value into the declared variable `name`; false when no such variable is declared.
bool assignVariableTarget(const QString& name, const data::Value& value, HandBackContext& context);

} // namespace forms
