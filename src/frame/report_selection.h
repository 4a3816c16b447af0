#pragma once
// What the report selections that take ranges share below their screens: the range test of
// their criteria and the temporary result `mycursor` that a run selects into.
//
// Range test. A criterion is a pair of bounds; a value lies in the range when lower <= value
// <= upper, both ends inclusive. Texts compare character by character over the length of the
// shorter of the two, so a value that begins with the whole of a bound counts as equal to it
// (a blank bound of any length lets every value through at its end, and the ten-character
// section bounds test the first ten characters of a fifteen-character section code). Dates
// compare by calendar, the empty date below every date.

#include "data/temp_table.h"
#include "data/value.h"

#include <QString>
#include <memory>
#include <vector>

namespace data {
class Cursor;
class Workspace;
} // namespace data

namespace frame {

// <0, 0, >0: byte by byte in the tables' code page (Windows-1252), over the length of the
// shorter text.
int compareShorter(const QString& a, const QString& b);
bool textInRange(const QString& value, const QString& lower, const QString& upper);
bool dateInRange(const QDate& value, const QDate& lower, const QDate& upper);

// One text criterion of a run: a field of the table and the bounds it must lie between.
struct TextCriterion {
    QString field;
    QString lower;
    QString upper;
    bool capitaliseBounds = true; // the field's value is always turned to capitals
};
struct DateCriterion {
    QString field;
    QDate lower;
    QDate upper;
};

// One sort key of a run's order: a field, compared without regard to case for texts.
using SortKeys = std::vector<QString>;

// Record numbers of the records of `source` (every record in view, whatever its position)
// that meet all criteria, in the order of `keys` (records equal on every key in record order).
// The source's position is left where it was.
std::vector<int64_t> selectRecords(data::Cursor& source, const std::vector<TextCriterion>& texts,
                                   const std::vector<DateCriterion>& dates, const SortKeys& keys);

// The temporary result `mycursor`: every field of the chosen records, in the chosen order, in
// a temporary table of the data folder opened in the screen's set. The next fill replaces it;
// clear() (and the destructor) close it and remove its files.
class SelectionResult {
public:
    inline static const QString kAlias = QStringLiteral("mycursor");

    explicit SelectionResult(data::Workspace& workspace);
    ~SelectionResult();
    SelectionResult(const SelectionResult&) = delete;
    SelectionResult& operator=(const SelectionResult&) = delete;

    // Throws dbf::DbfError / data::DataError when the table cannot be made or written; the
    // previous result is gone either way.
    data::Cursor& fill(data::Cursor& source, const std::vector<int64_t>& records);
    void clear();
    data::Cursor* cursor() const;

private:
    data::Workspace& workspace_;
    std::unique_ptr<data::TempTable> table_;
};

} // namespace frame
