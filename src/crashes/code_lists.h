#pragma once
// The rows of the code lists `oh1opt`, read once per screen and kept by box, so that each
// picker lists its own box without filtering a table shared by its neighbours. Rows keep the
// order in which they are stored; deleted rows are left out.

#include <QHash>
#include <QString>
#include <QVector>
#include <optional>

namespace data { class Cursor; }

namespace crashes {

struct CodeRow {
    int box = 0;
    QString option;       // the code as stored, trailing blanks removed ("1", "01")
    QString description;
};

class CodeLists {
public:
    // Every row the cursor shows, in record order (its order and filter are left as found,
    // and its position returns to where it was).
    static CodeLists read(data::Cursor& codes);
    // For tests and fixtures.
    void add(CodeRow row);

    // The rows of one box; every row of every box when `box` is empty.
    QVector<CodeRow> rows(std::optional<int> box) const;
    // The description of a code in a box, empty when the box lacks the code.
    QString describe(int box, const QString& option) const;
    bool isEmpty() const { return all_.isEmpty(); }

private:
    QVector<CodeRow> all_;
    QHash<int, QVector<int>> byBox_;  // indexes into all_
};

} // namespace crashes
