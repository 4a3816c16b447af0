#include "frame/about_box.h"

#include "frame/app_shell_icon.h"
#include "frame/app_shell_settings.h"

#include <QCommandLinkButton>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QUrl>
#include <QVBoxLayout>

namespace frame {

QDate releaseDate()
{
    // __DATE__ is "Mmm dd yyyy" with a blank before a one-digit day.
    return QLocale::c().toDate(QString::fromLatin1(__DATE__).simplified(), QStringLiteral("MMM d yyyy"));
}

AboutBox::AboutBox(const QString& owner, QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::fromLatin1(shell::kAboutBox));
    setWindowTitle(QStringLiteral("About %1").arg(QString::fromLatin1(shell::kProductTitle)));

    auto* icon = new QLabel(this);
    icon->setPixmap(trafficIcon().pixmap(48, 48));
    auto* title = new QLabel(QStringLiteral("<b>%1</b><br>%2").arg(QString::fromLatin1(shell::kProductTitle),
                                                                  QString::fromLatin1(shell::kCompany)),
                             this);
    title->setObjectName(QStringLiteral("lblTitle"));
    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addWidget(title, 1);

    auto* web = new QCommandLinkButton(QString::fromLatin1(kWebSiteCaption), this);
    web->setObjectName(QStringLiteral("cmdWebSite"));
    connect(web, &QPushButton::clicked, this,
            [] { QDesktopServices::openUrl(QUrl(QString::fromLatin1(shell::kMakerWebSite))); });

    auto* phone = new QLabel(QStringLiteral("Phone ") + QString::fromLatin1(shell::kMakerPhone), this);
    phone->setObjectName(QStringLiteral("lblPhone"));
    phone->setTextFormat(Qt::PlainText);
    auto* fax = new QLabel(QStringLiteral("Fax      ") + QString::fromLatin1(shell::kMakerFax), this);
    fax->setObjectName(QStringLiteral("lblFax"));
    fax->setTextFormat(Qt::PlainText);

    auto* dateCaption = new QLabel(QStringLiteral("Release Date"), this);
    auto* date = new QLabel(QLocale().toString(releaseDate(), QLocale::ShortFormat), this);
    date->setObjectName(QStringLiteral("lblReleaseDate"));

    auto* company = new QLineEdit(owner, this);
    company->setObjectName(QStringLiteral("txtCompany"));
    company->setReadOnly(true);
    company->setFocusPolicy(Qt::ClickFocus);

    auto* details = new QFormLayout;
    details->addRow(dateCaption, date);
    details->addRow(QStringLiteral("Licensed to"), company);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(web);
    layout->addWidget(phone);
    layout->addWidget(fax);
    layout->addLayout(details);
    layout->addWidget(buttons);
    layout->setContentsMargins(20, 16, 20, 12);
    setMinimumWidth(400);
}

} // namespace frame
