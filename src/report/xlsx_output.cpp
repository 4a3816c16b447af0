#include "report/xlsx_output.h"

#include "data/cursor.h"
#include "data/expression.h"
#include "data/workspace.h"
#include "report/related_records.h"
#include "report/report_error.h"
#include "report/report_variables.h"
#include "report/xlsx_sheet.h"

namespace report {

int64_t writeLayoutXlsx(const Layout& layout, const ReportSource& source, const QString& target)
{
    if (!source.workspace || !source.cursor)
        throw ReportError(ReportError::Kind::Data, QStringLiteral("Report %1: there is no data to export").arg(layout.name));
    const std::vector<const Element*> columns = layout.detailColumns();
    if (columns.empty())
        throw ReportError(ReportError::Kind::Data,
                          QStringLiteral("Report %1 has no fields in its detail band to export").arg(layout.name));

    data::Cursor& cursor = *source.cursor;
    CursorPositionGuard guard(cursor);
    ReportVariables vars(layout, source.workspace->globals());
    vars.setPage(1);
    RelatedRecords related(source, layout.name);
    data::EvalContext ctx;
    ctx.cursor = source.cursor;
    ctx.workspace = source.workspace;
    ctx.globals = &source.workspace->globals();
    ctx.exact = source.workspace->exact();

    XlsxSheet sheet(target, layout.title.isEmpty() ? layout.name : layout.title);
    QStringList headings;
    for (const Element* e : columns)
        headings << (e->caption.isEmpty() ? e->expression->text() : e->caption);
    sheet.setHeadings(headings);

    // A row whose detail band is left out of the printed report is left out of the sheet too.
    auto printed = [&]() {
        const auto& condition = layout.detail.printWhen;
        if (!condition)
            return true;
        data::Value v;
        try {
            v = condition->evaluate(ctx);
        } catch (const std::exception& e) {
            throw ReportError(ReportError::Kind::Data, QStringLiteral("Report %1: %2: %3")
                                                           .arg(layout.name, condition->text(), QString::fromStdString(e.what())));
        }
        if (v.type() != data::Value::Type::Logical)
            throw ReportError(ReportError::Kind::Data, QStringLiteral("Report %1, detail band: printWhen \"%2\" must give true or false")
                                                           .arg(layout.name, condition->text()));
        return v.asLogical();
    };

    const int64_t total = cursor.count();
    int64_t written = 0;
    for (int64_t i = 0; i < total; ++i) {
        try {
            cursor.goViewPosition(i);
        } catch (const std::exception& e) {
            throw ReportError(ReportError::Kind::Data,
                              QStringLiteral("Report %1: %2").arg(layout.name, QString::fromStdString(e.what())));
        }
        related.follow(ctx);
        vars.setRow(i + 1);
        vars.accumulate(ctx);
        if (!printed())
            continue;
        for (size_t c = 0; c < columns.size(); ++c) {
            data::Value v;
            try {
                v = columns[c]->expression->evaluate(ctx);
            } catch (const std::exception& e) {
                throw ReportError(ReportError::Kind::Data, QStringLiteral("Report %1: %2: %3")
                                                               .arg(layout.name, columns[c]->expression->text(),
                                                                    QString::fromStdString(e.what())));
            }
            sheet.write(int(written), int(c), v);
        }
        ++written;
    }
    sheet.save();
    return written;
}

} // namespace report
