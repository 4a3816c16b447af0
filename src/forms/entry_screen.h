#pragma once
// The entry screen frame `hxform`: one record of one table at a time, under a heading
// (`Label1`), with the record navigation bar (`navbar1`) and the resizer (`Resizable2`).
//
// How an entry screen is described. Derive, name the bar's table, declare the tables, build the
// fields in body() and bind them, and give the hooks the screen replaces:
//
//     class TownScreen : public forms::EntryScreen {
//     public:
//         explicit TownScreen(QWidget* parent = nullptr) : EntryScreen("town", parent) {
//             setObjectName("TOWN"); setWindowTitle("TOWN"); setHeading("Township Master File");
//             declareTable({"town", "town", "tunit", ""});
//             auto* form = new QFormLayout(body());
//             auto* unit = new QLineEdit(body()); unit->setObjectName("UNIT1");
//             form->addRow("Township:", unit); bind(unit, "town.unit");
//             setRightClickLookup(unit);                       // right-click presses F10
//             setDispatcher([](forms::LookupContext& c) { roads::poptown().run(c); });
//         }
//     protected:
//         void positioncursor() override { findChild<QLineEdit*>("UNIT1")->setFocus(); }
//     };
//
// What the frame does: it opens the declared tables when the screen loads (the bar's and the
// grid table with table buffering, so that edits stay pending until Store or Revert) and goes
// to the first record; fields are read-only in view mode; Add, Edit, Delete ("Are you sure you
// want to delete this record?", "Delete Warning"), Browse and the four moves follow
// RecordNavigation; the lookup key (F5, and F10 program-wide) is ignored in view mode, and a
// focused control that is not a single-line text box gets "Place cursor in textbox first"
// (setLookupRequiresTextBox(false) lifts that); positioncursor() runs after Add and Edit. The
// screen opens maximised when the `maxk` marker exists. Screens without lookups call
// setLookupEnabled(false) so that F5 does nothing in any mode.
//
// What a screen adds to Add, Store and Revert it gives as steps (record_steps.h), which the
// navigation bar runs: beforeAppend() and afterAppend() around a new record (clearing a filter,
// a first value), storedTogether() for a companion table stored and reverted with the record,
// beforeStore() for a check that may refuse the store or for numbering, afterStore() and
// afterRevert() for what only an unstored record held. Before any step, what is typed in the
// focused field is taken; a value its field refuses stops the store, the field keeps the focus.
//
// Closing in edit or add mode asks closeQuestion() (Yes, No, Cancel, under the window title):
// Yes stores as Add does, and a refused store keeps the screen open in edit mode with its notice;
// No reverts as Edit does, so a new record goes again; Cancel keeps the screen and what was typed.

#include "forms/record_steps.h"
#include "forms/screen.h"

class QLabel;

class QLayout;

namespace forms {

class NavBar;
class RecordNavigation;
class Resizable;

class EntryScreen : public Screen, protected RecordSteps {
    Q_OBJECT
public:
    // `table`: the alias of the bar's table, one of the declared tables.
    explicit EntryScreen(const QString& table, QWidget* parent = nullptr, data::Workspace* workspace = nullptr);
    ~EntryScreen() override;

    QLabel* heading() const { return heading_; }
    void setHeading(const QString& text);
    NavBar* navbar() const { return navbar_; }
    RecordNavigation& navigation() const { return *navigation_; }
    Resizable* resizer() const { return resizer_; }
    // Where the screen lays out its fields (give it a layout).
    QWidget* body() const { return body_; }
    // Below the scrolling body, above the navigation bar: buttons of the screen's own that
    // must stay in sight however small the window.
    void addFooter(QLayout* row);
    // The focused field's hint (focus_hint_line.h) in a row of the footer, so the hint shows
    // whichever part of the fields the user has scrolled to.
    void addHintLine();
    // The table edited in a grid beside the record, stored and reverted with it.
    void setGridTable(const QString& alias);
    // Off: the lookup key does nothing in any mode (screens without lookups).
    void setLookupEnabled(bool on) { lookupEnabled_ = on; }

    // Moves the focus to the first entry field; screens replace it with their key field.
    virtual void positioncursor();
    // The Browse button: a list of the table's records in its current order and filter;
    // a double-click shows that record. Screens may replace it.
    virtual void browse();
    // The buttons; screens that add steps replace these and call the base.
    virtual void addClicked();
    virtual void editClicked();
    virtual void deleteClicked();
    virtual void moveClicked(const QString& direction);

    void redraw() override;

    // The close question without the close: in edit or add mode asks it, Yes stores, No
    // reverts; false on Cancel or a refused store, the screen still editing what was typed.
    // The program's exit asks every screen this first, and closes none unless all agree.
    bool settleBeforeClose();

protected:
    // ---- the steps (record_steps.h); by default the bar's and the grid table go together ----
    QStringList storedTogether() const override;

    // Asked when the screen closes in edit or add mode; screens name what they hold.
    virtual QString closeQuestion() const;
    bool lookupAllowed() const override;
    void afterLoad() override;
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* heading_;
    QWidget* body_;
    RecordNavigation* navigation_;
    NavBar* navbar_;
    Resizable* resizer_;
    bool lookupEnabled_ = true;
};

} // namespace forms
