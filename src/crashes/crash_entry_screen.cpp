/*
 * Runs a data entry form for one crash record at a time, from building its bound controls to
 * storing, filling and browsing. The constructor declares the tables and builds the pages through
 * control(), which records each control in fieldOf_; afterLoad then reads the code lists and
 * refills the pickers. A typed value goes through leaveField, writeBack and fieldCommitted, which
 * refreshes the descriptions and may run a rule that fills other fields. redraw puts the stored
 * filter back before it draws, and much of the code ends by selecting the crash table again. The
 * flags inLeavingRule_ and duplicating_ tell nested calls what started them.
 */
#include "crashes/crash_browse_dialog.h"
#include "frame/browse_filter_dialog.h"
#include "crashes/crash_entry_screen.h"

#include "data/expression.h"

#include "crashes/age_spinner.h"
#include "crashes/code_picker.h"
#include "crashes/crash_computed.h"
#include "crashes/crash_editors.h"
#include "crashes/crash_fields.h"
#include "crashes/day_picker.h"
#include "crashes/duplicate_form.h"
#include "crashes/entry_checks.h"
#include "crashes/mail_button.h"
#include "crashes/nrxhpop.h"

#include "forms/field_values.h"
#include "forms/focus_hint_line.h"
#include "forms/input_masks.h"
#include "forms/nav_bar.h"
#include "forms/notices.h"
#include "forms/record_navigation.h"
#include "forms/resizable.h"
#include "forms/seams.h"
#include "forms/window_fit.h"

#include "data/cursor.h"
#include "data/date_text.h"
#include "data/data_error.h"
#include "data/runtime.h"
#include "data/workspace.h"
#include "dbf/dbf_error.h"
#include "dbf/engine_error.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace crashes {

namespace {

const QString kCrashes = QStringLiteral("oh1");

// Builds the table-qualified name under which bind, setValidator and setDisplayFormat must agree
// on a field; a different spelling in one of them would leave the control without its check or
// format.
QString binding(const QString& field)
{
    return QStringLiteral("oh1.") + field;
}

QString controlName(const QString& field)
{
    return field.toUpper() + QLatin1Char('1');
}

// Anything that is not a number counts as zero, so a distance never filled in is treated like one
// of 0 and may be worked out from the other.
bool isZero(const data::Value& v)
{
    return v.type() != data::Value::Type::Number || v.asNumber().isZero();
}

// Hands back a raw pointer because the base class needs the set before this class's members exist;
// the constructor takes ownership right after.
data::Workspace* ownSet()
{
    auto* set = new data::Workspace(data::Runtime::current().globals());
    set->setHideDeleted(true);
    return set;
}

} // namespace

