/*
 * Builds the inventory item window from tables of field specifications and carries what the user
 * types into an InventoryItemEdit. editItem checks the list's cursor, constructs the screen and
 * runs it modally; the constructor creates the edit before the fields, because they read their
 * definitions through it. After that, focus events drive the work: eventFilter writes a left field
 * back, and leaving() then runs the checks and fills that depend on it. Saving and reverting are
 * handed to the edit by the dialog's overrides. Steps that depend on where the focus settles are
 * posted with zero timers, which check that editing still goes on.
 */
#include "materials/inventory_item_screen.h"

#include "materials/raw3pop.h"

#include "data/cursor.h"
#include "data/globals.h"
#include "data/workspace.h"
#include "dbf/engine_error.h"
#include "dbf/table_file.h"
#include "forms/field_values.h"
#include "forms/focus_hint_line.h"
#include "forms/input_masks.h"
#include "forms/lookup_context.h"
#include "forms/notices.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace materials {

namespace {

// makeControl builds a combo box for Choice and a text box for Memo; the other kinds share the
// line edit branch, where a kind without its own test is treated as plain text.
enum class Entry {
    Text,     // any characters up to the field's width
    Upper,    // turned to capitals as typed
    Number,   // a mask of whole digits and decimals, shown grouped when `grouped`
    Phone,    // "999-999-9999", the dashes stored
    Date,
    Choice,   // "Y", "N" or empty, no typing
    Memo,
    Shown,    // shown, not editable
};

// One field of the screen. `field` serves as object name and, behind the alias, as binding, so it
// must be a field of the inventory table. The pointers are not copied and must outlive the
// specification, as string literals do.
struct FieldSpec {
    const char* label;
    const char* field;
    Entry entry;
    // For Shown fields this also chooses the look: with `chars` and `decimals` both set the field
    // is laid out as a number, otherwise as a date.
    int chars = 0;       // shown width in characters for text; whole digits for numbers
    int decimals = 0;
    bool grouped = false; // the mask has thousands commas ("9,999,999.999")
    // Becomes the control's status tip.
    const char* status = "";
};

const char* const kVendors = "Press F10 for Popup of Vendors";
const char* const kMaintenanceCodes = "Press F10 for Popup of Valid Maintenance Codes";

// Seven whole digits and three decimals with commas, so the widest value reads 9,999,999.999. With
// Entry::Shown the field keeps that width and alignment but gets no input mask.
constexpr FieldSpec quantity(const char* label, const char* field, Entry entry = Entry::Number)
{
    return {label, field, entry, 7, 3, true, ""};
}

// Three columns: the item itself, its vendor and costs, its quantities.
const FieldSpec kItem[] = {
    {"Active?", "acode", Entry::Choice},
    {"Inventory Item:", "tagnum", Entry::Upper, 18},
    {"Location:", "loc", Entry::Text, 10},
    {"Shelf/Bin Location:", "loc2", Entry::Text, 10},
    {"Item Category:", "catagory", Entry::Text, 3},
    {"Type Item:", "type", Entry::Text, 10},
    {"Inventory Source:", "invsrce", Entry::Text, 1},
    {"Units:", "units", Entry::Text, 5},
};
const FieldSpec kVendor[] = {
    {"Vendor #:", "supnum", Entry::Number, 7, 0, false, kVendors},
    {"Vendor Name:", "supname", Entry::Text, 40, 0, false, kVendors},
    {"Vendor Phone #:", "phone", Entry::Phone, 12},
    {"Budget Account", "code", Entry::Text, 18},
    {"Alternate Supplier #:", "altsup", Entry::Number, 7},
    {"Vendor Item #:", "stag", Entry::Text, 18},
    {"Actual Cost:", "acost", Entry::Number, 6, 3, true},
    {"Retail Cost:", "rtcost", Entry::Number, 6, 2, true},
    {"Date Last Ordered:", "orddate", Entry::Date},
    {"Job # Ordered For:", "jobnum", Entry::Text, 12},
};
const FieldSpec kQuantities[] = {
    quantity("Quantity On Hand:", "qtyhand", Entry::Shown),
    quantity("Quantity On Order:", "qtyord"),
    quantity("Reorder Quantity:", "reoqty"),
    quantity("Maximum Qty To Order:", "rqtyord"),
    quantity("Last Quantity Received:", "rcvqty"),
    {"Date Last Received:", "rcvdate", Entry::Date},
    quantity("Total Quantity Used:", "sellqty"),
    quantity("Last Quantity Used:", "lastqty"),
    {"Date Last Used:", "selldate", Entry::Date},
    quantity("Last Adjustment Qty:", "adjqty"),
    {"Date Last Adjustment:", "adjdate", Entry::Date},
};
const FieldSpec kMaintenanceCode = {"Maint. Code:", "vcode", Entry::Text, 6, 0, false, kMaintenanceCodes};
const FieldSpec kDescription = {"Item Description:", "desc", Entry::Text, 100};
const FieldSpec kPhysicalDate = {"Date-Physical Inventory:", "pidate", Entry::Date};
const FieldSpec kPhysicalQuantity = quantity("Qty On Hand-Physical Inventory:", "piqty");
const FieldSpec kOtherStock = {"Culvert/Bridge/Sign/Guardrail Inventory?", "anotheri", Entry::Choice};
const FieldSpec kCalculatedDate = {"Calculated:", "calcdate", Entry::Shown, 10};
// The label is empty because this field stands beside the calculated date, under that field's
// label.
const FieldSpec kCalculatedQuantity = quantity("", "origqty", Entry::Shown);
const FieldSpec kComments = {"Comments:", "comments", Entry::Memo};

// A number typed with its commas is taken as the mask would leave it ("1,250" is 1250) before
// the field is read, as the line edit itself does only after the screen has seen the focus go.
void settleTyped(QWidget* control)
{
    // Controls other than line edits, line edits without a mask and text the mask already accepts
    // are left as they are.
    auto* edit = qobject_cast<QLineEdit*>(control);
    if (!edit || !edit->validator() || edit->hasAcceptableInput())
        return;
    QString text = edit->text();
    // fixup works on a copy, and the control is set just when the text changed. Text that the mask
    // cannot mend stays as typed, and writeBack then decides about it.
    edit->validator()->fixup(text);
    if (text != edit->text())
        edit->setText(text);
}

// "rawpop.tagnum" gives "tagnum". The result is in small letters because eventFilter and leaving()
// compare it with small-letter names; a binding without a dot gives an empty string.
QString fieldOf(const QString& binding) { return binding.section(QLatin1Char('.'), 1).toLower(); }

// The mask as the user reads it: "9,999,999.999".
QString maskText(const FieldSpec& f)
{
    // For 6 digits, 2 decimals and grouping the nines become "999,999" and the result is
    // "999,999.99"; with 7 digits, no decimals and no grouping it is "9999999". makeControl
    // measures this text to size the field.
    QString whole(f.chars, QLatin1Char('9'));
    if (f.grouped)
        whole = forms::NumberMask::grouped(whole);
    return f.decimals ? whole + QLatin1Char('.') + QString(f.decimals, QLatin1Char('9')) : whole;
}

} // namespace

