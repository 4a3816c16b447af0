/*
 * Runs the entry screen for one road section, its history rows and its GPS page on top of
 * forms::EntryScreen. The bar's actions select the road table before they hand over to the base
 * class, because work in the history grid can leave rdhist selected, and headrec_ and detrec_ are
 * kept in step with the section and history row in use. The section, its history and its GPS
 * defaults are stored as one unit through beforeStore, afterStore and afterRevert. A section begun
 * with Add is numbered in positioncursor, and its record stays noted in unstoredNewSection_ until
 * a store clears it or a revert deletes it. history_ and model_ are null until afterLoad finds the
 * rdhist cursor, so code that may run earlier tests them first.
 */
#include "roads/hxroad.h"

#include "roads/hxroad_masks.h"
#include "roads/road_browse_dialog.h"
#include "roads/road_gps_page.h"
#include "roads/road_grid_layout.h"
#include "roads/road_history.h"
#include "roads/road_numbering.h"
#include "roads/road_section_duplicate.h"
#include "roads/road_section_lookup.h"
#include "roads/roaddet.h"
#include "roads/roaddet_model.h"
#include "roads/value_helpers.h"

#include "frame/browse_filter_dialog.h"

#include "forms/field_values.h"
#include "forms/nav_bar.h"
#include "forms/notices.h"
#include "forms/record_navigation.h"
#include "forms/screen_style.h"
#include "forms/seams.h"

#include "data/cursor.h"
#include "data/data_error.h"
#include "data/globals.h"
#include "data/workspace.h"
#include "dbf/dbf_error.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace roads {