CrashEntryScreen::CrashEntryScreen(QWidget* parent, data::Workspace* workspace)
    : forms::EntryScreen(kCrashes, parent, workspace ? workspace : ownSet())
{
    // Only a set made by ownSet() is adopted. A set passed in stays the caller's and must outlive
    // the screen.
    if (!workspace)
        ownWorkspace_.reset(&this->workspace());
    this->workspace().setHideDeleted(true);
    // Comes before the pages are built, since control() binds the screen's own editor types as it
    // makes them.
    registerCrashEditors();

    setObjectName(QStringLiteral("oh1form"));
    setWindowTitle(QStringLiteral("Ohio Traffic Crash Report"));
    setHeading(QStringLiteral("Ohio Traffic Crash Report"));

    declareTable({kCrashes, QStringLiteral("oh1"), QStringLiteral("oh1date"), QString()});
    declareTable({QStringLiteral("town"), QStringLiteral("town"), QStringLiteral("tunit"), QString()});
    declareTable({QStringLiteral("oh1opt"), QStringLiteral("oh1opt"), QString(), QString(), false, true});
    declareTable({QStringLiteral("rdmast"), QStringLiteral("rdmast"), QStringLiteral("roadname"), QString()});

    // Coded fields, the day and the ages are no text boxes, and F5 on them still asks the
    // dispatcher (which answers that no list serves them).
    setLookupRequiresTextBox(false);
    setDispatcher([](forms::LookupContext& c) { nrxhpop().run(c); });

    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    pages_ = new QTabWidget(body());
    pages_->setObjectName(QStringLiteral("hxframe1"));
    pages_->addTab(buildPage1(), QStringLiteral("Page 1"));
    pages_->addTab(buildPage2(), QStringLiteral("Page 2"));
    pages_->addTab(buildPage3(), QStringLiteral("Page 3"));
    pages_->addTab(buildNotesPage(), QStringLiteral("Notes"));
    layout->addWidget(pages_, 1);

    // The focused field's hint beside the record's own buttons, where the user looks while
    // typing; all below the pages, in sight whichever part of a page the user has scrolled to.
    auto* tools = new QHBoxLayout;
    tools->addWidget(new forms::FocusHintLine(this), 1);
    duplicate_ = new QPushButton(QStringLiteral("Duplicate Record"), this);
    duplicate_->setObjectName(QStringLiteral("DUPLICATE1"));
    duplicate_->setToolTip(QStringLiteral("Start the next form of this report"));
    connect(duplicate_, &QPushButton::clicked, this, [this] { duplicateRecord(); });
    tools->addWidget(duplicate_);
    mail_ = new MailButton(calias, [this] { return navigation().cursor(); }, this);
    tools->addWidget(mail_);
    addFooter(tools);
    // The callback rearranges what buildPage2 and buildPage3 have made, so it is installed only
    // after both have run.
    forms::narrowWhereTooWide(body(), [this](bool narrow) {
        arrangePage2(narrow);
        arrangePage3(narrow);
    });

    connect(&navigation(), &forms::RecordNavigation::buttonsChanged, this, [this] { refreshBrowseButton(); });
    // The signal reports later changes only, so the button's first state is set by hand.
    refreshBrowseButton();
    resize(1040, 760);
}

// Members are destroyed after this body but before the base class, so leaving the closing to the
// base destructor would come too late for a set held in ownWorkspace_.
CrashEntryScreen::~CrashEntryScreen()
{
    // The tables close before the set they are open in goes.
    release();
}

// Accepts the name in any case, because the keys are the field names in lower case. Gives null for
// a field that has no control, so callers must test the result.
QWidget* CrashEntryScreen::fieldControl(const QString& field) const
{
    return controlOf_.value(field.toLower());
}

// ---- controls ----

namespace {

// The least width a text box keeps on a narrow window: room for its whole value where that is
// short, for a dozen characters where it is long (the rest scrolls inside the box), so that the
// page is laid out narrower rather than its boxes squeezed past reading.
void keepReadable(QLineEdit* edit, int chars)
{
    // Twelve characters are the ceiling: a field of 4 keeps room for 4 digits plus 16 pixels, one
    // of 30 keeps room for 12. The result is capped at the box's maximum width, so that maximum
    // has to be set before this is called.
    const int least = edit->fontMetrics().horizontalAdvance(QString(std::min(chars, 12), QLatin1Char('0'))) + 16;
    edit->setMinimumWidth(std::min(least, edit->maximumWidth()));
}

} // namespace

