/*
 * Copies fields between the raw records of two DBF tables whose layouts may differ. copiesByName
 * and secondFormCopies pair fields up once and have Copier::plan choose the method for each pair;
 * Copier::copy then carries out one pair on actual record buffers and adds what it had to cut or
 * blank to a list of faults. The plans point into the tables' field lists, so both tables must
 * outlive them.
 */
#include "crashes/crash_field_copy.h"

#include "crashes/second_form.h"

#include "dbf/dbf_error.h"
#include "dbf/field_codec.h"

#include <cstring>

namespace crashes {

using dbf::FieldDef;
using dbf::FieldType;

QByteArray fieldBytes(const char* record, const FieldDef& f)
{
    return QByteArray(record + f.offset, f.length);
}

// Only spaces count as blank, so a zero byte makes this false. A length of 0 gives true.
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

bool writeTextBytes(char* record, const FieldDef& f, QByteArray text)
{
    // Padding is dropped before measuring, so "MAIN ST" followed by three spaces still fits a
    // field of 7. Text that is really too long is cut and written all the same, and false tells
    // the caller so.
    while (!text.isEmpty() && text.back() == ' ')
        text.chop(1);
    const bool fits = text.size() <= f.length;
    writeBlank(record, f);
    std::memcpy(record + f.offset, text.constData(), size_t(std::min<qsizetype>(text.size(), f.length)));
    return fits;
}

FieldCopy Copier::plan(const FieldDef* from, const FieldDef* to) const
{
    FieldCopy c;
    c.from = from;
    c.to = to;
    // Raw bytes may be copied only where both fields have the same shape and, for text, share one
    // code page object. The objects are compared by address, so two equal ones merely take the
    // longer way through decoding.
    c.bytes = from->type == to->type && from->length == to->length && from->decimals == to->decimals
        && (from->type != FieldType::Character || &fromCp_ == &toCp_);
    return c;
}

void Copier::copy(const FieldCopy& c, const char* from, char* to, QStringList& faults) const
{
    // Without a source the target gets its fixed text or blanks; an empty fixed text also leaves
    // only spaces.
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
        // Encoding can change the number of bytes, so the text is converted first and measured
        // against the field afterwards.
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
            // A failure in reading or writing the number ends here; the field is blanked so that
            // no old or half-written digits remain.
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

const FieldDef* fieldOf(const dbf::TableFile& t, const QString& name)
{
    // Gives null for a missing field. Otherwise the pointer leads into the table's own list.
    const int i = t.fieldIndex(name.toStdString());
    return i < 0 ? nullptr : &t.fields()[size_t(i)];
}

std::vector<FieldCopy> copiesByName(const dbf::TableFile& from, const dbf::TableFile& to, const Copier& copier)
{
    std::vector<FieldCopy> plan;
    for (const FieldDef& target : to.fields()) {
        const FieldDef* source = fieldOf(from, QString::fromStdString(target.name));
        if (!source || source->type != target.type)
            continue;
        // Other types are passed over, memo fields among them: what they hold is a block number
        // that has meaning only beside their own memo file.
        if (target.type != FieldType::Character && target.type != FieldType::Numeric && target.type != FieldType::Date)
            continue;
        plan.push_back(copier.plan(source, &target));
    }
    return plan;
}

SecondFormCopies secondFormCopies(const dbf::TableFile& work, const dbf::TableFile& target, const Copier& copier)
{
    SecondFormCopies p;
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
        // Every unit B target is listed for blanking, even one whose source is missing or of
        // another type and so gets no entry in unitB. Having no source, these entries make copy()
        // write spaces.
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

} // namespace crashes
