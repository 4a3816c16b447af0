#include "frame/password_change_dialog.h"

#include "forms/seams.h"
#include "frame/password_check.h"
#include "frame/password_hash.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace frame {

namespace {

QLineEdit* maskedField(const char* name, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setEchoMode(QLineEdit::Password);
    field->setMaxLength(password::kMaxLength);
    return field;
}

} // namespace

PasswordChangeDialog::PasswordChangeDialog(data::Globals& globals, SettingsFile& settings, QWidget* parent)
    : QDialog(parent), globals_(globals), settings_(settings)
{
    setObjectName(QStringLiteral("setpassword"));
    setWindowTitle(QString::fromLatin1(kSetPasswordCaption));
    setModal(true);

    const bool isSet = accessPasswordRequired(globals_);
    auto* intro = new QLabel(isSet ? QStringLiteral("Enter the current access password, then the new one twice.\n"
                                                    "Leave the new password empty to remove it.")
                                   : QStringLiteral("No access password is set. Enter the new one twice."),
                             this);
    current_ = maskedField("txtCurrent", this);
    next_ = maskedField("txtNew", this);
    repeat_ = maskedField("txtRepeat", this);

    auto* form = new QFormLayout;
    if (isSet)
        form->addRow(QStringLiteral("Current password"), current_);
    else
        current_->hide();
    form->addRow(QStringLiteral("New password"), next_);
    form->addRow(QStringLiteral("Repeat new password"), repeat_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &PasswordChangeDialog::tryChange);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void PasswordChangeDialog::tryChange()
{
    const PasswordChangeOutcome outcome =
        changeAndSaveAccessPassword(globals_, settings_, current_->text(), next_->text(), repeat_->text());
    const QString text = outcome.message();
    current_->clear();
    next_->clear();
    repeat_->clear();
    forms::Seams::current().message(this, text, QString::fromLatin1(kSetPasswordCaption),
                                    outcome.done() ? forms::MessageIcon::Information : forms::MessageIcon::Warning,
                                    forms::MessageButtons::Ok);
    if (outcome.done())
        accept();
}

} // namespace frame
