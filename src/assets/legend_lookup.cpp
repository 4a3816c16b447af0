/*
 * Looks up the code of the current sign2 record in the rows of the getsleg list and hands the
 * matching row back as a pick would, so the fill rules stay in that list's description. No sign2
 * record or a blank code ends it without a notice.
 */
#include "assets/legend_lookup.h"

#include "data/cursor.h"
#include "data/text_tidy.h"
#include "data/workspace.h"
#include "dbf/engine_error.h"
#include "forms/notices.h"
#include "forms/pick_list_model.h"
#include "forms/pick_list_registry.h"
#include "forms/pick_list_session.h"

namespace assets {

bool getsleg2(forms::LookupContext& context)
{
    const QString sign = QStringLiteral("sign2");
    if (!context.workspace.isOpen(sign) || context.workspace.cursor(sign).eof())
        return false;
    const QString code =
        data::text::withoutTrailingBlanks(context.workspace.cursor(sign).value(QStringLiteral("legend")).asText());
    const forms::PickListDescription* list = forms::PickListRegistry::instance().find(QStringLiteral("getsleg"));
    if (code.trimmed().isEmpty() || !list)
        return false;
    // The context names sign2.legend because the list chooses its companion fills by the target's
    // name.
    forms::LookupContext asLegend{context.workspace, context.globals, QStringLiteral("sign2.legend"), context.parent};
    try {
        forms::PickListSession session(*list, asLegend);
        forms::PickListModel& rows = session.model();
        for (int r = 0; r < rows.rowCount(); ++r) {
            session.goToRow(r);
            // Only trailing blanks are ignored: "R1-1  " matches "R1-1", while " R1-1" and "r1-1"
            // do not.
            if (data::text::withoutTrailingBlanks(session.cursor().value(QStringLiteral("legend")).asText()) == code)
                return session.handBack(r);
        }
    } catch (const dbf::EngineError& e) {
        forms::Notices::instance().show(QString::fromStdString(e.what()));
        return false;
    }
    forms::Notices::instance().show(QStringLiteral("MUTCD code %1 is not in the legend table").arg(code));
    return false;
}

} // namespace assets
