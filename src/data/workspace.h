#pragma once
// A set of open tables: aliases to cursors, the selected alias, and the per-set settings
// (exact comparison, hiding of deleted records, positioning past the end after a failed seek).
// The program has one shared set; the crash entry and System Variables screens own theirs.

#include "data/cursor.h"

#include <QString>
#include <QStringList>
#include <map>
#include <memory>

namespace data {

class Globals;

struct TableDeclaration {
    QString alias;
    QString file;        // as the screen declares it: a file name, maybe with a folder
    QString order;       // initial order tag, empty for natural order
    QString filter;      // initial filter expression, empty for none
    bool exclusive = false;
    bool readOnly = false;
};

class Workspace {
public:
    explicit Workspace(Globals& globals);
    ~Workspace();

    Globals& globals() const;

    // Opens a declared table. The data-folder rule maps `decl.file` to the data folder named
    // by the globals cfsysdrv and cfi (see paths.h); the schema comes from the TableCatalog.
    // Throws dbf::DbfError when the file cannot be opened, DataError when the alias is taken.
    Cursor& open(const TableDeclaration& decl);
    // Opens an explicit file-system path under an alias (tests, temporary tables).
    Cursor& openPath(const QString& alias, const QString& path, bool exclusive = false, bool readOnly = false);
    void close(const QString& alias);
    void closeAll();

    // Tables shared by the screens of a set: a screen takes a table for its life with use()
    // (opened by the declaration when the set lacks it) and gives it back with unuse(); a
    // table opened by use() is closed when the last screen that uses it gives it back, so a
    // screen never closes a table another open screen still works on. A table the set held
    // before any use() is left open, as whoever opened it expects.
    Cursor& use(const TableDeclaration& decl);
    void unuse(const QString& alias);
    int users(const QString& alias) const;
    bool isOpen(const QString& alias) const;
    // nullptr when not open; aliases compared without regard to case.
    Cursor* find(const QString& alias) const;
    Cursor& cursor(const QString& alias) const; // throws DataError(UnknownName)
    QStringList aliases() const;

    // The selected table ("current work area").
    void select(const QString& alias);
    QString selected() const;
    Cursor* selectedCursor() const;

    // Per-set settings.
    bool exact() const;
    void setExact(bool on);
    bool hideDeleted() const;           // on from start-up; applies to every cursor of the set
    void setHideDeleted(bool on);
    bool nearOnFailedSeek() const;      // off: a failed seek goes past the end
    void setNearOnFailedSeek(bool on);

    // An evaluation context over this set, with `alias` (or the selected table) as the
    // cursor for plain field names.
    EvalContext context(const QString& alias = {}) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace data
