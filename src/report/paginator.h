#pragma once
// Runs a layout over its data and lays the bands out into pages:
//   first page: title band, then the page header; every further page: the page header;
//   for each record: the footers of the groups that end before it (with the group's last
//   record current), the headers of the groups that begin with it, then the detail band;
//   after the last record: the footers of all groups, then the summary band;
//   every page: the page footer at the foot of the sheet.
// A band left out by its print condition takes no room. A band that does not fit above the
// page footer starts a new page, where it is laid out again (its page number and per-page
// values are that page's); one taller than a whole page is split between lines of its
// growing text (see band_block.h). A layout that reads `_pagetotal` is laid out twice, the
// first time only to count the pages.
//
// The cursor's position is restored afterwards; related cursors are left where the last row
// put them.

#include "report/document.h"
#include "report/layout.h"
#include "report/report_source.h"

#include <functional>

namespace report {

// Told how far the run is: records laid out of the total, over all its passes. It may throw
// (ReportError(Cancelled) when the user stops the run); the run then ends with that error.
using ProgressFn = std::function<void(int64_t done, int64_t total)>;
// Handed each page, numbered from 1, as soon as it is laid out.
using PageSink = std::function<void(Page&& page, int number)>;

class Paginator {
public:
    // Every page, kept. Throws ReportError(Data) when an expression cannot be evaluated over
    // the data or a related table is not open. A number field holding another program's
    // overflow marker is no such fault: what needs its number prints empty (the bare field as
    // stored), the variables leave that record out, and once the run ends a notice names the
    // table, record and field.
    static Document run(const Layout& layout, const ReportSource& source, const ProgressFn& progress = {});
    // The pages one at a time, so that only the page being laid out is held however long the
    // report; returns the number of pages. Throws as above.
    static int run(const Layout& layout, const ReportSource& source, const PageSink& sink,
                   const ProgressFn& progress = {});
};

} // namespace report
