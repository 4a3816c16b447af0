#include "report/related_records.h"

#include "data/cursor.h"
#include "data/data_error.h"
#include "data/expression.h"
#include "data/workspace.h"
#include "dbf/dbf_error.h"
#include "report/report_error.h"

namespace report {

RelatedRecords::RelatedRecords(const ReportSource& source, const QString& report) : report_(report)
{
    for (const Relation& r : source.relations) {
        Bound b;
        b.alias = r.childAlias;
        b.child = source.workspace ? source.workspace->find(r.childAlias) : nullptr;
        if (!b.child)
            throw ReportError(ReportError::Kind::Data,
                              QStringLiteral("Report %1: the related table %2 is not open").arg(report, r.childAlias));
        try {
            b.key = data::Expression::parse(r.key);
        } catch (const data::DataError& e) {
            throw ReportError(ReportError::Kind::Data, QStringLiteral("Report %1: relation to %2: %3")
                                                           .arg(report, r.childAlias, QString::fromStdString(e.what())));
        }
        bound_.push_back(std::move(b));
    }
}

void RelatedRecords::follow(const data::EvalContext& context)
{
    for (Bound& b : bound_) {
        try {
            b.child->seek(b.key->evaluate(context), false, context.exact);
        } catch (const std::exception& e) {
            throw ReportError(ReportError::Kind::Data, QStringLiteral("Report %1: relation to %2: %3")
                                                           .arg(report_, b.alias, QString::fromStdString(e.what())));
        }
    }
}

CursorPositionGuard::CursorPositionGuard(data::Cursor& cursor)
    : cursor_(cursor), atEnd_(cursor.eof()), recno_(cursor.eof() ? 0 : cursor.recno())
{
}

CursorPositionGuard::~CursorPositionGuard()
{
    try {
        if (atEnd_) {
            cursor_.goBottom();
            if (!cursor_.eof())
                cursor_.skip(1);
        } else {
            cursor_.go(recno_);
        }
    } catch (...) {
        // Restoring is a courtesy; the run's own error, if any, is the one to report.
    }
}

} // namespace report
