#include "report/layout.h"

#include <algorithm>

namespace report {

QSizeF PageSetup::sizeMm() const
{
    const QSizeF portrait = QPageSize::size(size, QPageSize::Millimeter);
    if (orientation == QPageLayout::Landscape)
        return portrait.transposed();
    return portrait;
}

std::vector<const Element*> Layout::detailColumns() const
{
    std::vector<const Element*> columns;
    for (const Element& e : detail.elements)
        if (e.kind == ElementKind::Field)
            columns.push_back(&e);
    std::stable_sort(columns.begin(), columns.end(), [](const Element* a, const Element* b) {
        if (a->y + a->h <= b->y)  // a whole row above b
            return true;
        if (b->y + b->h <= a->y)
            return false;
        return a->x < b->x;
    });
    return columns;
}

namespace {

bool readsName(const std::shared_ptr<const data::Expression>& e, const QString& name)
{
    if (!e)
        return false;
    const QStringList names = e->names();
    return names.contains(name, Qt::CaseInsensitive);
}

bool bandReads(const Band& band, const QString& name)
{
    return readsName(band.printWhen, name) ||
           std::any_of(band.elements.begin(), band.elements.end(), [&](const Element& e) {
               return readsName(e.expression, name) || readsName(e.printWhen, name);
           });
}

} // namespace

bool Layout::readsPageTotal() const
{
    for (const Band* b : {&titleBand, &pageHeader, &detail, &summary, &pageFooter})
        if (bandReads(*b, kPageTotal))
            return true;
    for (const Group& g : groups)
        if (bandReads(g.header, kPageTotal) || bandReads(g.footer, kPageTotal))
            return true;
    for (const RelatedBand& r : related)
        if (bandReads(r.header, kPageTotal) || bandReads(r.detail, kPageTotal) || bandReads(r.footer, kPageTotal))
            return true;
    for (const Variable& v : variables)
        if (readsName(v.expression, kPageTotal))
            return true;
    return false;
}

bool Layout::pageTotalShapesPages() const
{
    auto shapes = [](const Band& band) {
        if (readsName(band.printWhen, kPageTotal))
            return true;
        return std::any_of(band.elements.begin(), band.elements.end(), [](const Element& e) {
            return readsName(e.printWhen, kPageTotal) || (e.stretch && readsName(e.expression, kPageTotal));
        });
    };
    for (const Band* b : {&titleBand, &pageHeader, &detail, &summary, &pageFooter})
        if (shapes(*b))
            return true;
    for (const Group& g : groups)
        if (readsName(g.expression, kPageTotal) || shapes(g.header) || shapes(g.footer))
            return true;
    for (const RelatedBand& r : related)
        if (readsName(r.key, kPageTotal) || shapes(r.header) || shapes(r.detail) || shapes(r.footer))
            return true;
    return std::any_of(variables.begin(), variables.end(),
                       [](const Variable& v) { return readsName(v.expression, kPageTotal); });
}

} // namespace report
