/*
 * Runs an import as a chain of steps over two tables: file lines become records of a private work
 * table, two passes over that table append to the shared crash table, and a last step pads stored
 * codes. The outcome in the result steers the chain: a cancel or failure moves it off Done, and
 * the second pass, the padding and the trimming of the work table start only while it is still
 * Done. Per-line vectors, indexed by work record number less one, tie a record back to its file
 * line. Faults found while reading and while copying gather under that line number and become the
 * malformed list at the end.
 */
#include "crashes/crash_import.h"

#include "crashes/code_padding.h"
#include "crashes/crash_field_copy.h"
#include "crashes/crash_fields.h"
#include "crashes/crash_file_layout.h"
#include "crashes/crash_file_lines.h"
#include "crashes/crash_work_record.h"
#include "crashes/second_form.h"

#include "data/index_tags.h"
#include "data/paths.h"
#include "data/text_compare.h"
#include "dbf/codepage.h"
#include "dbf/dbf_error.h"
#include "dbf/field_codec.h"
#include "dbf/table_file.h"
#include "frame/error_log.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <cstring>
#include <map>
#include <memory>
#include <optional>

namespace crashes {

using dbf::FieldDef;
using dbf::FieldType;

// The four tests are independent, and a record has to pass them all. Both sides of a name
// comparison go through the same trimming and capitals, so neither the padding of a field nor the
// case typed on the screen affects the result.
bool ImportRanges::inside(const QString& roadname, const QDate& date) const
{
    using namespace data::text;
    const QString name = upperInCodePage(roadname.trimmed());
    if (comparePadded(name, upperInCodePage(roadFrom.trimmed())) < 0)
        return false;
    if (compareOverRight(name, upperInCodePage(roadTo.trimmed())) > 0)
        return false;
    // A blank crash date counts as the earliest date: it fails as soon as a From date is set, and
    // is inside when From is empty.
    if (!dateFrom.isNull() && (date.isNull() || date < dateFrom))
        return false;
    // An empty To does not mean "no limit" as an empty From does: it is itself the earliest date,
    // so a record with a real crash date lies past it and is refused, while a blank crash date
    // still passes. The far-off default of the To date is what leaves the range open.
    if (!date.isNull() && (dateTo.isNull() || date > dateTo))
        return false;
    return true;
}

namespace {

const QString kLogKind = QStringLiteral("Crash file import");

// The singular is used for exactly 1, so zero reads "0 lines". The C locale keeps the digits the
// same whatever regional settings the user has.
QString counted(int64_t n, const char* one, const char* many)
{
    return QStringLiteral("%1 %2").arg(QLocale::c().toString(qlonglong(n)), QLatin1String(n == 1 ? one : many));
}

QString appendedSoFar(const ImportResult& r)
{
    if (r.firstForms == 0 && r.secondForms == 0)
        return QStringLiteral("Nothing was appended to the crash table.");
    return QStringLiteral("%1 and %2 had been appended to the crash table by then.")
        .arg(counted(r.firstForms, "first form", "first forms"), counted(r.secondForms, "second form", "second forms"));
}

// A damaged tag leaves a notice for every record written: the first few are told, the error
// log has them all.
QString indexNoticesTold(const ImportResult& r)
{
    // The text starts with a blank because callers join it straight onto a finished sentence, and
    // it is empty when there is nothing to tell. With 5 notices, the first 3 are quoted and the
    // tail reads "2 more index notices are in the error log."
    constexpr qsizetype kTold = 3;
    if (r.indexNotices.isEmpty())
        return {};
    QString text = QLatin1Char(' ') + r.indexNotices.mid(0, kTold).join(QLatin1Char(' '));
    if (r.indexNotices.size() > kTold)
        text += QStringLiteral(" %1 in the error log.")
                    .arg(counted(r.indexNotices.size() - kTold, "more index notice is", "more index notices are"));
    return text;
}

// Appends to the shared crash table a record at a time, holding its append lock over a few
// records at once: others wait for it a few milliseconds at most, and the import does not pay
// for taking it again for every form.
class SharedAppends {
public:
    explicit SharedAppends(dbf::TableFile& table) : table_(table) {}
    ~SharedAppends() { release(); }

