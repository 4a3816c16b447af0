#include "roads/surface_type_picklist.h"

namespace roads {

forms::PickListDescription gettypeDescription()
{
    using namespace forms;
    PickListDescription d;
    d.name = QStringLiteral("gettype");
    d.caption = QStringLiteral("Select Road Surface Type");
    d.heading = QStringLiteral("Select Road Surface Type ");
    d.table = {QStringLiteral("rdtype"), QStringLiteral("rdtype"), QStringLiteral("rdtype"), QString()};
    d.key = QStringLiteral("type");
    d.columns = {{QStringLiteral("type"), QStringLiteral("Surface Type"), 150},
                 {QStringLiteral("desc"), QStringLiteral("Description"), 380}};
    d.handBack.keyRules = {
        writeField(plain(QStringLiteral("rdmast.type"))),
        writeField(plain(QStringLiteral("project.type"))),
        assignVariable(stem(QStringLiteral("type"), 1)),
    };
    d.handBack.fallback = Fallback::WriteField;
    return d;
}

} // namespace roads
