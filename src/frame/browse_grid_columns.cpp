#include "frame/browse_grid_columns.h"

#include "data/cursor.h"
#include "forms/input_masks.h"
#include "forms/screen.h"

#include <QFont>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPointer>

#include <algorithm>

namespace frame {

std::vector<forms::GridColumn> browseGridColumns(const forms::Screen& screen, const data::Cursor& table,
                                                 const QStringList& readOnly,
                                                 const std::function<QString(const QString& field)>& captionFor)
{
    std::vector<forms::GridColumn> columns;
    const QFontMetrics metrics(screen.font());
    const int digit = metrics.horizontalAdvance(QLatin1Char('0'));
    // The grid's header writes its captions in bold, with padding and a rule each side.
    QFont bold = screen.font();
    bold.setBold(true);
    const QFontMetrics headerMetrics(bold);
    for (const dbf::FieldDef& f : table.fields()) {
        if (f.type == dbf::FieldType::Memo)
            continue;
        const QString field = QString::fromStdString(f.name).toLower();
        const QString binding = table.alias() + QLatin1Char('.') + field;
        const QWidget* control = screen.boundControl(binding);
        if (!control)
            continue; // not on the entry screen: not in its grid either
        QString caption = captionFor ? captionFor(field) : QString();
        while (caption.endsWith(QLatin1Char(':')))
            caption.chop(1);
        if (caption.trimmed().isEmpty())
            caption = screen.captionOf(control);
        if (caption.compare(binding, Qt::CaseInsensitive) == 0)
            caption = control->toolTip().isEmpty() ? field : control->toolTip();
        const int characters = std::clamp(f.type == dbf::FieldType::Date ? 10 : int(f.length), 3, 30);
        const int width = std::max(characters * digit + 18, headerMetrics.horizontalAdvance(caption) + 26);
        const auto* edit = qobject_cast<const QLineEdit*>(control);
        const bool upper = edit && dynamic_cast<const forms::UpperCaseMask*>(edit->validator());
        columns.push_back({field, caption, std::min(width, 360), readOnly.contains(field, Qt::CaseInsensitive), upper});
    }
    return columns;
}

forms::CursorGridModel::CellCheck screenCellCheck(const forms::Screen& screen, const QString& alias)
{
    QPointer<const forms::Screen> keep(&screen);
    return [keep, alias](const QString& field, const QString& typed) {
        if (!keep)
            return QString();
        const forms::Screen::Validator check = keep->validatorOf(alias + QLatin1Char('.') + field);
        return check ? check(typed) : QString();
    };
}

} // namespace frame
