/*
 * Builds the form from one table of field descriptions, binds each control to a column of the
 * current sign2 record, and lays the label and field pairs out in one to three columns as the
 * window's width changes. When focus leaves one of six fields, the event filter writes the control
 * back to the record, runs that field's rule on the record and redraws, so that the controls show
 * what the rule stored. The arithmetic comes from the sign_rules functions; a refusal is shown as
 * a notice and the rule then stores nothing. rows_ keeps the pairs in table order, which gives
 * both the layout and the tab order.
 */
#include "assets/sign_record_screen.h"

#include "assets/legend_lookup.h"
#include "assets/nrxbpop3.h"
#include "assets/sign_map.h"
#include "assets/sign_rules.h"

#include "data/cursor.h"
#include "data/globals.h"
#include "data/paths.h"
#include "data/workspace.h"
#include "dbf/engine_error.h"
#include "forms/focus_hint_line.h"
#include "forms/input_masks.h"
#include "forms/lookup_context.h"
#include "forms/notices.h"
#include "frame/markers.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace assets {

namespace {

const QString kAlias = QStringLiteral("sign2");

enum class Entry { Text, Shown, Number, Date, Choice };

// One line of the form. For a text, chars is also the most that can be typed; a date and a choice
// are sized by the constructor itself, whatever chars says.
struct FieldSpec {
    const char* label;
    const char* field;
    Entry entry;
    int chars;          // text width, or whole digits of a number
    int decimals = 0;
    const char* status = "";
    const char* unit = ""; // "miles", "feet"
};

const char* const kRoutes = "Press F10 for Popup of Valid Routes";
const char* const kRoads = "Press F10 for Popup of Valid Road Names";

// The order here is the order of rows_, and so of the columns and the Tab key. hasRule() and
// leaving() pick fields by these same column names, so a renamed column has to be renamed there
// too.
const FieldSpec kFields[] = {
    {"Sign ID:", "sign_id", Entry::Shown, 20},
    {"Sign Number:", "sign_no", Entry::Text, 20, 0, "Press F10 to assign next sign number (System Variables form)"},
    {"MUTCD Code:", "legend", Entry::Text, 12, 0, "Press F10 for Popup of Valid Legends"},
    {"Description 1:", "desc", Entry::Text, 60},
    {"Type:", "type", Entry::Text, 30},
    {"Route:", "route_no", Entry::Text, 7, 0, kRoutes},
    {"Road Name:", "road_name", Entry::Text, 32, 0, kRoads},
    {"Township:", "unit", Entry::Text, 3, 0, "Press F10 for Popup of Valid Townships"},
    {"Road Section:", "loccode", Entry::Text, 15, 0, "Press F10 for Popup of Valid Road Sections"},
    {"Location:", "fromloc", Entry::Text, 30},
    {"Subdivision:", "subdiv", Entry::Text, 40, 0, "Press F10 for Popup of Valid Subdivisions"},
    {"Lot:", "lot", Entry::Text, 15},
    {"Road Dir.:", "roaddir", Entry::Text, 2},
    {"Intersecting Route:", "inter_rout", Entry::Text, 7, 0, kRoutes},
    {"Intersecting Road:", "inter_road", Entry::Text, 32, 0, kRoads},
    {"Touring Route:", "tourrt", Entry::Text, 7, 0, kRoutes},
    {"Beginning Point:", "beginpt", Entry::Text, 30},
    {"Log Point:", "log_point", Entry::Number, 3, 4, "", "miles"},
    {"", "log_feet", Entry::Number, 7, 0, "", "feet"},
    {"Offset:", "offset", Entry::Text, 5},
    {"Height:", "height", Entry::Text, 5},
    {"Side:", "side", Entry::Text, 1},
    {"Dir. Facing:", "dirface", Entry::Text, 2},
    {"Size:", "size", Entry::Text, 10},
    {"#Supports", "numpost", Entry::Number, 3},
    {"#Signs", "numsign", Entry::Number, 3},
    {"Breakaway?:", "break", Entry::Choice, 1},
    {"Support Type:", "support", Entry::Text, 40},
    {"Sheeting:", "manuf", Entry::Text, 40},
    {"Blank Material:", "mattype", Entry::Text, 40},
    {"Background Color:", "back_color", Entry::Text, 15},
    {"Legend Color:", "leg_color", Entry::Text, 15},
    {"Classification:", "sign_class", Entry::Text, 40},
    {"Maint. Resp.:", "owner", Entry::Text, 40},
    {"Date Erected:", "dateer", Entry::Date, 10},
    {"History?:", "activity", Entry::Choice, 1},
    {"Comments:", "comments", Entry::Text, 49},
    {"Comment:", "adddesc", Entry::Text, 30},
};

// The fields whose leaving runs a rule.
bool hasRule(const QString& field)
{
    // Must stay in step with the branches of leaving(): a field named here without a branch there
    // is written back and then ignored, and a branch for a field missing here is not reached,
    // since its control gets no event filter from this class.
    static const QStringList fields = {QStringLiteral("log_point"), QStringLiteral("log_feet"), QStringLiteral("sign_no"),
                                       QStringLiteral("inter_rout"), QStringLiteral("offset"), QStringLiteral("legend")};
    return fields.contains(field);
}

// Takes what follows the first dot, so "sign2.log_point" gives "log_point". Lower case, because
// leaving() compares with lower-case names.
QString fieldOf(const QString& binding) { return binding.section(QLatin1Char('.'), 1).toLower(); }

// A text field whose width follows the text it holds rather than one width for all.
class SizedEdit : public QLineEdit {
public:
    // Both widths are fixed at construction; the heights stay QLineEdit's, so font and style still
    // decide them.
    SizedEdit(int wanted, int least, QWidget* parent) : QLineEdit(parent), wanted_(wanted), least_(least) {}
    QSize sizeHint() const override { return {wanted_, QLineEdit::sizeHint().height()}; }
    QSize minimumSizeHint() const override { return {least_, QLineEdit::minimumSizeHint().height()}; }

private:
    int wanted_;
    int least_;
};

// Also bounds the stretch reset in arrangeColumns(), which has to cover two grid columns for each
// column of fields.
constexpr int kMostColumns = 3;

} // namespace

