#include "crashes/code_lists.h"

#include "data/cursor.h"

namespace crashes {

CodeLists CodeLists::read(data::Cursor& codes)
{
    CodeLists lists;
    const QString order = codes.order();
    const int64_t at = codes.recno();
    const bool wasEof = codes.eof();
    codes.setOrder(QString());
    const int box = codes.fieldIndex(QStringLiteral("box"));
    const int option = codes.fieldIndex(QStringLiteral("option"));
    const int desc = codes.fieldIndex(QStringLiteral("desc"));
    for (codes.goTop(); !codes.eof(); codes.skip()) {
        CodeRow row;
        const auto n = codes.value(box).asNumber().rescaled(0);
        row.box = n ? int(n->units()) : 0;
        row.option = codes.value(option).asText().trimmed();
        row.description = desc >= 0 ? codes.value(desc).asText().trimmed() : QString();
        lists.add(row);
    }
    codes.setOrder(order);
    if (wasEof) {
        codes.goBottom();
        codes.skip();
    } else {
        codes.go(at);
    }
    return lists;
}

void CodeLists::add(CodeRow row)
{
    byBox_[row.box].push_back(int(all_.size()));
    all_.push_back(std::move(row));
}

QVector<CodeRow> CodeLists::rows(std::optional<int> box) const
{
    if (!box)
        return all_;
    QVector<CodeRow> out;
    for (int i : byBox_.value(*box))
        out.push_back(all_[i]);
    return out;
}

QString CodeLists::describe(int box, const QString& option) const
{
    const QString code = option.trimmed();
    for (int i : byBox_.value(box)) {
        if (all_[i].option == code)
            return all_[i].description;
    }
    return {};
}

} // namespace crashes