    // Throws when the append lock cannot be had, before anything is written, so the caller's count
    // of appended forms stays exact. `held_` is set only once the lock is taken; if the append
    // itself throws, it is still set and the lock is let go by release() or the destructor.
    void append(const char* record)
    {
        if (held_ == 0 && !table_.lockHeader())
            throw dbf::DbfError(dbf::DbfError::Kind::InUse, table_.displayName(),
                                "the table is in use by another user; the record was not added");
        if (held_ == 0)
            held_ = 1;
        table_.appendRecord(record);
        // `appended_` runs over the whole import and is not reset by release(), so the lock is let
        // go at multiples of 64 records. If the caller releases after 40 appends, the next hold
        // covers 24 records and not 64.
        if (++appended_ % kRecordsPerLock == 0)
            release();
    }
    // Can be called at any time, also twice in a row or with no lock held: the header is unlocked
    // only when `held_` says this object locked it.
    void release()
    {
        if (held_ != 0)
            table_.unlockHeader();
        held_ = 0;
    }

private:
    static constexpr int64_t kRecordsPerLock = 64;
    dbf::TableFile& table_;
    int held_ = 0;
    int64_t appended_ = 0;
};

// Carries the outcome and the faults of one import between its steps. It writes into the caller's
// result and refers to the caller's progress function, so both must outlive it.
class Run {
public:
    Run(ImportResult& result, const CrashImport::Progress& progress) : r_(result), progress_(progress) {}

    // Returns false when the user cancels, with the outcome and message already set; the caller
    // then has only to stop. With no progress function set, the import cannot be cancelled.
    bool report(CrashImport::Stage stage, int64_t done, int64_t total)
    {
        if (progress_ && !progress_(stage, done, total)) {
            r_.outcome = ImportResult::Outcome::Cancelled;
            r_.failure = QStringLiteral("The import was cancelled.");
            return false;
        }
        return true;
    }

    void fail(const QString& what)
    {
        r_.outcome = ImportResult::Outcome::Failed;
        r_.failure = what;
    }
    // A step the table engine refused: `what` holds %1 for the engine's own words.
    void fail(const QString& what, const dbf::EngineError& e) { fail(what.arg(QString::fromStdString(e.what()))); }

    // An empty list must not reach the map: `faults_[line]` would create an entry, and a good line
    // would then be counted as malformed. Later calls for the same line add to its reasons, as
    // when a line has a fault in reading and another in copying.
    void faults(int line, const QStringList& reasons)
    {
        if (!reasons.isEmpty())
            faults_[line] << reasons;
    }

