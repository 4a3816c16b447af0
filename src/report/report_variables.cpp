#include "report/report_variables.h"

#include "data/data_error.h"
#include "data/expression.h"
#include "data/globals.h"
#include "dbf/engine_error.h"
#include "report/report_error.h"

namespace report {

ReportVariables::ReportVariables(const Layout& layout, data::Globals& globals) : globals_(globals)
{
    for (const QString& name : {kPageNumber, kPageTotal, kRecordNumber}) {
        globals_.declare(name, data::Value::number(0));
        declared_ << name;
    }
    for (const Variable& v : layout.variables) {
        State s;
        s.def = &v;
        s.perPage = v.resetAt.compare(QLatin1String("page"), Qt::CaseInsensitive) == 0;
        for (size_t g = 0; g < layout.groups.size(); ++g)
            if (layout.groups[g].name.compare(v.resetAt, Qt::CaseInsensitive) == 0)
                s.groupLevel = int(g);
        globals_.declare(v.name, data::Value());
        declared_ << v.name;
        states_.push_back(s);
    }
    resetReport();
}

ReportVariables::~ReportVariables()
{
    for (auto it = declared_.crbegin(); it != declared_.crend(); ++it)
        globals_.release(*it);
}

void ReportVariables::setPage(int number)
{
    globals_.set(kPageNumber, data::Value::number(number));
}

void ReportVariables::setPageTotal(int total)
{
    globals_.set(kPageTotal, data::Value::number(total));
}

void ReportVariables::setRow(int64_t number)
{
    globals_.set(kRecordNumber, data::Value::number(number));
}

void ReportVariables::reset(State& s)
{
    s.count = 0;
    s.sum = data::Decimal();
    s.extreme = data::Value();
    publish(s);
}

void ReportVariables::publish(const State& s)
{
    data::Value v;
    switch (s.def->calculation) {
    case Calculation::Count: v = data::Value::number(s.count); break;
    case Calculation::Sum: v = data::Value::number(s.sum); break;
    case Calculation::Average:
        v = data::Value::number(s.count == 0 ? data::Decimal() : s.sum / data::Decimal::fromInt(s.count));
        break;
    case Calculation::Lowest:
    case Calculation::Highest:
    case Calculation::None: v = s.extreme; break;
    }
    globals_.set(s.def->name, v);
}

void ReportVariables::resetReport()
{
    for (State& s : states_)
        reset(s);
}

void ReportVariables::resetPage()
{
    for (State& s : states_)
        if (s.perPage)
            reset(s);
}

void ReportVariables::resetGroups(int fromLevel)
{
    for (State& s : states_)
        if (s.groupLevel >= fromLevel)
            reset(s);
}

ReportVariables::Saved ReportVariables::save() const
{
    return states_;
}

void ReportVariables::restore(const Saved& saved)
{
    states_ = saved;
    for (const State& s : states_)
        publish(s);
}

void ReportVariables::accumulate(const data::EvalContext& context)
{
    for (State& s : states_) {
        const Variable& def = *s.def;
        try {
            data::Value v;
            if (def.expression) {
                try {
                    v = def.expression->evaluate(context);
                } catch (const data::DataError& e) {
                    if (e.kind() != data::DataError::Kind::NoValue)
                        throw;
                    // The record has no value for it: the variable goes on without this row.
                    if (noValue_)
                        noValue_(e);
                    if (def.calculation != Calculation::None)
                        continue;
                }
            }
            switch (def.calculation) {
            case Calculation::Count:
                if (!def.expression || v.type() != data::Value::Type::Logical || v.asLogical())
                    ++s.count;
                break;
            case Calculation::Sum:
            case Calculation::Average:
                if (!v.isNull()) {
                    s.sum = s.sum + v.asNumber();
                    ++s.count;
                }
                break;
            case Calculation::Lowest:
            case Calculation::Highest: {
                if (v.isNull())
                    break;
                if (s.extreme.isNull()) {
                    s.extreme = v;
                } else {
                    const int c = data::compareValues(v, s.extreme, true);
                    if ((def.calculation == Calculation::Lowest && c < 0) ||
                        (def.calculation == Calculation::Highest && c > 0))
                        s.extreme = v;
                }
                break;
            }
            case Calculation::None: s.extreme = v; break;
            }
        } catch (const dbf::EngineError& e) {
            // Also a sum grown past what a number holds (a table error of the arithmetic).
            throw ReportError(ReportError::Kind::Data, QStringLiteral("Report variable %1: %2")
                                                           .arg(def.name, QString::fromStdString(e.what())));
        }
        publish(s);
    }
}

} // namespace report
