#pragma once
// Errors of the report engine: a layout file that cannot be read or names something that is
// not there, and an output (PDF, spreadsheet, printer) that could not be written. Every
// message names the layout or file it concerns, so that it can be shown to the user as is.

#include <QString>
#include <stdexcept>

namespace report {

class ReportError : public std::runtime_error {
public:
    enum class Kind {
        LayoutNotFound, // no layout file of that name
        BadLayout,      // the layout file is not a layout we can run
        Data,           // the data of the run could not be read (a field, a relation)
        Output,         // the PDF, spreadsheet or printer could not be written
        Cancelled,      // the user stopped the run; nothing was written
    };

    ReportError(Kind kind, const QString& message)
        : std::runtime_error(message.toStdString()), kind_(kind), message_(message) {}

    Kind kind() const noexcept { return kind_; }
    const QString& message() const noexcept { return message_; }

private:
    Kind kind_;
    QString message_;
};

} // namespace report
