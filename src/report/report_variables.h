#pragma once
// The variables of one report run: the page number `_pageno`, the page total `_pagetotal`,
// the detail row number `_rowno` and the layout's own variables (counts, sums, averages,
// lowest and highest values, reset per report, page or group). They are declared as globals
// for the run, so that every expression of the layout reads them by name, and released when
// the run ends, restoring whatever those names held before.

#include "data/value.h"
#include "report/layout.h"

#include <functional>
#include <vector>

namespace data {
class DataError;
class Globals;
struct EvalContext;
} // namespace data

namespace report {

class ReportVariables {
public:
    ReportVariables(const Layout& layout, data::Globals& globals);
    ~ReportVariables();
    ReportVariables(const ReportVariables&) = delete;
    ReportVariables& operator=(const ReportVariables&) = delete;

    void setPage(int number);
    void setPageTotal(int total);
    void setRow(int64_t number);

    // Starts the values over: all of them, those reset per page, or those reset by the group
    // at `level` (0 = outermost) or any group inside it.
    void resetReport();
    void resetPage();
    void resetGroups(int fromLevel);
    // Takes the current record into every variable. Throws ReportError(Data) naming the
    // variable when its expression cannot be evaluated or summed. A record that has no value
    // for an expression (a number field holding another program's overflow marker) is left
    // out of that variable and handed to `onNoValue`'s function; the run goes on.
    void accumulate(const data::EvalContext& context);
    void onNoValue(std::function<void(const data::DataError&)> told) { noValue_ = std::move(told); }

private:
    struct State;

public:
    // The values as they stand, to be taken back when a row that was counted in turns out to
    // belong to the next page (whose per-page values start over before it is counted again).
    using Saved = std::vector<State>;
    Saved save() const;
    void restore(const Saved& saved);

private:
    struct State {
        const Variable* def = nullptr;
        int groupLevel = -1; // the group that resets it, -1 for none
        bool perPage = false;
        int64_t count = 0;
        data::Decimal sum;
        data::Value extreme;
    };
    void reset(State& s);
    void publish(const State& s);

    data::Globals& globals_;
    std::vector<State> states_;
    QStringList declared_;
    std::function<void(const data::DataError&)> noValue_;
};

} // namespace report
