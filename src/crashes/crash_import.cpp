#include "crashes/crash_import.h"

#include "crashes/code_padding.h"
#include "crashes/crash_fields.h"
#include "crashes/crash_file_layout.h"
#include "crashes/crash_file_lines.h"
#include "crashes/second_form.h"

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

bool ImportRanges::inside(const QString& roadname, const QDate& date) const
{
    using namespace data::text;
    const QString name = upperInCodePage(roadname.trimmed());
    if (comparePadded(name, upperInCodePage(roadFrom.trimmed())) < 0)
        return false;
    if (compareOverRight(name, upperInCodePage(roadTo.trimmed())) > 0)
        return false;
    if (!dateFrom.isNull() && (date.isNull() || date < dateFrom))
        return false;
    if (!date.isNull() && (dateTo.isNull() || date > dateTo))
        return false;
    return true;
}

namespace {

const QString kLogKind = QStringLiteral("Crash file import");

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

// ---- the bytes of one field ----

QByteArray fieldBytes(const char* record, const FieldDef& f)
{
    return QByteArray(record + f.offset, f.length);
}

bool isBlank(const char* p, int n)
{
    for (int i = 0; i < n; ++i)
        if (p[i] != ' ')
            return false;
    return true;
}

void writeBlank(char* record, const FieldDef& f)
{
    std::memset(record + f.offset, ' ', size_t(f.length));
}

// Text bytes left-aligned in the field; false when non-blank characters had to be cut.
bool writeTextBytes(char* record, const FieldDef& f, QByteArray text)
{
    while (!text.isEmpty() && text.back() == ' ')
        text.chop(1);
    const bool fits = text.size() <= f.length;
    writeBlank(record, f);
    std::memcpy(record + f.offset, text.constData(), size_t(std::min<qsizetype>(text.size(), f.length)));
    return fits;
}

void leftTrim(char* record, const FieldDef& f)
{
    QByteArray text = fieldBytes(record, f);
    qsizetype b = 0;
    while (b < text.size() && text[b] == ' ')
        ++b;
    if (b > 0)
        writeTextBytes(record, f, text.mid(b));
}

// A number column as the state writes it: blanks around an optional sign, digits and one
// decimal point. Anything else is not a number.
std::optional<dbf::Decimal> strictNumber(const QByteArray& text)
{
    const QByteArray t = text.trimmed();
    for (char c : t)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+'))
            return std::nullopt;
    return dbf::Decimal::parse(std::string_view(t.constData(), size_t(t.size())));
}

// Whether a column holds something: text not blank, a number above zero.
bool holdsSomething(const char* record, const FieldDef& f)
{
    if (f.type == FieldType::Numeric) {
        const auto n = dbf::codec::readNumber(record, f);
        return n && n->units() > 0;
    }
    return !isBlank(record + f.offset, f.length);
}

// ---- one field into another, by name ----

struct FieldCopy {
    const FieldDef* from = nullptr;   // null: write `fixed` (blank when empty)
    const FieldDef* to = nullptr;
    QByteArray fixed;
    bool bytes = false;               // the same type and width: copied as they are
};

class Copier {
public:
    Copier(const dbf::CodePage& fromCp, const dbf::CodePage& toCp) : fromCp_(fromCp), toCp_(toCp) {}

    FieldCopy plan(const FieldDef* from, const FieldDef* to) const
    {
        FieldCopy c;
        c.from = from;
        c.to = to;
        c.bytes = from->type == to->type && from->length == to->length && from->decimals == to->decimals
            && (from->type != FieldType::Character || &fromCp_ == &toCp_);
        return c;
    }

