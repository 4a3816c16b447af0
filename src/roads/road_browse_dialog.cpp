#include "roads/road_browse_dialog.h"

#include "roads/hxroad.h"
#include "roads/road_browse_filter.h"
#include "roads/road_selection_lookup.h"

#include "data/workspace.h"
#include "forms/input_masks.h"
#include "frame/browse_grid_columns.h"

#include <QLineEdit>
#include <QPointer>

namespace roads {

frame::BrowseFilterSpec roadBrowseSpec(const RoadSectionScreen& screen)
{
    frame::BrowseFilterSpec browse;
    browse.objectName = QStringLiteral("BRSROAD");
    browse.title = QStringLiteral("Road Master File Browse");
    browse.table = QStringLiteral("rdmast");
    browse.ranges = roadBrowseRanges();
    browse.sortOrders = roadBrowseSortOrders();
    browse.editingChoice = true;
    browse.declare = declareRoadBrowseVariables;
    browse.release = releaseRoadBrowseVariables;
    browse.condition = [](const data::Globals& g) { return roadBrowseCondition(g); };
    browse.orderTag = [](const data::Globals& g) { return roadBrowseOrderTag(g); };
    browse.dispatcher = [](forms::LookupContext& context) { poproadr().run(context); };
    browse.lookupNeedsTextBox = true;

    browse.grid.title = QStringLiteral("Road Master File");
    if (const data::Cursor* table = screen.workspace().find(browse.table))
        browse.grid.columns = frame::browseGridColumns(screen, *table, {QStringLiteral("recnum")}, [](const QString& field) {
            // The location's two fields stand under "From:" and "To:" on the screen.
            if (field == QLatin1String("fromloc")) return QStringLiteral("Location From");
            if (field == QLatin1String("toloc")) return QStringLiteral("Location To");
            return QString();
        });
    browse.grid.readOnlyLayout = roadBrowseLayout(false);
    browse.grid.editableLayout = roadBrowseLayout(true);
    const auto screenCheck = frame::screenCellCheck(screen, browse.table);
    QPointer<const RoadSectionScreen> keep(&screen);
    browse.grid.check = [screenCheck, keep](const QString& field, const QString& typed) {
        if (QString refused = screenCheck(field, typed); !refused.isEmpty())
            return refused;
        // The field's mask on the screen carries its limit (a percentage up to 100).
        if (keep) {
            const auto* edit = qobject_cast<const QLineEdit*>(keep->boundControl(QStringLiteral("rdmast.") + field));
            const auto* mask = edit ? dynamic_cast<const forms::NumberMask*>(edit->validator()) : nullptr;
            if (mask && mask->exceedsLimit(typed))
                return field == QLatin1String("truckpct") ? RoadSectionScreen::kPercentTooHigh
                                                          : QStringLiteral("%1 is above the limit of %2")
                                                                .arg(typed.trimmed())
                                                                .arg(*mask->limit());
        }
        return QString();
    };
    return browse;
}

} // namespace roads
