#include "report/document.h"

#include <algorithm>

namespace report {

QString Document::pageText(int page) const
{
    if (page < 0 || page >= pageCount())
        return {};
    std::vector<const PageItem*> texts;
    for (const PageItem& item : pages[size_t(page)].items)
        if (item.kind == PageItem::Kind::Text)
            texts.push_back(&item);
    std::stable_sort(texts.begin(), texts.end(), [](const PageItem* a, const PageItem* b) {
        if (a->rect.top() != b->rect.top())
            return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    QStringList lines;
    for (const PageItem* t : texts)
        lines << t->text;
    return lines.join(QLatin1Char('\n'));
}

} // namespace report
