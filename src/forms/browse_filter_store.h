#pragma once
// The browse filter store Dfilter: for each table that has a browse/filter dialog, one row
// with the filter condition and the controlling order that the dialog left on it.
//
// The store lives in the current folder as "Dfilter.dbf" and is never created, emptied or
// deleted here: a write finds no file and does nothing. A row is appended the first time a
// table's name is written and rewritten afterwards. The condition is kept whole: a condition
// that does not fit the store's filter field is refused, never cut, and the row stays as it was.
// A stored condition is read back only through the restricted expression language, so a
// damaged or foreign row can never run anything; it is refused with a message instead.

#include "data/table_schema.h"

#include <QString>
#include <optional>

namespace data { class Cursor; struct EvalContext; }

namespace forms {

// The store's table `dfilter`. It lives in the current folder and this program never creates
// it, so it stays out of the catalogue (whose tables a first start creates); the store opens
// it by path and takes its order TABLE1 from here.
data::TableSchema filterStoreSchema();

class BrowseFilterStore {
public:
    struct Row {
        QString filter;   // trailing blanks removed; empty: no filter
        QString order;    // trailing blanks removed; empty (or "Record#" in the file): record order
    };
    struct Result {
        enum class Outcome { NoStore, Written, Applied, Failed };
        Outcome outcome = Outcome::NoStore;
        QString message;  // for the status notice when Failed
        bool failed() const { return outcome == Outcome::Failed; }
    };

    // The store in `folder` (when empty, the current folder at the time of each call).
    explicit BrowseFilterStore(QString folder = {});

    // File-system path of the store, found without regard to case; empty when there is none.
    QString locate() const;
    bool exists() const { return !locate().isEmpty(); }

    // Writes the row `tableName` ("Rdmast", "Oh1"): `filter` is the condition text, `order`
    // the controlling tag (empty: record order).
    Result write(const QString& tableName, const QString& filter, const QString& order) const;
    // Writes the filter and order in force on `table`, under its alias in proper case.
    Result writeFor(data::Cursor& table) const;

    // The row `tableName`; nullopt when the store or the row is missing. Failed reads give
    // nullopt with `problem` set.
    std::optional<Row> read(const QString& tableName, QString* problem = nullptr) const;

    // Puts the stored order and filter of `tableName` on `table` (a missing row: record order
    // and no filter). A tag the table does not know, or a condition the language refuses,
    // leaves the table in record order without a filter and reports Failed.
    Result applyTo(data::Cursor& table, const QString& tableName, const data::EvalContext& context) const;

private:
    QString folder_;
};

} // namespace forms
