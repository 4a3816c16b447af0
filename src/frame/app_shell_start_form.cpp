#include "frame/app_shell_start_form.h"

#include "frame/app_shell_icon.h"
#include "frame/app_shell_menus.h"
#include "frame/app_shell_settings.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace frame {

StartForm::StartForm(const std::map<QString, QAction*>& screenActions, const QString& owner, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QString::fromLatin1(shell::kStartForm));

    auto* icon = new QLabel(this);
    icon->setPixmap(trafficIcon().pixmap(48, 48));
    auto* title = new QLabel(QString::fromLatin1(shell::kProductTitle), this);
    title->setObjectName(QStringLiteral("lblProduct"));
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    title->setFont(big);
    auto* ownerLabel = new QLabel(owner.trimmed(), this);
    ownerLabel->setObjectName(QStringLiteral("lblOwner"));
    auto* titles = new QVBoxLayout;
    titles->addWidget(title);
    titles->addWidget(ownerLabel);
    // The header and the groups paint their own background, so they stay readable over a
    // backdrop picture, which shows around them.
    auto* headerPanel = new QFrame(this);
    headerPanel->setObjectName(QStringLiteral("pnlHeader"));
    headerPanel->setAutoFillBackground(true);
    auto* header = new QHBoxLayout(headerPanel);
    header->setContentsMargins(8, 6, 8, 6);
    header->addWidget(icon);
    header->addLayout(titles, 1);

    auto* groups = new QGridLayout;
    groups->setSpacing(16);
    int column = 0, row = 0;
    for (const shell::ScreenGroup& g : shell::screenGroups()) {
        auto* box = new QGroupBox(g.heading, this);
        box->setAutoFillBackground(true);
        auto* buttons = new QVBoxLayout(box);
        for (const shell::ScreenItem& s : g.screens) {
            auto it = screenActions.find(s.id);
            if (it == screenActions.end())
                continue;
            auto* button = new QToolButton(box);
            button->setObjectName(QStringLiteral("fav_") + s.id);
            button->setDefaultAction(it->second);
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
            button->setMinimumHeight(40);
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            buttons->addWidget(button);
        }
        buttons->addStretch(1);
        groups->addWidget(box, row, column);
        if (++column == 2) {
            column = 0;
            ++row;
        }
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 24);
    layout->addWidget(headerPanel);
    layout->addSpacing(12);
    layout->addLayout(groups, 1);
}

} // namespace frame