// The controls are made once here and live as long as the dialog; a later change of columns moves
// them within grid_ and leaves their bindings and contents alone.
SignRecordScreen::SignRecordScreen(data::Workspace& workspace, QWidget* parent)
    : frame::RecordDialog(workspace, kAlias, QStringLiteral("sign"), parent)
{
    setObjectName(QStringLiteral("signa"));
    setWindowTitle(QStringLiteral("SIGNA"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    Label1->setText(QStringLiteral("Add/Update Sign Record"));

    grid_ = new QGridLayout(body());
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setHorizontalSpacing(8);
    grid_->setVerticalSpacing(4);

    // Each field as wide as its text up to a point, never narrower than a short word: long
    // texts scroll inside their field rather than push a column out of the window.
    const QFontMetrics metrics(font());
    auto widthOf = [&metrics](int chars) { return metrics.horizontalAdvance(QString(chars, QLatin1Char('x'))) + 14; };
    for (const FieldSpec& f : kFields) {
        const QString binding = kAlias + QLatin1Char('.') + QString::fromLatin1(f.field);
        // A field with a unit shares a cell with it, so that the two move together when the
        // columns are laid out anew.
        QWidget* cell = *f.unit ? new QWidget(body()) : nullptr;
        QWidget* parent = cell ? cell : body();
        QWidget* control = nullptr;
        if (f.entry == Entry::Choice) {
            auto* combo = new QComboBox(parent);
            // Not editable, so the value can be nothing but a blank, Y or N.
            combo->addItems({QStringLiteral(" "), QStringLiteral("Y"), QStringLiteral("N")});
            combo->setEditable(false);
            control = combo;
        } else {
            int chars = f.chars;
            // Room for the whole digits, the point with its decimals, and one character more:
            // log_point gets 3 + 5 + 1 = 9, log_feet 7 + 0 + 1 = 8.
            if (f.entry == Entry::Number)
                chars = f.chars + (f.decimals ? f.decimals + 1 : 0) + 1;
            else if (f.entry == Entry::Date)
                chars = 11; // "MM/DD/YYYY" whole
            // The clamps touch the width on screen and not what may be typed: the 49 characters of
            // comments ask for 30 and may shrink to 11, while side, with 1, asks for 3 so that it
            // stays wide enough to click.
            auto* edit = new SizedEdit(widthOf(std::clamp(chars, 3, 30)), widthOf(std::clamp(chars, 3, 11)), parent);
            if (f.entry == Entry::Number) {
                edit->setValidator(new forms::NumberMask(f.chars, f.decimals, false, edit));
                edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            } else if (f.entry == Entry::Date) {
                edit->setMaxLength(10);
                edit->setPlaceholderText(QStringLiteral("MM/DD/YYYY"));
            } else {
                edit->setMaxLength(f.chars);
            }
            if (f.entry == Entry::Shown)
                edit->setReadOnly(true);
            control = edit;
        }
        control->setObjectName(QString::fromLatin1(f.field));
        control->setStatusTip(QString::fromLatin1(f.status));
        auto* label = new QLabel(QString::fromLatin1(f.label), body());
        label->setBuddy(control);
        if (cell) {
            auto* withUnit = new QHBoxLayout(cell);
            withUnit->setContentsMargins(0, 0, 0, 0);
            withUnit->addWidget(control);
            withUnit->addWidget(new QLabel(QString::fromLatin1(f.unit), cell));
            // Takes up the cell's spare width, so the unit stays next to its field.
            withUnit->addStretch(1);
        }
        // The layout moves the cell where there is one, but the binding and the event filter go to
        // the control inside it, which holds the value and gets the focus events.
        rows_.push_back({label, cell ? cell : control});
        bind(control, binding);
        if (hasRule(QString::fromLatin1(f.field)))
            control->installEventFilter(this);
    }
    // Fills the grid before the first resize event arrives; fitColumns() corrects the count once
    // the real width is known.
    arrangeColumns(3);
    // The columns follow the width the window gives the fields.
    body()->parentWidget()->installEventFilter(this);

    QHBoxLayout* buttons = buttonRow();
    auto* map = new QPushButton(QStringLiteral("Display on Google Maps"), this);
    map->setObjectName(QStringLiteral("cmdmap"));
    // Qt dialogs let Enter press an auto-default button, which would open the map while the user
    // is typing in a field.
    map->setAutoDefault(false);
    buttons->addWidget(map);
    buttons->addStretch(1);
    connect(map, &QPushButton::clicked, this, [this] { viewgoo2(this->workspace(), globals()); });
    // Tab goes down each column in the record's order, then to the buttons.
    QWidget* last = rows_.back().field;
    // Only the links from the last field onward are set: the fields were created in record order,
    // and Qt's default tab order is the order of creation.
    for (QWidget* next : {static_cast<QWidget*>(saveButton()), static_cast<QWidget*>(revertButton()),
                          static_cast<QWidget*>(map)}) {
        setTabOrder(last, next);
        last = next;
    }

    status_ = new forms::FocusHintLine(this);
    addFooter(status_);

    setDispatcher([](forms::LookupContext& c) { nrxbpop3().run(c); });
}

SignRecordScreen::~SignRecordScreen() = default;

// The least width that this many columns need: the widest label plus the widest field of each
// column, and the spacing between neighbouring grid columns. Three columns make six grid columns
// with five gaps, so 5 * 8 = 40 pixels of spacing.
int SignRecordScreen::widthOfColumns(int columns) const
{
    // Rounded up so that no field is left over: 38 fields in three columns give (38 + 2) / 3 = 13,
    // hence columns of 13, 13 and 12. arrangeColumns() uses the same formula, and the two must
    // agree or the width measured is not that of the layout.
    const int perColumn = (int(rows_.size()) + columns - 1) / columns;
    int width = 0;
    for (int c = 0; c < columns; ++c) {
        int label = 0, field = 0;
        // The last column can be short, so the end is held to the number of rows. Minimum widths
        // are compared, not preferred ones, so a column is given up only when its fields can
        // shrink no further.
        for (int i = c * perColumn; i < std::min(int(rows_.size()), (c + 1) * perColumn); ++i) {
            label = std::max(label, rows_[size_t(i)].label->minimumSizeHint().width());
            field = std::max(field, rows_[size_t(i)].field->minimumSizeHint().width());
        }
        width += label + field;
    }
    return width + (2 * columns - 1) * grid_->horizontalSpacing();
}

void SignRecordScreen::arrangeColumns(int columns)
{
    // Spares the rebuild when a resize leaves the count unchanged. columns_ starts at 0, so the
    // constructor's call gets past this test.
    if (columns == columns_)
        return;
    for (const Row& r : rows_) {
        // removeWidget() takes the widget out of the layout without deleting it, so it can be
        // added again below.
        grid_->removeWidget(r.label);
        grid_->removeWidget(r.field);
    }
    // A grid column keeps its stretch after its widgets have gone; without the reset, going from
    // three columns to two would leave the empty third one taking a share of the width.
    for (int c = 0; c < 2 * kMostColumns; ++c)
        grid_->setColumnStretch(c, 0);
    // Filled down each column in the record's order, so the visual order is the tab order.
    const int perColumn = (int(rows_.size()) + columns - 1) / columns;
    for (size_t i = 0; i < rows_.size(); ++i) {
        // With 13 to a column, index 14 (inter_road) goes to row 1, its label in grid column 14 /
        // 13 * 2 = 2 and its field in column 3.
        const int row = int(i) % perColumn;
        const int col = int(i) / perColumn * 2;
        grid_->addWidget(rows_[i].label, row, col, Qt::AlignRight);
        grid_->addWidget(rows_[i].field, row, col + 1, Qt::AlignLeft);
        // Field columns alone share the spare width, which keeps each label close to its field.
        grid_->setColumnStretch(col + 1, 1);
    }
    grid_->setRowStretch(perColumn, 1);
    columns_ = columns;
}

void SignRecordScreen::fitColumns(int width)
{
    // As many columns as the width holds, three at most; one when not even two fit.
    int columns = kMostColumns;
    // Stops at the first count that fits, counting down. One column is taken unmeasured, as there
    // is nothing narrower to fall back on.
    while (columns > 1 && widthOfColumns(columns) > width)
        --columns;
    arrangeColumns(columns);
}

// Resizes and focus changes are acted on but not consumed: both go on to the base class filter,
// whose answer is returned.
bool SignRecordScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == body()->parentWidget()) {
        fitColumns(static_cast<QResizeEvent*>(event)->size().width());
        return frame::RptForm::eventFilter(watched, event);
    }
    // The test for Editing further down keeps a focus change that comes once the outcome is
    // settled from writing to the record or running a rule.
    if (event->type() == QEvent::FocusOut) {
        auto* control = qobject_cast<QWidget*>(watched);
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // A lookup list or a message taking the focus is not the user leaving the field.
        if (control && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
            && outcome() == Outcome::Editing) {
            // The write comes first because leaving() reads the record, not the control. If
            // writeBack() returns false the rule is skipped, as it would work from the old value.
            if (writeBack(control))
                leaving(fieldOf(bindingOf(control)));
        }
    }
    return frame::RptForm::eventFilter(watched, event);
}