    // Writes the field; a value that does not fit is cut (text) or left blank (number) and told.
    void copy(const FieldCopy& c, const char* from, char* to, QStringList& faults) const
    {
        if (!c.from) {
            if (c.to->type == FieldType::Character)
                writeTextBytes(to, *c.to, c.fixed);
            else
                writeBlank(to, *c.to);
            return;
        }
        if (c.bytes) {
            std::memcpy(to + c.to->offset, from + c.from->offset, size_t(c.to->length));
            return;
        }
        const QString name = QString::fromStdString(c.to->name).toLower();
        switch (c.to->type) {
        case FieldType::Character: {
            QByteArray text = fieldBytes(from, *c.from);
            if (&fromCp_ != &toCp_)
                text = toCp_.encode(fromCp_.decode(text.constData(), int(text.size())));
            if (!writeTextBytes(to, *c.to, text))
                faults << QStringLiteral("%1 was cut to the crash record's %2 characters").arg(name).arg(c.to->length);
            return;
        }
        case FieldType::Numeric:
        case FieldType::Float: {
            try {
                dbf::codec::writeNumber(to, *c.to, dbf::codec::readNumber(from, *c.from));
            } catch (const dbf::DbfError&) {
                writeBlank(to, *c.to);
                faults << QStringLiteral("%1 does not fit the crash record's field and was left blank").arg(name);
            }
            return;
        }
        default:
            std::memcpy(to + c.to->offset, from + c.from->offset, size_t(std::min(c.from->length, c.to->length)));
            return;
        }
    }

private:
    const dbf::CodePage& fromCp_;
    const dbf::CodePage& toCp_;
};

const FieldDef* fieldOf(const dbf::TableFile& t, const QString& name)
{
    const int i = t.fieldIndex(name.toStdString());
    return i < 0 ? nullptr : &t.fields()[size_t(i)];
}

// Work fields into crash fields of the same name and type; fields without a namesake are
// dropped on one side and stay empty on the other.
std::vector<FieldCopy> byName(const dbf::TableFile& work, const dbf::TableFile& crash, const Copier& copier)
{
    std::vector<FieldCopy> plan;
    for (const FieldDef& to : crash.fields()) {
        const FieldDef* from = fieldOf(work, QString::fromStdString(to.name));
        if (!from || from->type != to.type)
            continue;
        if (to.type != FieldType::Character && to.type != FieldType::Numeric && to.type != FieldType::Date)
            continue;
        plan.push_back(copier.plan(from, &to));
    }
    return plan;
}

// The second form's unit moves into the fields of `target` (the crash table or the work table
// itself); `unitA` the unit-3 moves, `unitB` those of unit 4.
struct SecondFormPlan {
    std::vector<FieldCopy> unitA, unitB, unitBBlank;
};

SecondFormPlan secondFormPlan(const dbf::TableFile& work, const dbf::TableFile& target, const Copier& copier)
{
    SecondFormPlan p;
    for (const SecondFormField& f : secondFormFields()) {
        const FieldDef* to = fieldOf(target, f.target);
        if (!to)
            continue;
        FieldCopy blank;
        blank.to = to;
        if (!f.unitB) {
            const FieldDef* from = fieldOf(work, f.source);
            if (from && from->type == to->type)
                p.unitA.push_back(copier.plan(from, to));
            continue;
        }
        p.unitBBlank.push_back(blank);
        if (f.source.isEmpty()) {
            FieldCopy fixed = blank;
            fixed.fixed = f.fixed.toLatin1();
            p.unitB.push_back(fixed);
        } else if (const FieldDef* from = fieldOf(work, f.source); from && from->type == to->type) {
            p.unitB.push_back(copier.plan(from, to));
        }
    }
    return p;
}

// Appends to the shared crash table a record at a time, holding its append lock over a few
// records at once: others wait for it a few milliseconds at most, and the import does not pay
// for taking it again for every form.
class SharedAppends {
public:
    explicit SharedAppends(dbf::TableFile& table) : table_(table) {}
    ~SharedAppends() { release(); }

