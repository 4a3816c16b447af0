#include "data/temp_table.h"

#include "dbf/dbf_error.h"
#include "dbf/table_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace data {

namespace {

constexpr int kAttempts = 100;

// The table, its memo and index files, and the marker that holds a name for a copy.
const char* const kCompanions[] = {"dbf", "fpt", "dbt", "cdx", "idx", "mdx", "ntx", "tmp"};

std::function<QString()>& nameSource()
{
    static std::function<QString()> source;
    return source;
}

QString freshStem()
{
    if (nameSource())
        return nameSource()();
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString s = QStringLiteral("_");
    for (int i = 0; i < 7; ++i)
        s += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(36)]);
    return s;
}

// Files of `folder` that belong to the table `stem`: the table, its memo and index files, any case.
QStringList filesOf(const QString& folder, const QString& stem)
{
    QStringList out;
    const QDir dir(folder);
    for (const QFileInfo& fi : dir.entryInfoList(QDir::Files | QDir::Hidden)) {
        if (fi.completeBaseName().compare(stem, Qt::CaseInsensitive) != 0)
            continue;
        for (const char* ext : kCompanions)
            if (fi.suffix().compare(QLatin1String(ext), Qt::CaseInsensitive) == 0)
                out << fi.absoluteFilePath();
    }
    return out;
}

bool nameFree(const QString& folder, const QString& stem)
{
    return filesOf(folder, stem).isEmpty();
}

void requireFolder(const QString& folder)
{
    if (!QFileInfo(folder).isDir())
        throw dbf::DbfError(dbf::DbfError::Kind::Io, folder.toStdString(),
                            "the folder for a temporary table does not exist");
}

} // namespace

TempTable::TempTable(const QString& folder, const dbf::FieldList& fields)
{
    requireFolder(folder);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const QString stem = freshStem();
        if (!nameFree(folder, stem))
            continue;
        const QString path = QDir(folder).absoluteFilePath(stem + QStringLiteral(".dbf"));
        try {
            // Created with O_EXCL: of two runs that draw the same name, only one gets it.
            dbf::TableFile::create(std::filesystem::path(path.toStdString()), fields);
        } catch (const dbf::DbfError&) {
            if (!nameFree(folder, stem))
                continue; // someone else took the name just now; their files stay theirs
            throw;
        }
        path_ = path;
        return;
    }
    throw dbf::DbfError(dbf::DbfError::Kind::Io, folder.toStdString(), "no free name for a temporary table");
}

TempTable::TempTable(const QString& folder)
{
    requireFolder(folder);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const QString stem = freshStem();
        if (!nameFree(folder, stem))
            continue;
        // The marker is created exclusively: of two runs that draw the same name, one holds it
        // and the other draws again, so neither removes what the other writes.
        QFile marker(QDir(folder).absoluteFilePath(stem + QStringLiteral(".tmp")));
        if (!marker.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (!nameFree(folder, stem))
                continue;
            throw dbf::DbfError(dbf::DbfError::Kind::Io, marker.fileName().toStdString(),
                                "cannot hold a name for a temporary table: " + marker.errorString().toStdString());
        }
        marker.close();
        path_ = QDir(folder).absoluteFilePath(stem + QStringLiteral(".dbf"));
        return;
    }
    throw dbf::DbfError(dbf::DbfError::Kind::Io, folder.toStdString(), "no free name for a temporary table");
}

void TempTable::setNameSource(std::function<QString()> source)
{
    nameSource() = std::move(source);
}

TempTable::~TempTable()
{
    remove();
}

QString TempTable::name() const
{
    return QFileInfo(path_).completeBaseName();
}

void TempTable::remove()
{
    if (path_.isEmpty())
        return;
    const QFileInfo fi(path_);
    for (const QString& f : filesOf(fi.absolutePath(), fi.completeBaseName()))
        QFile::remove(f);
    path_.clear();
}

} // namespace data