// Chooses the widget by the field's kind, and for some fields by name, then gives it its name,
// check and binding and enters it in the look-up tables. The name must be a known crash field: the
// assertion is gone in release builds, and the pointer is used straight after it.
QWidget* CrashEntryScreen::control(const QString& name, QWidget* parent)
{
    const CrashField* field = findCrashField(name);
    Q_ASSERT(field);
    QWidget* w = nullptr;
    switch (field->kind) {
    case FieldKind::Code:
        // The lists are still empty while the constructor builds the pages; the picker gets its
        // rows when afterLoad calls refill().
        w = new CodePicker(codes_, CodePicker::Binding::CrashField, binding(field->name), parent);
        break;
    case FieldKind::Memo: {
        auto* memo = new QPlainTextEdit(parent);
        memo->setTabChangesFocus(true); // Tab leaves the notes as it leaves every other field
        w = memo;
        break;
    }
    case FieldKind::Date: {
        auto* edit = new QLineEdit(parent);
        // A 0 in a Qt mask allows a digit without requiring it, so a date can be left empty;
        // whether the typed date exists is for the field's validator to say.
        edit->setInputMask(QStringLiteral("00/00/0000"));
        edit->setMaximumWidth(110);
        keepReadable(edit, 10);
        w = edit;
        break;
    }
    case FieldKind::Number:
        // Ages are told from other numbers by their name alone, so a new number field starting
        // with this prefix would become a spinner too.
        if (field->name.startsWith(QLatin1String("age_"))) {
            auto* age = new AgeSpinner(parent);
            age->setMaximumWidth(80);
            w = age;
        } else {
            auto* edit = new QLineEdit(parent);
            edit->setAlignment(Qt::AlignRight);
            edit->setMaxLength(field->width);
            // Eleven pixels a digit plus the frame, and never under 60: a width of 3 gives 49 and
            // is raised to 60, a width of 8 gives 104.
            edit->setMaximumWidth(std::max(60, field->width * 11 + 16));
            // The decimal point is a fixed character of the mask, so the user types only the
            // digits after it, three at most.
            if (field->name.startsWith(QLatin1String("duitr_")))
                edit->setInputMask(QStringLiteral(".000"));
            keepReadable(edit, field->width);
            w = edit;
        }
        break;
    case FieldKind::Text:
        if (field->name == QLatin1String("oh1day")) {
            w = new DayPicker(parent);
        } else {
            auto* edit = new QLineEdit(parent);
            edit->setMaxLength(field->width);
            if (field->upper)
                edit->setValidator(new forms::UpperCaseMask(edit));
            // Digits only, up to four, and empty is accepted: "1430" passes, "14:30" does not. A
            // line edit holds one validator, so this one replaces the upper-case mask if that was
            // set above.
            if (field->name == QLatin1String("oh1time"))
                edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), edit));
            // Ten pixels a character, held between 44 and 336: a width of 2 gives 36 and is raised
            // to 44, and from 32 characters on the box stays at 336 and scrolls.
            edit->setMaximumWidth(std::max(44, std::min(field->width, 32) * 10 + 16));
            keepReadable(edit, field->width);
            w = edit;
        }
        break;
    }
    w->setObjectName(controlName(field->name));
    // The field's own limits and messages come first; the common write path then stores the
    // value, and leaving the field runs its rule (fieldCommitted).
    if (auto check = fieldValidator(*field))
        setValidator(binding(field->name), std::move(check));
    // Shows the number in the field's own form, and nothing where the value is not a number. The
    // lambda keeps the field pointer, as fieldOf_ does, so the field descriptions must live as
    // long as the screen.
    if (field->name.startsWith(QLatin1String("duitr_"))) {
        setDisplayFormat(binding(field->name), [field](const data::Value& v) {
            return v.type() == data::Value::Type::Number ? numberText(*field, v.asNumber()) : QString();
        });
    }
    bind(w, binding(field->name));
    if (!controlOf_.contains(field->name))
        controlOf_.insert(field->name, w);
    // Unlike controlOf_, this takes in every control, including the second one of a field that
    // stands on two pages, so that each of them stores its value and runs its rule.
    fieldOf_.insert(w, field);

    static const QHash<QString, QString> statusTexts = {
        {QStringLiteral("route"), QStringLiteral("Press F10 for Popup of Road Sections by Route")},
        {QStringLiteral("roadname"), QStringLiteral("Press F10 for Popup of Road Sections by Road Name")},
        {QStringLiteral("unit"), QStringLiteral("Press F10 for Popup of Valid Townships")},
        {QStringLiteral("city"), QStringLiteral("Press F10 for Popup of Townships")},
    };
    if (const auto it = statusTexts.constFind(field->name); it != statusTexts.constEnd()) {
        w->setStatusTip(*it);
        w->setToolTip(*it);
    }
    return w;
}