    void append(const char* record)
    {
        if (held_ == 0 && !table_.lockHeader())
            throw dbf::DbfError(dbf::DbfError::Kind::InUse, table_.displayName(),
                                "the table is in use by another user; the record was not added");
        if (held_ == 0)
            held_ = 1;
        table_.appendRecord(record);
        if (++appended_ % kRecordsPerLock == 0)
            release();
    }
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

const char* const kDayNames[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};

class Run {
public:
    Run(ImportResult& result, const CrashImport::Progress& progress) : r_(result), progress_(progress) {}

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

    void fault(int line, const QString& reason) { faults_[line] << reason; }
    void faults(int line, const QStringList& reasons)
    {
        if (!reasons.isEmpty())
            faults_[line] << reasons;
    }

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

} // namespace

QString ImportResult::notice() const
{
    switch (outcome) {
    case Outcome::MissingFile:
    case Outcome::LayoutRefused:
    case Outcome::WorkTableInUse:
        return failure;
    case Outcome::Failed:
    case Outcome::Cancelled:
        return failure + QLatin1Char(' ') + appendedSoFar(*this);
    case Outcome::Done:
        break;
    }
    QString text = QStringLiteral("OH-1 records have been appended: %1 read, %2 and %3 appended.")
                       .arg(counted(linesRead, "line", "lines"), counted(firstForms, "first form", "first forms"),
                            counted(secondForms, "second form", "second forms"));
    if (!malformed.empty()) {
        QStringList numbers;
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
    return text;
}

CrashImport::CrashImport(const data::Globals& globals) : globals_(globals) {}

ImportResult CrashImport::run(const QString& fileName, const ImportRanges& ranges)
{
    ImportResult result;
    Run run(result, progress_);
    const QString typed = fileName.trimmed();

    // 1. the crash file
    const QString source = typed.isEmpty() ? QString() : data::paths::toFileSystem(typed);
    if (typed.isEmpty() || !QFileInfo(source).isFile()) {
        result.outcome = ImportResult::Outcome::MissingFile;
        result.failure = QStringLiteral("File %1 does not exist").arg(typed);
        return result;
    }

    // 2. the column layout
    std::optional<CrashFileLayout> layout;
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
        crash = dbf::TableFile::open(crashPath.toStdString(), dbf::OpenMode::Shared);
        if (crash->readOnly())
            throw dbf::DbfError(dbf::DbfError::Kind::ReadOnly, crash->displayName(), crash->readOnlyReason());
    } catch (const dbf::DbfError& e) {
        run.fail(QStringLiteral("The crash table could not be opened for the import (%1).").arg(QString::fromStdString(e.what())));
        frame::logError(kLogKind, result.failure);
        return result;
    }

    // 4. the work table, made afresh and held exclusively
    const QString workPath = data::paths::toFileSystem(data::paths::dataPath(globals_, QStringLiteral("impoh1.dbf")));
    std::unique_ptr<dbf::TableFile> work;
    try {
        dbf::TableFile::drop(workPath.toStdString());
        dbf::TableFile::create(workPath.toStdString(), layout->workFields());
        work = dbf::TableFile::open(workPath.toStdString(), dbf::OpenMode::Exclusive);
    } catch (const dbf::DbfError& e) {
        if (e.kind() == dbf::DbfError::Kind::InUse || QFileInfo::exists(workPath)) {
            result.outcome = ImportResult::Outcome::WorkTableInUse;
            result.failure = QStringLiteral("The import work table impoh1 is in use: another user is importing "
                                            "crash records. Try again when that import has finished.");
        } else {
            run.fail(QStringLiteral("The import work table could not be made (%1).").arg(QString::fromStdString(e.what())));
            frame::logError(kLogKind, result.failure);
        }
        return result;
    }
    if (work->readOnly()) {
        run.fail(QStringLiteral("The import work table cannot be written (%1).").arg(QString::fromStdString(work->readOnlyReason())));
        return result;
    }

    const dbf::CodePage& workCp = work->codePage();
    auto workField = [&work](const char* name) -> const FieldDef& { return *fieldOf(*work, QString::fromLatin1(name)); };
    const FieldDef& impdate = workField("impdate");
    const FieldDef& impday = workField("impday");
    const FieldDef& oh1date = workField("oh1date");
    const FieldDef& hpreccnt = workField("hpreccnt");
    const FieldDef& oh1day = workField("oh1day");
    const FieldDef& route = workField("route");
    const FieldDef& route1 = workField("route1");
    const FieldDef& route2 = workField("route2");
    const FieldDef& roadname = workField("roadname");
    std::vector<const FieldDef*> trimmed;
    for (const char* name : {"reportno", "roadname", "city", "distref"})
        trimmed.push_back(&workField(name));
    std::vector<const FieldDef*> thirdUnit, fourthUnit;
    for (const QString& name : thirdUnitColumns())
        thirdUnit.push_back(fieldOf(*work, name));
    for (const QString& name : fourthUnitColumns())
        fourthUnit.push_back(fieldOf(*work, name));
    std::vector<const FieldDef*> numberColumns, dateColumns;
    for (const LayoutColumn& c : layout->columns()) {
        if (c.type == FieldType::Numeric)
            numberColumns.push_back(fieldOf(*work, c.name));
        else if (c.type == FieldType::Date)
            dateColumns.push_back(fieldOf(*work, c.name));
    }
    const Copier workToWork(workCp, workCp);

    // 5. every line into the work table
    CrashFileLines lines(source);
    if (!lines.open()) {
        run.fail(QStringLiteral("The crash file %1 could not be read (%2).").arg(QDir::toNativeSeparators(typed), lines.errorString()));
        frame::logError(kLogKind, result.failure);
        return result;
    }
    const int lineWidth = layout->lineWidth();
    const QByteArray blankWork = work->blankRecord();
    std::vector<int> lineOf;          // work record number - 1 -> line of the file
    std::vector<uint8_t> moreUnits;   // the line carries a third or fourth unit
    std::vector<uint8_t> fourth;      // ... a fourth
    QByteArray line;
    QByteArray rec;
    if (!run.report(CrashImport::Stage::Reading, 0, lines.size()))
        return result;
    try {
        while (lines.next(line)) {
            const int lineNo = lines.lineNumber();
            ++result.linesRead;
            rec = blankWork;
            char* p = rec.data();
            std::memcpy(p + 1, line.constData(), size_t(std::min<qsizetype>(line.size(), lineWidth)));
            if (line.size() < lineWidth)
                run.fault(lineNo, QStringLiteral("it has %1 of the layout's %2 characters; the columns past its end are blank")
                                      .arg(line.size()).arg(lineWidth));
            else if (line.size() > lineWidth)
                run.fault(lineNo, QStringLiteral("it has %1 characters, more than the layout's %2; the rest was passed over")
                                      .arg(line.size()).arg(lineWidth));
            for (const FieldDef* f : numberColumns) {
                const QByteArray text = fieldBytes(p, *f);
                if (isBlank(text.constData(), f->length))
                    continue;
                const auto n = strictNumber(text);
                try {
                    if (!n)
                        throw dbf::DbfError(dbf::DbfError::Kind::Invalid, {}, "not a number");
                    dbf::codec::writeNumber(p, *f, n);
                } catch (const dbf::DbfError&) {
                    writeBlank(p, *f);
                    run.fault(lineNo, QStringLiteral("%1 holds \"%2\", which is not a number; it was left blank")
                                          .arg(QString::fromStdString(f->name).toLower(),
                                               workCp.decode(text.constData(), int(text.size())).trimmed()));
                }
            }
            for (const FieldDef* f : dateColumns) {
                const QByteArray text = fieldBytes(p, *f);
                if (isBlank(text.constData(), f->length))
                    continue;
                const QDate d = QDate::fromString(QString::fromLatin1(text), QStringLiteral("yyyyMMdd"));
                if (d.isValid()) {
                    dbf::codec::writeDate(p, *f, d);
                } else {
                    writeBlank(p, *f);
                    run.fault(lineNo, QStringLiteral("%1 holds \"%2\", which is not a date; it was left empty")
                                          .arg(QString::fromStdString(f->name).toLower(), QString::fromLatin1(text).trimmed()));
                }
            }

            // The crash date from MMDDYYYY; what is not a date gives an empty date.
            const QByteArray dateText = fieldBytes(p, impdate);
            QDate date;
            bool digits = true;
            for (char c : dateText)
                digits = digits && c >= '0' && c <= '9';
            if (digits)
                date = QDate(dateText.mid(4, 4).toInt(), dateText.mid(0, 2).toInt(), dateText.mid(2, 2).toInt());
            if (!date.isValid()) {
                date = QDate();
                run.fault(lineNo, isBlank(dateText.constData(), 8)
                                      ? QStringLiteral("it has no crash date; the crash date was left empty")
                                      : QStringLiteral("its crash date \"%1\" is not a date (MMDDYYYY); the crash date "
                                                       "was left empty").arg(QString::fromLatin1(dateText).trimmed()));
            }
            dbf::codec::writeDate(p, oh1date, date);
            dbf::codec::writeNumber(p, hpreccnt, dbf::Decimal::fromInt(1));
            const QByteArray dayText = fieldBytes(p, impday).trimmed();
            if (dayText.size() == 1 && dayText[0] >= '1' && dayText[0] <= '7')
                writeTextBytes(p, oh1day, kDayNames[dayText[0] - '1']);
            else if (date.isValid())
                writeTextBytes(p, oh1day, kDayNames[date.dayOfWeek() % 7]);
            for (const FieldDef* f : trimmed)
                leftTrim(p, *f);
            QStringList faults;
            const FieldDef& routeFrom = isBlank(p + route1.offset, route1.length) ? route2 : route1;
            workToWork.copy(workToWork.plan(&routeFrom, &route), p, p, faults);
            if (isBlank(p + roadname.offset, roadname.length))
                workToWork.copy(workToWork.plan(&route, &roadname), p, p, faults);
            run.faults(lineNo, faults);

            bool third = false, fourthUnitSet = false;
            for (const FieldDef* f : thirdUnit)
                third = third || holdsSomething(p, *f);
            for (const FieldDef* f : fourthUnit)
                fourthUnitSet = fourthUnitSet || holdsSomething(p, *f);
            work->appendRecord(p);
            lineOf.push_back(lineNo);
            moreUnits.push_back(third || fourthUnitSet);
            fourth.push_back(fourthUnitSet);
            if ((result.linesRead & 255) == 0 && !run.report(CrashImport::Stage::Reading, lines.position(), lines.size()))
                return result;
        }
    } catch (const dbf::DbfError& e) {
        run.fail(QStringLiteral("The import work table could not be written (%1).").arg(QString::fromStdString(e.what())));
        frame::logError(kLogKind, result.failure);
        return result;
    }
    if (lines.failed()) {
        run.fail(QStringLiteral("The crash file %1 could not be read to its end (%2).")
                     .arg(QDir::toNativeSeparators(typed), lines.errorString()));
        frame::logError(kLogKind, result.failure);
        return result;
    }

    // 6. the first forms, then the second forms, appended one at a time
    const Copier workToCrash(workCp, crash->codePage());
    const std::vector<FieldCopy> copyByName = byName(*work, *crash, workToCrash);
    const SecondFormPlan crashSecond = secondFormPlan(*work, *crash, workToCrash);
    const SecondFormPlan workSecond = secondFormPlan(*work, *work, workToWork);
    const FieldDef* crashForm = fieldOf(*crash, QStringLiteral("hpreccnt"));
    std::vector<const FieldDef*> padded;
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
    auto inside = [&](const char* w) {
        const QString name = workCp.decode(w + roadname.offset, roadname.length);
        return ranges.inside(name, dbf::codec::readDate(w, oh1date));
    };
    SharedAppends appends(*crash);
    try {
        for (int64_t i = 0; i < workCount; ++i) {
            if ((i & 255) == 0) {
                appends.release(); // never held while the progress window takes the user's clicks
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
                ++result.firstForms;
            }
        }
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
                if (!moreUnits[size_t(i)]) {
                    dbf::codec::setDeleted(w, true);
                    work->writeRecord(uint32_t(i + 1), w);
                    continue;
                }
                const bool inRange = inside(w);
                QStringList faults;
                if (inRange) {
                    out = crashBlank;
                    for (const FieldCopy& c : copyByName)
                        workToCrash.copy(c, w, out.data(), faults);
                    if (crashForm)
                        dbf::codec::writeNumber(out.data(), *crashForm, dbf::Decimal::fromInt(2));
                    for (const FieldCopy& c : crashSecond.unitA)
                        workToCrash.copy(c, w, out.data(), faults);
                    for (const FieldCopy& c : fourth[size_t(i)] ? crashSecond.unitB : crashSecond.unitBBlank)
                        workToCrash.copy(c, w, out.data(), faults);
                    padCodes(out.data());
                }
                QStringList workFaults; // told once, by the crash record's copy
                QByteArray moved = rec;
                dbf::codec::writeNumber(moved.data(), hpreccnt, dbf::Decimal::fromInt(2));
                for (const FieldCopy& c : workSecond.unitA)
                    workToWork.copy(c, w, moved.data(), workFaults);
                for (const FieldCopy& c : fourth[size_t(i)] ? workSecond.unitB : workSecond.unitBBlank)
                    workToWork.copy(c, w, moved.data(), workFaults);
                work->writeRecord(uint32_t(i + 1), moved.constData());
                if (inRange) {
                    run.faults(lineOf[size_t(i)], faults);
                    appends.append(out.constData());
                    ++result.secondForms;
                }
            }
        }
    } catch (const dbf::DbfError& e) {
        run.fail(QStringLiteral("Appending to the crash table failed (%1).").arg(QString::fromStdString(e.what())));
    }
    appends.release();

