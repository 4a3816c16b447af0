#include "crashes/crash_work_record.h"

#include "crashes/crash_file_layout.h"
#include "crashes/second_form.h"

#include "dbf/dbf_error.h"
#include "dbf/field_codec.h"

#include <QDate>

#include <cstring>
#include <optional>

namespace crashes {

using dbf::FieldDef;
using dbf::FieldType;

namespace {

const char* const kDayNames[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};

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

void leftTrim(char* record, const FieldDef& f)
{
    const QByteArray text = fieldBytes(record, f);
    qsizetype b = 0;
    while (b < text.size() && text[b] == ' ')
        ++b;
    if (b > 0)
        writeTextBytes(record, f, text.mid(b));
}

QString nameOf(const FieldDef& f) { return QString::fromStdString(f.name).toLower(); }

} // namespace

WorkRecordBuilder::WorkRecordBuilder(const dbf::TableFile& work, const CrashFileLayout& layout)
    : cp_(work.codePage()), lineWidth_(layout.lineWidth()), copier_(work.codePage(), work.codePage())
{
    // The layout was checked for every one of these.
    auto field = [&work](const QString& name) { return fieldOf(work, name); };
    impdate_ = field(QStringLiteral("impdate"));
    impday_ = field(QStringLiteral("impday"));
    oh1date_ = field(QStringLiteral("oh1date"));
    hpreccnt_ = field(QStringLiteral("hpreccnt"));
    oh1day_ = field(QStringLiteral("oh1day"));
    route_ = field(QStringLiteral("route"));
    route1_ = field(QStringLiteral("route1"));
    route2_ = field(QStringLiteral("route2"));
    roadname_ = field(QStringLiteral("roadname"));
    for (const char* name : {"reportno", "roadname", "city", "distref"})
        trimmed_.push_back(field(QString::fromLatin1(name)));
    for (const QString& name : thirdUnitColumns())
        thirdUnit_.push_back(field(name));
    for (const QString& name : fourthUnitColumns())
        fourthUnit_.push_back(field(name));
    for (const LayoutColumn& c : layout.columns()) {
        if (c.type == FieldType::Numeric)
            numbers_.push_back(field(c.name));
        else if (c.type == FieldType::Date)
            dates_.push_back(field(c.name));
    }
}

WorkRecordBuilder::Units WorkRecordBuilder::build(const QByteArray& line, char* p, QStringList& faults) const
{
    std::memcpy(p + 1, line.constData(), size_t(std::min<qsizetype>(line.size(), lineWidth_)));
    if (line.size() < lineWidth_)
        faults << QStringLiteral("it has %1 of the layout's %2 characters; the columns past its end are blank")
                      .arg(line.size()).arg(lineWidth_);
    else if (line.size() > lineWidth_)
        faults << QStringLiteral("it has %1 characters, more than the layout's %2; the rest was passed over")
                      .arg(line.size()).arg(lineWidth_);

    for (const FieldDef* f : numbers_) {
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
            faults << QStringLiteral("%1 holds \"%2\", which is not a number; it was left blank")
                          .arg(nameOf(*f), cp_.decode(text.constData(), int(text.size())).trimmed());
        }
    }
    for (const FieldDef* f : dates_) {
        const QByteArray text = fieldBytes(p, *f);
        if (isBlank(text.constData(), f->length))
            continue;
        const QDate d = QDate::fromString(QString::fromLatin1(text), QStringLiteral("yyyyMMdd"));
        if (d.isValid()) {
            dbf::codec::writeDate(p, *f, d);
        } else {
            writeBlank(p, *f);
            faults << QStringLiteral("%1 holds \"%2\", which is not a date; it was left empty")
                          .arg(nameOf(*f), QString::fromLatin1(text).trimmed());
        }
    }

    // The crash date from MMDDYYYY; what is not a date gives an empty date.
    const QByteArray dateText = fieldBytes(p, *impdate_);
    QDate date;
    bool digits = true;
    for (char c : dateText)
        digits = digits && c >= '0' && c <= '9';
    if (digits)
        date = QDate(dateText.mid(4, 4).toInt(), dateText.mid(0, 2).toInt(), dateText.mid(2, 2).toInt());
    if (!date.isValid()) {
        date = QDate();
        faults << (isBlank(dateText.constData(), int(dateText.size()))
                       ? QStringLiteral("it has no crash date; the crash date was left empty")
                       : QStringLiteral("its crash date \"%1\" is not a date (MMDDYYYY); the crash date was left empty")
                             .arg(QString::fromLatin1(dateText).trimmed()));
    }
    dbf::codec::writeDate(p, *oh1date_, date);
    dbf::codec::writeNumber(p, *hpreccnt_, dbf::Decimal::fromInt(1));
    const QByteArray dayText = fieldBytes(p, *impday_).trimmed();
    if (dayText.size() == 1 && dayText[0] >= '1' && dayText[0] <= '7')
        writeTextBytes(p, *oh1day_, kDayNames[dayText[0] - '1']);
    else if (date.isValid())
        writeTextBytes(p, *oh1day_, kDayNames[date.dayOfWeek() % 7]);
    for (const FieldDef* f : trimmed_)
        leftTrim(p, *f);
    const FieldDef* routeFrom = isBlank(p + route1_->offset, route1_->length) ? route2_ : route1_;
    copier_.copy(copier_.plan(routeFrom, route_), p, p, faults);
    if (isBlank(p + roadname_->offset, roadname_->length))
        copier_.copy(copier_.plan(route_, roadname_), p, p, faults);

    Units units;
    for (const FieldDef* f : thirdUnit_)
        units.third = units.third || holdsSomething(p, *f);
    for (const FieldDef* f : fourthUnit_)
        units.fourth = units.fourth || holdsSomething(p, *f);
    return units;
}

} // namespace crashes