namespace {

const QString kRdmast = QStringLiteral("rdmast");
const QString kRdhist = QStringLiteral("rdhist");
const QString kGpsDefaults = QStringLiteral("gpsdeflt");
const QString kRecnum = QStringLiteral("recnum");

QString messageOf(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

} // namespace

// The order matters: pages_, grid_, the GPS buttons and the watched fields are null or empty until
// buildPages() has run, and everything after it, from the GPS page to the event filters and
// connections, uses them.
RoadSectionScreen::RoadSectionScreen(QWidget* parent, data::Workspace* workspace)
    : forms::EntryScreen(kRdmast, parent, workspace)
{
    setObjectName(QStringLiteral("RDMAST1"));
    setWindowTitle(QStringLiteral("RDMAST"));
    setHeading(QStringLiteral("Road Section Master File"));
    // Record order until a browse sets one; the history in section order for the grid.
    declareTable({kRdmast, kRdmast, QString(), QString()});
    declareTable({kRdhist, kRdhist, QStringLiteral("recnum"), QString()});
    declareTable({kGpsDefaults, kGpsDefaults, QString(), QString()});

    buildPages();

    addHintLine();

    gpsPage_ = new RoadGpsPage(*this, gpsButtons_);
    // The GPS page learns of a change of mode from the bar's own signal, so addClicked,
    // editClicked and the others need not tell it.
    connect(&navigation(), &forms::RecordNavigation::buttonsChanged, this,
            [this] { gpsPage_->setEditing(navigation().editing()); });

    for (QLineEdit* edit : groupedNumbers_)
        edit->installEventFilter(this);
    if (truckPct_)
        truckPct_->installEventFilter(this);
    // Only the buttons on the bar at this moment are watched. When one gets the focus, eventFilter
    // selects the road table again and refreshes headrec_; a button added to the bar later would
    // miss that.
    for (QPushButton* b : navbar()->findChildren<QPushButton*>())
        b->installEventFilter(this);
    pages_->installEventFilter(this);

    navbar()->browseButton()->setEnabled(navigation().browseEnabled());

    connect(pages_, &QTabWidget::currentChanged, this, &RoadSectionScreen::pageChanged);
    connect(grid_, &RoadDetailGrid::menuRequested, this, &RoadSectionScreen::showGridMenu);

    setDispatcher([](forms::LookupContext& context) { poproad().run(context); });
    resize(1180, 700);
}

// The revert has to happen in this body: virtual calls still reach this class's afterRevert here,
// but no longer would from the base destructor. The members go afterwards in reverse order of
// declaration, model_ before the history_ it reads, while grid_ is a plain pointer not deleted
// here, so it must let go of the model first.
RoadSectionScreen::~RoadSectionScreen()
{
    // Gone without being closed (the program ending): what was not stored is dropped, and a
    // new section numbered meanwhile does not stay behind blank.
    if (navigation().editing())
        revertScreenTables();
    // The grid's model reads the history cursor, which closes with the screen's tables.
    if (grid_)
        grid_->setModel(nullptr);
}

// The order is part of the contract: popUpMenu answers an entry's place counted from 1, and
// gridpop switches on that number, so moving an entry here means moving its case there.
QStringList RoadSectionScreen::gridMenuEntries()
{
    return {QStringLiteral("Add History Record"), QStringLiteral("Remove History Record"),
            QStringLiteral("Duplicate History Record")};
}

// ---- loading and drawing ----

void RoadSectionScreen::afterLoad()
{
    if (data::Cursor* rdhist = workspace().find(kRdhist)) {
        // Grid edits stay pending with the section's until the screen stores or reverts them.
        rdhist->setBuffering(data::Buffering::Table);
        history_ = std::make_unique<RoadHistory>(*rdhist);
        model_ = std::make_unique<RoadHistoryModel>(*history_);
        grid_->setModel(model_.get());
        grid_->applyLayout(RoadDetailGrid::designLayout());
    }
    selectRoadTable();
    EntryScreen::afterLoad();
    // A headrec_ of 0 stands for "no record": the table is empty or the cursor is past its last
    // record.
    if (data::Cursor* c = navigation().cursor())
        headrec_ = c->eof() ? 0 : c->recno();
    detrec_ = 0;
    redraw();
}

void RoadSectionScreen::redraw()
{
    // The base class draws first; the read-only fields and the grouped numbers are then set on top
    // of what it drew, and would be lost in the other order.
    EntryScreen::redraw();
    keepDisplayOnly();
    for (QLineEdit* edit : groupedNumbers_) {
        // The field with the focus keeps its plain digits, since setting its text now would put
        // separators into a number being typed and move the text cursor.
        if (!edit->hasFocus())
            edit->setText(NumberMask::grouped(edit->text()));
    }
    navbar()->browseButton()->setEnabled(navigation().browseEnabled());
    refreshHistory();
}

void RoadSectionScreen::keepDisplayOnly()
{
    // A widget that has been deleted leaves a null QPointer, which the cast turns into a null edit
    // and so skips. Widgets other than line edits are left as they are.
    for (const QPointer<QWidget>& w : displayOnly_) {
        if (auto* edit = qobject_cast<QLineEdit*>(w.data()))
            edit->setReadOnly(true);
    }
}

void RoadSectionScreen::refreshHistory()
{
    if (!history_ || !model_)
        return;
    // The current row is noted before the reload, which may change it. Afterwards the same row is
    // chosen if it is still shown, else detrec_, else the first row. With rows 12, 15 and 18
    // shown, 15 removed and detrec_ 0, the choice falls to 12.
    const int64_t keep = grid_->currentRecno();
    history_->showSection(currentSectionNumber());
    model_->setEditable(navigation().editing());
    model_->reload();
    if (keep != 0 && model_->rowOf(keep) >= 0)
        grid_->selectRecno(keep);
    else if (detrec_ != 0 && model_->rowOf(detrec_) >= 0)
        grid_->selectRecno(detrec_);
    else if (model_->rowCount() > 0)
        grid_->selectRecno(model_->recnoAt(0));
}

void RoadSectionScreen::selectRoadTable()
{
    if (workspace().isOpen(kRdmast))
        workspace().select(kRdmast);
}

// Answers 0 both when there is no record and when the record has no number yet. A caller that must
// tell these apart, as positioncursor and beforeStore do, has to test the cursor as well.
int64_t RoadSectionScreen::currentSectionNumber() const
{
    data::Cursor* c = navigation().cursor();
    if (!c || c->eof())
        return 0;
    return wholeNumber(c->value(kRecnum));
}

void RoadSectionScreen::writeBackFocused()
{
    // This is the screen's own focusWidget(), not the application's: it still gives the field last
    // typed in when another window has the focus.
    if (QWidget* focused = focusWidget())
        writeBack(focused);
}

// ---- the bar ----

void RoadSectionScreen::moveClicked(const QString& direction)
{
    selectRoadTable();
    EntryScreen::moveClicked(direction);
    data::Cursor* c = navigation().cursor();
    headrec_ = c && !c->eof() ? c->recno() : 0;
    // The remembered history row belonged to the section just left.
    detrec_ = 0;
}

void RoadSectionScreen::addClicked()
{
    // A truck percentage above 100 is refused before it is read, as leaving the field does.
    if (navigation().editing() && focusWidget() == truckPct_ && refuseTruckPercentOverLimit())
        return;
    selectRoadTable();
    EntryScreen::addClicked();
}

// The same button begins and ends an edit. From view mode the section and its first history row
// are noted before the base class acts; from edit mode the open grid cell is dropped first, so
// that its text cannot be written after the revert. The base call may move the cursor, which is
// why headrec_ is read again after it.
void RoadSectionScreen::editClicked()
{
    data::Cursor* c = navigation().cursor();
    if (!c)
        return;
    selectRoadTable();
    if (!navigation().editing()) {
        if (c->eof())
            return; // nothing to edit past the end
        headrec_ = c->recno();
        detrec_ = 0;
        if (history_) {
            history_->showSection(currentSectionNumber());
            detrec_ = history_->firstRow().value_or(0);
        }
        selectRoadTable();
    } else {
        grid_->cancelEditing();
        detrec_ = 0;
    }
    // Edit remembers this record for the revert; Edit in edit mode reverts through the steps
    // and goes back to it. Then positioncursor().
    EntryScreen::editClicked();
    headrec_ = c->eof() ? 0 : c->recno();
    redraw();
}

// ---- the steps the bar runs ----

bool RoadSectionScreen::beforeAppend()
{
    // A new section: the filter goes (the order stays). savefilt: the store's road row keeps
    // the filter the browse dialog last left, so the store is not written here.
    selectRoadTable();
    data::Cursor* c = navigation().cursor();
    if (!c)
        return false;
    c->clearFilter();
    if (c->readOnly()) {
        forms::Notices::instance().show(kReturning);
        return false;
    }
    return true;
}

QStringList RoadSectionScreen::storedTogether() const
{
    // The section, its history and its GPS defaults go in together or not at all.
    return {kRdmast, kRdhist, kGpsDefaults};
}

// Refusing here stops the store. Past the last record there is no section to number, so the store
// may go on; otherwise numberCurrentSection runs only when the number is still 0, and its failure,
// already shown as a notice, is the refusal.
bool RoadSectionScreen::beforeStore()
{
    data::Cursor* c = navigation().cursor();
    if (!c)
        return false;
    // The cell still open in the grid has to reach its history row before the tables are written,
    // or its text would miss this store.
    grid_->finishEditing();
    selectRoadTable();
    // A section is never stored without its number.
    return c->eof() || currentSectionNumber() != 0 || numberCurrentSection();
}

void RoadSectionScreen::afterStore()
{
    // From here on the section is the user's own record; a mark left standing would make a later
    // revert delete it.
    unstoredNewSection_ = 0;
    data::Cursor* c = navigation().cursor();
    headrec_ = c && !c->eof() ? c->recno() : 0;
}

void RoadSectionScreen::afterRevert()
{
    if (unstoredNewSection_ == 0)
        return;
    // The new section was written when it was numbered: its number stays out of use.
    data::Cursor* c = navigation().cursor();
    // The mark is taken and cleared before the attempt, so a removal that fails is reported once
    // and not tried again by the next revert, when the user may be working on another section.
    const int64_t recno = unstoredNewSection_;
    unstoredNewSection_ = 0;
    if (!c)
        return;
    try {
        if (c->go(recno) && !c->eof()) {
            c->deleteRecord();
            // On a buffered cursor the deletion is itself only a pending change and must be
            // committed. If that is refused it is taken back, so that it does not go out unnoticed
            // with a later store.
            if (c->buffering() != data::Buffering::None && !c->commitAll()) {
                c->revertAll();
                forms::Notices::instance().show(
                    QStringLiteral("The new road section could not be removed: the file is in use by another user"));
            }
        }
    } catch (const std::exception& e) {
        c->revertAll();
        forms::Notices::instance().show(QStringLiteral("The new road section could not be removed: %1").arg(messageOf(e)));
    }
}

void RoadSectionScreen::browse()
{
    selectRoadTable();
    navigation().expectOutsideMove();
    data::Cursor* c = navigation().cursor();
    if (!c) return;
    const int64_t before = c->recno();
    const frame::BrowseFilterSpec browse = roadBrowseSpec(*this);
    bool esc = true;
    {
        // The inner block destroys the dialog before the road table is selected and its cursor
        // used again; only the way it was left is carried out.
        frame::BrowseFilterDialog dialog(browse, &workspace(), this);
        dialog.exec();
        esc = dialog.leftWithEsc();
    }
    selectRoadTable();
    if (esc) {
        // The cursor goes back only to a position that is a record. In a table of 40 records a
        // noted position of 41 is not one, and the cursor then stays where the dialog left it.
        if (before >= 1 && before <= c->recordCount()) c->go(before);
        headrec_ = c->eof() ? 0 : c->recno();
        redraw();
        return;
    }
    if (!c->eof()) {
        // The record the browse ended on becomes the screen's record, stored at once.
        editClicked();
        addClicked();
        return;
    }
    // The dialog ended past the last record, so no section was chosen: the filter that led there
    // is dropped and Add takes over.
    c->clearFilter();
    addClicked();
}

void RoadSectionScreen::positioncursor()
{
    data::Cursor* c = navigation().cursor();
    const bool record = c && !c->eof();
    auto focusOn = [this](const char* name) {
        if (auto* edit = findChild<QLineEdit*>(QString::fromLatin1(name)))
            edit->setFocus(Qt::OtherFocusReason);
    };
    // Only a record being edited whose number is still 0 is numbered here. The answer is not
    // needed: a refusal has shown its notice and leaves the number at 0, so beforeStore tries
    // again before anything is written.
    if (record && navigation().editing() && currentSectionNumber() == 0) {
        origrec_ = 0;
        numberCurrentSection();
        pages_->setCurrentIndex(SectionPage);
        focusOn("ROUTE1");
    } else {
        origrec_ = 9;
        if (pages_->currentIndex() == SectionPage)
            focusOn("ROUTE1");
        else
            focusOn("ROUTE2"); // the History page's route, shown only
    }
    currec_ = currentSectionNumber();
    redraw();
}

bool RoadSectionScreen::numberCurrentSection()
{
    data::Cursor* c = navigation().cursor();
    if (!c)
        return false;
    const NumberingResult r = numberRoadSection(*c);
    if (!r.ok()) {
        forms::Notices::instance().show(r.message);
        return false;
    }
    // Only a record being added is marked. An existing section that lacked a number can be
    // numbered during an edit too, and a revert must not delete that one.
    if (r.outcome == NumberingResult::Outcome::Numbered && navigation().adding())
        unstoredNewSection_ = c->recno();
    currec_ = r.number;
    return true;
}

bool RoadSectionScreen::storeScreenTables()
{
    const forms::StoreResult r = forms::RecordStore(workspace(), *this).store();
    if (!r.ok && !r.message.isEmpty())
        forms::Notices::instance().show(r.message);
    // The index notices are shown whether or not the store succeeded; a refusal without a message
    // is passed on only through the return value.
    forms::Notices::instance().showEach(r.indexNotices);
    return r.ok;
}

void RoadSectionScreen::revertScreenTables()
{
    // The open cell is dropped before the revert; finished later, it would write its text into a
    // row that has just been restored.
    grid_->cancelEditing();
    forms::RecordStore(workspace(), *this).revert();
}

// ---- the truck percentage ----

bool RoadSectionScreen::refuseTruckPercentOverLimit()
{
    // A read-only field never refuses, so moving through it in view mode raises no notice even
    // when the file holds a value above the limit.
    if (!truckPct_ || truckPct_->isReadOnly())
        return false;
    const auto* mask = dynamic_cast<const NumberMask*>(truckPct_->validator());
    if (!mask || !mask->exceedsLimit(truckPct_->text()))
        return false;
    forms::Notices::instance().show(kPercentTooHigh);
    // The value put back comes from the record, not from what was typed before. With 35 in the
    // record, typing 120 brings the notice and then 35, selected for overtyping. Without a record
    // or such a field the text becomes empty.
    QString stored;
    if (data::Cursor* c = navigation().cursor(); c && !c->eof()) {
        const int field = c->fieldIndex(QStringLiteral("truckpct"));
        if (field >= 0)
            stored = forms::displayText(c->value(field), &c->fields().at(size_t(field)));
    }
    truckPct_->setText(stored);
    truckPct_->selectAll();
    QPointer<QLineEdit> keep = truckPct_;
    // This can run inside the focus change that is leaving the field, which would override a focus
    // set now, so it is set once control is back in the event loop. The QPointer covers a field
    // deleted in the meantime.
    QTimer::singleShot(0, this, [keep] {
        if (keep)
            keep->setFocus(Qt::OtherFocusReason);
    });
    return true;
}

// ---- the duplicate menu ----

bool RoadSectionScreen::offersDuplicateMenu(QWidget* widget) const
{
    // A null widget means that the click met no child, only the screen itself.
    if (!widget || widget == this || widget == body() || widget == pages_ || widget == pages_->tabBar())
        return true;
    // The GPS page is ruled out before the heading and label tests, so the labels on it are
    // refused along with its controls.
    QWidget* gps = pages_->widget(GpsPage);
    if (gps && (widget == gps || gps->isAncestorOf(widget)))
        return false;
    if (widget == heading())
        return true;
    // The surface of the first two pages and the labels on it, never a control.
    for (int page : {SectionPage, HistoryPage}) {
        QWidget* surface = pages_->widget(page);
        if (!surface)
            continue;
        if (widget == surface)
            return true;
        if (surface->isAncestorOf(widget) && qobject_cast<QLabel*>(widget))
            return true;
    }
    // The page frame's own stack holds the pages.
    return widget->parentWidget() == pages_ && !qobject_cast<QAbstractButton*>(widget);
}

void RoadSectionScreen::contextMenuEvent(QContextMenuEvent* event)
{
    QWidget* under = childAt(event->pos());
    if (!offersDuplicateMenu(under)) {
        event->ignore();
        return;
    }
    event->accept();
    selectRoadTable();
    const int chosen = popUpMenu({kDuplicateEntry}, {navigation().hasRecord()}, event->globalPos());
    if (chosen == 1)
        gridpop1(1);
    redraw();
    selectRoadTable();
}

int RoadSectionScreen::popUpMenu(const QStringList& entries, const QList<bool>& enabled, const QPoint& globalPos)
{
    QMenu menu(this);
    QList<QAction*> actions;
    for (int i = 0; i < entries.size(); ++i) {
        QAction* a = menu.addAction(entries.at(i));
        // An entry without a matching flag in `enabled` counts as enabled.
        a->setEnabled(i >= enabled.size() || enabled.at(i));
        actions.append(a);
    }
    QAction* chosen = menu.exec(globalPos);
    // A menu closed without a choice gives a null action, which is not in the list: the index is
    // -1 and the answer 0. The second entry has index 1 and answers 2.
    const int at = int(actions.indexOf(chosen));
    return at < 0 ? 0 : at + 1;
}

void RoadSectionScreen::gridpop1(int entry)
{
    selectRoadTable();
    data::Cursor* c = navigation().cursor();
    if (entry != 1 || !c || c->eof())
        return;
    // The mode is noted now because the editClicked() at the end toggles it. By then both the
    // source and the copy are stored, so ending the edit there has no changes left to lose.
    const bool wasEditing = navigation().editing();
    if (wasEditing) {
        // The copy takes what is being typed; the source is stored with it, so store it first:
        // a copy must never cost the source its pending changes.
        if (focusWidget() == truckPct_ && refuseTruckPercentOverLimit())
            return;
        if (!takeTypedInput())
            return;
        if (!storeScreenTables()) // the grid's open cell is finished first
            return;
    }
    // Read after the source has been stored and before the duplication, which may move the cursor.
    // A failed copy returns to this record, and so does a copy made in edit mode.
    const int64_t source = c->recno();
    const DuplicateResult copy = duplicateRoadSection(*c);
    if (!copy.ok) {
        forms::Notices::instance().show(copy.message);
        c->go(source);
        redraw();
        return;
    }
    if (!storeScreenTables()) {
        redraw();
        return;
    }
    // From view mode Edit takes up the copy; from edit mode it ends the edit on the source.
    editClicked();
    if (wasEditing && navigation().showRecord(source))
        headrec_ = source;
    currec_ = currentSectionNumber();
    redraw();
}

// ---- the history grid ----

bool RoadSectionScreen::inGrid(const QWidget* widget) const
{
    return widget && grid_ && (widget == grid_ || grid_->isAncestorOf(widget));
}

void RoadSectionScreen::showGridMenu(const QPoint& globalPos)
{
    selectRoadTable();
    const bool section = currentSectionNumber() != 0;
    const bool row = grid_->currentRecno() != 0;
    // Adding needs only a numbered section; removing and duplicating need a current row as well.
    const int chosen = popUpMenu(gridMenuEntries(), {section, section && row, section && row}, globalPos);
    if (chosen != 0)
        gridpop(chosen);
}

void RoadSectionScreen::gridpop(int entry)
{
    if (entry < 1 || entry > 3 || !history_)
        return;
    selectRoadTable();
    data::Cursor* c = navigation().cursor();
    if (!c || c->eof() || currentSectionNumber() == 0)
        return; // no section, no history rows
    headrec_ = c->recno();
    // A cell still open is written to its row first, so that a duplicate carries the typed text.
    grid_->finishEditing();
    history_->showSection(currentSectionNumber());
    data::Cursor& rdhist = history_->cursor();
    const int64_t row = grid_->currentRecno();
    detrec_ = row;
    bool appended = false;

    try {
        switch (entry) {
        case 1: {
            // The date in the global cfsysdate is used when there is one; if it is absent or not a
            // date, the computer's own date stands in.
            const std::optional<data::Value> today = globals().find(QStringLiteral("cfsysdate"));
            const QDate date = today && today->type() == data::Value::Type::Date ? today->asDate() : QDate::currentDate();
            appended = history_->addRow(date).has_value();
            break;
        }
        case 2:
            if (row != 0) {
                const forms::MessageAnswer answer = forms::Seams::current().message(
                    this, kDeleteQuestion, kDeleteTitle, forms::MessageIcon::Question, forms::MessageButtons::YesNo);
                if (answer == forms::MessageAnswer::Yes && history_->removeRow(row))
                    detrec_ = 0;
            }
            break;
        case 3:
            if (row != 0)
                appended = history_->duplicateRow(row).has_value();
            break;
        }
    } catch (const std::exception& e) {
        // An error in the row action does not end the method: the store below still runs, and with
        // `appended` false the row that was current is kept.
        forms::Notices::instance().show(messageOf(e));
    }

    // Every row action is stored at once, with whatever else the screen holds pending; the
    // user is told when that took the section's own edits with it.
    const bool sectionPending = c->isModified() || c->hasPendingChanges();
    // sectionPending had to be read before this call, because a successful store leaves nothing
    // pending to ask about.
    const bool stored = storeScreenTables();
    if (stored && appended)
        detrec_ = rdhist.eof() ? 0 : rdhist.recno();
    if (stored && sectionPending)
        forms::Notices::instance().show(QStringLiteral("The history change was stored, and with it the changes to this road section"));
    if (!appended && entry != 2)
        detrec_ = row;
    refreshHistory();
    // refreshHistory prefers the row that was current before, so a new row has to be selected
    // afterwards. Duplicating row 15 as row 31 keeps 15 through the refresh, then moves to 31.
    if (detrec_ != 0)
        grid_->selectRecno(detrec_);
    // The history table is left selected, which is why the bar's actions begin with
    // selectRoadTable().
    if (workspace().isOpen(kRdhist))
        workspace().select(kRdhist);
}

void RoadSectionScreen::gridsave()
{
    QString problem;
    if (!saveRoadGridLayout(roadGridLayoutPath(), grid_->currentLayout(), &problem))
        forms::Notices::instance().show(QStringLiteral("The history grid's layout was not kept: %1").arg(problem));
}

void RoadSectionScreen::gridorder()
{
    // No file yet, or one that no grid could have written: the grid's own layout.
    const std::optional<RoadGridLayout> layout = loadRoadGridLayout(roadGridLayoutPath());
    grid_->applyLayout(layout ? *layout : RoadDetailGrid::designLayout());
    refreshHistory();
}

void RoadSectionScreen::pageChanged(int index)
{
    // The signal names only the page arrived at, so currentPage_ remembers the one being left.
    // closeEvent also relies on it.
    const int left = currentPage_;
    currentPage_ = index;
    if (left == HistoryPage && index != HistoryPage) {
        // The open cell is finished while its row is still current, and before the redraw reloads
        // the grid.
        grid_->finishEditing();
        gridsave();
        redraw();
    }
    if (index == HistoryPage) {
        historyEntered_ = true;
        setGridTable(kRdhist);
        gridorder();
    }
}

// ---- lookups ----

QString RoadSectionScreen::lookupTargetOf(QWidget* focused) const
{
    // Without a current row the answer is an empty name, so a list has no target to write into.
    if (inGrid(focused))
        return grid_->currentRecno() != 0 ? grid_->activeBinding() : QString();
    // A field that only shows the section (the History page's) takes nothing from a list.
    for (const QPointer<QWidget>& w : displayOnly_) {
        if (w == focused)
            return QString();
    }
    return EntryScreen::lookupTargetOf(focused);
}

bool RoadSectionScreen::isLookupControl(QWidget* focused) const
{
    return inGrid(focused) || EntryScreen::isLookupControl(focused);
}

void RoadSectionScreen::afterLookup(QWidget* focused)
{
    if (inGrid(focused)) {
        refreshHistory(); // only the History page
        return;
    }
    EntryScreen::afterLookup(focused);
}

void RoadSectionScreen::lookupKey()
{
    QWidget* focused = QApplication::focusWidget();
    if (inGrid(focused) && !navigation().browseEnabled()) {
        grid_->finishEditing();
        // The list writes into the history row the grid shows as current.
        const int64_t row = grid_->currentRecno();
        if (row != 0 && history_)
            history_->cursor().go(row);
        // Finishing the edit can close the cell editor that had the focus. The grid takes it, so
        // that the base class still finds a widget for which inGrid is true; `focused` is not used
        // again because it may be that editor.
        grid_->setFocus(Qt::OtherFocusReason);
    }
    EntryScreen::lookupKey();
}

// ---- events ----

void RoadSectionScreen::closeEvent(QCloseEvent* event)
{
    // The layout is otherwise saved when the History page is left, and closing the screen from
    // that page changes no page.
    if (currentPage_ == HistoryPage && grid_)
        gridsave();
    EntryScreen::closeEvent(event);
}

QString RoadSectionScreen::closeQuestion() const
{
    return QStringLiteral("Save the changes to this road section before closing?");
}

bool RoadSectionScreen::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::FocusIn:
        // Text shown as 12,500 becomes 12500 on entry; redraw groups it again once the field no
        // longer has the focus.
        if (auto* edit = qobject_cast<QLineEdit*>(widget); edit && groupedNumbers_.contains(edit) && !edit->isReadOnly())
            edit->setText(edit->text().remove(QLatin1Char(','))); // typed without the grouping
        if (widget && navbar()->isAncestorOf(widget)) {
            selectRoadTable();
            if (data::Cursor* c = navigation().cursor())
                headrec_ = c->eof() ? 0 : c->recno();
        }
        break;
    case QEvent::FocusOut:
        // Answering true keeps the event from the field itself, so the refused value is not
        // treated as a finished entry.
        if (widget == truckPct_ && refuseTruckPercentOverLimit())
            return true;
        break;
    case QEvent::KeyPress:
        // The keys that finish the entry are stopped before they act; all others pass, so the
        // number can still be corrected.
        if (widget == truckPct_) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab)
                && refuseTruckPercentOverLimit())
                return true;
        }
        break;
    case QEvent::ContextMenu:
        // The GPS page's surface offers no duplicate menu.
        if (widget && widget == pages_->widget(GpsPage)) {
            event->accept();
            return true;
        }
        break;
    default:
        break;
    }
    return EntryScreen::eventFilter(watched, event);
}

} // namespace roads
