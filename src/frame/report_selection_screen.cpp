/*
 * Lays out a grid of criteria, each bound or list tied to a named variable, and runs a selection
 * over a table into a temporary result. A derived screen adds its rows from the top down, and a
 * run then calls selectInto(), which reads the table through a second cursor and fills the result.
 * Closing goes through finish(), which drops the result and releases the variables once, before
 * the base class closes.
 */
#include "frame/report_selection_screen.h"

#include "data/cursor.h"
#include "data/table_catalog.h"
#include "data/workspace.h"
#include "data/date_text.h"
#include "forms/input_masks.h"
#include "forms/screen_style.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace frame {

// The parameter hides the method of the same name, so `this->` is needed: the parameter may be
// nullptr, while the base's workspace() gives a reference.
ReportSelectionScreen::ReportSelectionScreen(QWidget* parent, data::Workspace* workspace)
    : RptForm(parent, workspace), result_(this->workspace())
{
    setLookupRequiresTextBox(true);
    // The ranges keep their rows together at the top however tall the window is.
    auto* column = new QVBoxLayout(body());
    column->setContentsMargins(0, 0, 0, 8);
    grid_ = new QGridLayout;
    grid_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(grid_);
    column->addStretch(1);
    grid_->setHorizontalSpacing(10);
    grid_->setVerticalSpacing(6);
    // Here `column` is a grid column and hides the layout of that name. The headings take row 0,
    // which is why rows_ starts at 1.
    for (const auto& [text, column] : {std::pair{"From", 1}, std::pair{"To", 2}}) {
        auto* heading = new QLabel(QString::fromLatin1(text), body());
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        grid_->addWidget(heading, 0, column);
    }
    // Column 3 stays empty and takes the spare width, so captions and bounds keep together at the
    // left.
    grid_->setColumnStretch(3, 1);
}

// finish() cannot be called from here: the derived part is already gone, and releaseCriteria() is
// pure virtual at this level.
ReportSelectionScreen::~ReportSelectionScreen() = default;

void ReportSelectionScreen::addRange(const QString& caption, const QString& lower, const QString& upper, int width,
                               const QString& status)
{
    auto* label = new QLabel(caption, body());
    forms::style::makeFieldLabel(label);
    grid_->addWidget(label, rows_, 0);
    const QFontMetrics metrics(font());
    int column = 1;
    for (const QString& variable : {lower, upper}) {
        auto* edit = new QLineEdit(body());
        edit->setObjectName(variable);
        if (width > 0) {
            // Room for one letter more than `width`: a ten-character bound is measured as eleven
            // "Z", plus 16 pixels.
            edit->setValidator(new forms::UpperCaseMask(edit));
            // Wide enough for the all-"Z" upper bound, the widest the bound usually holds.
            edit->setFixedWidth(metrics.horizontalAdvance(QString(width + 1, QLatin1Char('Z'))) + 16);
        } else {
            edit->setPlaceholderText(data::kDateFormatName);
            edit->setFixedWidth(metrics.horizontalAdvance(QStringLiteral("99/99/99999")) + 16);
        }
        if (!status.isEmpty()) {
            edit->setStatusTip(status);
            edit->setToolTip(status);
            setRightClickLookup(edit);
        }
        // Only the lower bound becomes the buddy, so a mnemonic in the caption leads to the start
        // of the range.
        if (column == 1)
            label->setBuddy(edit);
        grid_->addWidget(edit, rows_, column++, Qt::AlignLeft);
        bind(edit, variable);
    }
    ++rows_;
}

QComboBox* ReportSelectionScreen::addChoice(const QString& caption, const QString& variable, const QStringList& items)
{
    auto* label = new QLabel(caption, body());
    forms::style::makeFieldLabel(label);
    auto* combo = new QComboBox(body());
    combo->setObjectName(variable);
    combo->setEditable(false);
    combo->addItems(items);
    label->setBuddy(combo);
    // The first list uses up one row as the gap: after three ranges rows_ is 4, row 4 becomes the
    // gap and the list goes into row 5.
    if (!choices_) {
        choices_ = true;
        grid_->setRowMinimumHeight(rows_++, 10); // a gap between the ranges and the lists
    }
    grid_->addWidget(label, rows_, 0);
    grid_->addWidget(combo, rows_++, 1, 1, 2, Qt::AlignLeft);
    bind(combo, variable);
    return combo;
}

data::Cursor& ReportSelectionScreen::selectInto(const QString& table, const std::vector<TextCriterion>& texts,
                                          const std::vector<DateCriterion>& dates, const SortKeys& keys)
{
    data::Cursor& shown = workspace().cursor(table);
    data::Cursor scan(table + QStringLiteral("_sel"), shown.path(), data::TableCatalog::instance().find(table));
    // selectRecords() takes every record in view, so deleted ones must be hidden before it runs.
    scan.setHideDeleted(true);
    // The record numbers belong to `scan`, so the same cursor must serve both the selection and
    // the fill.
    return result_.fill(scan, selectRecords(scan, texts, dates, keys));
}

QString ReportSelectionScreen::lookupTargetOf(QWidget* focused) const
{
    // Without the null test, no focus would match a PDF field that has not been added, as both are
    // nullptr.
    if (focused && focused == pdfNameField())
        return QStringLiteral("pdffilename");
    return frame::RptForm::lookupTargetOf(focused);
}

void ReportSelectionScreen::finish()
{
    if (finished_)
        return;
    // Set before the work below, so that a second call does nothing.
    finished_ = true;
    // The field with the focus writes its text back when it loses it; that must happen while
    // its variable still exists, or the write would leave the variable behind after release.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    result_.clear();
    releaseCriteria();
}

void ReportSelectionScreen::closeEvent(QCloseEvent* event)
{
    // The base emits closed(), which ends exec(), so the clean-up comes first.
    finish();
    frame::RptForm::closeEvent(event);
}

} // namespace frame
