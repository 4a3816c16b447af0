#include "forms/pick_list_runner.h"

#include "forms/dispatcher.h"
#include "forms/notices.h"
#include "forms/pick_list_dialog.h"
#include "forms/pick_list_registry.h"
#include "forms/pick_list_session.h"

#include "data/data_error.h"
#include "data/text_tidy.h"
#include "dbf/dbf_error.h"
#include "dbf/engine_error.h"

#include <QFile>
#include <functional>
#include <memory>

namespace forms {

namespace {

std::function<void(PickListDialog&)>& shownHook()
{
    static std::function<void(PickListDialog&)> hook;
    return hook;
}

} // namespace

void setPickListShownHook(std::function<void(PickListDialog&)> hook)
{
    shownHook() = std::move(hook);
}

bool runPickList(const QString& name, LookupContext& context)
{
    QString current = name;
    bool opened = false;
    while (!current.isEmpty()) {
        const PickListDescription* description = PickListRegistry::instance().find(current);
        if (!description) {
            Notices::instance().show(kPopupNotAvailable);
            return opened;
        }
        if (!QFile::exists(PickListSession::tablePath(description->table, context.globals))) {
            Notices::instance().show(description->missingNotice.isEmpty()
                                         ? QStringLiteral("%1 File not found").arg(data::text::properCase(description->table.file))
                                         : description->missingNotice);
            return opened;
        }
        std::unique_ptr<PickListSession> session;
        try {
            session = std::make_unique<PickListSession>(*description, context);
        } catch (const dbf::EngineError& e) {
            Notices::instance().show(QString::fromStdString(e.what()));
            return opened;
        }
        opened = true;
        PickListDialog dialog(*session, context.parent);
        if (shownHook())
            shownHook()(dialog);
        dialog.exec();
        current = dialog.outcome() == PickListDialog::Outcome::Sibling ? dialog.sibling() : QString();
    }
    return opened;
}

} // namespace forms
