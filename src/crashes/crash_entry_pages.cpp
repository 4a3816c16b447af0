// The four pages of the crash entry screen, laid out as the OH-1 form groups its boxes: the
// crash on page 1, the two units side by side on page 2, the occupants and the units' tests on
// page 3, and the notes. Where the window is too narrow for page 2's persons and tests or page 3's
// four slots side by side, those stand deeper instead, so that no page scrolls sideways.
#include "crashes/crash_entry_screen.h"

#include "crashes/crash_fields.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace crashes {

namespace {

// Right aligned, so that the text ends beside its box in the next column however long the other
// captions are.
QLabel* caption(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QLabel* columnHeading(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// The heading of a unit's or slot's column, over the column's boxes rather than over the middle
// of the room their descriptions may take: as wide as a picker, at the column's left.
QLabel* unitHeading(const QString& text, QWidget* parent)
{
    QLabel* l = columnHeading(text, parent);
    l->setMinimumWidth(72);
    return l;
}

// A framed group; titled only where the form prints a heading over its boxes.
QGroupBox* group(const QString& title, QWidget* parent)
{
    auto* g = new QGroupBox(title, parent);
    return g;
}

// The layout is installed on the widget itself, so the widget must not have one yet. Rows and
// columns are left to the caller.
QGridLayout* grid(QWidget* w)
{
    auto* g = new QGridLayout(w);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(5);
    g->setContentsMargins(10, 8, 10, 8);
    return g;
}

} // namespace

// Repeats the report number, read-only, at the top of a page after the first. The object name
// comes from the number of banners made so far: the first is REPORTNO2, the next REPORTNO3, then
// REPORTNO4. The names match the page numbers only if the pages are built in order, and the banner
// must be appended after it is named.
QWidget* CrashEntryScreen::reportNumberBanner(QWidget* page)
{
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Local Report #"), page));
    auto* report = new QLineEdit(page);
    report->setObjectName(QStringLiteral("REPORTNO%1").arg(reportBanners_.size() + 2));
    report->setReadOnly(true);
    // Keeps the banner out of the tab order and lets a click on it leave the focus where it is.
    report->setFocusPolicy(Qt::NoFocus);
    report->setMaxLength(10);
    // Ten of the widest capitals plus 12 pixels for the frame, to match the maximum length of 10.
    report->setFixedWidth(report->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 10 + 12);
    reportBanners_.append(report);
    row->addWidget(report);
    row->addStretch(1);
    auto* holder = new QWidget(page);
    row->setContentsMargins(0, 0, 0, 0);
    // Label and edit were made as children of the page; setting the layout moves them under the
    // holder, so they move and hide with it.
    holder->setLayout(row);
    return holder;
}

// Lays out three groups: identification at the top left, place at the top right, and the coded
// conditions below across both columns. The page is made without a parent, so the caller has to
// take it over.
QWidget* CrashEntryScreen::buildPage1()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Page1"));
    auto* outer = new QGridLayout(page);
    outer->setContentsMargins(8, 8, 8, 8);
    outer->setSpacing(8);

    // Identification and time: the top of the form.
    QGroupBox* ident = group(QString(), page);
    QGridLayout* g = grid(ident);
    int r = 0;
    // Both g and r are captured by reference, so the same lambda fills the place group once they
    // are pointed at that grid. The box passed in must be the one g belongs to. Left alignment
    // keeps a control at its own width instead of stretching it over the column.
    const auto row = [&](QGroupBox* box, const QString& label, QWidget* w) {
        g->addWidget(caption(label, box), r, 0);
        g->addWidget(w, r++, 1, Qt::AlignLeft);
    };
    row(ident, QStringLiteral("Local Report #"), control(QStringLiteral("reportno"), ident));
    row(ident, QStringLiteral("Form Number"), control(QStringLiteral("hpreccnt"), ident));
    g->addWidget(caption(QStringLiteral("Crash Severity"), ident), r, 0);
    // Pickers with a description go in without an alignment, so that the description may use the
    // whole column.
    g->addWidget(pickerWithDescription(QStringLiteral("severe"), ident), r++, 1);
    g->addWidget(caption(QStringLiteral("Hit/Skip"), ident), r, 0);
    g->addWidget(pickerWithDescription(QStringLiteral("hitskip"), ident), r++, 1);
    row(ident, QStringLiteral("Reporting Agency"), control(QStringLiteral("agent"), ident));
    row(ident, QStringLiteral("# Units"), control(QStringLiteral("veped"), ident));
    row(ident, QStringLiteral("Date Of Crash"), control(QStringLiteral("oh1date"), ident));
    row(ident, QStringLiteral("Day"), control(QStringLiteral("oh1day"), ident));
    row(ident, QStringLiteral("Time"), control(QStringLiteral("oh1time"), ident));
    g->setColumnStretch(1, 1);
    // Rows 0 to 8 are filled and r is 9 here; the empty row 9 takes the spare height and keeps the
    // boxes together at the top.
    g->setRowStretch(r, 1);
    outer->addWidget(ident, 0, 0);

    // Place
    QGroupBox* place = group(QString(), page);
    // From here on the row lambda writes to the place grid, starting again at row 0.
    g = grid(place);
    r = 0;
    row(place, QStringLiteral("City/Township"), control(QStringLiteral("unit"), place));
    g->addWidget(caption(QStringLiteral("City/Township Name"), place), r, 0);
    // No left alignment here or for the road name, so these two fields grow with the column.
    g->addWidget(control(QStringLiteral("city"), place), r++, 1);
    row(place, QStringLiteral("Latitude"), control(QStringLiteral("latitude"), place));
    row(place, QStringLiteral("Longitude"), control(QStringLiteral("longitude"), place));
    g->addWidget(caption(QStringLiteral("Road Name"), place), r, 0);
    g->addWidget(control(QStringLiteral("roadname"), place), r++, 1);
    row(place, QStringLiteral("Route"), control(QStringLiteral("route"), place));
    row(place, QStringLiteral("Dir."), control(QStringLiteral("dir2"), place));
    QGroupBox* ref = group(QStringLiteral("At/Reference:"), place);
    QGridLayout* rg = grid(ref);
    rg->addWidget(caption(QStringLiteral("Reference:"), ref), 0, 0);
    rg->addWidget(control(QStringLiteral("distref"), ref), 0, 1);
    rg->addWidget(caption(QStringLiteral("Dist. In Miles:"), ref), 1, 0);
    rg->addWidget(control(QStringLiteral("distmiles"), ref), 1, 1, Qt::AlignLeft);
    rg->addWidget(caption(QStringLiteral("Dist. In Feet:"), ref), 2, 0);
    rg->addWidget(control(QStringLiteral("distfeet"), ref), 2, 1, Qt::AlignLeft);
    rg->setColumnStretch(1, 1);
    // The reference group spans the caption and control columns, below the seven rows above it.
    g->addWidget(ref, r++, 0, 1, 2);
    g->setColumnStretch(1, 1);
    g->setRowStretch(r, 1);
    outer->addWidget(place, 0, 1);

    // Conditions, all coded: the road and the crash on the left, light, school bus and work
    // zone on the right, each column laid out on its own so their rows need not line up.
    QGroupBox* cond = group(QString(), page);
    auto* columns = new QHBoxLayout(cond);
    columns->setContentsMargins(10, 8, 10, 8);
    columns->setSpacing(24);
    // Makes one half of the conditions group and returns its holder with its grid. The pickers
    // need the holder as parent and the grid for their place, so both come back as a pair. Equal
    // stretch gives the halves the same width.
    const auto column = [&](QWidget* parent) {
        auto* holder = new QWidget(parent);
        QGridLayout* cg = grid(holder);
        // The group's own layout already has the margins; keeping those of grid() would indent the
        // halves twice.
        cg->setContentsMargins(0, 0, 0, 0);
        cg->setColumnStretch(1, 1);
        columns->addWidget(holder, 1);
        return std::make_pair(holder, cg);
    };
    auto [left, lg] = column(cond);
    int lr = 0;
    // The pointers are copied into captures of their own because C++17 does not let a lambda
    // capture a structured binding by name. The row counter stays a reference, shared with the
    // headings that are added directly between the picks.
    const auto pickLeft = [&, left = left, lg = lg](const QString& label, const QString& field) {
        lg->addWidget(caption(label, left), lr, 0);
        lg->addWidget(pickerWithDescription(field, left), lr++, 1);
    };
    pickLeft(QStringLiteral("Type Of Intersection"), QStringLiteral("type_inter"));
    pickLeft(QStringLiteral("Road Contour"), QStringLiteral("roadcont"));
    // A heading takes a row of its own across both columns and moves the counter on, so the next
    // pick lands below it.
    lg->addWidget(columnHeading(QStringLiteral("Harmful Event"), left), lr++, 0, 1, 2, Qt::AlignLeft);
    pickLeft(QStringLiteral("Location-First"), QStringLiteral("occur"));
    lg->addWidget(columnHeading(QStringLiteral("Road Conditions"), left), lr++, 0, 1, 2, Qt::AlignLeft);
    pickLeft(QStringLiteral("Primary"), QStringLiteral("roadc_1"));
    pickLeft(QStringLiteral("Secondary"), QStringLiteral("roadc_2"));
    pickLeft(QStringLiteral("Manner Of Collision"), QStringLiteral("impact"));
    pickLeft(QStringLiteral("Weather"), QStringLiteral("weather"));
    // The left half ends at row 9 and the right at row 8; a stretched row after the last one keeps
    // each half at the top without lining up their rows.
    lg->setRowStretch(lr, 1);

    auto [right, rgrid] = column(cond);
    int rr = 0;
    const auto pickRight = [&, right = right, rgrid = rgrid](const QString& label, const QString& field) {
        rgrid->addWidget(caption(label, right), rr, 0);
        rgrid->addWidget(pickerWithDescription(field, right), rr++, 1);
    };
    rgrid->addWidget(columnHeading(QStringLiteral("Light Conditions"), right), rr++, 0, 1, 2, Qt::AlignLeft);
    pickRight(QStringLiteral("Primary"), QStringLiteral("light_1"));
    pickRight(QStringLiteral("Secondary"), QStringLiteral("light_2"));
    pickRight(QStringLiteral("School Bus Related"), QStringLiteral("bus"));
    pickRight(QStringLiteral("Work Zone Related"), QStringLiteral("workzone"));
    pickRight(QStringLiteral("Workers Present"), QStringLiteral("workers"));
    pickRight(QStringLiteral("Type Of Work Zone"), QStringLiteral("typezone"));
    pickRight(QStringLiteral("Location In Work Zone"), QStringLiteral("loczone"));
    rgrid->setRowStretch(rr, 1);
    outer->addWidget(cond, 1, 0, 1, 2);
    outer->setColumnStretch(0, 1);
    outer->setColumnStretch(1, 1);
    // Height beyond what the groups need goes to the empty row 2.
    outer->setRowStretch(2, 1);
    return page;
}

// Builds the units grid in full, then makes the two person groups and the tests group and keeps
// them in page2_. arrangePage2() places those three, so a change of width moves the same widgets
// instead of making new ones.
QWidget* CrashEntryScreen::buildPage2()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Page2"));
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(8, 8, 8, 8);
    outer->addWidget(reportNumberBanner(page));

