#include "forms/browse_filter_buttons.h"

#include "data/cursor.h"
#include "data/expression.h"

namespace forms {

BrowseStep applyBrowseButton(data::Cursor& table, BrowseButton button, const QString& orderTag,
                             const QString& condition, const data::EvalContext& context)
{
    BrowseStep step;
    switch (button) {
    case BrowseButton::Exit:
        return step;
    case BrowseButton::PreviousFilter:
        break;
    case BrowseButton::ClearFilter:
        table.clearFilter();
        table.goTop();
        break;
    case BrowseButton::NewFilter:
        table.clearFilter();
        table.setOrder(orderTag);
        table.goTop();
        try {
            table.setFilterExpression(condition, context);
        } catch (const std::exception& e) {
            // Built from literals only, so this means a field the table lacks: browse all
            // rather than nothing, and say why.
            step.problem = QStringLiteral("The filter could not be set (%1); all records are shown")
                               .arg(QString::fromUtf8(e.what()));
        }
        table.goTop();
        break;
    }
    step.openGrid = true;
    return step;
}

BrowseFilterStore::Result storeBrowseFilter(data::Cursor& table, const BrowseFilterStore& store)
{
    return store.writeFor(table);
}

} // namespace forms