    // 7. the two-digit codes of every crash record, rewritten only where they change
    if (result.outcome == ImportResult::Outcome::Done && !padded.empty()) {
        try {
            const uint32_t count = crash->recordCount();
            QByteArray now(crash->header().recordLength, Qt::Uninitialized);
            for (uint32_t r = 1; r <= count; ++r) {
                crash->readRecord(r, now.data());
                if (padCodes(now.data())) {
                    if (!crash->lockRecord(r, lockWaitMs_)) {
                        ++result.lockedRecords;
                    } else {
                        // Read again under the lock: another user may have changed it meanwhile.
                        crash->readRecord(r, now.data());
                        if (padCodes(now.data())) {
                            crash->writeRecord(r, now.constData());
                            ++result.codesRewritten;
                        }
                        crash->unlockRecord(r);
                    }
                }
                if ((r & 1023) == 0 && !run.report(CrashImport::Stage::Codes, r, count))
                    break;
            }
        } catch (const dbf::DbfError& e) {
            run.fail(QStringLiteral("Rewriting the crash codes with leading zeros failed (%1).").arg(QString::fromStdString(e.what())));
        }
    }
    crash->flush();

    run.finishFaults();
    const QString fileShown = QDir::toNativeSeparators(typed);
    for (const MalformedLine& m : result.malformed)
        frame::logError(kLogKind, QStringLiteral("%1, line %2: %3").arg(fileShown).arg(m.line).arg(m.reason));
    if (!result.succeeded())
        frame::logError(kLogKind, result.notice());
    return result;
}

} // namespace crashes
