#include "crashes/crash_browse_dialog.h"

#include "crashes/code_boxes.h"
#include "crashes/code_picker.h"
#include "crashes/crash_browse_filter.h"
#include "crashes/crash_entry_screen.h"
#include "crashes/crash_fields.h"
#include "crashes/nrxhpop.h"

#include "data/globals.h"
#include "data/runtime.h"
#include "data/value.h"
#include "data/workspace.h"
#include "frame/browse_grid_columns.h"

#include <QPointer>

namespace crashes {

const QStringList& crashGridReadOnlyFields()
{
    static const QStringList fields = {
        QStringLiteral("oh1date"), QStringLiteral("dob_a"),     QStringLiteral("dob_b"),
        QStringLiteral("distfeet"), QStringLiteral("distmiles"), QStringLiteral("unit"),
    };
    return fields;
}

frame::BrowseFilterSpec crashBrowseSpec(const CrashEntryScreen& screen)
{
    frame::BrowseFilterSpec browse;
    browse.objectName = QStringLiteral("BRSOH1");
    browse.title = QStringLiteral("OH-1 Browse");
    browse.table = QStringLiteral("oh1");
    browse.ranges = crashBrowseRanges();
    browse.sortOrders = crashBrowseSortOrders();
    browse.declare = declareCrashBrowseVariables;
    browse.release = releaseCrashBrowseVariables;
    browse.condition = [](const data::Globals& g) { return crashBrowseCondition(g); };
    browse.orderTag = [](const data::Globals& g) { return crashBrowseOrderTag(g); };
    browse.dispatcher = [](forms::LookupContext& context) { nrxhpop().run(context); };

    const CodeLists& codes = screen.codeLists();
    browse.picker = [&codes](const forms::BrowseRange& range, const QString& variable, QWidget* parent) -> QWidget* {
        if (range.kind != forms::BrowseRange::Kind::Code)
            return nullptr;
        auto* picker = new CodePicker(codes, CodePicker::Binding::CriteriaVariable, variable, parent);
        data::Globals& globals = data::Runtime::current().globals();
        picker->setCode(globals.text(variable));
        QObject::connect(picker, &CodePicker::codePicked, picker, [variable](const QString& code) {
            // A cleared choice is the blank code, as the lower bound's default is.
            data::Runtime::current().globals().set(variable,
                                                   data::Value::text(code.isEmpty() ? QStringLiteral(" ") : code));
        });
        return picker;
    };

    browse.grid.title = QStringLiteral("OH-1 Crash Master File");
    if (const data::Cursor* table = screen.workspace().find(browse.table))
        browse.grid.columns = frame::browseGridColumns(screen, *table, crashGridReadOnlyFields(), [](const QString& name) {
            const CrashField* field = findCrashField(name);
            return field ? field->label.trimmed() : QString();
        });
    browse.grid.readOnlyLayout = crashBrowseLayout();
    browse.grid.editableLayout = crashBrowseLayout();
    browse.grid.alwaysEditable = true;
    browse.grid.deletionMarks = true;
    const auto screenCheck = frame::screenCellCheck(screen, browse.table);
    browse.grid.check = [screenCheck, &codes](const QString& name, const QString& typed) {
        if (QString refused = screenCheck(name, typed); !refused.isEmpty())
            return refused;
        const CrashField* field = findCrashField(name);
        const QString code = typed.trimmed();
        if (!field || field->kind != FieldKind::Code || code.isEmpty())
            return QString();
        const std::optional<int> box = boxForField(QStringLiteral("oh1.") + field->name);
        if (!box)
            return QString();
        const QVector<CodeRow> rows = codes.rows(box);
        // A box without rows takes a typed code, as its picker on the screen does.
        if (rows.isEmpty())
            return QString();
        for (const CodeRow& row : rows)
            if (row.option == code)
                return QString();
        QString label = field->label;
        while (label.endsWith(QLatin1Char(':')))
            label.chop(1);
        return QStringLiteral("%1: %2 is not a code of box %3").arg(label, code).arg(*box);
    };
    return browse;
}

} // namespace crashes