// Pairs a picker with a label for the meaning of its code. The label stays empty until
// showSpecialControls fills it.
QWidget* CrashEntryScreen::pickerWithDescription(const QString& field, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    QWidget* picker = control(field, box);
    picker->setMinimumWidth(64);
    picker->setMaximumWidth(72);
    auto* desc = new QLabel(box);
    desc->setObjectName(controlName(field) + QStringLiteral("desc"));
    desc->setMinimumWidth(120);
    desc->setTextInteractionFlags(Qt::NoTextInteraction);
    QPalette pal = desc->palette();
    pal.setColor(QPalette::WindowText, QColor(0x44, 0x44, 0x44));
    desc->setPalette(pal);
    // This property is the only link from picker to label. It is stored as a QObject pointer, the
    // type showSpecialControls asks for; with another type the label would not be found and would
    // stay empty.
    picker->setProperty("descriptionLabel", QVariant::fromValue<QObject*>(desc));
    row->addWidget(picker);
    row->addWidget(desc, 1);
    return box;
}

// ---- reading the record into the controls that are not text boxes ----

void CrashEntryScreen::showSpecialControls()
{
    data::Cursor* c = navigation().cursor();
    // Before the first record and past the last there is nothing to read, so every description and
    // banner is emptied rather than left showing the previous record.
    const bool onRecord = c && !c->eof() && !c->bof();
    for (auto it = fieldOf_.constBegin(); it != fieldOf_.constEnd(); ++it) {
        auto* picker = qobject_cast<CodePicker*>(it.key());
        if (!picker)
            continue;
        const CrashField& f = *it.value();
        if (auto* desc = qobject_cast<QLabel*>(picker->property("descriptionLabel").value<QObject*>())) {
            // A field the open table lacks gives -1 and is treated as an empty code, so the value
            // is never read with a bad index.
            const int index = c ? c->fieldIndex(f.name) : -1;
            const data::Value value = onRecord && index >= 0 ? c->value(index) : data::Value();
            const QString code = value.type() == data::Value::Type::Text ? value.asText() : QString();
            // A box the code lists hold no rows for has nothing to compare with.
            const QString d = codes_.describe(f.box, code);
            const bool unlisted = picker->showsUnlisted() && !codes_.rows(f.box).isEmpty();
            // The order of the tests matters: a blank code shows nothing even if the picker counts
            // it as unlisted, then comes the note for an unlisted code, and only then the
            // description.
            desc->setText(code.trimmed().isEmpty() ? QString() : unlisted ? tr("(not in the list)") : d);
        }
    }
    const QString report = onRecord ? c->value(QStringLiteral("reportno")).asText() : QString();
    // The banners repeat the report number from the stored record, so a number still being typed
    // appears on them only once it has been committed.
    for (QLineEdit* banner : reportBanners_)
        banner->setText(report.left(10).trimmed());
}

// ---- storing what the user typed ----

bool CrashEntryScreen::leaveField(QWidget* control)
{
    // A control that is no crash field, or a screen in view mode, has nothing to store; that
    // counts as success so that callers carry on. False means only that writeBack refused the
    // value, and then the leaving rule is not run.
    const CrashField* field = fieldOf_.value(control);
    if (!field || !navigation().editing())
        return true;
    if (!writeBack(control))
        return false;
    fieldCommitted(control);
    return true;
}

void CrashEntryScreen::fieldCommitted(QWidget* control)
{
    EntryScreen::fieldCommitted(control);
    const CrashField* field = fieldOf_.value(control);
    if (!field || !navigation().editing())
        return;
    // Done before the rule, because many fields have no rule and no redraw follows for them; the
    // description would otherwise keep the meaning of the old code.
    showSpecialControls();
    // A rule sets fields and redraws, which may bring a commit back here. The flag keeps that
    // commit from starting a second rule inside the first.
    if (!inLeavingRule_)
        runLeavingRule(*field);
}

