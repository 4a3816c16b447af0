#include "report/element_kinds.h"

namespace report {

namespace {

bool isBuiltIn(const QString& kind)
{
    static const QStringList builtIn = {QStringLiteral("text"), QStringLiteral("field"), QStringLiteral("line"),
                                        QStringLiteral("box"), QStringLiteral("image")};
    return builtIn.contains(kind, Qt::CaseInsensitive);
}

} // namespace

ElementKinds& ElementKinds::instance()
{
    static ElementKinds kinds;
    return kinds;
}

void ElementKinds::add(const QString& kind, ElementPainter painter)
{
    if (isBuiltIn(kind) || kind.isEmpty())
        return;
    for (auto& entry : kinds_) {
        if (entry.first.compare(kind, Qt::CaseInsensitive) == 0) {
            entry.second = std::move(painter);
            return;
        }
    }
    kinds_.emplace_back(kind, std::move(painter));
}

const ElementPainter* ElementKinds::find(const QString& kind) const
{
    for (const auto& entry : kinds_)
        if (entry.first.compare(kind, Qt::CaseInsensitive) == 0)
            return &entry.second;
    return nullptr;
}

} // namespace report
