#pragma once
// The import of the state's fixed-width crash file into the crash table `oh1`.
//
// Each line of the file becomes a record of the work table `impoh1` (made afresh from the
// column layout for every import and held exclusively, so one import runs at a time), sliced
// into the layout's columns, with the crash date, form number, day and route filled in. Then:
//   first pass   every work record inside the ranges is appended to the crash table as the
//                crash's first form, field by field by name;
//   second pass  every line that carries a third or fourth unit is appended again as the
//                second form, unit 3 in unit A and unit 4 (a non-motorist) in unit B
//                (second_form.h); the work table keeps these lines;
//   codes        every crash record's two-digit codes are held zero-padded (code_padding.h).
// The crash table stays shared throughout: records are appended one at a time under the
// table's append lock, and a code is rewritten only in a record that changes, under that
// record's lock; a record another user holds locked is left as it is and counted.
//
// A line that cannot be read whole (shorter than the layout, an impossible date, text in a
// number column, a value too wide for its crash field) is imported with what can be read and
// reported by its line number. A failure (the crash file unreadable, a table that cannot be
// opened or written) stops the import and says exactly what had been appended by then. A
// record the crash table's index could not take is imported all the same, and the summary says
// which tag wants rebuilding.

#include "data/globals.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

namespace crashes {

// The crash-date and road-name ranges of an import. An empty date is earlier than every date.
struct ImportRanges {
    QDate dateFrom;                                           // empty: no lower limit
    QDate dateTo = QDate(9999, 12, 31);
    QString roadFrom = QString(28, QLatin1Char(' '));
    QString roadTo = QString(28, QLatin1Char('Z'));

    // Road names compare trimmed and in capitals; the upper limit over the length of the To
    // text, so a name that begins with it is inside and a blank To sets no upper limit.
    bool inside(const QString& roadname, const QDate& date) const;
};

struct MalformedLine {
    int line;
    QString reason;
};

struct ImportResult {
    enum class Outcome {
        Done,            // every line imported (some perhaps only in part)
        MissingFile,     // the crash file named does not exist; nothing changed
        LayoutRefused,   // the column layout is malformed; nothing changed
        WorkTableInUse,  // another user is importing; nothing changed
        Failed,          // a read, open or write failed; `failure` says which
        Cancelled,       // the user stopped it
    };
    Outcome outcome = Outcome::Done;
    QString failure;                  // what failed, in a sentence
    int64_t linesRead = 0;            // lines with something in them
    int64_t firstForms = 0;
    int64_t secondForms = 0;
    int64_t codesRewritten = 0;       // crash records whose codes were padded
    int64_t lockedRecords = 0;        // crash records in use, their codes left as they were
    std::vector<MalformedLine> malformed;
    // What the crash table's index file could not take of the records written (which tag, and
    // that the index wants rebuilding); the records are in the table all the same.
    QStringList indexNotices;

    bool succeeded() const { return outcome == Outcome::Done; }
    // What the user is told when the import ends, whatever the outcome.
    QString notice() const;
};

class CrashImport {
public:
    enum class Stage { Reading, FirstForms, SecondForms, Codes };
    // Called now and then with the work done so far; returning false cancels the import.
    using Progress = std::function<bool(Stage stage, int64_t done, int64_t total)>;

    // The tables are found by the data-folder rule of `globals`.
    explicit CrashImport(const data::Globals& globals);

    void setLayoutFile(const QString& path) { layoutFile_ = path; }   // default: the shipped layout
    void setProgress(Progress progress) { progress_ = std::move(progress); }
    // How long a record another user has locked is waited for before it is passed over.
    void setRecordLockWait(int milliseconds) { lockWaitMs_ = milliseconds; }

    // Imports the file named by `fileName` (as typed: a Windows-style path or a file-system one).
    ImportResult run(const QString& fileName, const ImportRanges& ranges);

private:
    const data::Globals& globals_;
    QString layoutFile_;
    Progress progress_;
    int lockWaitMs_ = 500;
};

} // namespace crashes
