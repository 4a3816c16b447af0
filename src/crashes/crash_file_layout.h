#pragma once
// The column layout of the state's fixed-width crash file, read from a text file that ships
// with the program (resources/crashes/impoh1.layout): one line per column, in the order the
// columns stand on a line, each with its name, type (C, N or D), width and decimals. The
// layout makes the work table `impoh1` and slices each line of the file into its fields.
//
// A layout is checked whole before any import starts: an unknown type, a width its type cannot
// have, a name that is not a field name or that comes twice, a column the import needs that is
// missing or of the wrong type, or a column whose namesake in the crash record is of another
// type, is refused with a message that names the layout's line.

#include "dbf/field.h"

#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

namespace crashes {

class CrashFileLayoutError : public std::runtime_error {
public:
    CrashFileLayoutError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

struct LayoutColumn {
    QString name;      // lower case
    dbf::FieldType type;
    int width;
    int decimals;
    int line;          // line of the layout file that declares it
};

class CrashFileLayout {
public:
    // The layout in `path`; throws CrashFileLayoutError naming the file and line.
    static CrashFileLayout load(const QString& path);
    // The layout in `text`; `source` names it in messages.
    static CrashFileLayout parse(const QByteArray& text, const QString& source);

    // The columns of a line, in order.
    const std::vector<LayoutColumn>& columns() const { return columns_; }
    // Characters a full line has: the sum of the column widths.
    int lineWidth() const { return lineWidth_; }
    // The fields of the work table: the columns, then the fields the import fills itself
    // (`oh1date`, `hpreccnt`, `oh1day`, `route`) that the layout does not name.
    dbf::FieldList workFields() const;

    // Columns the import reads, and must find in every layout.
    static const QStringList& requiredColumns();

private:
    std::vector<LayoutColumn> columns_;
    int lineWidth_ = 0;
};

// The shipped layout file under the program's resources folder ("" when that is not found).
QString shippedCrashFileLayout();

} // namespace crashes
