#pragma once
// The condition a browse/filter dialog builds from its ranges, written in the restricted
// expression language. It always starts from a base condition and adds one comparison per
// bound that is not at its default, joined with AND, in the order the bounds are offered.
//
// Nothing a user typed ever becomes part of the condition's structure: each text bound is a
// literal holding exactly its capitalised value and each date a {^YYYY-MM-DD} literal (an
// empty date is {}). The language's text literals have no escape, so a value holding every
// kind of quote is written as several literals joined with +, each in a delimiter it lacks.

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace data { class Globals; }

namespace forms {

// A literal of the language whose value is exactly `value`, whatever characters it holds.
QString textLiteral(const QString& value);
// {^2015-03-02}, or {} for the empty date.
QString dateLiteral(const QDate& date);

// The default upper bound of the browse dialogs' date ranges.
inline QDate browseUpperDate() { return QDate(2099, 12, 31); }

// One range of a browse/filter dialog: a caption, the two variables that hold its bounds, the
// field they test. Text bounds are `width` characters; a code range is a one-character text
// range whose upper default is `upperDefault`.
struct BrowseRange {
    enum class Kind { Text, Date, Code };
    QString caption;
    QString lower, upper;   // the variables, as bound ("brdname7", "erdname7")
    QString field;          // the field tested
    Kind kind = Kind::Text;
    int width = 0;          // text: the bound's width (also its default's)
    int typedWidth = 0;     // text: how many characters the field takes (0: the width)
    QString upperDefault;   // code ranges: the fixed upper code
    QString statusLower, statusUpper; // the lookup status texts, when the range has a lookup
};

// The bounds' defaults as variable values: blanks / all "Z" / the code, empty date / 2099-12-31.
void declareRangeVariables(data::Globals& globals, const std::vector<BrowseRange>& ranges);
void releaseRangeVariables(data::Globals& globals, const std::vector<BrowseRange>& ranges);

class BrowseCondition {
public:
    explicit BrowseCondition(QString base) : base_(std::move(base)) {}

    // A text bound of `width` characters (the value is capitalised, then padded or cut to the
    // width, as the dialog's field holds it). The lower bound's default is all blanks, the
    // upper bound's all "Z" at the width; with `zAtAnyLength` an upper bound of nothing but
    // "Z" (and blanks after them) is the default whatever its length.
    void textLower(const QString& field, const QString& value, int width);
    void textUpper(const QString& field, const QString& value, int width, bool zAtAnyLength = false);
    // Date bounds: the lower default is the empty date, the upper one 2099-12-31.
    void dateLower(const QString& field, const QDate& value);
    void dateUpper(const QString& field, const QDate& value);
    // A clause built by the caller (already made of literals from textLiteral/dateLiteral).
    void add(const QString& clause) { clauses_ << clause; }

    // The bound as the dialog holds it and as it stands in the condition.
    static QString boundText(const QString& value, int width);
    static bool isLowerDefault(const QString& value, int width);
    static bool isUpperDefault(const QString& value, int width, bool zAtAnyLength = false);
    // UPPER(field) between the two bounds, both inclusive, for the callers' grouped clauses.
    static QString textBetween(const QString& field, const QString& lower, const QString& upper, int width);

    // The lower then the upper bound of `range`, read from `globals`, each when not at its
    // default (road-name bounds of a narrower typed field count all "Z" at any length).
    void addRange(const BrowseRange& range, const data::Globals& globals);

    QString text() const;

private:
    QString base_;
    QStringList clauses_;
};

} // namespace forms
