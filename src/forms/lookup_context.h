#pragma once
// One lookup in progress: the caller's set of open tables, the globals, and the target
// `popfield` as the dispatcher received it. Everything the dispatcher opens (a pick-list and
// any sibling that replaces it) reads the same context, so the target stays in scope until the
// lookup ends.

#include <QString>

class QWidget;

namespace data {
class Globals;
class Workspace;
} // namespace data

namespace forms {

// The global a calling screen fills with the binding of its focused control.
inline const QString kLookupTarget = QStringLiteral("popfield1");

struct LookupContext {
    data::Workspace& workspace; // the caller's set: what a list moves or writes is what the caller sees
    data::Globals& globals;
    QString popfield;            // `alias.field` of the caller's record, or a criteria variable's name
    QWidget* parent = nullptr;   // the calling screen, parent of the modal list
};

} // namespace forms
