#include "frame/system_variables_screen.h"

#include "data/globals.h"
#include "data/runtime.h"
#include "data/workspace.h"
#include "data/text_compare.h"
#include "forms/notices.h"
#include "forms/screen_style.h"
#include "forms/seams.h"
#include "frame/settings_catalog.h"
#include "frame/system_variables.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace frame {

namespace {

data::Workspace* newSet()
{
    return new data::Workspace(data::Runtime::current().globals());
}

// Letters typed become capitals, one for one, the cursor staying where it was; a text put into
// the field by the program (a stored setting, the folder picker's answer) stays as it is.
void upperAsTyped(QLineEdit* edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& typed) {
        const QString upper = data::text::upperInCodePage(typed);
        if (upper == typed)
            return;
        const int at = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(at);
        emit edit->textEdited(upper);
    });
}

int widthOf(const char* setting)
{
    const SettingDef* def = findSetting(QString::fromLatin1(setting));
    return def && def->width > 0 ? def->width : 254;
}

} // namespace

SystemVariablesScreen::SystemVariablesScreen(QWidget* parent) : forms::Screen(parent, newSet())
{
    ownSet_.reset(&workspace());
    variables_ = std::make_unique<SystemVariables>(globals());
    setObjectName(QStringLiteral("SYSVARS"));
    setWindowTitle(QStringLiteral("System Variables"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 10);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    // The fields keep the width of what they hold on a large screen, beside empty room.
    auto* across = new QHBoxLayout;
    across->addLayout(grid);
    across->addStretch(1);
    column->addLayout(across);
    const int fieldWidth = fontMetrics().averageCharWidth() * 48;

    int row = 0;
    auto label = [&](const QString& caption, QWidget* buddy) {
        auto* l = new QLabel(caption, this);
        forms::style::makeFieldLabel(l);
        l->setBuddy(buddy);
        grid->addWidget(l, row, 0, Qt::AlignRight | Qt::AlignVCenter);
    };
    auto text = [&](const char* name, const QString& caption, const char* setting, bool upper, bool readOnly) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMaxLength(widthOf(setting));
        edit->setText(globals().text(QString::fromLatin1(setting)));
        edit->setCursorPosition(0);
        if (upper)
            upperAsTyped(edit);
        edit->setMinimumWidth(fieldWidth);
        if (readOnly) {
            QPalette shaded = edit->palette();
            shaded.setColor(QPalette::Base, palette().color(QPalette::Window).lighter(104));
            edit->setPalette(shaded);
            edit->setReadOnly(true);
            edit->setFocusPolicy(Qt::ClickFocus); // Tab passes it by
        } else {
            connect(edit, &QLineEdit::textEdited, this, [this, edit, setting = QString::fromLatin1(setting)] {
                if (variables_)
                    variables_->setOwnerField(setting, edit->text());
            });
        }
        label(caption, edit);
        grid->addWidget(edit, row++, 1, 1, 2);
        return edit;
    };
    text("txtCfcompan11", QStringLiteral("Program Owner"), "cfcompany", false, true);
    text("txtCfaddr112", QStringLiteral("Address 1"), "cfaddr1", false, false);
    text("txtCfaddr213", QStringLiteral("Address 2"), "cfaddr2", false, false);
    text("txtCfphone14", QStringLiteral("Phone"), "cfphone", true, false);
    text("txtCffax15", QStringLiteral("Fax"), "cffax", true, false);

    location_ = new QLineEdit(this);
    location_->setObjectName(QStringLiteral("txtMcfi117"));
    location_->setMaxLength(SystemVariables::kLocationWidth);
    location_->setMinimumWidth(fieldWidth);
    upperAsTyped(location_);
    location_->setText(variables_->dataLocation().trimmed());
    location_->setCursorPosition(0);
    connect(location_, &QLineEdit::textChanged, this, [this] {
        if (variables_)
            variables_->setDataLocation(location_->text());
    });
    label(QStringLiteral("Data Location"), location_);
    grid->addWidget(location_, row, 1);
    auto* pick = new QPushButton(QStringLiteral("Select Directory"), this);
    pick->setObjectName(QStringLiteral("cmdGetDir"));
    pick->setAutoDefault(false);
    grid->addWidget(pick, row++, 2);

    auto choice = [&](const char* name, const QString& caption, const QStringList& items, const QString& current) {
        auto* combo = new QComboBox(this);
        combo->setObjectName(QString::fromLatin1(name));
        combo->addItems(items);
        combo->setCurrentText(current);
        label(caption, combo);
        grid->addWidget(combo, row++, 1, Qt::AlignLeft);
        return combo;
    };
    window_ = choice("mcfwin", QStringLiteral("Initial  Window Size"),
                     {SystemVariables::kMaximized, SystemVariables::kNormal}, variables_->windowSize());
    caps_ = choice("mcaplock", QStringLiteral("Caps Lock On?"), {SystemVariables::kYes, SystemVariables::kNo},
                   variables_->capsLockChoice());
    connect(window_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (variables_)
            variables_->setWindowSize(t);
    });
    connect(caps_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (variables_)
            variables_->setCapsLockChoice(t);
    });
    grid->setColumnStretch(1, 1);

    column->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("&Confirm"), this);
    ok->setObjectName(QStringLiteral("cmdconfirm"));
    auto* cancel = new QPushButton(QStringLiteral("&Abort"), this);
    cancel->setObjectName(QStringLiteral("cmdabort"));
    for (QPushButton* b : {ok, cancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    column->addLayout(buttons);

    connect(pick, &QPushButton::clicked, this, [this] { selectDirectory(); });
    connect(ok, &QPushButton::clicked, this, [this] { confirm(); });
    connect(cancel, &QPushButton::clicked, this, [this] { abort(); });
    resize(620, 330);
}

SystemVariablesScreen::~SystemVariablesScreen()
{
    variables_.reset(); // the working values go before the set they were made beside
    release();
}

void SystemVariablesScreen::say(const QString& text)
{
    forms::Notices::instance().show(text);
}

void SystemVariablesScreen::closeEvent(QCloseEvent* event)
{
    forms::Screen::closeEvent(event);
    if (event->isAccepted())
        variables_.reset(); // the working values live as long as the screen is open
}

void SystemVariablesScreen::selectDirectory()
{
    if (!variables_)
        return;
    const QString chosen = forms::Seams::current().existingFolder(this, QStringLiteral("Select Directory"), QString());
    const SystemVariables::PickedFolder picked = variables_->locationFromFolder(chosen);
    if (!picked.location) {
        say(picked.problem);
        return;
    }
    location_->setText(*picked.location);
    location_->setCursorPosition(0);
}

bool SystemVariablesScreen::confirm()
{
    using Result = SystemVariables::ConfirmOutcome::Result;
    if (!variables_)
        return false;
    const auto ask = [this](const QString& question) {
        return forms::Seams::current().message(this, question, windowTitle(), forms::MessageIcon::Question,
                                               forms::MessageButtons::YesNo)
               == forms::MessageAnswer::Yes;
    };
    const SystemVariables::ConfirmOutcome outcome = variables_->confirm(ask);
    switch (outcome.result) {
    case Result::Refused:
    case Result::Failed:
        say(outcome.message);
        return false;
    case Result::Kept:
        say(QStringLiteral("Nothing was saved; the Data Location is still %1").arg(globals().text(QStringLiteral("cfi"))));
        return false;
    case Result::Saved:
        break;
    }
    location_->setText(variables_->dataLocation().trimmed());
    for (const QString& n : outcome.notices)
        say(n);
    if (outcome.markersFailed) {
        // The settings are saved; the screen stays so that the window-size or caps-lock choice
        // that could not be carried out is not taken for done.
        return false;
    }
    forms::Notices::instance().show(QStringLiteral("The System Variables were saved"));
    emit settingsSaved();
    close();
    return true;
}

void SystemVariablesScreen::abort()
{
    close();
}

} // namespace frame
