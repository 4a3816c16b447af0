#include "frame/record_dialog.h"

#include "data/cursor.h"
#include "data/globals.h"
#include "data/workspace.h"
#include "forms/notices.h"
#include "forms/seams.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>

#include <utility>

namespace frame {

namespace {

const QString kKeepEdit = QStringLiteral("keepedit");

} // namespace

RecordDialog::RecordDialog(data::Workspace& workspace, const QString& table, const QString& recordName, QWidget* parent)
    : RptForm(parent, &workspace), table_(table), recordName_(recordName)
{
    save_ = new QPushButton(QStringLiteral("End Edit/SAVE"), this);
    save_->setObjectName(QStringLiteral("cmdsave"));
    revert_ = new QPushButton(QStringLiteral("End Edit/REVERT"), this);
    revert_->setObjectName(QStringLiteral("cmdrevert"));
    for (QPushButton* b : {save_, revert_})
        b->setAutoDefault(false);
    connect(save_, &QPushButton::clicked, this, [this] { saveAndClose(); });
    connect(revert_, &QPushButton::clicked, this, [this] { revertAndClose(); });
    // Below the fields, never scrolled with them: however small the window, the edit can end.
    buttonRow_ = new QHBoxLayout;
    buttonRow_->addWidget(save_);
    buttonRow_->addWidget(revert_);
    addFooter(buttonRow_);
}

RecordDialog::~RecordDialog()
{
    // However the dialog goes, nothing stays half-buffered on the caller's table.
    if (buffered_) {
        forms::RecordStore store(workspace(), *this);
        for (data::Cursor* c : store.tables())
            if (c->hasPendingChanges())
                c->revertAll();
        settleBuffering();
    }
}

data::Cursor* RecordDialog::record() const
{
    return workspace().find(table_);
}

QStringList RecordDialog::storedTogether() const
{
    return {table_};
}

forms::StoreResult RecordDialog::commitRecord()
{
    return forms::RecordStore::storeTables(workspace(), storedTogether(), forms::RecordStore::Commit::Forced);
}

bool RecordDialog::hasUnsavedChanges() const
{
    forms::RecordStore store(workspace(), const_cast<RecordDialog&>(*this));
    return store.hasPendingChanges();
}

QString RecordDialog::closeQuestion() const
{
    return QStringLiteral("Save the changes to this %1 before closing?").arg(recordName_);
}

QString RecordDialog::refusalText(const forms::StoreResult& refused) const
{
    using Refusal = forms::StoreResult::Refusal;
    switch (refused.refusal) {
    case Refusal::InUse:
        return QStringLiteral("The %1 was not saved: another user is saving it right now. Your changes are kept; "
                              "press End Edit/SAVE again.")
            .arg(recordName_);
    case Refusal::Failed:
        return QStringLiteral("The %1 was not saved: %2. Your changes are kept.").arg(recordName_, refused.message);
    default:
        return refused.message;
    }
}

void RecordDialog::setKeepEdit(bool value)
{
    if (globals().has(kKeepEdit))
        globals().set(kKeepEdit, data::Value::logical(value));
}

void RecordDialog::takeBuffering()
{
    if (buffered_ || outcome_ != Outcome::Editing)
        return;
    forms::RecordStore store(workspace(), *this);
    const std::vector<data::Cursor*> tables = store.tables();
    for (data::Cursor* c : tables)
        c->setBuffering(data::Buffering::Table);
    buffered_ = !tables.empty();
}

void RecordDialog::settleBuffering()
{
    if (!buffered_)
        return;
    forms::RecordStore store(workspace(), *this);
    for (data::Cursor* c : store.tables())
        if (!c->hasPendingChanges())
            c->setBuffering(data::Buffering::None);
    buffered_ = false;
}

bool RecordDialog::save()
{
    if (!record())
        return false;
    if (!takeTypedInput())
        return false; // told; the field keeps the focus and nothing is stored
    if (!beforeStore())
        return false; // the step told why
    const forms::StoreResult r = commitRecord();
    if (!r.ok) {
        const QString why = refusalText(r);
        if (!why.isEmpty()) {
            forms::Notices::instance().show(why);
            forms::Seams::current().message(this, why, windowTitle(), forms::MessageIcon::Stop,
                                            forms::MessageButtons::Ok);
        }
        return false;
    }
    // The record is stored even where its index could not take it: told once the dialog has
    // gone, in the window the user is back in. A save of the dialog's own leaves them with
    // the tables.
    indexNotices_ = r.indexNotices;
    for (data::Cursor* c : forms::RecordStore(workspace(), *this).tables())
        indexNotices_ << c->takeWriteNotices();
    afterStore();
    setKeepEdit(true);
    outcome_ = Outcome::Saved;
    settleBuffering();
    return true;
}

void RecordDialog::revertRecord()
{
    forms::RecordStore(workspace(), *this).revert();
    setKeepEdit(false);
    outcome_ = Outcome::Reverted;
    settleBuffering();
}

bool RecordDialog::saveAndClose()
{
    if (outcome_ != Outcome::Editing)
        return outcome_ == Outcome::Saved;
    if (!save())
        return false;
    close();
    tellIndexNotices();
    return true;
}

void RecordDialog::tellIndexNotices()
{
    forms::Notices::instance().showEach(indexNotices_);
    indexNotices_.clear();
}

void RecordDialog::revertAndClose()
{
    if (outcome_ == Outcome::Editing)
        revertRecord();
    close();
}

bool RecordDialog::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)
        takeBuffering();
    return RptForm::event(event);
}

void RecordDialog::closeEvent(QCloseEvent* event)
{
    if (outcome_ == Outcome::Editing) {
        // What is typed in the field left last counts towards the question (a refused value
        // is told and the field shows what is stored).
        if (QWidget* focused = focusWidget(); focused && isAncestorOf(focused))
            writeBack(focused);
        if (hasUnsavedChanges()) {
            const forms::MessageAnswer answer = forms::Seams::current().message(
                this, closeQuestion(), windowTitle(), forms::MessageIcon::Question, forms::MessageButtons::YesNoCancel);
            if (answer == forms::MessageAnswer::Cancel || (answer == forms::MessageAnswer::Yes && !save())) {
                event->ignore();
                return;
            }
            if (answer != forms::MessageAnswer::Yes)
                revertRecord();
            else if (!indexNotices_.isEmpty())
                // Hidden only once this event is over.
                QTimer::singleShot(0, qApp, [notices = std::exchange(indexNotices_, {})] {
                    forms::Notices::instance().showEach(notices);
                });
        } else {
            // Nothing to save or drop: the edit ends unsaved, `keepedit` left as it was.
            outcome_ = Outcome::Reverted;
            settleBuffering();
        }
    }
    RptForm::closeEvent(event);
}

} // namespace frame
