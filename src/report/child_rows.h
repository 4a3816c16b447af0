#pragma once
// The rows of a related table that belong to each row of a report (one to many): the child's
// rows are read once per run, in the child's order and filter, and filed by their key, so
// that finding a row's children is one search whatever order the child table is in. The
// child cursor is put back where it was when the run ends.

#include "data/value.h"
#include "report/layout.h"
#include "report/related_records.h"

#include <memory>
#include <vector>

namespace data {
class Cursor;
class Workspace;
struct EvalContext;
} // namespace data

namespace report {

class ChildRows {
public:
    // Throws ReportError(Data) when the table is not open, is the report's own (the cursor of
    // `context`), or a child's key cannot be worked out; `report` names the report in messages.
    ChildRows(const RelatedBand& band, data::Workspace& workspace, const data::EvalContext& context,
              const QString& report);

    data::Cursor& cursor() const { return *cursor_; }
    // Record numbers of the children of the row that `context` is on, in the child's order.
    // Throws ReportError(Data) when the row's key cannot be worked out, or is of another kind
    // of value than the children's keys (a layout whose keys can never meet).
    std::vector<int64_t> of(const data::EvalContext& context) const;

private:
    struct Filed {
        data::Value key;
        int64_t recno;
    };
    const RelatedBand& band_;
    data::Cursor* cursor_ = nullptr;
    std::unique_ptr<CursorPositionGuard> guard_;
    std::vector<Filed> filed_;
    QString report_;
};

} // namespace report
