#pragma once
// Temporary tables: a unique name created exclusively in the data folder, removed with its
// memo and index files when the owner goes out of scope, on every path out of a run.

#include "dbf/field.h"

#include <QString>

#include <functional>

namespace data {

class Globals;

class TempTable {
public:
    // Creates an empty table with `fields` under a fresh name ("_" + 7 characters + ".dbf")
    // in `folder` (a file-system path). Throws dbf::DbfError when it cannot.
    TempTable(const QString& folder, const dbf::FieldList& fields);
    // Holds a fresh name in `folder` for a table another routine writes (a copy): the name is
    // held by a marker file `<name>.tmp` created exclusively, which other runs respect; the
    // table, once written, goes with the marker when the owner goes out of scope.
    explicit TempTable(const QString& folder);
    ~TempTable();
    TempTable(const TempTable&) = delete;
    TempTable& operator=(const TempTable&) = delete;

    const QString& path() const { return path_; }   // file-system path of the .dbf
    QString name() const;                           // file name without extension
    // Removes the files now (the destructor then does nothing).
    void remove();

    // Where fresh names come from; tests give their own to make two runs draw the same name.
    // An empty function puts back the random names.
    static void setNameSource(std::function<QString()> source);

private:
    QString path_;
};

} // namespace data
