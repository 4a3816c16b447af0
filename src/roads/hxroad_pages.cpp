// The three pages of the road section screen: which field stands where, with its label, mask
// and status text. The behaviour is in hxroad.cpp.

#include "roads/hxroad.h"

#include "roads/hxroad_masks.h"
#include "roads/roaddet.h"

#include "forms/screen_style.h"
#include "forms/window_fit.h"
#include "data/date_text.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace roads {

namespace {

const QString kSelect = QStringLiteral("Press F10 or RIGHT MOUSE CLICK to select ");
const QString kTownships = QStringLiteral("Press F10 or RIGHT MOUSE CLICK for Popup of Townships");
const QString kSnowRoutes = QStringLiteral("Press F10 or RIGHT MOUSE CLICK for Popup of Existing Snow Routes");
constexpr const char* kCoordinateMask = "99999999999.99999999";

struct FieldSpec {
    const char* field;
    const char* label;
    const char* mask;   // "X" masks give the width, "9" masks the digits; empty: a date
    int chars = 0;      // shown width when the mask does not give it (dates)
};

QString controlName(const char* field, int page)
{
    return QString::fromLatin1(field).toUpper() + QString::number(page);
}

QLabel* fieldLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    forms::style::makeFieldLabel(label);
    return label;
}

// Width of a box that shows `chars` characters with room for the frame.
int boxWidth(const QWidget* w, int chars)
{
    const QFontMetrics m(w->font());
    return m.horizontalAdvance(QLatin1Char('W')) * std::min(chars, 8) / 2 + m.averageCharWidth() * std::max(0, chars - 4)
        + 18;
}

} // namespace