    auto* top = new QHBoxLayout;
    // The units of the form, A and B side by side.
    QGroupBox* units = group(QString(), page);
    QGridLayout* g = grid(units);
    g->addWidget(unitHeading(QStringLiteral("A"), units), 0, 1, Qt::AlignLeft);
    g->addWidget(unitHeading(QStringLiteral("B"), units), 0, 2, Qt::AlignLeft);
    auto* unitA = new QWidget(units);
    auto* ua = new QHBoxLayout(unitA);
    ua->setContentsMargins(0, 0, 0, 0);
    ua->addWidget(new QLabel(QStringLiteral("Unit A:"), unitA));
    ua->addWidget(control(QStringLiteral("unit_a"), unitA));
    ua->addStretch(1);
    auto* unitB = new QWidget(units);
    auto* ub = new QHBoxLayout(unitB);
    ub->setContentsMargins(0, 0, 0, 0);
    ub->addWidget(new QLabel(QStringLiteral("Unit-B:"), unitB));
    ub->addWidget(control(QStringLiteral("unit_b"), unitB));
    ub->addStretch(1);
    g->addWidget(unitA, 1, 1);
    g->addWidget(unitB, 1, 2);
    // Rows 0 and 1 hold the headings and the unit numbers.
    int r = 2;
    // Adds one row with a field for each unit, the field names being the stem plus "a" or "b":
    // "type_" gives type_a in column 1 and type_b in column 2. It uses g and r by reference, so it
    // serves the units grid only until g is pointed elsewhere.
    const auto pair = [&](const QString& label, const QString& stem) {
        g->addWidget(caption(label, units), r, 0);
        g->addWidget(pickerWithDescription(stem + QStringLiteral("a"), units), r, 1);
        g->addWidget(pickerWithDescription(stem + QStringLiteral("b"), units), r, 2);
        ++r;
    };
    pair(QStringLiteral("Type Of Unit"), QStringLiteral("type_"));
    pair(QStringLiteral("Non-Motorist Location"), QStringLiteral("locnm_"));
    pair(QStringLiteral("Pre Crash Actions"), QStringLiteral("preca_"));
    pair(QStringLiteral("Contributing Circumstances"), QStringLiteral("contc_"));
    pair(QStringLiteral("Vehicle Defect"), QStringLiteral("defect_"));
    // Four events per unit, in columns "1" to "4".
    g->addWidget(caption(QStringLiteral("Sequence Of Events"), units), r, 0);
    // Each unit gets a small grid of its own in one cell of the units grid. The field name joins
    // unit and event number, so the second event of unit B is soe_b2.
    for (const char* x : {"a", "b"}) {
        auto* events = new QWidget(units);
        auto* eg = new QGridLayout(events);
        eg->setContentsMargins(0, 0, 0, 0);
        eg->setHorizontalSpacing(4);
        eg->setVerticalSpacing(0);
        for (int n = 1; n <= 4; ++n) {
            eg->addWidget(columnHeading(QString::number(n), events), 0, n - 1);
            QWidget* soe = control(QStringLiteral("soe_%1%2").arg(QLatin1String(x)).arg(n), events);
            // The width limit keeps four pickers side by side within one unit's column.
            soe->setMaximumWidth(64);
            eg->addWidget(soe, 1, n - 1);
        }
        // The unused fifth column takes the spare width, so the four pickers stay together at the
        // left.
        eg->setColumnStretch(4, 1);
        g->addWidget(events, r, x[0] == 'a' ? 1 : 2);
    }
    // Both units were placed in the same row, so the counter moves on once, after the loop.
    ++r;
    pair(QStringLiteral("Traffic Control"), QStringLiteral("control_"));
    // The directions of travel, each unit's pair in its own column.
    for (const char* x : {"A", "B"}) {
        // The labels show the capital letter, but the field names end in the small one: frdir_a
        // and todir_a for unit A.
        const QString lower = QString::fromLatin1(x).toLower();
        auto* dir = new QWidget(units);
        auto* dg = new QHBoxLayout(dir);
        dg->setContentsMargins(0, 0, 0, 0);
        dg->addWidget(new QLabel(QStringLiteral("Direction %1").arg(QLatin1String(x)), dir));
        dg->addSpacing(6);
        dg->addWidget(new QLabel(QStringLiteral("From"), dir));
        QWidget* from = control(QStringLiteral("frdir_") + lower, dir);
        from->setMaximumWidth(64);
        dg->addWidget(from);
        dg->addWidget(new QLabel(QStringLiteral("To"), dir));
        QWidget* to = control(QStringLiteral("todir_") + lower, dir);
        to->setMaximumWidth(64);
        dg->addWidget(to);
        dg->addStretch(1);
        g->addWidget(dir, r, x[0] == 'A' ? 1 : 2);
    }
    ++r;
    g->addWidget(caption(QStringLiteral("Haz Mats Placard"), units), r, 0);
    // A single field rather than a pair, placed in column 1 with column 2 left empty.
    g->addWidget(pickerWithDescription(QStringLiteral("hazmat"), units), r++, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(2, 1);
    top->addWidget(units, 1);
    outer->addLayout(top);

    // The persons of the units and their alcohol tests, laid out by arrangePage2.
    page2_.grid = new QGridLayout;
    page2_.grid->setContentsMargins(0, 0, 0, 0);
    for (const char* x : {"A", "B"}) {
        const QString X = QString::fromLatin1(x);
        const QString lower = X.toLower();
        QGroupBox* person = group(QString(), page);
        QGridLayout* pg = grid(person);
        int pr = 0;
        // Without an alignment the controls fill the second column, so the persons' fields widen
        // with their group.
        const auto row = [&](const QString& label, const QString& field) {
            pg->addWidget(caption(label, person), pr, 0);
            pg->addWidget(control(field, person), pr++, 1);
        };
        row(QStringLiteral("DOB-%1:").arg(X), QStringLiteral("dob_") + lower);
        row(QStringLiteral("Age-%1:").arg(X), QStringLiteral("age_") + lower);
        row(QStringLiteral("Sex-%1:").arg(X), QStringLiteral("sex_") + lower);
        row(QStringLiteral("Offense Charged-%1:").arg(X), QStringLiteral("off_") + lower);
        row(QStringLiteral("Offense Desc.-%1:").arg(X), QStringLiteral("offdes_") + lower);
        pg->setColumnStretch(1, 1);
        // Index 0 is unit A and index 1 unit B; arrangePage2() places them from left to right in
        // that order.
        page2_.persons[x[0] == 'A' ? 0 : 1] = person;
    }
    QGroupBox* tests = group(QString(), page);
    // g now means the tests grid. The pair lambda sees this change too, so it must not be called
    // below this line.
    g = grid(tests);
    g->addWidget(columnHeading(QStringLiteral("A"), tests), 0, 1);
    g->addWidget(columnHeading(QStringLiteral("B"), tests), 0, 2);
    g->addWidget(caption(QStringLiteral("Alcohol Test Status"), tests), 1, 0);
    // Plain controls without descriptions keep the tests group narrow enough to stand beside the
    // two persons.
    g->addWidget(control(QStringLiteral("duits_a"), tests), 1, 1);
    g->addWidget(control(QStringLiteral("duits_b"), tests), 1, 2);
    g->addWidget(caption(QStringLiteral("Alcohol Test Type"), tests), 2, 0);
    g->addWidget(control(QStringLiteral("duitt_a"), tests), 2, 1);
    g->addWidget(control(QStringLiteral("duitt_b"), tests), 2, 2);
    g->addWidget(caption(QStringLiteral("Alcohol Test Results"), tests), 3, 0);
    g->addWidget(control(QStringLiteral("duitr_a"), tests), 3, 1);
    g->addWidget(control(QStringLiteral("duitr_b"), tests), 3, 2);
    page2_.tests = tests;
    outer->addLayout(page2_.grid);
    outer->addStretch(1);
    // Runs last because it needs the grid, both persons and the tests in place. The page starts in
    // its wide form.
    arrangePage2(false);
    return page;
}

// Makes the widgets of the four occupant slots once and keeps them in page3_, leaving their places
// to arrangePage3(). The units' condition and test rows below have fixed places; only the stretch
// of their grid changes with the width.
QWidget* CrashEntryScreen::buildPage3()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Page3"));
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(8, 8, 8, 8);
    outer->addWidget(reportNumberBanner(page));

