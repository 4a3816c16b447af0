#include "report/xlsx_sheet.h"

#include "report/report_error.h"

#include "data/text_tidy.h"

#include <QFile>
#include <xlsxwriter.h>

namespace report {

namespace {

const QString kWhat = QStringLiteral("spreadsheet");

// Sheet names may not hold []:*?/\ and have at most 31 characters.
QByteArray sheetNameOf(const QString& name)
{
    QString clean;
    for (QChar c : name)
        if (!QStringLiteral("[]:*?/\\").contains(c))
            clean += c;
    clean = clean.trimmed().left(31);
    if (clean.isEmpty())
        clean = QStringLiteral("Sheet1");
    return clean.toUtf8();
}

} // namespace

XlsxSheet::XlsxSheet(const QString& target, const QString& sheetName) : file_(target, kWhat, QStringLiteral(".xlsx"))
{
    book_ = workbook_new(QFile::encodeName(file_.tempPath()).constData());
    if (!book_)
        throw ReportError(ReportError::Kind::Output, QStringLiteral("The spreadsheet %1 cannot be created").arg(target));
    sheet_ = workbook_add_worksheet(book_, sheetNameOf(sheetName).constData());
    bold_ = workbook_add_format(book_);
    format_set_bold(bold_);
    format_set_bottom(bold_, LXW_BORDER_THIN);
    date_ = workbook_add_format(book_);
    format_set_num_format(date_, "mm/dd/yyyy");
    dateTime_ = workbook_add_format(book_);
    format_set_num_format(dateTime_, "mm/dd/yyyy hh:mm");
    if (!sheet_ || !bold_ || !date_ || !dateTime_)
        throw ReportError(ReportError::Kind::Output, QStringLiteral("The spreadsheet %1 cannot be created").arg(target));
}

XlsxSheet::~XlsxSheet()
{
    // Without a discard call in the library, an unsaved workbook is closed into its
    // temporary, which the replacing file then removes.
    if (!saved_ && book_)
        workbook_close(book_);
}

void XlsxSheet::check(int error, const char* what)
{
    if (error != LXW_NO_ERROR)
        throw ReportError(ReportError::Kind::Output, QStringLiteral("The spreadsheet %1 could not be written (%2: %3)")
                                                         .arg(file_.target(), QLatin1String(what),
                                                              QString::fromUtf8(lxw_strerror(lxw_error(error)))));
}

void XlsxSheet::widen(int column, int characters)
{
    if (column >= int(widths_.size()))
        widths_.resize(size_t(column) + 1, 0);
    widths_[size_t(column)] = std::max(widths_[size_t(column)], characters);
}

lxw_format* XlsxSheet::numberFormat(int decimals)
{
    if (decimals <= 0)
        return nullptr;
    auto it = numbers_.find(decimals);
    if (it != numbers_.end())
        return it.value();
    lxw_format* f = workbook_add_format(book_);
    const QByteArray pattern = "0." + QByteArray(decimals, '0');
    format_set_num_format(f, pattern.constData());
    numbers_.insert(decimals, f);
    return f;
}

void XlsxSheet::setHeadings(const QStringList& headings)
{
    for (int c = 0; c < headings.size(); ++c) {
        check(worksheet_write_string(sheet_, 0, lxw_col_t(c), headings[c].toUtf8().constData(), bold_), "heading");
        widen(c, int(headings[c].size()) + 2);
    }
    worksheet_freeze_panes(sheet_, 1, 0);
}

void XlsxSheet::write(int row, int column, const data::Value& value)
{
    const lxw_row_t r = lxw_row_t(row + 1);
    const lxw_col_t c = lxw_col_t(column);
    using T = data::Value::Type;
    switch (value.type()) {
    case T::Null: return;
    case T::Text: {
        const QString text = data::text::withoutTrailingBlanks(value.asText());
        if (text.isEmpty())
            return;
        check(worksheet_write_string(sheet_, r, c, text.toUtf8().constData(), nullptr), "text");
        widen(column, int(text.size()) + 1);
        return;
    }
    case T::Number: {
        const data::Decimal d = value.asNumber();
        check(worksheet_write_number(sheet_, r, c, d.toDouble(), numberFormat(d.scale())), "number");
        widen(column, int(d.toString().size()) + 1);
        return;
    }
    case T::Date: {
        const QDate d = value.asDate();
        if (d.isNull())
            return;
        lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0};
        check(worksheet_write_datetime(sheet_, r, c, &dt, date_), "date");
        widen(column, 11);
        return;
    }
    case T::DateTime: {
        const QDateTime t = value.asDateTime();
        if (t.isNull())
            return;
        lxw_datetime dt{t.date().year(), t.date().month(), t.date().day(), t.time().hour(), t.time().minute(),
                        double(t.time().second())};
        check(worksheet_write_datetime(sheet_, r, c, &dt, dateTime_), "date and time");
        widen(column, 17);
        return;
    }
    case T::Logical:
        check(worksheet_write_boolean(sheet_, r, c, value.asLogical() ? 1 : 0, nullptr), "logical");
        widen(column, 6);
        return;
    }
}

void XlsxSheet::save()
{
    for (size_t c = 0; c < widths_.size(); ++c)
        worksheet_set_column(sheet_, lxw_col_t(c), lxw_col_t(c), std::min(std::max(widths_[c], 6), 60), nullptr);
    saved_ = true;
    const lxw_error error = workbook_close(book_);
    book_ = nullptr;
    check(error, "saving");
    file_.commit();
}

} // namespace report
