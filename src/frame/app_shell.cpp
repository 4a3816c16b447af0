#include "frame/app_shell.h"

#include "forms/key_router.h"
#include "frame/app_shell_icon.h"
#include "frame/app_shell_settings.h"
#include "frame/main_window.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QSplashScreen>

namespace frame {

namespace {

QPixmap splashPicture()
{
    QPixmap pixmap(480, 220);
    pixmap.fill(QColor(28, 52, 84));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.drawPixmap(28, 40, trafficIcon().pixmap(64, 64));
    p.setPen(Qt::white);
    QFont title = p.font();
    title.setPointSize(18);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRect(110, 40, 350, 40), Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(shell::kProductTitle));
    QFont small = p.font();
    small.setPointSize(11);
    small.setBold(false);
    p.setFont(small);
    p.drawText(QRect(110, 82, 350, 24), Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(shell::kCompany));
    return pixmap;
}

} // namespace

void startApplicationShell(MainWindow& window)
{
    QSplashScreen splash(splashPicture());
    splash.show();
    splash.showMessage(QStringLiteral("Starting..."), Qt::AlignBottom | Qt::AlignLeft, Qt::white);
    QApplication::processEvents();
    // F10 reaches the focused field's lookup wherever the program is, from the first window on.
    forms::KeyRouter::ensureInstalled();
    window.buildShell();
    // The top-level form opens maximised.
    window.showMaximized();
    splash.finish(&window);
}

} // namespace frame