void RoadSectionScreen::buildPages()
{
    auto* outer = new QVBoxLayout(body());
    outer->setContentsMargins(0, 0, 0, 0);
    pages_ = new QTabWidget(body());
    pages_->setObjectName(QStringLiteral("hxframe1"));
    pages_->setDocumentMode(false);
    outer->addWidget(pages_);

    // A line edit bound to rdmast.<field>, with the field's mask.
    auto entry = [this](QWidget* parent, const FieldSpec& f, int page, bool displayOnly) {
        auto* edit = new QLineEdit(parent);
        edit->setObjectName(controlName(f.field, page));
        const QString mask = QString::fromLatin1(f.mask);
        int chars = f.chars;
        if (mask.contains(QLatin1Char('9'))) {
            const int point = mask.indexOf(QLatin1Char('.'));
            const QString whole = point < 0 ? mask : mask.left(point);
            const int wholeDigits = int(whole.count(QLatin1Char('9')));
            const int decimals = point < 0 ? 0 : int(mask.mid(point + 1).count(QLatin1Char('9')));
            const bool percent = qstrcmp(f.field, "truckpct") == 0;
            auto* validator = new NumberMask(wholeDigits, decimals, !percent, edit);
            if (percent) {
                validator->setLimit(100);
                truckPct_ = edit;
            }
            edit->setValidator(validator);
            edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (mask.contains(QLatin1Char(',')))
                groupedNumbers_.append(edit);
            chars = int(mask.size()) + 1;
        } else if (!mask.isEmpty()) {
            edit->setMaxLength(int(mask.size()));
            chars = int(mask.size());
        } else {
            edit->setValidator(new DateMask(edit));
            edit->setPlaceholderText(data::kDateFormatName);
            chars = 10;
        }
        edit->setFixedWidth(boxWidth(edit, std::max(chars, 2)));
        bind(edit, QStringLiteral("rdmast.") + QString::fromLatin1(f.field));
        if (displayOnly) {
            edit->setReadOnly(true);
            edit->setFocusPolicy(Qt::ClickFocus);
            // Greyed like the window, so that it never looks like a place to type.
            const int height = edit->sizeHint().height(); // in line with the fields beside it
            edit->setStyleSheet(QStringLiteral("QLineEdit { background: #e9ecef; border: 1px solid #c4cad0; "
                                               "border-radius: 2px; padding: 1px 2px; }"));
            edit->setFixedHeight(height);
            displayOnly_.append(edit);
        }
        return edit;
    };
    auto lookupField = [this](QLineEdit* edit, const QString& status) {
        edit->setStatusTip(status);
        edit->setToolTip(status.trimmed());
        edit->installEventFilter(this);
        setRightClickLookup(edit);
    };
    auto sectionNumber = [&](QWidget* parent, int page) {
        auto* number = entry(parent, {"recnum", "", "9999999"}, page, true);
        number->setFocusPolicy(Qt::NoFocus);
        number->setToolTip(QStringLiteral("Section number"));
        return number;
    };
    // label | field rows of one column, laid out by arrangeSectionPage.
    auto column = [&](QWidget* parent, std::initializer_list<FieldSpec> fields) {
        QList<SectionPageLayout::Row> rows;
        for (const FieldSpec& f : fields) {
            QLineEdit* edit = entry(parent, f, 1, false);
            QLabel* label = fieldLabel(QString::fromLatin1(f.label), parent);
            label->setBuddy(edit);
            rows.append({label, edit});
        }
        return rows;
    };

    // ---- "Road Section" ----
    auto* section = new QWidget(pages_);
    section->setObjectName(QStringLiteral("Page1"));
    SectionPageLayout& p = sectionPage_;
    p.grid = new QGridLayout(section);
    p.grid->setContentsMargins(14, 12, 14, 12);
    p.grid->setHorizontalSpacing(8);
    p.grid->setVerticalSpacing(5);
    p.number = sectionNumber(section, 1);

    // Where the road is, on the left.
    p.columns[0] = column(section, {{"route", "Route:", "XXXXXXX"},
                                    {"roadname", "Road Name:", "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"},
                                    {"loccode", "Road Section:", "XXXXXXXXXXXXXXX"},
                                    {"roaddir", "Road Dir:", "XX"},
                                    {"sec", "Section:", "999"},
                                    {"distrct", "District:", "X"},
                                    {"twp", "Township:", "XXX"},
                                    {"subdiv", "Subdivision:", "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"},
                                    {"snroute", "Snow Route:", "XXXXXXX"},
                                    {"stroadno", "Start House #:", "XXXXX"},
                                    {"beglog", "Beginning Log Point:", "999.9999"},
                                    {"endlog", "Ending Log Point:", "999.9999"},
                                    {"length", "Length:", "9,999,999.99"}});
    // The road itself, in the middle.
    p.columns[1] = column(section, {{"width", "Width-ROW:", "9,999,999.99"},
                                    {"width2", "Width-Surface:", "9,999,999.99"},
                                    {"width3", "Width-Road Bed:", "9,999,999.99"},
                                    {"type", "Surface Type:", "XXXXXXXXXXXXXXX"},
                                    {"class", "Class:", "XXXXXXXXXXXXXXXXXXXX"},
                                    {"cond", "Condition:", "X"},
                                    {"surfmat", "Surface Materials:", "X"},
                                    {"factor", "Road Factor", "99.9"},
                                    {"pavecond", "Priority", "999.9"},
                                    {"adt", "Avg. Daily Traffic", "999999"},
                                    {"truckpct", "Pct Truck Traffic", "999"}});
    // Inspection, money and the state's numbers, on the right.
    p.columns[2] = column(section, {{"indate", "Inspection Date:", ""},
                                    {"inspdue", "Next Inspection Due:", ""},
                                    {"resurf", "Improvement Date:", ""},
                                    {"inspector", "Inspector:", "XXXXX"},
                                    {"replacev", "Replace $:", "999999999.99"},
                                    {"repairv", "Repair $:", "999999999.99"},
                                    {"stateinv", "State Inv#:", "XXXXXXXXXX"},
                                    {"fedaid", "Federal Aid #:", "XXXXXXXXXX"}});

    // From and to, each under its caption.
    p.from[0] = new QLabel(QStringLiteral("From:"), section);
    p.to[0] = new QLabel(QStringLiteral("To:"), section);
    for (QWidget* l : {p.from[0], p.to[0]})
        l->setStyleSheet(QStringLiteral("color: #24303c; font-weight: bold;"));
    QLineEdit* fromloc = entry(section, {"fromloc", "", "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"}, 1, false);
    QLineEdit* toloc = entry(section, {"toloc", "", "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"}, 1, false);
    p.from[1] = fromloc;
    p.to[1] = toloc;
    p.locationLabel = fieldLabel(QStringLiteral("Location:"), section);
    p.locationLabel->setBuddy(fromloc);
    // The location stands under the first column: Tab reaches From and To from its last field,
    // Length, before it goes on to the top of the next column.
    QWidget::setTabOrder(findChild<QLineEdit*>(controlName("length", 1)), fromloc);
    QWidget::setTabOrder(fromloc, toloc);

    p.notesLabel = fieldLabel(QStringLiteral("Notes:"), section);
    p.notesLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    auto* notes = new QPlainTextEdit(section);
    notes->setObjectName(QStringLiteral("NOTES1"));
    notes->setTabChangesFocus(true);
    notes->setMinimumHeight(70);
    p.notesLabel->setBuddy(notes);
    bind(notes, QStringLiteral("rdmast.notes"));
    p.notes = notes;
    arrangeSectionPage(false);

    for (const char* f : {"route", "roadname", "loccode", "subdiv", "inspector"})
        lookupField(findChild<QLineEdit*>(controlName(f, 1)), kSelect);
    lookupField(findChild<QLineEdit*>(controlName("twp", 1)), kTownships);
    lookupField(findChild<QLineEdit*>(controlName("snroute", 1)), kSnowRoutes);
    pages_->addTab(section, QStringLiteral("Road Section"));
    forms::narrowWhereTooWide(body(), [this](bool narrow) { arrangeSectionPage(narrow); });

    // ---- "History" ----
    auto* history = new QWidget(pages_);
    history->setObjectName(QStringLiteral("Page2"));
    auto* historyLayout = new QVBoxLayout(history);
    historyLayout->setContentsMargins(14, 12, 14, 12);
    historyLayout->setSpacing(10);
    auto* shown = new QGridLayout;
    shown->setHorizontalSpacing(8);
    shown->setVerticalSpacing(5);
    auto show = [&](const FieldSpec& f, int row, int column) {
        QLineEdit* edit = entry(history, f, 2, true);
        QLabel* label = fieldLabel(QString::fromLatin1(f.label), history);
        label->setBuddy(edit);
        shown->addWidget(label, row, column);
        shown->addWidget(edit, row, column + 1, Qt::AlignLeft);
    };
    show({"route", "Route:", "XXXXXXX"}, 0, 0);
    show({"roadname", "Road Name:", "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"}, 1, 0);
    show({"loccode", "Road Section:", "XXXXXXXXXXXXXXX"}, 2, 0);
    show({"roaddir", "Road Dir:", "XX"}, 3, 0);
    show({"snroute", "Snow Route:", "XXXXXXX"}, 0, 2);
    show({"beglog", "Beginning Log Point:", "999.9999"}, 1, 2);
    show({"endlog", "Ending Log Point:", "999.9999"}, 2, 2);
    shown->addWidget(sectionNumber(history, 2), 0, 4, Qt::AlignRight);
    shown->setColumnStretch(1, 1);
    shown->setColumnStretch(3, 1);
    shown->setColumnMinimumWidth(2, 150);
    historyLayout->addLayout(shown);
    grid_ = new RoadDetailGrid(history);
    historyLayout->addWidget(grid_, 1);
    pages_->addTab(history, QStringLiteral("History"));

    // ---- "GPS" ----
    auto* gps = new QWidget(pages_);
    gps->setObjectName(QStringLiteral("Page3"));
    gps->installEventFilter(this); // its surface offers no duplicate menu
    auto* gpsGrid = new QGridLayout(gps);
    gpsGrid->setContentsMargins(14, 12, 14, 12);
    gpsGrid->setHorizontalSpacing(10);
    gpsGrid->setVerticalSpacing(6);
    auto caption = [&](const QString& text) {
        auto* l = new QLabel(text, gps);
        l->setStyleSheet(QStringLiteral("color: #24303c; font-weight: bold;"));
        return l;
    };
    gpsGrid->addWidget(caption(QStringLiteral("From:")), 0, 1);
    gpsGrid->addWidget(caption(QStringLiteral("To:")), 0, 2);
    gpsGrid->addWidget(sectionNumber(gps, 3), 0, 3, Qt::AlignRight);
    auto coordinate = [&](const char* field, const char* status, int row, int column) {
        QLineEdit* edit = entry(gps, {field, "", kCoordinateMask}, 1, false);
        edit->setStatusTip(QString::fromLatin1(status));
        edit->installEventFilter(this);
        gpsGrid->addWidget(edit, row, column, Qt::AlignLeft);
        return edit;
    };
    auto* longitudeLabel = fieldLabel(QStringLiteral("Longitude:"), gps);
    auto* latitudeLabel = fieldLabel(QStringLiteral("Latitude:"), gps);
    gpsGrid->addWidget(longitudeLabel, 1, 0);
    gpsGrid->addWidget(latitudeLabel, 2, 0);
    QList<QWidget*> pointColumn;
    pointColumn << coordinate("longitude1", "FROM LONGITUDE", 1, 1) << coordinate("latitude1", "FROM LATITUDE", 2, 1)
                << coordinate("longitude2", "TO LONGITUDE", 1, 2) << coordinate("latitude2", "TO LATITUDE", 2, 2);
    longitudeLabel->setBuddy(pointColumn.at(0));
    latitudeLabel->setBuddy(pointColumn.at(1));
    auto button = [&](const char* name, const char* text, int row, int column) {
        auto* b = new QPushButton(QString::fromLatin1(text), gps);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        gpsButtons_.append(b);
        gpsGrid->addWidget(b, row, column);
        return b;
    };
    button("cmdGpsFrom", "Retrieve GPS FROM Location", 3, 1);
    button("cmdGpsTo", "Retrieve GPS TO Location", 3, 2);
    button("cmdAddressFrom", "Retrieve FROM Location", 4, 1);
    button("cmdAddressTo", "Retrieve TO Location", 4, 2);
    // The FROM and TO columns line up: every point field and button as wide as the widest.
    int columnWidth = 0;
    for (QWidget* w : pointColumn)
        columnWidth = std::max(columnWidth, w->width());
    for (QPushButton* b : gpsButtons_)
        columnWidth = std::max(columnWidth, b->sizeHint().width() + 12);
    for (QWidget* w : pointColumn)
        w->setFixedWidth(columnWidth);
    for (QPushButton* b : gpsButtons_)
        b->setFixedWidth(columnWidth);
    auto memo = [&](const char* name, const char* binding, const char* label, int row) {
        auto* l = fieldLabel(QString::fromLatin1(label), gps);
        l->setAlignment(Qt::AlignRight | Qt::AlignTop);
        auto* edit = new QPlainTextEdit(gps);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setTabChangesFocus(true);
        edit->setMinimumHeight(60);
        l->setBuddy(edit);
        bind(edit, QString::fromLatin1(binding));
        gpsGrid->addWidget(l, row, 0);
        gpsGrid->addWidget(edit, row, 1, 1, 3);
        gpsGrid->setRowStretch(row, 1);
    };
    memo("ADDRESS1", "rdmast.address", "Physical Address (FROM):", 5);
    memo("ADDRESS21", "rdmast.address2", "Physical Address (TO):", 6);
    gpsGrid->setColumnStretch(3, 1);
    pages_->addTab(gps, QStringLiteral("GPS"));
}

