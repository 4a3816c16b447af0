#pragma once
// The start form (favourites): the product's title and owner above big buttons for the
// top-level screens, group by group. Each button mirrors its menu entry, so it is enabled
// exactly when the entry is.

#include <QAction>
#include <QWidget>
#include <map>

namespace frame {

class StartForm : public QWidget {
    Q_OBJECT
public:
    StartForm(const std::map<QString, QAction*>& screenActions, const QString& owner, QWidget* parent = nullptr);
};

} // namespace frame