// Reads and writes the sign's cursor directly. Each early return happens before a rule has stored
// anything, so redraw() is reached only when a rule has run through.
void SignRecordScreen::leaving(const QString& field)
{
    data::Cursor* s = sign();
    if (!s || s->eof())
        return;
    auto number = [s](const char* f) { return s->value(QString::fromLatin1(f)).asNumber(); };
    auto refuse = [](const QString& why) { forms::Notices::instance().show(why); };
    // This runs inside a Qt event filter, which exceptions must not leave, so engine errors are
    // turned into notices.
    try {
        if (field == QLatin1String("log_point")) {
            // Feet already present are kept, even when the miles were just changed. With feet at
            // 0, a log point of 1.5 miles fills in 7920.
            if (!number("log_feet").isZero())
                return;
            const RuleResult feet = feetFromMiles(number("log_point"));
            if (!feet.value)
                return refuse(feet.refusal);
            s->setValue(QStringLiteral("log_feet"), data::Value::number(*feet.value));
        } else if (field == QLatin1String("log_feet")) {
            // The mirror case: miles already present are kept, and with miles at 0, 2640 feet fill
            // in 0.5.
            if (!number("log_point").isZero())
                return;
            const RuleResult miles = milesFromFeet(number("log_feet"));
            if (!miles.value)
                return refuse(miles.refusal);
            s->setValue(QStringLiteral("log_point"), data::Value::number(*miles.value));
        } else if (field == QLatin1String("sign_no")) {
            if (!frame::markerPresent(frame::Marker::Rightb, globals()))
                return;
            s->setValue(QStringLiteral("sign_no"),
                        data::Value::text(rightJustified(s->value(QStringLiteral("sign_no")).asText())));
        } else if (field == QLatin1String("inter_rout") || field == QLatin1String("offset")) {
            // Unlike the miles and feet rules, this one replaces log point values that are already
            // there, and it runs on leaving either of its two fields.
            if (!frame::markerPresent(frame::Marker::Ursko, globals()))
                return;
            QString why;
            const auto both = installationLogPoint(s->value(QStringLiteral("inter_rout")).asText(),
                                                   s->value(QStringLiteral("offset")).asText(), &why);
            // The rule gives both values or neither, so the miles and the feet stored below come
            // from the same sum.
            if (!both)
                return refuse(why);
            s->setValue(QStringLiteral("log_point"), data::Value::number(both->logPoint));
            s->setValue(QStringLiteral("log_feet"), data::Value::number(both->feet));
        } else if (field == QLatin1String("legend")) {
            const QString legendFile = data::paths::applyDataFolderRule(QStringLiteral("sleg.dbf"), globals());
            // With no code typed or no legend table on disk there is nothing to fill from, and the
            // field is left without a notice.
            if (s->value(QStringLiteral("legend")).asText().trimmed().isEmpty() || !data::paths::fileExists(legendFile))
                return;
            // The binding is spelled out here, so it has to follow if kAlias or the legend column
            // is renamed.
            forms::LookupContext context{workspace(), globals(), QStringLiteral("sign2.legend"), this};
            getsleg2(context);
        } else {
            return;
        }
    } catch (const dbf::EngineError& e) {
        return refuse(QString::fromStdString(e.what()));
    }
    // The rules changed the record behind the controls, which would otherwise go on showing the
    // old values.
    redraw();
}

void SignRecordScreen::edit(forms::LookupContext& lookup, data::Cursor& sign, QWidget* parent)
{
    // The dialog finds its record by alias, so it would edit whatever cursor is open as sign2.
    // Comparing addresses makes sure that this is the very cursor the caller passed; the alias is
    // checked for being open before its cursor is asked for.
    if (!lookup.workspace.isOpen(kAlias) || &lookup.workspace.cursor(kAlias) != &sign) {
        forms::Notices::instance().show(QStringLiteral("This sign cannot be edited from here: the sign table is held "
                                                       "by the screen that asked"));
        return;
    }
    // exec() returns only when the dialog has closed, so the screen can live on the stack and
    // takes its controls with it.
    SignRecordScreen screen(lookup.workspace, parent);
    screen.exec();
}

} // namespace assets
