#pragma once
// The crash entry screen's hold on the browse filter store: while the store is open in the
// screen's set, every activation and redraw puts the order and filter that the browse dialog
// last left on the crash table (the row "Oh1") back on it. A store without that row means
// record order and no filter. The store is held open from the screen's loading when its file
// exists, read-only, so that the browse dialog can still write it; each re-application reads
// the row afresh and sees what the dialog wrote.

#include <QString>

namespace data { class Cursor; struct EvalContext; }

namespace crashes {

class StoredFilterHook {
public:
    // The store in `folder` (empty: the current folder).
    explicit StoredFilterHook(QString folder = {});

    // Holds the store open when its file exists; answers whether it is open.
    bool open();
    void close() { open_ = false; }
    bool isOpen() const { return open_; }

    // The store's order and filter for the crash table, put on `crashes` when they differ
    // from what it carries; the record position is left where it is. Nothing while the store
    // is not open. Answers whether the table's order or filter changed. A row the language
    // refuses leaves record order without a filter, and its message goes into `problem` once
    // (left empty otherwise, and for a failure already reported).
    bool reapply(data::Cursor& crashes, const data::EvalContext& context, QString* problem = nullptr);

    // The store's row name for the crash table.
    inline static const QString kRowName = QStringLiteral("Oh1");

private:
    QString folder_;
    bool open_ = false;
    QString lastFailure_;
};

} // namespace crashes