    // The occupants, slots A to D, laid out by arrangePage3.
    SlotsLayout& p = page3_;
    QGroupBox* slotBox = group(QString(), page);
    p.slotGrid = grid(slotBox);
    const char* letters[] = {"a", "b", "c", "d"};
    for (int i = 0; i < 4; ++i)
        p.headings[i] = unitHeading(QString::fromLatin1(letters[i]).toUpper(), slotBox);
    const QString rows[5][2] = {{QStringLiteral("Injuries"), QStringLiteral("injury_")},
                                {QStringLiteral("Safety Equipment"), QStringLiteral("safe_")},
                                {QStringLiteral("Seating Position"), QStringLiteral("pos_")},
                                {QStringLiteral("Ejection"), QStringLiteral("eject_")},
                                {QStringLiteral("Trapped"), QStringLiteral("trap_")}};
    for (int r = 0; r < 5; ++r) {
        // Each row caption is made once for every block of slots, because a label can stand in
        // only one place and the narrow form repeats the captions beside slots C and D.
        for (QLabel*(&captions)[5] : p.captions)
            captions[r] = caption(rows[r][0], slotBox);
        for (int i = 0; i < 4; ++i) {
            // Two pointers are kept per field, such as injury_a: the cell, picker and description
            // together, is what the grid places, and the bare picker is what the tab order links.
            p.cells[r][i] = pickerWithDescription(rows[r][1] + QLatin1String(letters[i]), slotBox);
            p.pickers[r][i] = fieldControl(rows[r][1] + QLatin1String(letters[i]));
        }
    }
    outer->addWidget(slotBox);

