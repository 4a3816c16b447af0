#pragma once
// Temporary tables: a unique name created exclusively in the data folder, removed with its
// memo and index files when the owner goes out of scope, on every path out of a run.

#include "dbf/field.h"

#include <QString>

namespace data {

class Globals;

class TempTable {
public:
    // Creates an empty table with `fields` under a fresh name ("_" + 7 characters + ".dbf")
    // in `folder` (a file-system path). Throws dbf::DbfError when it cannot.
    TempTable(const QString& folder, const dbf::FieldList& fields);
    // Reserves a fresh name in `folder` without creating the table (for copies written by
    // another routine); the file, if created, is still removed by the destructor.
    explicit TempTable(const QString& folder);
    ~TempTable();
    TempTable(const TempTable&) = delete;
    TempTable& operator=(const TempTable&) = delete;

    const QString& path() const { return path_; }   // file-system path of the .dbf
    QString name() const;                           // file name without extension
    // Removes the files now (the destructor then does nothing).
    void remove();

private:
    QString path_;
};

} // namespace data