// The fields that fill others when the user leaves them.
void CrashEntryScreen::runLeavingRule(const CrashField& field)
{
    data::Cursor* c = navigation().cursor();
    if (!c || c->eof() || c->bof())
        return;
    inLeavingRule_ = true;
    // Gives an invalid date for an empty or non-date value, so the rules below need only test
    // isValid().
    const auto dateOf = [&](const char* name) {
        const data::Value v = c->value(QString::fromLatin1(name));
        return v.type() == data::Value::Type::Date ? v.asDate() : QDate();
    };
    try {
        const QString& name = field.name;
        if (name == QLatin1String("oh1date")) {
            const QString day = weekdayCode(dateOf("oh1date"));
            // Without a valid crash date there is no weekday code, and the stored day is kept.
            if (!day.isEmpty())
                c->setValue(QStringLiteral("oh1day"), data::Value::text(day));
            redraw();
        } else if (name == QLatin1String("dob_a") || name == QLatin1String("dob_b")) {
            // The age is reckoned at the date of the crash, not today. If either date is missing
            // the age stays as the user left it.
            const QDate crash = dateOf("oh1date");
            const QDate birth = dateOf(name == QLatin1String("dob_a") ? "dob_a" : "dob_b");
            const bool unitA = name == QLatin1String("dob_a");
            const QString ageField = unitA ? QStringLiteral("age_a") : QStringLiteral("age_b");
            if (crash.isValid() && birth.isValid()) {
                if (const auto age = ageAt(birth, crash)) {
                    c->setValue(ageField, data::Value::number(int64_t(*age)));
                    redraw();
                } else {
                    // An age left beside a birth date it cannot come from would be stored as if
                    // it did: the age is emptied and the user told why.
                    c->setValue(ageField, data::Value::number(int64_t(0)));
                    redraw();
                    const QString dob = unitA ? QStringLiteral("DOB-A:") : QStringLiteral("DOB-B:");
                    const QString ageLabel = unitA ? QStringLiteral("Age-A:") : QStringLiteral("Age-B:");
                    // ageAt gives no age in just these two cases, so a birth date that is not
                    // after the crash must be the one too far back.
                    const QString when = birth > crash ? QStringLiteral("is after the crash date %1").arg(data::dateText(crash))
                                                       : QStringLiteral("is more than 999 years before the crash date %1").arg(data::dateText(crash));
                    forms::Notices::instance().show(QStringLiteral("%1 %2 %3; %4 cleared")
                                                        .arg(dob, data::dateText(birth), when, ageLabel));
                }
            }
        } else if (name == QLatin1String("distfeet")) {
            // Miles are worked out only while they are zero or empty, so a figure already there is
            // never overwritten. With 5280 feet and no miles, miles become 1; leaving the miles
            // field then finds feet filled in and changes nothing, so rounding cannot travel back
            // and forth. To have miles worked out anew, the user clears them first.
            if (isZero(c->value(QStringLiteral("distmiles")))) {
                const data::Value feet = c->value(QStringLiteral("distfeet"));
                if (!isZero(feet)) {
                    if (const auto miles = feetToMiles(feet.asNumber())) {
                        c->setValue(QStringLiteral("distmiles"), data::Value::number(*miles));
                        redraw();
                    } else {
                        forms::Notices::instance().show(
                            QStringLiteral("Dist. In Feet: %1 is more than 999.9999 miles; Dist. In Miles: was left as it was")
                                .arg(QString::fromStdString(feet.asNumber().toString())));
                    }
                }
            }
        } else if (name == QLatin1String("distmiles")) {
            // The mirror of the rule above: miles fill feet only while feet are zero or empty.
            if (isZero(c->value(QStringLiteral("distfeet")))) {
                const data::Value miles = c->value(QStringLiteral("distmiles"));
                if (!isZero(miles)) {
                    if (const auto feet = milesToFeet(miles.asNumber())) {
                        c->setValue(QStringLiteral("distfeet"), data::Value::number(*feet));
                        redraw();
                    }
                }
            }
        } else if (name == QLatin1String("unit")) {
            const QString code = c->value(QStringLiteral("unit")).asText();
            if (data::Cursor* town = workspace().find(QStringLiteral("town")); town && !code.trimmed().isEmpty()) {
                // A code with no township leaves the city as it is, so a name typed by hand
                // survives an unknown code.
                if (const auto township = townshipName(*town, code)) {
                    c->setValue(QStringLiteral("city"), data::Value::text(*township));
                    redraw();
                }
            }
            // Leaves the crash table selected whatever the look-up among the townships did, and
            // whether or not it found one.
            workspace().select(kCrashes);
        }
    } catch (const dbf::EngineError& e) {
        // An engine error ends the rule with a notice instead of travelling on into Qt's event
        // handling. Fields set before the error keep their new values.
        forms::Notices::instance().show(QString::fromUtf8(e.what()));
    }
    // Stands after the catch so that a rule ended by an engine error does not switch off the rules
    // for the rest of the session.
    inLeavingRule_ = false;
}