    // The units' condition and tests, A and B.
    QGroupBox* units = group(QString(), page);
    QGridLayout* g = grid(units);
    // Kept because arrangePage3() adjusts a column of this grid as well.
    p.units = g;
    g->addWidget(unitHeading(QStringLiteral("A"), units), 0, 1, Qt::AlignLeft);
    g->addWidget(unitHeading(QStringLiteral("B"), units), 0, 2, Qt::AlignLeft);
    int r = 1;
    // Works as on page 2, one row per stem with unit A in column 1 and unit B in column 2.
    const auto pair = [&](const QString& label, const QString& stem) {
        g->addWidget(caption(label, units), r, 0);
        g->addWidget(pickerWithDescription(stem + QStringLiteral("a"), units), r, 1);
        g->addWidget(pickerWithDescription(stem + QStringLiteral("b"), units), r, 2);
        ++r;
    };
    pair(QStringLiteral("Condition"), QStringLiteral("cond_"));
    pair(QStringLiteral("Alcohol/Drugs?"), QStringLiteral("dui_"));
    pair(QStringLiteral("Alcohol Test Status"), QStringLiteral("duits_"));
    pair(QStringLiteral("Drug Test Status"), QStringLiteral("drugts_"));
    pair(QStringLiteral("Drug Test Type"), QStringLiteral("drugtt_"));
    g->setColumnStretch(1, 1);
    g->setColumnStretch(2, 1);
    outer->addWidget(units);
    outer->addStretch(1);
    // Needs the headings, captions, cells, pickers and units grid set above, and gives the page
    // its wide form.
    arrangePage3(false);
    return page;
}

