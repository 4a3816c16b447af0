#include "roads/road_class_picklist.h"

namespace roads {

forms::PickListDescription getclassDescription()
{
    using namespace forms;
    PickListDescription d;
    d.name = QStringLiteral("getclass");
    d.caption = d.heading = QStringLiteral("Select Road Class");
    d.table = {QStringLiteral("rdclass"), QStringLiteral("rdclass"), QStringLiteral("class"), QString()};
    d.key = QStringLiteral("class");
    d.columns = {{QStringLiteral("class"), QStringLiteral("Class"), 170},
                 {QStringLiteral("desc"), QStringLiteral("Description"), 380}};
    // The two field names come first; they write the field, as any other name would.
    d.handBack.keyRules = {
        writeField(plain(QStringLiteral("rdmast.class"))),
        writeField(plain(QStringLiteral("project.class"))),
        assignVariable(stem(QStringLiteral("class"), 1)),
    };
    d.handBack.fallback = Fallback::WriteField;
    return d;
}

} // namespace roads