void RoadSectionScreen::arrangeSectionPage(bool narrow)
{
    SectionPageLayout& p = sectionPage_;
    QGridLayout* grid = p.grid;
    // Anew from an empty grid: the widgets stay, the rows and boxes that held them go.
    while (QLayoutItem* item = grid->takeAt(0))
        delete item;
    for (int c = 0; c < grid->columnCount(); ++c) {
        grid->setColumnStretch(c, 0);
        grid->setColumnMinimumWidth(c, 0);
    }
    for (int r = 0; r < grid->rowCount(); ++r)
        grid->setRowStretch(r, 0);

    auto addRows = [grid](const QList<SectionPageLayout::Row>& rows, int firstRow, int column) {
        int row = firstRow;
        for (const SectionPageLayout::Row& r : rows) {
            grid->addWidget(r.label, row, column);
            grid->addWidget(r.field, row++, column + 1, Qt::AlignLeft);
        }
        return row;
    };
    auto captioned = [](QWidget* const (&pair)[2]) {
        auto* box = new QVBoxLayout;
        box->addWidget(pair[0]);
        box->addWidget(pair[1]);
        return box;
    };
    auto* numberRow = new QHBoxLayout;
    numberRow->addStretch(1);
    numberRow->addWidget(p.number);

    int row = addRows(p.columns[0], 0, 0);
    int last = 0;
    if (!narrow) {
        // Three columns; From and To side by side under the first.
        grid->addLayout(numberRow, 0, 4, 1, 2);
        addRows(p.columns[1], 1, 2);
        addRows(p.columns[2], 1, 4);
        p.locationLabel->setAlignment(Qt::AlignRight | Qt::AlignBottom);
        p.locationLabel->setContentsMargins(0, 0, 0, 5);
        auto* location = new QHBoxLayout;
        location->setSpacing(8);
        location->addLayout(captioned(p.from));
        location->addLayout(captioned(p.to));
        location->addStretch(1);
        grid->addWidget(p.locationLabel, row, 0);
        grid->addLayout(location, row++, 1, 1, 5);
        last = 5;
        grid->setColumnStretch(1, 3);
        grid->setColumnStretch(3, 2);
        grid->setColumnStretch(5, 2);
        grid->setColumnMinimumWidth(2, 130);
        grid->setColumnMinimumWidth(4, 150);
    } else {
        // Two columns, the third under the second; To under From, so that the location keeps
        // to the first column and Tab still goes down it and then up to the next.
        grid->addLayout(numberRow, 0, 2, 1, 2);
        // A row each for the captions as for the fields, so that the rows of the columns
        // beside them keep one height.
        p.locationLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        p.locationLabel->setContentsMargins(0, 0, 0, 0);
        for (QWidget* w : {p.from[0], p.from[1], p.to[0], p.to[1]})
            grid->addWidget(w, row++, 1, w == p.from[0] || w == p.to[0] ? Qt::AlignBottom : Qt::AlignLeft);
        grid->addWidget(p.locationLabel, row - 3, 0);
        row = std::max(row, addRows(p.columns[2], addRows(p.columns[1], 1, 2), 2));
        last = 3;
        grid->setColumnStretch(1, 1);
        grid->setColumnStretch(3, 1);
    }
    grid->addWidget(p.notesLabel, row, 0);
    grid->addWidget(p.notes, row, 1, 1, last);
    grid->setRowStretch(row, 1);
}

} // namespace roads
