#include "frame/startup_backdrop.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <QScreen>

namespace frame {

Backdrop chooseBackdrop(bool nopicPresent, bool picturePresent)
{
    if (nopicPresent)
        return Backdrop::MakersTitle;
    return picturePresent ? Backdrop::Picture : Backdrop::Nothing;
}

QString findBackdropPicture(const QString& tempFolder)
{
    const QDir dir(tempFolder);
    const QStringList found = dir.entryList({QString::fromLatin1(kBackdropPictureName)}, QDir::Files);
    return found.isEmpty() ? QString() : dir.filePath(found.first());
}

void applyBackdrop(QMainWindow& window, Backdrop backdrop, const QString& picturePath)
{
    switch (backdrop) {
    case Backdrop::MakersTitle:
        window.setWindowTitle(QString::fromLatin1(kMakersTitle));
        window.setWindowFlag(Qt::WindowMaximizeButtonHint, true);
        return;
    case Backdrop::Picture: {
        const QString name = QString::fromLatin1(kBackdropObjectName);
        delete window.findChild<QLabel*>(name, Qt::FindDirectChildrenOnly);
        auto* image = new QLabel(&window);
        image->setObjectName(name);
        image->setPixmap(QPixmap(picturePath));
        image->setScaledContents(true); // stretched, not kept in proportion
        const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
        const QSize size = screen ? screen->geometry().size() : window.size();
        image->setGeometry(0, 0, size.width(), size.height());
        image->lower(); // behind the menus, toolbars and start form
        image->show();
        return;
    }
    case Backdrop::Nothing:
        return;
    }
}

} // namespace frame
