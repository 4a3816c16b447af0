#include "frame/data_folder_setup.h"

#include "data/cursor.h"
#include "data/data_error.h"
#include "data/index_tags.h"
#include "dbf/dbf_error.h"
#include "dbf/table_file.h"
#include "frame/data_folder_seed_file.h"

#include <QDir>
#include <QFileInfo>

namespace frame {

namespace {

QString tableFileName(const QString& name) { return name.toLower() + QStringLiteral(".dbf"); }

} // namespace

QString DataFolderReport::message() const
{
    if (problems.isEmpty())
        return {};
    return QStringLiteral("The data folder %1 could not be fully prepared:\n").arg(QDir::toNativeSeparators(folder)) +
           problems.join(u'\n');
}

DataFolderSetup::DataFolderSetup(QString resourcesFolder) : resources_(std::move(resourcesFolder)) {}

bool DataFolderSetup::tableExists(const QString& folder, const QString& name)
{
    return !QDir(folder).entryList({tableFileName(name)}, QDir::Files | QDir::Hidden).isEmpty();
}

DataFolderReport DataFolderSetup::createMissingTables(const QString& folder,
                                                      const std::vector<data::TableSchema>& schemas) const
{
    DataFolderReport report;
    report.folder = QDir(folder).absolutePath();
    if (!QDir().mkpath(report.folder)) {
        report.problems << QStringLiteral("The folder cannot be made.");
        return report;
    }

    for (const data::TableSchema& schema : schemas) {
        if (schema.ownedElsewhere || tableExists(report.folder, schema.name))
            continue;

        // Rows first: a seed that cannot be read leaves the table uncreated rather than empty.
        std::vector<SeedRecord> records;
        if (!schema.seedFile.isEmpty()) {
            const QString seedPath = resources_.isEmpty() ? QString() : QDir(resources_).filePath(schema.seedFile);
            if (seedPath.isEmpty() || !QFileInfo::exists(seedPath)) {
                report.problems << QStringLiteral("Table %1 was not created: its seed file %2 was not found.")
                                       .arg(schema.name, schema.seedFile);
                continue;
            }
            try {
                records = convertSeedRows(readSeedFile(seedPath), schema.fields, schema.seedFile);
            } catch (const SeedError& e) {
                report.problems << QStringLiteral("Table %1 was not created: %2").arg(schema.name, QString::fromUtf8(e.what()));
                continue;
            }
        }

        const QString path = QDir(report.folder).filePath(tableFileName(schema.name));
        try {
            // The structural index carries the declared orders as tags, so the other programs
            // of the family find their orders in the tables this program makes.
            dbf::CreateOptions options;
            options.indexTags = data::indexTagsOf(schema);
            dbf::TableFile::create(path.toStdString(), schema.fields, options);
        } catch (const data::DataError& e) {
            report.problems << QStringLiteral("Table %1 was not created: %2").arg(schema.name, QString::fromUtf8(e.what()));
            continue;
        } catch (const dbf::DbfError& e) {
            // Another user may have made it meanwhile.
            if (!tableExists(report.folder, schema.name))
                report.problems << QStringLiteral("Table %1 was not created: %2").arg(schema.name, QString::fromUtf8(e.what()));
            continue;
        }

        try {
            if (!records.empty()) {
                data::Cursor cursor(schema.name, path, &schema, /*exclusive=*/true);
                for (const SeedRecord& record : records) {
                    cursor.appendBlank();
                    for (const auto& [field, value] : record)
                        cursor.setValue(field, value);
                }
            }
            report.created << schema.name;
        } catch (const std::exception& e) {
            try {
                dbf::TableFile::drop(path.toStdString());
            } catch (const std::exception&) {
            }
            report.problems << QStringLiteral("Table %1 was not created: its seed file %2 does not fit it: %3")
                                   .arg(schema.name, schema.seedFile, QString::fromUtf8(e.what()));
        }
    }
    return report;
}

} // namespace frame
