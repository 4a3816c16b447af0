#include "frame/about_box.h"

#include "forms/seams.h"
#include "frame/app_shell_icon.h"
#include "frame/app_shell_settings.h"

#include <QCommandLinkButton>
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

AboutBox::AboutBox(const QString& owner, const MakerContact& maker, QWidget* parent) : QDialog(parent)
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
    const QUrl address = QUrl::fromUserInput(maker.webAddress.trimmed());
    web->setToolTip(address.toString());
    connect(web, &QPushButton::clicked, this, [this, address] {
        if (!forms::Seams::current().openWebAddress(address))
            forms::Seams::current().message(this, QStringLiteral("No web browser could be started for %1.").arg(address.toString()),
                                            windowTitle(), forms::MessageIcon::Warning, forms::MessageButtons::Ok);
    });

    auto* phone = new QLabel(QStringLiteral("Phone ") + maker.phone.trimmed(), this);
    phone->setObjectName(QStringLiteral("lblPhone"));
    phone->setTextFormat(Qt::PlainText);
    auto* fax = new QLabel(QStringLiteral("Fax      ") + maker.fax.trimmed(), this);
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
    // A detail the settings leave blank is not shown at all, rather than made up.
    web->setVisible(address.isValid() && !maker.webAddress.trimmed().isEmpty());
    phone->setVisible(!maker.phone.trimmed().isEmpty());
    fax->setVisible(!maker.fax.trimmed().isEmpty());
    setMinimumWidth(400);
}

} // namespace frame