// Can be called again at each change of width. Wide, the persons and the tests share one row;
// narrow, the tests move to a second row below person A.
void CrashEntryScreen::arrangePage2(bool narrow)
{
    PersonsLayout& p = page2_;
    // takeAt(0) returns null once the grid is empty. Deleting an item frees only the layout's
    // record of a place, so the widgets can be added again below.
    while (QLayoutItem* item = p.grid->takeAt(0))
        delete item; // the widgets stay
    p.grid->addWidget(p.persons[0], 0, 0);
    p.grid->addWidget(p.persons[1], 0, 1);
    if (narrow)
        p.grid->addWidget(p.tests, 1, 0);
    else
        p.grid->addWidget(p.tests, 0, 2);
    // Only the persons' columns stretch; a third column with the tests keeps the width it needs.
    p.grid->setColumnStretch(0, 1);
    p.grid->setColumnStretch(1, 1);
}

// Places the occupant slots in blocks of six rows, a heading row and five field rows. Wide, one
// block holds slots A to D; narrow, A and B stand in rows 0 to 5 and C and D in rows 6 to 11. The
// tab order is then set again to follow the new places.
void CrashEntryScreen::arrangePage3(bool narrow)
{
    SlotsLayout& p = page3_;
    QGridLayout* g = p.slotGrid;
    while (QLayoutItem* item = g->takeAt(0))
        delete item; // the widgets stay
    // Stretch factors survive the emptying of a grid. Left at 1 from the wide form, columns 3 and
    // 4 would still claim width in the narrow form, where they are empty.
    for (int c = 0; c < g->columnCount(); ++c)
        g->setColumnStretch(c, 0);
    const int across = narrow ? 2 : 4;
    QWidgetList order;
    // With two across, block runs over 0 and 1; with four across, only over 0. The index block *
    // across + k then counts the slots from 0 to 3 in both forms.
    for (int block = 0; block * across < 4; ++block) {
        const int top = block * 6;
        for (int k = 0; k < across; ++k)
            g->addWidget(p.headings[block * across + k], top, k + 1, Qt::AlignLeft);
        for (int r = 0; r < 5; ++r) {
            g->addWidget(p.captions[block][r], top + 1 + r, 0);
            for (int k = 0; k < across; ++k) {
                g->addWidget(p.cells[r][block * across + k], top + 1 + r, k + 1);
                // Collects the pickers in reading order. Wide, that is injury_a to injury_d and
                // then safe_a; narrow, injury_a, injury_b, safe_a and so on through trap_b before
                // injury_c.
                order << p.pickers[r][block * across + k];
            }
        }
    }
    // Column 0 holds the captions and gets no stretch, so the slots share the spare width equally.
    for (int k = 1; k <= across; ++k)
        g->setColumnStretch(k, 1);
    // The wide form gives the second set of captions no place in the grid. They remain children of
    // the group box and would show at its corner if they were not hidden.
    for (QLabel* second : p.captions[1])
        second->setVisible(narrow);
    // Links each picker to the one before it: twenty pickers, nineteen links. Without this,
    // tabbing would keep the order of the former arrangement.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    // Wide, units A and B keep to the left two of three columns, in line with slots A and B
    // above; narrow, they share the width so that their descriptions show whole.
    p.units->setColumnStretch(3, narrow ? 0 : 1);
}

// Holds the banner, a label and the notes field. Its banner is named REPORTNO4 when pages 2 and 3
// have been built before it.
QWidget* CrashEntryScreen::buildNotesPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Page4"));
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(8, 8, 8, 8);
    outer->addWidget(reportNumberBanner(page));
    outer->addWidget(new QLabel(QStringLiteral("Notes"), page));
    // The only stretched item of the page, so the notes field takes all the height left under the
    // label.
    outer->addWidget(control(QStringLiteral("notes"), page), 1);
    return page;
}

} // namespace crashes