// ---- the screen's hooks ----

void CrashEntryScreen::afterLoad()
{
    EntryScreen::afterLoad();
    // The lists must be read before the pickers refill, and both must come before redraw, which
    // compares the stored codes with them.
    if (data::Cursor* opt = workspace().find(QStringLiteral("oh1opt")))
        codes_ = CodeLists::read(*opt);
    for (QWidget* w : fieldOf_.keys())
        if (auto* picker = qobject_cast<CodePicker*>(w))
            picker->refill();
    // Opened ahead of the redraw below, since redraw is what applies the stored filter to the
    // crash table.
    storedFilter_.open();
    if (workspace().isOpen(kCrashes))
        workspace().select(kCrashes);
    redraw();
}

void CrashEntryScreen::redraw()
{
    // The filter goes first so that the base class draws from the filtered table. The descriptions
    // follow the drawing, because they ask the pickers what they now show.
    reapplyStoredFilter();
    EntryScreen::redraw();
    showSpecialControls();
    refreshBrowseButton();
    // A form to copy is wanted: on an empty table the button would only start a blank one.
    duplicate_->setEnabled(!navigation().editing() && navigation().hasRecord());
    if (workspace().isOpen(kCrashes))
        workspace().select(kCrashes);
}

void CrashEntryScreen::reapplyStoredFilter()
{
    data::Cursor* c = workspace().find(kCrashes);
    if (!c)
        return;
    QString problem;
    // The return value is not needed here, as the caller draws afterwards in any case; changeEvent
    // uses it to decide whether to draw at all.
    storedFilter_.reapply(*c, workspace().context(kCrashes), &problem);
    if (!problem.isEmpty())
        forms::Notices::instance().show(problem);
}

void CrashEntryScreen::refreshBrowseButton()
{
    navbar()->browseButton()->setEnabled(navigation().browseEnabled());
}

void CrashEntryScreen::positioncursor()
{
    // The page is turned first, because a control on a hidden page cannot take the keyboard focus.
    pages_->setCurrentIndex(0);
    if (QWidget* report = fieldControl(QStringLiteral("reportno")))
        report->setFocus(Qt::OtherFocusReason);
}

// Lets the user pick or filter records in a dialog, then acts on how it was left: Esc goes back to
// the old record, a record under the cursor is taken over, and an end past the last record leads
// to a new one.
void CrashEntryScreen::browse()
{
    if (!workspace().isOpen(kCrashes)) return;
    workspace().select(kCrashes);
    data::Cursor* c = workspace().find(kCrashes);
    // Noted before the dialog opens, because the dialog works in the same set of tables and can
    // move the cursor.
    const int64_t before = c->recno();
    const frame::BrowseFilterSpec browse = crashBrowseSpec(*this);
    bool esc = true;
    {
        frame::BrowseFilterDialog dialog(browse, &workspace(), this);
        dialog.exec();
        esc = dialog.leftWithEsc();
    }
    workspace().select(kCrashes);
    if (esc) {
        // The number can lie outside the table, for instance when the cursor stood past the last
        // record, so it is checked before going there. Otherwise the cursor stays where the dialog
        // left it.
        if (before >= 1 && before <= c->recordCount()) c->go(before);
        redraw();
        return;
    }
    if (!c->eof()) {
        // The record the browse ended on is taken into edit mode and stored at once.
        editClicked();
        addClicked();
        return;
    }
    // No record is under the cursor, so the filter is dropped before addClicked takes over.
    c->clearFilter();
    addClicked();
}

