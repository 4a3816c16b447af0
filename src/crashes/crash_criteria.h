#pragma once
// The crash selection criteria shared by the crash report and crash graph selection screens:
// eighteen inclusive ranges over the crash record `oh1`, each bound a global variable (so the
// selection, the counting and the layouts all read the same values), the sort order
// `rpt_srt1`, the report or graph type `rpt_type1` and the title `rpttitle`.
//
// A record is selected when every criterion holds. A range holds when lower <= field <= upper;
// an "any of" criterion holds when at least one of its fields lies in the range by itself.
// Texts compare byte by byte in the tables' code page over the length of the shorter of the
// two, a bound keeping its full width padded with blanks; only the road name is turned to
// capitals before it is compared. Dates compare by calendar with the empty date lowest, ages
// as numbers.
//
// A bound still equal to its default tests nothing: left alone, a criterion takes every
// record, whatever the imported data holds (a lower-case agency, a severity above "4", a code
// such as "99"). A bound the user changed keeps the rules above.

#include "dbf/codepage.h"
#include "dbf/field.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace data {
class Globals;
}

namespace crashes {

enum class BoundKind {
    Text,   // typed text of `width` characters
    Code,   // a code picked from the OH-1 box `box`
    Date,   // a date shown 99/99/9999
    Number, // a number of three digits, edited with spinners
};

struct CrashCriterion {
    QString caption;        // "Local Report #"
    QString secondCaption;  // "Primary" beside the road and light conditions
    QString lower;          // the bound variables, as the controls are bound ("reportnob", "UNITB")
    QString upper;
    BoundKind kind = BoundKind::Text;
    int width = 0;          // characters of a text or code bound (and of its defaults)
    QString lowerDefault;   // text and code bounds
    QString upperDefault;
    int box = 0;            // the OH-1 box of a code picker
    bool capitals = false;  // typed letters become capitals
    bool digitsOnly = false;
    bool selectsOnEntry = false; // the field selects its whole text when the focus enters it
    QStringList fields;     // the crash fields tested; more than one: "any of"
    bool fieldInCapitals = false; // the field is turned to capitals before it is compared
};

// In the order the selection tests them.
const std::vector<CrashCriterion>& crashCriteria();

inline constexpr int kAgeDefaultLower = 0;
inline constexpr int kAgeDefaultUpper = 999;
inline const QDate kDateDefaultUpper = QDate(9999, 12, 31);

inline const QString kSortOrderVariable = QStringLiteral("rpt_srt1");
inline const QString kReportTypeVariable = QStringLiteral("rpt_type1");
inline const QString kReportTitleVariable = QStringLiteral("rpttitle");

// "Road Name" (the default), "Crash Date", "Report Number", "Township", in this order.
const QStringList& crashSortOrders();

// Declares the eighteen pairs with their defaults, `rpt_srt1` ("Road Name"), `rpt_type1`
// (the screen's own default) and `rpttitle` ("Crash Report").
void declareCrashCriteria(data::Globals& globals, const QString& typeDefault);
// Releases the pairs, `rpt_srt1` and `rpt_type1`, and `rpttitle` when asked.
void releaseCrashCriteria(data::Globals& globals, bool releaseTitle);

// Whether a bound's variable still holds its default.
bool boundAtDefault(const data::Globals& globals, const CrashCriterion& criterion, bool upper);

// The criteria as the globals hold them at the start of a run, compiled against the crash
// table's fields, tested on a record's bytes.
class CrashFilter {
public:
    // Bounds are encoded in `codePage`, the crash table's. Throws data::DataError(UnknownName)
    // when a changed bound tests a field the table lacks.
    CrashFilter(const data::Globals& globals, const dbf::FieldList& fields, const dbf::CodePage& codePage);

    // `record` is a whole record as the table file holds it (deletion flag first).
    bool matches(const char* record) const;
    // How many criteria test anything (every other bound is at its default).
    int activeTests() const { return int(tests_.size()); }

private:
    struct Slice {
        int offset = 0;
        int length = 0;
    };
    struct Test {
        BoundKind kind = BoundKind::Text;
        std::vector<Slice> fields;
        bool capitals = false;
        bool hasLower = false, hasUpper = false;
        QByteArray lower, upper;  // texts, codes and dates (YYYYMMDD, blanks for none)
        int lowerNumber = 0, upperNumber = 0;
    };
    // Capitals of every byte of the code page, for the road name.
    unsigned char capitals_[256];
    bool holds(const Test& t, const char* record) const;

    std::vector<Test> tests_;
};

// Byte-wise comparison over the shorter of the two lengths: <0, 0, >0.
int compareOverShorter(const char* a, int aLength, const char* b, int bLength);

} // namespace crashes
