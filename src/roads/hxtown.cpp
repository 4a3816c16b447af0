#include "roads/hxtown.h"

#include "roads/hxtown_masks.h"
#include "roads/township_lookup.h"

#include "forms/notices.h"
#include "forms/record_navigation.h"
#include "forms/screen_style.h"

#include "data/cursor.h"
#include "data/table_catalog.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace roads {

namespace {

struct TownField {
    const char* field;
    const char* label;
    int width; // characters the field holds
};

// Who the township is and where to write to it on the left; phone, meetings and money on the
// right, as the office reads a township's card.
const TownField kLeftColumn[] = {
    {"unit", "Township I.D.:", 3},    {"tname", "Township Name:", 40}, {"fname", "First Name:", 15},
    {"lname", "Last Name:", 15},      {"ad1", "Address 1:", 30},       {"ad2", "Address 2:", 30},
    {"city", "City:", 15},            {"state", "State:", 2},          {"zip", "Zip:", 10},
};
const TownField kRightColumn[] = {
    {"phone", "Phone Number:", 12},   {"fax", "Fax Number:", 12},         {"fedid", "Federal I.D.:", 12},
    {"mcode", "Select Code:", 1},     {"balance", "Balance:", 14},        {"meetp", "Meeting Place:", 20},
    {"meetd", "Meeting Day:", 20},    {"meett", "Meeting Time:", 5},      {"comments", "Comments:", 30},
};

QString controlName(const char* field)
{
    return QString::fromLatin1(field).toUpper() + QLatin1Char('1');
}

} // namespace

TownScreen::TownScreen(QWidget* parent, data::Workspace* workspace)
    : forms::EntryScreen(QStringLiteral("town"), parent, workspace)
{
    setObjectName(QStringLiteral("TOWN"));
    setWindowTitle(QStringLiteral("TOWN"));
    setHeading(QStringLiteral("Township Master File"));
    declareTable({QStringLiteral("town"), QStringLiteral("town"), QString(), QString()});

    auto* grid = new QGridLayout(body());
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    const QFontMetrics metrics(font());

    auto addField = [&](const TownField& f, int row, int column) {
        auto* label = new QLabel(QString::fromLatin1(f.label), body());
        forms::style::makeFieldLabel(label);
        auto* edit = new QLineEdit(body());
        edit->setObjectName(controlName(f.field));
        edit->setMaxLength(f.width);
        edit->setFixedWidth(metrics.averageCharWidth() * (std::min(f.width, 32) + 3) + 16);
        label->setBuddy(edit);
        grid->addWidget(label, row, column);
        grid->addWidget(edit, row, column + 1, Qt::AlignLeft);
        bind(edit, QStringLiteral("town.") + QString::fromLatin1(f.field));
        return edit;
    };

    int row = 0;
    for (const TownField& f : kLeftColumn)
        addField(f, row++, 0);
    row = 0;
    for (const TownField& f : kRightColumn)
        addField(f, row++, 2);
    grid->setColumnMinimumWidth(2, 120);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    auto* notesLabel = new QLabel(QStringLiteral("Notes:"), body());
    forms::style::makeFieldLabel(notesLabel);
    notesLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    auto* notes = new QPlainTextEdit(body());
    notes->setObjectName(QStringLiteral("NOTES1"));
    notes->setTabChangesFocus(true);
    notes->setMinimumHeight(80);
    notesLabel->setBuddy(notes);
    grid->addWidget(notesLabel, row, 0);
    grid->addWidget(notes, row, 1, 1, 3);
    grid->setRowStretch(row, 1);
    bind(notes, QStringLiteral("town.notes"));

    auto* unit = findChild<QLineEdit*>(QStringLiteral("UNIT1"));
    unit->setValidator(new UpperCaseMask(unit));
    for (const char* name : {"PHONE1", "FAX1"}) {
        auto* phone = findChild<QLineEdit*>(QString::fromLatin1(name));
        phone->setValidator(new PhoneMask(phone));
        phone->setPlaceholderText(QStringLiteral("999-999-9999"));
    }
    auto* balance = findChild<QLineEdit*>(QStringLiteral("BALANCE1"));
    balance->setValidator(new NumberMask(9, 2, false, balance));
    balance->setAlignment(Qt::AlignRight);

    auto* city = findChild<QLineEdit*>(QStringLiteral("CITY1"));
    city->setStatusTip(kCityStatus);
    city->setToolTip(kCityStatus);
    setRightClickLookup(city);
    addHintLine();

    setDispatcher([](forms::LookupContext& context) { poptown().run(context); });
    resize(860, 560);
}

bool TownScreen::beforeStore()
{
    data::Cursor* town = navigation().cursor();
    if (town && !town->eof()) {
        const QString code = town->value(QStringLiteral("unit")).asText();
        // Codes are not unique in the table: only a code newly typed into this record is checked,
        // so that a township sharing its code (two blank codes too) still stores its other fields.
        const int unitField = town->fieldIndex(QStringLiteral("unit"));
        const bool codeTyped = code.trimmed().compare(town->originalValue(unitField).asText().trimmed(), Qt::CaseInsensitive) != 0;
        const QString holder = codeTyped && !code.trimmed().isEmpty() ? codeHolder(code, town->recno()) : QString();
        if (!holder.isEmpty()) {
            forms::Notices::instance().show(
                QStringLiteral("Township I.D. %1 is already used by %2")
                    .arg(code.trimmed().isEmpty() ? QStringLiteral("(blank)") : code.trimmed(), holder));
            if (auto* unit = findChild<QLineEdit*>(QStringLiteral("UNIT1")))
                unit->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return true;
}

QString TownScreen::codeHolder(const QString& code, int64_t except) const
{
    data::Cursor* shown = navigation().cursor();
    if (!shown)
        return {};
    // A cursor of its own over what is stored, so the screen's position and pending edit stay.
    data::Cursor scan(QStringLiteral("town_codes"), shown->path(), data::TableCatalog::instance().find(QStringLiteral("town")));
    scan.setHideDeleted(true);
    const QString wanted = code.trimmed().toUpper();
    for (scan.goTop(); !scan.eof(); scan.skip(1)) {
        if (scan.recno() == except)
            continue;
        if (scan.value(QStringLiteral("unit")).asText().trimmed().toUpper() == wanted) {
            const QString held = (scan.value(QStringLiteral("unit")).asText().trimmed() + QLatin1Char(' ')
                                  + scan.value(QStringLiteral("tname")).asText().trimmed()).trimmed();
            return held.isEmpty() ? QStringLiteral("record %1").arg(scan.recno()) : held;
        }
    }
    return {};
}

QString TownScreen::closeQuestion() const
{
    return QStringLiteral("Save the changes to this township before closing?");
}

void TownScreen::positioncursor()
{
    if (auto* unit = findChild<QLineEdit*>(QStringLiteral("UNIT1")))
        unit->setFocus(Qt::OtherFocusReason);
}

} // namespace roads
