#include "crashes/crash_import_screen.h"

#include "crashes/nrxhpop.h"

#include "data/globals.h"
#include "data/date_text.h"
#include "forms/notices.h"
#include "forms/screen_style.h"
#include "forms/seams.h"
#include "frame/rptform_progress.h"
#include "report/report_error.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace crashes {

namespace {

const QString kFileVariable = QStringLiteral("getfile1");

// The criteria of the import; the route and township pairs belong to the same set though
// this screen shows no field for them.
struct Criterion {
    const char* name;
    data::Value initial;
};

std::vector<Criterion> criteria()
{
    return {
        {"dateb6", data::Value::date(QDate())},
        {"datee6", data::Value::date(QDate(9999, 12, 31))},
        {"roadnameb6", data::Value::text(QString(28, QLatin1Char(' ')))},
        {"roadnamee6", data::Value::text(QString(28, QLatin1Char('Z')))},
        {"routeb6", data::Value::text(QString(7, QLatin1Char(' ')))},
        {"routee6", data::Value::text(QString(7, QLatin1Char('Z')))},
        {"unitb6", data::Value::text(QString(3, QLatin1Char(' ')))},
        {"unite6", data::Value::text(QStringLiteral("ZZZ"))},
    };
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// What the progress window says in each stage of the import.
QString stageCaption(CrashImport::Stage stage)
{
    switch (stage) {
    case CrashImport::Stage::Reading: return QStringLiteral("Reading the crash file...");
    case CrashImport::Stage::FirstForms: return QStringLiteral("Appending first forms...");
    case CrashImport::Stage::SecondForms: return QStringLiteral("Appending second forms...");
    case CrashImport::Stage::Codes: return QStringLiteral("Writing codes with leading zeros...");
    }
    return {};
}

} // namespace

CrashImportScreen::CrashImportScreen(QWidget* parent, data::Workspace* workspace) : frame::RptForm(parent, workspace)
{
    setObjectName(QStringLiteral("impoh1"));
    setWindowTitle(QStringLiteral("Import Records To OH-1 Master File "));
    Label1->setText(QStringLiteral("Select Records for Import"));
    setDispatcher([](forms::LookupContext& c) { nrxhpop().run(c); });

    for (const Criterion& c : criteria())
        globals().declare(QString::fromLatin1(c.name), c.initial);
    if (!globals().has(kFileVariable))
        globals().set(kFileVariable, data::Value::text(QString()));

    auto* column = new QVBoxLayout(body());
    column->setContentsMargins(0, 0, 0, 0);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    for (const auto& [text, col] : {std::pair{"From", 1}, std::pair{"To", 2}}) {
        auto* heading = new QLabel(QString::fromLatin1(text), body());
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        grid->addWidget(heading, 0, col);
    }
    addRange(grid, 1, QStringLiteral("Crash Date"), QStringLiteral("dateb6"), QStringLiteral("datee6"), 0, 0, true);
    addRange(grid, 2, QStringLiteral("Road Name"), QStringLiteral("roadnameb6"), QStringLiteral("roadnamee6"), 32, 28,
             false);
    grid->setColumnStretch(3, 1);
    column->addLayout(grid);
    column->addSpacing(12);

    auto* fileRow = new QHBoxLayout;
    QPushButton* select = button(body(), "cmdGetDir", QStringLiteral("&Select File"));
    file_ = new QLineEdit(body());
    file_->setObjectName(kFileVariable);
    fileRow->addWidget(select);
    fileRow->addWidget(file_, 1);
    column->addLayout(fileRow);
    bind(file_, kFileVariable);
    column->addStretch(1);

    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    auto* group = new QFrame(this);
    group->setObjectName(QStringLiteral("cmdopts"));
    auto* buttons = new QHBoxLayout(group);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    QPushButton* append = button(group, "cmdprint", QStringLiteral("&Append Records"));
    QPushButton* exit = button(group, "cmdexit", QStringLiteral("E&xit"));
    buttons->addWidget(append);
    buttons->addWidget(exit);
    static_cast<QVBoxLayout*>(layout())->addWidget(rule);
    static_cast<QVBoxLayout*>(layout())->addWidget(group);

    connect(select, &QPushButton::clicked, this, [this] { chooseFile(); });
    connect(append, &QPushButton::clicked, this, [this] {
        prtwhere = QStringLiteral("Printer");
        runReport();
    });
    connect(exit, &QPushButton::clicked, this, [this] {
        prtwhere = QStringLiteral("Exit");
        runReport();
        close();
    });
    resize(640, 320);
}

CrashImportScreen::~CrashImportScreen()
{
    releaseCriteria();
}

void CrashImportScreen::addRange(QGridLayout* grid, int row, const QString& caption, const QString& lower,
                                 const QString& upper, int lowerWidth, int upperWidth, bool date)
{
    auto* label = new QLabel(caption, body());
    forms::style::makeFieldLabel(label);
    grid->addWidget(label, row, 0);
    const QFontMetrics metrics(font());
    int col = 1;
    for (const auto& [variable, width] : {std::pair{lower, lowerWidth}, std::pair{upper, upperWidth}}) {
        auto* edit = new QLineEdit(body());
        edit->setObjectName(variable);
        bind(edit, variable);
        if (date) {
            edit->setPlaceholderText(data::kDateFormatName);
            edit->setMaxLength(10);
            edit->setFixedWidth(metrics.horizontalAdvance(QStringLiteral("99/99/99999")) + 16);
        } else {
            edit->setMaxLength(width);
            edit->setFixedWidth(metrics.horizontalAdvance(QString(upperWidth + 1, QLatin1Char('Z'))) + 16);
        }
        if (col == 1)
            label->setBuddy(edit);
        grid->addWidget(edit, row, col++, Qt::AlignLeft);
    }
}

void CrashImportScreen::redraw()
{
    frame::RptForm::redraw();
    // A redraw sizes a text field to its variable; the From road name takes up to 32
    // characters though its variable starts 28 wide.
    for (const auto& [name, width] : {std::pair{"roadnameb6", 32}, std::pair{"roadnamee6", 28}})
        if (auto* edit = findChild<QLineEdit*>(QLatin1String(name)))
            edit->setMaxLength(width);
}

void CrashImportScreen::chooseFile()
{
    // Cancelling the dialog empties the field.
    const QString chosen = forms::Seams::current().openFileName(this, QStringLiteral("Select File"), QString(),
                                                                QStringLiteral("Text files (*.txt *.TXT)"));
    file_->setText(chosen);
    writeBack(file_);
}

bool CrashImportScreen::runReport()
{
    if (prtwhere == QLatin1String("Exit"))
        return false;
    // What is typed counts even in the field that still has the focus; a date that cannot be
    // taken is told by its field and stops the import before anything is read.
    for (QWidget* control : boundControls())
        if (!writeBack(control))
            return false;

    ImportRanges ranges;
    ranges.dateFrom = globals().date(QStringLiteral("dateb6"));
    ranges.dateTo = globals().date(QStringLiteral("datee6"));
    ranges.roadFrom = globals().text(QStringLiteral("roadnameb6"));
    ranges.roadTo = globals().text(QStringLiteral("roadnamee6"));

    CrashImport import(globals());
    if (!layoutFile_.isEmpty())
        import.setLayoutFile(layoutFile_);
    // The report frame's progress window: it shows when the import takes a while, and its
    // Cancel stops the import at its next step.
    frame::ReportProgress progress(this, windowTitle().trimmed());
    import.setProgress([&progress](CrashImport::Stage stage, int64_t done, int64_t total) {
        try {
            progress.records(stageCaption(stage))(done, total);
            return true;
        } catch (const report::ReportError&) {
            return false;
        }
    });
    setEnabled(false);
    last_ = import.run(globals().text(kFileVariable), ranges);
    setEnabled(true);
    forms::Notices::instance().show(last_->notice());
    if (last_->succeeded()) {
        // The screen closes on an import: an index that wants rebuilding must not be told only
        // in the status bar behind it.
        if (!last_->indexNotices.isEmpty())
            forms::Seams::current().message(this, last_->notice(), windowTitle().trimmed(), forms::MessageIcon::Warning,
                                            forms::MessageButtons::Ok);
        close();
        return true;
    }
    return false;
}

void CrashImportScreen::releaseCriteria()
{
    if (released_)
        return;
    released_ = true;
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    for (const Criterion& c : criteria())
        globals().release(QString::fromLatin1(c.name));
}

void CrashImportScreen::closeEvent(QCloseEvent* event)
{
    releaseCriteria();
    frame::RptForm::closeEvent(event);
}

} // namespace crashes