InventoryItemScreen::InventoryItemScreen(data::Workspace& workspace, data::Cursor& items,
                                         InventoryItemEdit::Start start, QWidget* parent)
    : frame::RecordDialog(workspace, kAlias, QStringLiteral("inventory item"), parent)
{
    setObjectName(QStringLiteral("raw3"));
    setWindowTitle(QStringLiteral("RAW3"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    Label1->setText(QStringLiteral("Edit Inventory Master File"));
    // A little less border than the report screens, so that every field fits at 800 x 600.
    layout()->setContentsMargins(10, 8, 10, 8);

    // Must come before buildFields, which reaches the table's field definitions through
    // edit_->items().
    edit_ = std::make_unique<InventoryItemEdit>(items, globals(), start);
    buildFields();
    setDispatcher([](forms::LookupContext& c) { raw3pop().run(c); });
}

InventoryItemScreen::~InventoryItemScreen()
{
    // However the screen goes, the edit ends with it: nothing of it stays in the list's buffer.
    edit_.reset();
}

void InventoryItemScreen::buildFields()
{
    const QFontMetrics metrics(font());
    const int padding = 14;
    // Creates, names and binds the control for one field and puts it under this screen's event
    // filter; placing it in a layout is left to the caller. A field made without the filter would
    // miss the write-back and the checks on leaving.
    auto makeControl = [&](const FieldSpec& f) -> QWidget* {
        QWidget* control = nullptr;
        switch (f.entry) {
        case Entry::Choice: {
            auto* combo = new QComboBox(body());
            // The empty entry lets a field with neither answer be shown, and lets the user clear
            // one, in a box that takes no typing.
            combo->addItems({QStringLiteral("Y"), QStringLiteral("N"), QString()});
            combo->setEditable(false);
            control = combo;
            break;
        }
        case Entry::Memo: {
            auto* memo = new QPlainTextEdit(body());
            // Tab moves on to the next field instead of putting a tab character into the comments.
            memo->setTabChangesFocus(true);
            memo->setFixedHeight(metrics.lineSpacing() * 3 + 10);
            control = memo;
            break;
        }
        default: {
            auto* edit = new QLineEdit(body());
            QString widest;
            // A shown quantity takes the look of a number without its mask, since nobody types in
            // it. The calculated date has 10 characters but no decimals, so it falls through to
            // the date branch.
            if (f.entry == Entry::Number || (f.entry == Entry::Shown && f.chars && f.decimals)) {
                if (f.entry == Entry::Number)
                    edit->setValidator(new forms::NumberMask(f.chars, f.decimals, false, edit));
                edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                widest = maskText(f);
            } else if (f.entry == Entry::Date || f.entry == Entry::Shown) {
                // Ten characters are the length of MM/DD/YYYY.
                edit->setMaxLength(10);
                if (f.entry == Entry::Date)
                    edit->setPlaceholderText(QStringLiteral("MM/DD/YYYY"));
                widest = QStringLiteral("99/99/9999");
            } else if (f.entry == Entry::Phone) {
                edit->setValidator(new forms::PhoneMask(edit));
                edit->setPlaceholderText(QStringLiteral("999-999-9999"));
                widest = QStringLiteral("999-999-9999");
            } else {
                if (f.entry == Entry::Upper)
                    edit->setValidator(new forms::UpperCaseMask(edit));
                // The full field width limits the typing, while the visible width is clamped: 1
                // character is measured as 2, 18 and 100 as 14.
                edit->setMaxLength(f.chars);
                // Long texts scroll within a field narrower than their width.
                widest = QString(std::clamp(f.chars, 2, 14), QLatin1Char('x'));
            }
            if (f.entry == Entry::Shown) {
                // Shown in the window's shade, so that it reads as not for typing.
                edit->setReadOnly(true);
                // Tab passes over the field, yet a click still gives it the focus, so its text can
                // be selected and copied.
                edit->setFocusPolicy(Qt::ClickFocus);
                QPalette shade = edit->palette();
                shade.setColor(QPalette::Base, palette().color(QPalette::Window));
                edit->setPalette(shade);
            }
            // This is a minimum; a layout with room to spare may stretch the field further.
            edit->setMinimumWidth(metrics.horizontalAdvance(widest) + padding);
            control = edit;
            break;
        }
        }
        // Gives for instance "rawpop.acost", the form in which boundControl is asked for a field
        // elsewhere in this file.
        const QString binding = kAlias + QLatin1Char('.') + QString::fromLatin1(f.field);
        control->setObjectName(QString::fromLatin1(f.field));
        control->setStatusTip(QString::fromLatin1(f.status));
        bind(control, binding);
        if (f.grouped) {
            // eventFilter reads this property to know which fields need their commas back after
            // being left.
            control->setProperty("grouped", true);
            const int index = edit_->items().fieldIndex(QString::fromLatin1(f.field));
            // Copied by value, and captured by value below, because the display format is called
            // long after this function has returned.
            const dbf::FieldDef def = edit_->items().fields().at(size_t(index));
            // Shows a stored 1250 with three decimals as "1,250.000". groupedNumber does the same
            // conversion after a field is left, so a change to one belongs in the other.
            setDisplayFormat(binding, [def](const data::Value& v) {
                return forms::NumberMask::grouped(forms::displayText(v, &def));
            });
        }
        control->installEventFilter(this);
        return control;
    };
    auto makeLabel = [&](const FieldSpec& f, QWidget* control) {
        auto* label = new QLabel(QString::fromLatin1(f.label), body());
        label->setBuddy(control);
        return label;
    };
    auto addRow = [&](QGridLayout* grid, const FieldSpec& f) {
        // Taken before anything is added, so that label and control land in the same new row.
        const int row = grid->rowCount();
        QWidget* control = makeControl(f);
        grid->addWidget(makeLabel(f, control), row, 0, Qt::AlignRight);
        // A combo box keeps its own width at the left; the other controls have no alignment set
        // and fill the cell.
        grid->addWidget(control, row, 1, f.entry == Entry::Choice ? Qt::AlignLeft : Qt::Alignment());
        return control;
    };
    auto newColumn = [] {
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(6);
        grid->setVerticalSpacing(3);
        // Spare width goes to the controls, not to the labels.
        grid->setColumnStretch(1, 1);
        return grid;
    };

    auto* column = new QVBoxLayout(body());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto* columns = new QHBoxLayout;
    columns->setSpacing(12);
    QGridLayout* item = newColumn();
    for (const FieldSpec& f : kItem)
        addRow(item, f);
    auto* fleet = new QLabel(QStringLiteral("FLEET"), body());
    fleet->setObjectName(QStringLiteral("fleet"));
    QFont bold = fleet->font();
    bold.setBold(true);
    fleet->setFont(bold);
    // The heading spans both columns in a row of its own; the maintenance code added next reads
    // rowCount again and lands below it.
    item->addWidget(fleet, item->rowCount(), 0, 1, 2, Qt::AlignLeft | Qt::AlignBottom);
    addRow(item, kMaintenanceCode);
    // The stretch is on the row after the last one used, so spare height gathers there and the
    // fields stay packed at the top. The other two columns do the same.
    item->setRowStretch(item->rowCount(), 1);
    QGridLayout* vendor = newColumn();
    for (const FieldSpec& f : kVendor)
        addRow(vendor, f);
    vendor->setRowStretch(vendor->rowCount(), 1);
    QGridLayout* quantities = newColumn();
    for (const FieldSpec& f : kQuantities)
        addRow(quantities, f);
    quantities->setRowStretch(quantities->rowCount(), 1);
    // Spare width is shared 10 : 11 : 10, a little more for the column with the vendor's name.
    columns->addLayout(item, 10);
    columns->addLayout(vendor, 11);
    columns->addLayout(quantities, 10);
    column->addLayout(columns);

    // Below the columns: the description and the comments across, the physical inventory and
    // the calculated quantity in between.
    auto* lower = new QGridLayout;
    lower->setHorizontalSpacing(6);
    lower->setVerticalSpacing(3);
    QWidget* description = makeControl(kDescription);
    lower->addWidget(makeLabel(kDescription, description), 0, 0, Qt::AlignRight);
    // Spans columns 1 to 4, as the comments do below, while the short fields between them use
    // single cells.
    lower->addWidget(description, 0, 1, 1, 4);
    QWidget* physicalDate = makeControl(kPhysicalDate);
    lower->addWidget(makeLabel(kPhysicalDate, physicalDate), 1, 0, Qt::AlignRight);
    lower->addWidget(physicalDate, 1, 1, Qt::AlignLeft);
    QWidget* physicalQuantity = makeControl(kPhysicalQuantity);
    lower->addWidget(makeLabel(kPhysicalQuantity, physicalQuantity), 1, 2, Qt::AlignRight);
    lower->addWidget(physicalQuantity, 1, 3, Qt::AlignLeft);
    // Date and quantity share one grid cell through this inner row; the stretch at its end keeps
    // them together at the left.
    auto* calculated = new QHBoxLayout;
    calculated->setSpacing(6);
    QWidget* calculatedDate = makeControl(kCalculatedDate);
    QWidget* calculatedQuantity = makeControl(kCalculatedQuantity);
    calculated->addWidget(calculatedDate);
    calculated->addWidget(calculatedQuantity);
    calculated->addStretch(1);
    lower->addWidget(makeLabel(kCalculatedDate, calculatedDate), 2, 0, Qt::AlignRight);
    lower->addLayout(calculated, 2, 1);
    QWidget* otherStock = makeControl(kOtherStock);
    lower->addWidget(makeLabel(kOtherStock, otherStock), 2, 2, Qt::AlignRight);
    lower->addWidget(otherStock, 2, 3, Qt::AlignLeft);
    QWidget* comments = makeControl(kComments);
    lower->addWidget(makeLabel(kComments, comments), 3, 0, Qt::AlignRight | Qt::AlignTop);
    lower->addWidget(comments, 3, 1, 1, 4);
    // Column 4 holds nothing but the ends of the two spanning fields. Giving it the spare width
    // lets those grow while the short fields stay close to their labels.
    lower->setColumnStretch(4, 1);
    column->addLayout(lower);
    column->addStretch(1);

    // The hint line stays in sight below the buttons when the fields must scroll.
    buttonRow()->addStretch(1);
    status_ = new forms::FocusHintLine(this);
    addFooter(status_);
}

// Reads the value from the record, not from the control, so the field shows what writeBack
// actually stored.
QString InventoryItemScreen::groupedNumber(const QString& field) const
{
    const data::Cursor& items = edit_->items();
    const int index = items.fieldIndex(field);
    return forms::NumberMask::grouped(forms::displayText(items.value(index), &items.fields().at(size_t(index))));
}

void InventoryItemScreen::tell(const QString& text)
{
    forms::Notices::instance().show(text);
}

// Returns true even for a blank item number: that case is found by the edit's save, and
// commitRecord reports it.
bool InventoryItemScreen::beforeStore()
{
    // An item number typed and saved at once is stored as leaving its field would store it.
    edit_->justifyItemNumber();
    return true;
}

// Translates the outcome of the edit's save into the dialog's store result. The text in `why`
// comes from save and is passed on unchanged.
forms::StoreResult InventoryItemScreen::commitRecord()
{
    using Refusal = forms::StoreResult::Refusal;
    QString why;
    switch (edit_->save(&why)) {
    case InventoryItemEdit::Outcome::Saved:
        return {};
    case InventoryItemEdit::Outcome::NoItemNumber:
    case InventoryItemEdit::Outcome::ItemExists:
        // Redrawn first, so that the field shows the number as beforeStore left it; then the focus
        // goes to the number for both refusals, even if the location is the half to be changed.
        redraw();
        if (QWidget* number = boundControl(kAlias + QStringLiteral(".tagnum")))
            number->setFocus(Qt::OtherFocusReason);
        return {false, why, Refusal::Rule};
    case InventoryItemEdit::Outcome::InUse:
        return {false, why, Refusal::InUse};
    case InventoryItemEdit::Outcome::Failed:
        break;
    }
    // Failed comes here through its break. The switch has no default, so an outcome added later
    // without a case would also be reported as a failure.
    return {false, why, Refusal::Failed};
}

void InventoryItemScreen::afterRevert()
{
    edit_->revert();
}

bool InventoryItemScreen::hasUnsavedChanges() const
{
    return edit_->hasChanges();
}

// Watches the focus without swallowing anything: each path ends in the base class's filter, so the
// control and the dialog get their events as usual.
bool InventoryItemScreen::eventFilter(QObject* watched, QEvent* event)
{
    auto* control = qobject_cast<QWidget*>(watched);
    // Once the dialog has ended saved or reverted, the focus changes of its closing must not write
    // control text into the record again.
    if (control && outcome() == Outcome::Editing) {
        // The cast is valid for focus events alone, so other events get a placeholder reason,
        // which is not used for them.
        const auto reason = event->type() == QEvent::FocusOut || event->type() == QEvent::FocusIn
                                ? static_cast<QFocusEvent*>(event)->reason()
                                : Qt::OtherFocusReason;
        // A lookup list or a message taking the focus is not the user leaving the field, and
        // the focus coming back from one is not the user entering it.
        const bool byUser = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
        const QString field = fieldOf(bindingOf(control));
        if (event->type() == QEvent::FocusOut && byUser) {
            settleTyped(control);
            // When the write-back fails, the regrouping and leaving() are skipped, since they
            // would work on the record's value and not on what the user sees in the field.
            if (writeBack(control)) {
                if (auto* edit = qobject_cast<QLineEdit*>(control); edit && control->property("grouped").toBool()) {
                    // Shown through its mask again once the line edit has finished with it.
                    QTimer::singleShot(0, edit, [this, edit, field] {
                        // By the time this runs the user may be back in the field, and replacing
                        // the text would disturb the typing. With `edit` as the timer's context,
                        // the call is dropped if the control is destroyed first.
                        if (!edit->hasFocus() && outcome() == Outcome::Editing)
                            edit->setText(groupedNumber(field));
                    });
                }
                leaving(control, field);
            }
        } else if (event->type() == QEvent::FocusIn && byUser && reason != Qt::OtherFocusReason
                   && field == QLatin1String("vcode")) {
            // Focus set by the program with OtherFocusReason does not get here, so a field focused
            // from code does not open the list of codes; tabbing or clicking into it does.
            enteringMaintenanceCode();
        }
    }
    return frame::RecordDialog::eventFilter(watched, event);
}

// Runs after a successful write-back, so the edit already holds the typed value. Engine errors are
// caught here and shown, because this is called from an event handler and Qt does not support
// exceptions passing through its event loop.
void InventoryItemScreen::leaving(QWidget* control, const QString& field)
{
    try {
        if (field == QLatin1String("tagnum") || field == QLatin1String("loc")) {
            if (field == QLatin1String("tagnum")) {
                // Justified before the pair is checked, so that the comparison uses the number in
                // the form it is stored in; the redraw then shows that form to the user.
                edit_->justifyItemNumber();
                redraw();
            }
            if (edit_->pairTaken()) {
                tell(InventoryItemEdit::kItemExists);
                // Back into the field once the focus has settled where the user sent it, unless
                // that is the other half of the pair, where the user mends it just as well.
                const QString partner = kAlias + (field == QLatin1String("loc") ? QStringLiteral(".tagnum")
                                                                                 : QStringLiteral(".loc"));
                QTimer::singleShot(0, control, [this, control, partner] {
                    // The dialog may have been saved, reverted or closed between the message and
                    // this call.
                    if (outcome() != Outcome::Editing || !isVisible())
                        return;
                    // After leaving "loc" the partner is "rawpop.tagnum", and after "tagnum" it is
                    // "rawpop.loc"; a user already there is left alone.
                    if (QWidget* now = QApplication::focusWidget(); now && now == boundControl(partner))
                        return;
                    // The field that loses the focus here still counts as left by the user, since
                    // OtherFocusReason passes the `byUser` test, so its text is written back too.
                    control->setFocus(Qt::OtherFocusReason);
                });
            }
        } else if (field == QLatin1String("supnum")) {
            // The look-up changes the record, not the controls; the redraw brings the filled
            // vendor fields into view and is skipped when fillVendor returns false.
            if (edit_->fillVendor(workspace()))
                redraw();
        }
    } catch (const dbf::EngineError& e) {
        tell(QString::fromStdString(e.what()));
    }
}

void InventoryItemScreen::enteringMaintenanceCode()
{
    // A code already present is kept, and no list opens. The test is repeated in the timer,
    // because the value may have changed by then.
    if (!edit_->items().value(QStringLiteral("vcode")).asText().trimmed().isEmpty())
        return;
    // After the focus has settled: a field that sends the user back (a duplicate item) takes
    // it away again before the list would open.
    QTimer::singleShot(0, this, [this] {
        QWidget* code = boundControl(kAlias + QStringLiteral(".vcode"));
        // The list opens just if the dialog is still being edited, the code still has the focus
        // and is still blank.
        if (outcome() != Outcome::Editing || !code || !code->hasFocus()
            || !edit_->items().value(QStringLiteral("vcode")).asText().trimmed().isEmpty())
            return;
        const QString target = kAlias + QStringLiteral(".vcode");
        // vcodepop is run directly and not through the dispatcher set in the constructor, so the
        // target field is named here, in the global and in the context alike.
        globals().set(forms::kLookupTarget, data::Value::text(target));
        forms::LookupContext context{workspace(), globals(), target, this};
        vcodepop().run(context);
        // Shows in the controls whatever the lookup put into the record.
        redraw();
    });
}

bool InventoryItemScreen::editItem(forms::LookupContext& lookup, data::Cursor& items, InventoryItemEdit::Start start,
                                   QWidget* parent)
{
    // The screen's fields name the item as `rawpop`: it must be the list's own table.
    if (lookup.workspace.find(kAlias) != &items) {
        // The test above compares the cursor itself, not the table's name: with another cursor
        // under the alias, the controls would show and change one record while the edit worked on
        // another.
        forms::Notices::instance().show(QStringLiteral("This inventory item cannot be edited from here: the inventory "
                                                       "table is held by the screen that asked"));
        return false;
    }
    // An inventory file that may not be written (another program's index beside it) is not
    // opened for typing that could never be saved.
    if (items.readOnly()) {
        // The reason may be empty, in which case a general wording takes its place in the message.
        const std::string& why = items.file().readOnlyReason();
        forms::Notices::instance().show(
            QStringLiteral("The inventory item cannot be changed: %1")
                .arg(why.empty() ? QStringLiteral("the inventory file is open read-only") : QString::fromStdString(why)));
        return false;
    }
    try {
        // The screen lives on the stack, so its edit ends before this function returns to the
        // list, whichever way the dialog was closed.
        InventoryItemScreen screen(lookup.workspace, items, start, parent);
        screen.exec();
        // `Outcome` here is the dialog's own, not InventoryItemEdit::Outcome; a reverted or
        // abandoned edit gives false.
        return screen.outcome() == Outcome::Saved;
    } catch (const dbf::EngineError& e) {
        // When this message appears, unwinding has already destroyed the screen together with its
        // edit, and the caller sees the same false as for an item not saved.
        forms::Notices::instance().show(QString::fromStdString(e.what()));
        return false;
    }
}

} // namespace materials
