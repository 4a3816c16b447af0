#include "data/change_buffer.h"

#include "data/field_value.h"

#include <QStringList>
#include <algorithm>
#include <cstring>

namespace data {

PendingRecord* ChangeBuffer::find(int64_t r)
{
    auto it = records_.find(r);
    return it == records_.end() ? nullptr : &it->second;
}

const PendingRecord* ChangeBuffer::find(int64_t r) const
{
    auto it = records_.find(r);
    return it == records_.end() ? nullptr : &it->second;
}

PendingRecord& ChangeBuffer::add(int64_t r, PendingRecord p)
{
    touch();
    const bool isNew = p.isNew;
    PendingRecord& out = records_.emplace(r, std::move(p)).first->second;
    if (isNew)
        newRecords_.push_back(r);
    return out;
}

void ChangeBuffer::erase(int64_t r)
{
    if (records_.erase(r))
        touch();
}

std::vector<int64_t> ChangeBuffer::numbers() const
{
    std::vector<int64_t> out;
    out.reserve(records_.size());
    for (const auto& [r, p] : records_)
        out.push_back(r);
    return out;
}

void ChangeBuffer::forgetNew(int64_t r)
{
    newRecords_.erase(std::remove(newRecords_.begin(), newRecords_.end(), r), newRecords_.end());
}

QByteArray ChangeBuffer::merged(const QByteArray& now, const PendingRecord& p, const dbf::FieldList& fields)
{
    QByteArray out = now;
    if (p.current[0] != p.original[0])
        out[0] = p.current[0];
    for (const dbf::FieldDef& f : fields) {
        if (fieldvalue::isMemo(f))
            continue;
        if (std::memcmp(p.current.constData() + f.offset, p.original.constData() + f.offset, size_t(f.length)) != 0)
            std::memcpy(out.data() + f.offset, p.current.constData() + f.offset, size_t(f.length));
    }
    return out;
}

QString ChangeBuffer::describeChanges(const QByteArray& a, const QByteArray& b, const dbf::FieldList& fields)
{
    QStringList names;
    if (a.size() > 0 && b.size() > 0 && a[0] != b[0])
        names << QStringLiteral("deletion mark");
    for (const dbf::FieldDef& f : fields)
        if (f.offset + f.length <= a.size() && f.offset + f.length <= b.size()
            && std::memcmp(a.constData() + f.offset, b.constData() + f.offset, size_t(f.length)) != 0)
            names << QString::fromStdString(f.name).toLower();
    return names.join(QStringLiteral(", "));
}

} // namespace data
