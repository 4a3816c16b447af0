#pragma once
// The related tables of a run, bound to their cursors: after each move of the detail cursor,
// follow() seeks every child's record for the new row.

#include "report/report_source.h"

#include <memory>
#include <vector>

namespace data {
class Expression;
struct EvalContext;
} // namespace data

namespace report {

class RelatedRecords {
public:
    // Throws ReportError(Data) when a child is not open or a key does not parse; `report`
    // names the report in messages.
    RelatedRecords(const ReportSource& source, const QString& report);
    // Throws ReportError(Data) when a key cannot be evaluated or sought.
    void follow(const data::EvalContext& context);

private:
    struct Bound {
        data::Cursor* child = nullptr;
        std::shared_ptr<const data::Expression> key;
        QString alias;
    };
    std::vector<Bound> bound_;
    QString report_;
};

// Puts a cursor back where it was when this was made: on the same record, or past the end.
class CursorPositionGuard {
public:
    explicit CursorPositionGuard(data::Cursor& cursor);
    ~CursorPositionGuard();
    CursorPositionGuard(const CursorPositionGuard&) = delete;
    CursorPositionGuard& operator=(const CursorPositionGuard&) = delete;

private:
    data::Cursor& cursor_;
    bool atEnd_;
    int64_t recno_;
};

} // namespace report
