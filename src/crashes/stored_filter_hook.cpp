#include "crashes/stored_filter_hook.h"

#include "forms/browse_filter_store.h"

#include "data/cursor.h"

namespace crashes {

StoredFilterHook::StoredFilterHook(QString folder) : folder_(std::move(folder)) {}

bool StoredFilterHook::open()
{
    open_ = forms::BrowseFilterStore(folder_).exists();
    return open_;
}

bool StoredFilterHook::reapply(data::Cursor& crashes, const data::EvalContext& context, QString* problemOut)
{
    if (!open_)
        return false;
    const forms::BrowseFilterStore store(folder_);
    if (!store.exists()) {
        // Gone since the screen opened: nothing is held open any more.
        open_ = false;
        return false;
    }
    QString problem;
    const auto row = store.read(kRowName, &problem);
    if (problem.isEmpty()) {
        const forms::BrowseFilterStore::Row wanted = row.value_or(forms::BrowseFilterStore::Row{});
        // Setting the same order and filter again would only rebuild the view.
        if (crashes.order().compare(wanted.order, Qt::CaseInsensitive) == 0 && crashes.filterText() == wanted.filter)
            return false;
    }
    const auto result = store.applyTo(crashes, kRowName, context);
    if (!result.failed()) {
        lastFailure_.clear();
        return true;
    }
    if (result.message != lastFailure_ && problemOut)
        *problemOut = result.message;
    lastFailure_ = result.message;
    return true;
}

} // namespace crashes
