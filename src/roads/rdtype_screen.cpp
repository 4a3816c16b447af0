#include "roads/rdtype_screen.h"

namespace roads {

CodeTableForm rdtypeForm()
{
    // No order: a code added last is reached last, whatever its text.
    return {QStringLiteral("RDTYPE"),        QStringLiteral("RDTYPE"), QStringLiteral("Road Surface Type Table File"),
            QStringLiteral("rdtype"),        QString(),                QStringLiteral("type"),
            QStringLiteral("Surface Type:"), QStringLiteral("type1"),
            QStringLiteral("Save the changes to this surface type before closing?")};
}

} // namespace roads
