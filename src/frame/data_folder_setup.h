#pragma once
// A new data folder: on a first start the program makes the folder and creates in it every
// table of the catalogue that it lacks, empty, or filled from the table's seed file when
// the table ships with rows (data_folder_seed_file.h). Tables already there are left alone.
// A table whose seed cannot be read or does not fit is not created (never half-filled), and
// the report says why. Tables that another product owns (TableSchema::ownedElsewhere) are
// never created here.

#include "data/table_schema.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace frame {

struct DataFolderReport {
    QString folder;           // file-system path of the data folder
    QStringList created;      // tables created, by name
    QStringList problems;     // one clear sentence each

    bool ok() const { return problems.isEmpty(); }
    // One message for the user; empty when all went well.
    QString message() const;
};

class DataFolderSetup {
public:
    // `resourcesFolder`: where the seed files are (data_folder_resources.h).
    explicit DataFolderSetup(QString resourcesFolder);

    // `folder` is a file-system path; it is made when missing.
    DataFolderReport createMissingTables(const QString& folder, const std::vector<data::TableSchema>& schemas) const;

    // Whether `folder` holds the table `name` (".dbf" added, case ignored).
    static bool tableExists(const QString& folder, const QString& name);

private:
    QString resources_;
};

} // namespace frame
