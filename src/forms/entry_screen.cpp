#include "forms/entry_screen.h"

#include "forms/focus_hint_line.h"
#include "forms/nav_bar.h"
#include "forms/notices.h"
#include "forms/pick_list_dialog.h"
#include "forms/pick_list_session.h"
#include "forms/record_navigation.h"
#include "forms/resizable.h"
#include "forms/screen_style.h"
#include "forms/seams.h"

#include "data/cursor.h"

#include <QScrollArea>
#include "data/data_error.h"
#include "data/workspace.h"
#include "dbf/dbf_error.h"
#include "dbf/engine_error.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace forms {

EntryScreen::EntryScreen(const QString& table, QWidget* parent, data::Workspace* workspace)
    : Screen(parent, workspace)
{
    setLookupRequiresTextBox(true);
    navigation_ = new RecordNavigation(this->workspace(), table, this);
    navigation_->setSteps(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(10);

    heading_ = new QLabel(this);
    heading_->setObjectName(QStringLiteral("Label1"));
    style::makeHeading(heading_);
    layout->addWidget(heading_);

    // The fields scroll on a small screen; the navigation bar below them stays in sight.
    auto* scroll = new QScrollArea(this);
    body_ = style::makeScrollingBody(scroll);
    layout->addWidget(scroll, 1);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);

    navbar_ = new NavBar(*navigation_, this);
    layout->addWidget(navbar_);

    resizer_ = new Resizable(this, true);
    resizer_->setObjectName(QStringLiteral("Resizable2"));

    connect(navbar_, &NavBar::addClicked, this, [this] { addClicked(); });
    connect(navbar_, &NavBar::editClicked, this, [this] { editClicked(); });
    connect(navbar_, &NavBar::deleteClicked, this, [this] { deleteClicked(); });
    connect(navbar_, &NavBar::browseClicked, this, [this] { browse(); });
    connect(navbar_, &NavBar::moveClicked, this, [this](const QString& d) { moveClicked(d); });
    connect(navigation_, &RecordNavigation::buttonsChanged, navbar_, &NavBar::refresh);
    connect(navigation_, &RecordNavigation::navigationChanged, this, [this] { redraw(); });
    connect(navigation_, &RecordNavigation::positionCursor, this, [this] { positioncursor(); });
}

EntryScreen::~EntryScreen()
{
    // The steps are this screen's own: the bar goes on without them while the screen goes.
    navigation_->setSteps(nullptr);
}

QStringList EntryScreen::storedTogether() const
{
    return {navigation_->table(), navigation_->gridTable()};
}

void EntryScreen::setHeading(const QString& text)
{
    heading_->setText(text);
}

void EntryScreen::addFooter(QLayout* row)
{
    auto* box = static_cast<QVBoxLayout*>(layout());
    // Just above the rule that sets the navigation bar apart.
    box->insertLayout(box->indexOf(navbar_) - 1, row);
}

void EntryScreen::addHintLine()
{
    auto* row = new QHBoxLayout;
    row->addWidget(new FocusHintLine(this), 1);
    addFooter(row);
}

void EntryScreen::setGridTable(const QString& alias)
{
    navigation_->setGridTable(alias);
}

void EntryScreen::afterLoad()
{
    for (const QString& alias : {navigation_->table(), navigation_->gridTable()}) {
        if (data::Cursor* c = alias.isEmpty() ? nullptr : workspace().find(alias))
            c->setBuffering(data::Buffering::Table);
    }
    if (navigation_->cursor())
        navigation_->move(QStringLiteral("TOP"));
    navigation_->buttonRefresh();
}

void EntryScreen::redraw()
{
    Screen::redraw();
    setControlsEditable(navigation_->editing());
    navbar_->refresh();
}

bool EntryScreen::lookupAllowed() const
{
    return lookupEnabled_ && !navigation_->browseEnabled();
}

void EntryScreen::positioncursor()
{
    for (QWidget* c : boundControls()) {
        if ((qobject_cast<QLineEdit*>(c) || qobject_cast<QPlainTextEdit*>(c)) && c->isEnabled() && c->isVisibleTo(this)) {
            c->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void EntryScreen::addClicked()
{
    // What is typed in the focused field counts before the record is stored.
    if (navigation_->editing() && !takeTypedInput())
        return;
    navigation_->add();
    redraw();
}

void EntryScreen::editClicked()
{
    navigation_->edit();
    redraw();
}

void EntryScreen::deleteClicked()
{
    if (navigation_->editing() || !navigation_->hasRecord())
        return;
    const MessageAnswer answer =
        Seams::current().message(this, QStringLiteral("Are you sure you want to delete this record?"),
                                 QStringLiteral("Delete Warning"), MessageIcon::Question, MessageButtons::YesNo);
    if (answer != MessageAnswer::Yes)
        return;
    navigation_->deleteCurrent();
    redraw();
}

void EntryScreen::moveClicked(const QString& direction)
{
    navigation_->move(direction);
}

void EntryScreen::browse()
{
    data::Cursor* c = navigation_->cursor();
    if (!c)
        return;
    PickListDescription d;
    d.name = QStringLiteral("browse");
    d.caption = windowTitle();
    d.heading = heading_->text();
    d.table = {c->alias(), c->path(), c->order(), c->filterText(), false, true};
    d.key = QString::fromStdString(c->fields().front().name);
    int shown = 0;
    for (const dbf::FieldDef& f : c->fields()) {
        if (f.type == dbf::FieldType::Memo || f.type == dbf::FieldType::General)
            continue;
        const QString name = QString::fromStdString(f.name);
        d.columns.push_back({name, name.left(1) + name.mid(1).toLower(), std::clamp(f.length * 9, 60, 260)});
        if (++shown == 8)
            break;
    }
    d.handBack.fallback = Fallback::None; // browsing picks a record, it writes nothing
    LookupContext context{workspace(), globals(), QString(), this};
    try {
        PickListSession session(d, context);
        PickListDialog dialog(session, this);
        if (dialog.exec() == QDialog::Accepted && dialog.outcome() == PickListDialog::Outcome::HandedBack) {
            navigation_->showRecord(session.cursor().recno());
        }
    } catch (const dbf::EngineError& e) {
        Notices::instance().show(QString::fromStdString(e.what()));
    }
    navigation_->navigationRefresh();
}

QString EntryScreen::closeQuestion() const
{
    return QStringLiteral("Save the changes to this record before closing?");
}

bool EntryScreen::settleBeforeClose()
{
    if (navigation_->editing()) {
        const MessageAnswer answer = Seams::current().message(this, closeQuestion(), windowTitle(),
                                                              MessageIcon::Question, MessageButtons::YesNoCancel);
        if (answer == MessageAnswer::Cancel)
            return false;
        if (answer == MessageAnswer::Yes) {
            addClicked(); // in edit mode Add stores
            if (navigation_->editing())
                return false; // refused: the notice says why, and nothing typed is lost
        } else {
            editClicked(); // in edit mode Edit reverts: a new record goes again
        }
    }
    // A screen whose Edit could not leave edit mode still drops what was not stored.
    if (navigation_->editing())
        navigation_->revertChanges();
    return true;
}

void EntryScreen::closeEvent(QCloseEvent* event)
{
    if (!settleBeforeClose()) {
        event->ignore();
        return;
    }
    Screen::closeEvent(event);
}

} // namespace forms