void CrashEntryScreen::addClicked()
{
    QWidget* focused = QApplication::focusWidget();
    // The keyboard focus may sit in an inner widget, such as the text box inside a spinner, so the
    // search climbs the parents to the control known in fieldOf_. It stops at the screen itself,
    // or at null when the focus is elsewhere.
    while (focused && !fieldOf_.contains(focused) && focused != this)
        focused = focused->parentWidget();
    // A value refused as typed is not stored with the record: the user sees why first.
    if (focused && fieldOf_.contains(focused) && !leaveField(focused))
        return;
    EntryScreen::addClicked();
}

void CrashEntryScreen::afterAppend()
{
    data::Cursor* c = navigation().cursor();
    // The flag is set only while duplicateRecord adds its record, so the 1 cannot replace the
    // number a duplicate is given.
    if (!duplicating_ && c && !c->eof())
        c->setValue(QStringLiteral("hpreccnt"), data::Value::number(int64_t(1)));
}

void CrashEntryScreen::lookupKey()
{
    if (!lookupAllowed())
        return; // view mode: nothing happens, nothing is written
    QWidget* focused = QApplication::focusWidget();
    while (focused && !fieldOf_.contains(focused) && focused != this)
        focused = focused->parentWidget();
    if (focused && fieldOf_.contains(focused)) {
        // The typed value is stored first, so that the look-up works with what the user sees and
        // not with the old value; a refused value stops the look-up.
        if (!leaveField(focused))
            return;
        // The age spinners' text box stands for the spinner: the look-up names its field.
        if (focused != QApplication::focusWidget())
            focused->setFocus(Qt::OtherFocusReason);
    }
    EntryScreen::lookupKey();
}

void CrashEntryScreen::f10key()
{
    // What F5 does, with the same gates: view mode refuses it.
    lookupKey();
}

void CrashEntryScreen::duplicateRecord()
{
    if (navigation().editing() || !navigation().hasRecord())
        return;
    data::Cursor* c = navigation().cursor();
    if (!c)
        return;
    // duplicateForm calls back to start the new record, and learns from the returned adding()
    // whether the navigation really entered add mode. The flag surrounds just that one call,
    // because afterAppend reads it.
    const DuplicateResult result = duplicateForm(*c, [this] {
        duplicating_ = true;
        navigation().add();
        duplicating_ = false;
        return navigation().adding();
    });
    // The notice and the new record are independent: a form may be added and still have something
    // to report, so both are looked at.
    if (!result.problem.isEmpty())
        forms::Notices::instance().show(result.problem);
    if (result.added)
        redraw();
}

void CrashEntryScreen::changeEvent(QEvent* event)
{
    EntryScreen::changeEvent(event);
    // Qt sends this event on losing activation as well as on gaining it; only the gain matters
    // here.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    // Only a top-level window is maximised; a screen embedded in another widget leaves its window
    // alone.
    if (isWindow() && opensMaximised(globals()))
        setWindowState(windowState() | Qt::WindowMaximized);
    resizer()->AdjustControls();
    data::Cursor* c = workspace().find(kCrashes);
    QString problem;
    // The stored filter may have changed while another window was in front. A redraw follows only
    // if reapply reports true, so merely switching windows does not redraw every time.
    if (c && storedFilter_.reapply(*c, workspace().context(kCrashes), &problem))
        redraw();
    if (!problem.isEmpty())
        forms::Notices::instance().show(problem);
}

QString CrashEntryScreen::closeQuestion() const
{
    return QStringLiteral("Save the changes to this crash record before closing?");
}

} // namespace crashes
