#pragma once
// The crash record `oh1`: every field with its type and width, the caption the entry screen
// gives it, the page it stands on, and the OH-1 box whose code list it takes. One table that
// the schema, the entry screen, the duplicate form and the import share, so that they cannot
// drift apart.
//
// One record is one OH-1 form: the crash-level data and two units, A and B. A crash report is
// every record with the same `reportno` and `oh1date`, its forms numbered by `hpreccnt`.

#include "dbf/field.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace crashes {

// Where a field appears. Hidden fields are kept for the import, the code lists or the
// duplicate form but stand on no page.
enum class CrashPage { Hidden, Page1, Page2, Page3, Notes };

// What the field's value is made of, which decides the entry control.
enum class FieldKind {
    Text,       // free text, upper-cased when `upper`
    Code,       // a code of an OH-1 box, chosen from its list
    Number,     // a number of the field's width and decimals
    Date,       // a date, typed as MM/DD/YYYY
    Memo,       // free text of any length
};

struct CrashField {
    QString name;             // lower case, as the screens bind it ("oh1." + name)
    dbf::FieldType type;
    int width;
    int decimals;
    FieldKind kind;
    bool upper;               // text converted to capitals as it is typed
    int box;                  // OH-1 box number of a coded field, 0 for none
    CrashPage page;
    QString label;            // the entry screen's caption, empty for hidden fields
    bool importOnly;          // carried from the state's crash file, on no screen

    dbf::FieldDef def() const;
};

// Every field in file order: crash level, units A and B, slots A to D, notes, then the fields
// only the state's crash file fills.
const std::vector<CrashField>& crashFields();
// nullptr when the crash record has no field of that name (case ignored).
const CrashField* findCrashField(const QString& name);

// The crash-level fields the duplicate form copies into the next form of a report, in the
// order it copies them (every crash-level field except the township name, and the two unit
// numbers).
const QStringList& duplicatedFields();

// The two-digit codes that are always held zero-padded ("01", never "1" or " 1").
const QStringList& zeroPaddedCodeFields();

} // namespace crashes
