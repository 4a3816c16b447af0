#include "frame/app_shell_navigation.h"

#include <QWidget>

namespace frame {

RecordNavigation* findRecordNavigation(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* nav = dynamic_cast<RecordNavigation*>(w))
            return nav;
    return nullptr;
}

} // namespace frame
