#include "crashes/duplicate_form.h"

#include "crashes/crash_fields.h"
#include "data/cursor.h"
#include "data/data_error.h"

#include <vector>

namespace crashes {

std::optional<std::pair<QString, QString>> unitNumbersForForm(int form)
{
    if (form < 2 || form > 6)
        return std::nullopt;
    const auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    return std::make_pair(two(2 * form - 1), two(2 * form));
}

DuplicateResult duplicateForm(data::Cursor& crashes, const std::function<bool()>& beginAdd)
{
    std::vector<std::pair<QString, data::Value>> copy;
    for (const QString& name : duplicatedFields())
        copy.emplace_back(name, crashes.value(name));
    const auto oldForm = crashes.value(QStringLiteral("hpreccnt")).asNumber().rescaled(0);
    const int64_t form = (oldForm ? oldForm->units() : 0) + 1;

    DuplicateResult result;
    if (!beginAdd())
        return result;
    result.added = true;
    for (const auto& [name, value] : copy)
        crashes.setValue(name, value);
    try {
        crashes.setValue(QStringLiteral("hpreccnt"), data::Value::number(form));
    } catch (const data::DataError&) {
        result.problem = QStringLiteral("Form Number %1 does not fit its field (at most 999)").arg(form);
        return result;
    }
    if (const auto units = unitNumbersForForm(int(form))) {
        crashes.setValue(QStringLiteral("unit_a"), data::Value::text(units->first));
        crashes.setValue(QStringLiteral("unit_b"), data::Value::text(units->second));
    }
    return result;
}

} // namespace crashes
