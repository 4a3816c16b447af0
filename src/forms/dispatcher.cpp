#include "forms/dispatcher.h"

#include "forms/notices.h"
#include "forms/pick_list_runner.h"

#include "data/data_error.h"
#include "data/globals.h"
#include "data/names.h"
#include "data/paths.h"
#include "data/workspace.h"
#include "dbf/dbf_error.h"
#include "dbf/engine_error.h"

namespace forms {

namespace {

// Selects the remembered table again on every way out of a lookup, if it is still open.
class SelectionGuard {
public:
    explicit SelectionGuard(data::Workspace& ws) : ws_(ws), alias_(ws.selected()) {}
    ~SelectionGuard()
    {
        if (!alias_.isEmpty() && ws_.isOpen(alias_))
            ws_.select(alias_);
    }

private:
    data::Workspace& ws_;
    QString alias_;
};

} // namespace

ActionChooser bySetting(const QString& setting, const QString& value, const QString& ifList,
                        const QString& elseList, std::optional<FileCheck> check)
{
    return [=](const LookupContext& context) {
        const QString current = context.globals.text(setting);
        const bool passes = data::names::plain(current, value, context.workspace.exact());
        return openList(passes ? ifList : elseList, check);
    };
}

bool tableFilePresent(const data::Globals& globals, const QString& file)
{
    return data::paths::tableExists(data::paths::dataPath(globals, file));
}

Dispatcher::Dispatcher(QString name, std::vector<DispatchCase> cases) : name_(std::move(name)), cases_(std::move(cases))
{
}

int Dispatcher::match(const QString& popfield, bool exactComparison) const
{
    for (size_t i = 0; i < cases_.size(); ++i) {
        for (const NameTest& test : cases_[i].tests) {
            if (test.matches(popfield, exactComparison))
                return int(i);
        }
    }
    return -1;
}

DispatchResult Dispatcher::run(LookupContext& context, const PickListOpener& opener) const
{
    SelectionGuard restoreSelection(context.workspace);
    DispatchResult result;
    result.caseIndex = match(context.popfield, context.workspace.exact());
    if (result.caseIndex < 0) {
        Notices::instance().show(kPopupNotAvailable);
        result.kind = DispatchResult::Kind::NotAvailable;
        return result;
    }
    const DispatchCase& matched = cases_[size_t(result.caseIndex)];
    const DispatchAction action = matched.choose ? matched.choose(context) : matched.action;
    if (action.check && !tableFilePresent(context.globals, action.check->file)) {
        Notices::instance().show(action.check->notice);
        result.kind = DispatchResult::Kind::FileMissing;
        return result;
    }
    try {
        if (!action.pickList.isEmpty()) {
            result.kind = DispatchResult::Kind::OpenedList;
            result.pickList = action.pickList;
            if (opener)
                opener(action.pickList, context);
            else if (!runPickList(action.pickList, context))
                result.kind = DispatchResult::Kind::NotAvailable;
        } else if (action.routine) {
            result.kind = DispatchResult::Kind::RanRoutine;
            action.routine(context);
        } else {
            result.kind = DispatchResult::Kind::Nothing;
        }
    } catch (const dbf::EngineError& e) {
        Notices::instance().show(QString::fromStdString(e.what()));
    }
    return result;
}

} // namespace forms
