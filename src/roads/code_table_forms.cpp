#include "roads/code_table_forms.h"

namespace roads {

forms::CodeTableForm rdclassForm()
{
    return {QStringLiteral("RDCLASS"),      QStringLiteral("RDCLASS"), QStringLiteral("Road Class Table File"),
            QStringLiteral("rdclass"),      QStringLiteral("class"),   QStringLiteral("class"),
            QStringLiteral("Class Code:"),  QStringLiteral("class1"),
            QStringLiteral("Save the changes to this road class before closing?")};
}

forms::CodeTableForm rdtypeForm()
{
    return {QStringLiteral("RDTYPE"),        QStringLiteral("RDTYPE"), QStringLiteral("Road Surface Type Table File"),
            QStringLiteral("rdtype"),        QString(),                QStringLiteral("type"),
            QStringLiteral("Surface Type:"), QStringLiteral("type1"),
            QStringLiteral("Save the changes to this surface type before closing?")};
}

frame::CodeTableReport selclassReport()
{
    return {QStringLiteral("WORKCODE"), QStringLiteral("Road Class Table File Report Selection"),
            QStringLiteral("rdclass"), QStringLiteral("class"), QStringLiteral("Rdclass"),
            QStringLiteral("Every road class, in code order.")};
}

frame::CodeTableReport seltypeReport()
{
    return {QStringLiteral("SELTYPE"), QStringLiteral("Road Surface Type Table File Report Selection"),
            QStringLiteral("rdtype"), QStringLiteral("rdtype"), QStringLiteral("rdtype"),
            QStringLiteral("Every road surface type, in code order.")};
}

} // namespace roads