    // Gives one entry for each faulty line, in line order because the map is sorted, with its
    // reasons joined by "; ". It appends to the list, so it is called once, after the last
    // faults() call.
    void finishFaults()
    {
        for (auto& [line, reasons] : faults_)
            r_.malformed.push_back({line, reasons.join(QStringLiteral("; "))});
    }

private:
    ImportResult& r_;
    const CrashImport::Progress& progress_;
    std::map<int, QStringList> faults_;
};

// Every crash record's two-digit codes zero-padded. A record is written only when a code of
// it changes, under its lock and as it stands under the lock; a record another user holds
// locked is left as it is and counted.
void padStoredCodes(dbf::TableFile& crash, const std::vector<const FieldDef*>& codes, int lockWaitMs, Run& run,
                    ImportResult& result)
{
    if (codes.empty())
        return;
    // The padding call stands before `|| changed` on purpose: the other way round, the first
    // changed code would short-circuit the rest and leave them unpadded.
    auto pad = [&codes](char* record) {
        bool changed = false;
        for (const FieldDef* f : codes)
            changed = padTwoDigitCode(record + f->offset, size_t(f->length)) || changed;
        return changed;
    };
    try {
        // The count is taken once, so records that other users append during the sweep are not
        // visited. The forms this import has just appended are in it, but their codes were padded
        // before they were written, so they normally need no lock here.
        const uint32_t count = crash.recordCount();
        QByteArray now(crash.header().recordLength, Qt::Uninitialized);
        for (uint32_t r = 1; r <= count; ++r) {
            if ((r & 1023) == 0 && !run.report(CrashImport::Stage::Codes, r, count))
                return;
            // This first read takes no lock and only finds out whether the record needs work, so a
            // record that is already padded costs no locking. What was padded in `now` here is
            // thrown away by the second read.
            crash.readRecord(r, now.data());
            if (!pad(now.data()))
                continue;
            if (!crash.lockRecord(r, lockWaitMs)) {
                ++result.lockedRecords;
                continue;
            }
            try {
                // Another user may have changed the record between the first read and the lock.
                // Writing the earlier copy would undo that change, so the record is read and
                // tested again, and left alone if its codes no longer need padding.
                crash.readRecord(r, now.data());
                if (pad(now.data())) {
                    crash.writeRecord(r, now.constData());
                    ++result.codesRewritten;
                }
            } catch (...) {
                // The lock is let go before the error travels on to the handler outside the loop,
                // which no longer knows the record number.
                crash.unlockRecord(r);
                throw;
            }
            crash.unlockRecord(r);
        }
    } catch (const dbf::EngineError& e) {
        run.fail(QStringLiteral("Rewriting the crash codes with leading zeros failed (%1)."), e);
    }
}

// The work table is left with the lines that carry a third or fourth unit, as second forms,
// and nothing else: it is made again with just those. It only shows what the last import did,
// so a failure here is logged and the import still stands.
void keepSecondFormLines(std::unique_ptr<dbf::TableFile>& work, const QString& path, const dbf::FieldList& fields,
                         const QByteArray& records, uint32_t count)
{
    try {
        // The table must be closed before its file can be dropped and made again. Its records
        // survive because the caller has gathered them in memory. `work` then points to a new
        // table, and the caller makes no further use of fields or copiers taken from the old one.
        work.reset();
        dbf::TableFile::drop(path.toStdString());
        dbf::TableFile::create(path.toStdString(), fields);
        work = dbf::TableFile::open(path.toStdString(), dbf::OpenMode::Exclusive);
        if (count > 0)
            work->appendRecords(records.constData(), count);
    } catch (const dbf::EngineError& e) {
        frame::logError(kLogKind, QStringLiteral("The import work table could not keep the second forms (%1).")
                                      .arg(QString::fromStdString(e.what())));
    }
}

} // namespace

QString ImportResult::notice() const
{
    // The first three outcomes come before any append, so their failure text is enough. Failed and
    // Cancelled can come partway through, so they add what is already in the crash table. Done
    // leaves the switch for the full summary below.
    switch (outcome) {
    case Outcome::MissingFile:
    case Outcome::LayoutRefused:
    case Outcome::WorkTableInUse:
        return failure;
    case Outcome::Failed:
    case Outcome::Cancelled:
        return failure + QLatin1Char(' ') + appendedSoFar(*this) + indexNoticesTold(*this);
    case Outcome::Done:
        break;
    }
    const QString lead = firstForms + secondForms > 0 ? QStringLiteral("OH-1 records have been appended")
                                                      : QStringLiteral("No OH-1 records were appended");
    QString text = QStringLiteral("%1: %2 read, %3 and %4 appended.")
                       .arg(lead, counted(linesRead, "line", "lines"), counted(firstForms, "first form", "first forms"),
                            counted(secondForms, "second form", "second forms"));
    if (!malformed.empty()) {
        QStringList numbers;
        // At most ten line numbers are listed. With 12 malformed lines the list ends in "and 2
        // more", while the count in front of it still says 12 lines.
        for (size_t i = 0; i < malformed.size() && i < 10; ++i)
            numbers << QString::number(malformed[i].line);
        QString list = numbers.join(QStringLiteral(", "));
        if (malformed.size() > 10)
            list += QStringLiteral(" and %1 more").arg(malformed.size() - 10);
        text += QStringLiteral(" %1 could not be read whole and %2 imported with what could be read (%3 %4; "
                               "the error log says why).")
                    .arg(counted(int64_t(malformed.size()), "line", "lines"),
                         QLatin1String(malformed.size() == 1 ? "was" : "were"),
                         QLatin1String(malformed.size() == 1 ? "line" : "lines"), list);
    }
    if (lockedRecords > 0)
        text += QStringLiteral(" %1 in use by another user and kept %2 codes as they were.")
                    .arg(counted(lockedRecords, "crash record was", "crash records were"),
                         QLatin1String(lockedRecords == 1 ? "its" : "their"));
    return text + indexNoticesTold(*this);
}

CrashImport::CrashImport(const data::Globals& globals) : globals_(globals) {}

ImportResult CrashImport::run(const QString& fileName, const ImportRanges& ranges)
{
    ImportResult result;
    Run run(result, progress_);
    const QString typed = fileName.trimmed();
    // A failure that ends the import before any crash record is appended is logged at once.
    auto stopWith = [&](const QString& what, const dbf::EngineError& e) {
        run.fail(what, e);
        frame::logError(kLogKind, result.failure);
        return result;
    };

    // 1. the crash file
    const QString source = typed.isEmpty() ? QString() : data::paths::toFileSystem(typed);
    // The empty name is tested by itself, since it has no path to look up. isFile() also turns
    // down a folder of that name.
    if (typed.isEmpty() || !QFileInfo(source).isFile()) {
        result.outcome = ImportResult::Outcome::MissingFile;
        result.failure = QStringLiteral("File %1 does not exist").arg(typed);
        return result;
    }

    // 2. the column layout
    std::optional<CrashFileLayout> layout;
    // The layout is loaded before either table is touched, so a refused layout leaves the crash
    // table and the previous work table as they were.
    try {
        const QString layoutPath = layoutFile_.isEmpty() ? shippedCrashFileLayout() : layoutFile_;
        if (layoutPath.isEmpty())
            throw CrashFileLayoutError(QStringLiteral("The crash file layout that ships with the program "
                                                      "(crashes/impoh1.layout) was not found."));
        layout = CrashFileLayout::load(layoutPath);
    } catch (const CrashFileLayoutError& e) {
        result.outcome = ImportResult::Outcome::LayoutRefused;
        result.failure = e.message() + QStringLiteral(" Nothing was imported.");
        frame::logError(kLogKind, e.message());
        return result;
    }

    // 3. the crash table, shared
    const QString crashPath = data::paths::toFileSystem(data::paths::dataPath(globals_, QStringLiteral("oh1.dbf")));
    std::unique_ptr<dbf::TableFile> crash;
    try {
        if (!QFileInfo(crashPath).isFile())
            throw dbf::DbfError(dbf::DbfError::Kind::Io, QDir::toNativeSeparators(crashPath).toStdString(),
                                "the crash table is not in the data folder");
        crash = data::openTableFile(crashPath.toStdString(), dbf::OpenMode::Shared); // its index tags kept current
        // Thrown so that a read-only table, like a missing one, goes through the handler below and
        // stops the import before the work table is replaced.
        if (crash->readOnly())
            throw dbf::DbfError(dbf::DbfError::Kind::ReadOnly, crash->displayName(), crash->readOnlyReason());
    } catch (const dbf::EngineError& e) {
        return stopWith(QStringLiteral("The crash table could not be opened for the import (%1)."), e);
    }

    // 4. the work table, made afresh and held exclusively
    const QString workPath = data::paths::toFileSystem(data::paths::dataPath(globals_, QStringLiteral("impoh1.dbf")));
    std::unique_ptr<dbf::TableFile> work;
    try {
        dbf::TableFile::drop(workPath.toStdString());
        dbf::TableFile::create(workPath.toStdString(), layout->workFields());
        work = dbf::TableFile::open(workPath.toStdString(), dbf::OpenMode::Exclusive);
    } catch (const dbf::EngineError& e) {
        const auto* busy = dynamic_cast<const dbf::DbfError*>(&e);
        // Two cases are told apart. If the error is not InUse and no work file exists, the table
        // could not be made. Otherwise, either the engine said InUse or a file is still standing
        // there, and the import reports the table as held by another import.
        if (!(busy && busy->kind() == dbf::DbfError::Kind::InUse) && !QFileInfo::exists(workPath))
            return stopWith(QStringLiteral("The import work table could not be made (%1)."), e);
        result.outcome = ImportResult::Outcome::WorkTableInUse;
        result.failure = QStringLiteral("The import work table impoh1 is in use: another user is importing "
                                        "crash records. Try again when that import has finished.");
        return result;
    }
    if (work->readOnly()) {
        run.fail(QStringLiteral("The import work table cannot be written (%1).").arg(QString::fromStdString(work->readOnlyReason())));
        return result;
    }

    const dbf::CodePage& workCp = work->codePage();
    // Every layout must supply these three columns, as the results are dereferenced at once. The
    // crash table's own `hpreccnt` is treated differently: it may be absent, and is tested before
    // use.
    const FieldDef& oh1date = *fieldOf(*work, QStringLiteral("oh1date"));
    const FieldDef& hpreccnt = *fieldOf(*work, QStringLiteral("hpreccnt"));
    const FieldDef& roadname = *fieldOf(*work, QStringLiteral("roadname"));
    const Copier workToWork(workCp, workCp);
    const WorkRecordBuilder builder(*work, *layout);

    // 5. every line into the work table
    CrashFileLines lines(source);
    if (!lines.open()) {
        run.fail(QStringLiteral("The crash file %1 could not be read (%2).").arg(QDir::toNativeSeparators(typed), lines.errorString()));
        frame::logError(kLogKind, result.failure);
        return result;
    }
    const QByteArray blankWork = work->blankRecord();
    // These three vectors grow together, one element for each work record. Both passes depend on
    // that, taking record i + 1 with element i.
    std::vector<int> lineOf;          // work record number - 1 -> line of the file
    std::vector<uint8_t> moreUnits;   // the line carries a third or fourth unit
    std::vector<uint8_t> fourth;      // ... a fourth
    QByteArray line;
    QByteArray rec;
    QStringList faults;
    constexpr int kWorkBlock = 512;
    QByteArray block;
    block.reserve(qsizetype(blankWork.size()) * kWorkBlock);
    int inBlock = 0;
    if (!run.report(CrashImport::Stage::Reading, 0, lines.size()))
        return result;
    try {
        while (lines.next(line)) {
            const int lineNo = lines.lineNumber();
            ++result.linesRead;
            // Each line starts from blanks, so nothing of the line before shows through in a
            // column this one does not fill. The pointer is taken after the assignment because
            // data() detaches `rec` from `blankWork`, which therefore stays blank.
            rec = blankWork;
            char* p = rec.data();
            const WorkRecordBuilder::Units units = builder.build(line, p, faults);
            run.faults(lineNo, faults);
            faults.clear();
            // The work table is this import's alone: its records go in blocks.
            block.append(rec);
            if (++inBlock == kWorkBlock) {
                work->appendRecords(block.constData(), uint32_t(inBlock));
                block.clear();
                inBlock = 0;
            }
            lineOf.push_back(lineNo);
            moreUnits.push_back(units.third || units.fourth);
            fourth.push_back(units.fourth);
            if ((result.linesRead & 255) == 0 && !run.report(CrashImport::Stage::Reading, lines.position(), lines.size()))
                return result;
        }
        // Writes the last, partly filled block. With 1100 lines, two blocks of 512 go out in the
        // loop and the remaining 76 here; without this step the passes would ask for records that
        // do not exist.
        if (inBlock > 0)
            work->appendRecords(block.constData(), uint32_t(inBlock));
    } catch (const dbf::EngineError& e) {
        return stopWith(QStringLiteral("The import work table could not be written (%1)."), e);
    }
    // The loop also ends when reading breaks off, so the two endings are told apart here. Stopping
    // now means that a half-read file adds nothing to the crash table.
    if (lines.failed()) {
        run.fail(QStringLiteral("The crash file %1 could not be read to its end (%2).")
                     .arg(QDir::toNativeSeparators(typed), lines.errorString()));
        frame::logError(kLogKind, result.failure);
        return result;
    }

    // 6. the first forms, then the second forms, appended one at a time
    const Copier workToCrash(workCp, crash->codePage());
    const std::vector<FieldCopy> copyByName = copiesByName(*work, *crash, workToCrash);
    const SecondFormCopies crashSecond = secondFormCopies(*work, *crash, workToCrash);
    const SecondFormCopies workSecond = secondFormCopies(*work, *work, workToWork);
    const FieldDef* crashForm = fieldOf(*crash, QStringLiteral("hpreccnt"));
    std::vector<const FieldDef*> padded;
    // A code field that the crash table lacks, or holds as something other than text, is passed
    // over. The same list serves the new records below and the sweep over stored ones.
    for (const QString& name : zeroPaddedCodeFields())
        if (const FieldDef* f = fieldOf(*crash, name); f && f->type == FieldType::Character)
            padded.push_back(f);
    auto padCodes = [&padded](char* record) {
        bool changed = false;
        for (const FieldDef* f : padded)
            changed = padTwoDigitCode(record + f->offset, size_t(f->length)) || changed;
        return changed;
    };
    const int64_t workCount = int64_t(lineOf.size());
    QByteArray crashBlank = crash->blankRecord();
    QByteArray out;
    // Takes a raw work record. Both passes use it, so a line's second form is appended under the
    // same ranges as its first.
    auto inside = [&](const char* w) {
        const QString name = workCp.decode(w + roadname.offset, roadname.length);
        return ranges.inside(name, dbf::codec::readDate(w, oh1date));
    };
    // Declared after `crash`, so it is destroyed first and can still unlock the table if an
    // exception leaves this function.
    SharedAppends appends(*crash);
    // Gathered in memory because the second pass is still reading the work table; the table is
    // replaced only when everything else has succeeded.
    QByteArray secondFormLines; // what the work table keeps
    uint32_t secondFormCount = 0;
    try {
        for (int64_t i = 0; i < workCount; ++i) {
            if ((i & 255) == 0) {
                appends.release(); // never held while the progress window takes the user's clicks
                // A cancel leaves only this loop. It has moved the outcome off Done, which skips
                // the second pass, but the flush and the logging at the end still run for the
                // forms already appended.
                if (!run.report(CrashImport::Stage::FirstForms, i, workCount))
                    break;
            }
            work->readRecord(uint32_t(i + 1), rec.data());
            if (inside(rec.constData())) {
                out = crashBlank;
                QStringList faults;
                for (const FieldCopy& c : copyByName)
                    workToCrash.copy(c, rec.constData(), out.data(), faults);
                padCodes(out.data());
                run.faults(lineOf[size_t(i)], faults);
                appends.append(out.constData());
                // Counted after the append has returned, so a record that was refused is not
                // reported as added.
                ++result.firstForms;
            }
        }
        // The second pass starts when the first is complete, so this import's first forms stand
        // before its second forms. Ten lines in range, two of them with a third unit, give ten
        // first forms and then two second forms.
        if (result.outcome == ImportResult::Outcome::Done) {
            // The work table keeps the lines with a third or fourth unit, turned into second forms.
            for (int64_t i = 0; i < workCount; ++i) {
                if ((i & 255) == 0) {
                    appends.release();
                    if (!run.report(CrashImport::Stage::SecondForms, i, workCount))
                        break;
                }
                work->readRecord(uint32_t(i + 1), rec.data());
                char* w = rec.data();
                if (!moreUnits[size_t(i)])
                    continue;
                // The ranges decide only what goes into the crash table. A line outside them that
                // has a third or fourth unit is still turned into a second form for the work
                // table.
                const bool inRange = inside(w);
                QStringList faults;
                if (inRange) {
                    out = crashBlank;
                    for (const FieldCopy& c : copyByName)
                        workToCrash.copy(c, w, out.data(), faults);
                    // The order of the copies matters. The copy by name fills the record as for a
                    // first form; the form number and the unit fields are then written over it.
                    // Done the other way round, the copy by name would bring back form 1 and the
                    // first two units.
                    if (crashForm)
                        dbf::codec::writeNumber(out.data(), *crashForm, dbf::Decimal::fromInt(2));
                    for (const FieldCopy& c : crashSecond.unitA)
                        workToCrash.copy(c, w, out.data(), faults);
                    // A line with a third unit but no fourth takes the blanking copies, as unit B
                    // would otherwise keep what the copy by name put there.
                    for (const FieldCopy& c : fourth[size_t(i)] ? crashSecond.unitB : crashSecond.unitBBlank)
                        workToCrash.copy(c, w, out.data(), faults);
                    padCodes(out.data());
                }
                QStringList workFaults; // told once, by the crash record's copy
                // The units are moved within a copy while `w` still points at the untouched `rec`.
                // Source and target fields belong to the same record layout, so moving them in
                // place could overwrite a field before it was read.
                QByteArray moved = rec;
                dbf::codec::writeNumber(moved.data(), hpreccnt, dbf::Decimal::fromInt(2));
                for (const FieldCopy& c : workSecond.unitA)
                    workToWork.copy(c, w, moved.data(), workFaults);
                for (const FieldCopy& c : fourth[size_t(i)] ? workSecond.unitB : workSecond.unitBBlank)
                    workToWork.copy(c, w, moved.data(), workFaults);
                secondFormLines.append(moved);
                ++secondFormCount;
                if (inRange) {
                    run.faults(lineOf[size_t(i)], faults);
                    appends.append(out.constData());
                    ++result.secondForms;
                }
            }
        }
    } catch (const dbf::EngineError& e) {
        // Logged with the whole outcome below, the records appended so far counted.
        run.fail(QStringLiteral("Appending to the crash table failed (%1)."), e);
    }
    // The padding step may take long and needs no append lock. Without this call the lock could
    // stay held until the function returns, keeping other users from adding records.
    appends.release();

    // 7. the two-digit codes of every crash record, rewritten only where they change
    if (result.outcome == ImportResult::Outcome::Done)
        padStoredCodes(*crash, padded, lockWaitMs_, run, result);
    // Runs after a failure or a cancel too, since forms may have been appended by then. The index
    // notices are taken after it, so they cover the appends and the rewritten codes together.
    crash->flush();
    for (const std::string& n : crash->takeIndexNotices())
        result.indexNotices << QString::fromStdString(n);
    // Tested again because the padding can itself fail or be cancelled. In that case the work
    // table keeps all the lines read, not just the second forms.
    if (result.outcome == ImportResult::Outcome::Done)
        keepSecondFormLines(work, workPath, layout->workFields(), secondFormLines, secondFormCount);

    // Must come after both passes, the last places that report faults, and before the loop below,
    // which logs the list it fills.
    run.finishFaults();
    const QString fileShown = QDir::toNativeSeparators(typed);
    for (const MalformedLine& m : result.malformed)
        frame::logError(kLogKind, QStringLiteral("%1, line %2: %3").arg(fileShown).arg(m.line).arg(m.reason));
    for (const QString& n : result.indexNotices)
        frame::logError(kLogKind, n);
    // A successful import logs its faulty lines and index notices but not its summary. The notice
    // is built here, after the counts and index notices are final.
    if (!result.succeeded())
        frame::logError(kLogKind, result.notice());
    return result;
}

} // namespace crashes
