#include "frame/tabexport_run.h"

#include "data/cursor.h"
#include "data/data_error.h"
#include "data/globals.h"
#include "data/paths.h"
#include "data/temp_table.h"
#include "data/text_tidy.h"
#include "data/workspace.h"
#include "dbf/dbf_error.h"
#include "dbf/table_file.h"
#include "forms/notices.h"
#include "frame/tabexport_program.h"
#include "report/report_error.h"

#include <QFileInfo>
#include <memory>

namespace frame {

namespace {

QString messageOf(const std::exception& e)
{
    if (const auto* r = dynamic_cast<const report::ReportError*>(&e))
        return r->message();
    return QString::fromStdString(e.what());
}

// Closes what the run opened and deletes the work copy, however the run ends.
class WorkCopyCleanup {
public:
    explicit WorkCopyCleanup(data::Workspace& workspace) : workspace_(workspace) {}
    ~WorkCopyCleanup() { finish(); }
    WorkCopyCleanup(const WorkCopyCleanup&) = delete;
    WorkCopyCleanup& operator=(const WorkCopyCleanup&) = delete;

    void opened(const QString& alias) { aliases_ << alias; }
    void closeSource()
    {
        closeAlias(TableExportRun::kSourceAlias);
    }
    void made(std::unique_ptr<data::TempTable> copy, const QString& shownPath)
    {
        copy_ = std::move(copy);
        shownPath_ = shownPath;
    }
    void finish()
    {
        while (!aliases_.isEmpty())
            closeAlias(aliases_.last());
        if (copy_) {
            forms::Notices::instance().show(QStringLiteral("deleting work file") + shownPath_);
            copy_->remove();
            copy_.reset();
        }
    }

private:
    void closeAlias(const QString& alias)
    {
        aliases_.removeAll(alias);
        try {
            if (workspace_.isOpen(alias))
                workspace_.close(alias);
        } catch (...) {
            // Closing never stops the clean-up of the work copy.
        }
    }

    data::Workspace& workspace_;
    QStringList aliases_;
    std::unique_ptr<data::TempTable> copy_;
    QString shownPath_;
};

} // namespace

TableExportRun::TableExportRun(data::Workspace& workspace, Exporter exporter)
    : workspace_(workspace), exporter_(std::move(exporter))
{
    if (!exporter_)
        exporter_ = [](data::Cursor& copy, const QString& name) { return tabexport(copy, name); };
}

TableExportOutcome TableExportRun::run(const QString& fileName, const std::function<void()>& remember)
{
    using Result = TableExportOutcome::Result;
    TableExportOutcome out;
    auto& notices = forms::Notices::instance();

    const QString name = data::text::withoutTrailingBlanks(fileName);
    const QString path = name.trimmed().isEmpty() ? QString() : data::paths::toFileSystem(name);
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        notices.show(QStringLiteral("Can not find that table"));
        out.result = Result::NotFound;
        return out;
    }
    if (remember)
        remember();

    WorkCopyCleanup cleanup(workspace_);
    const QString tableName = QFileInfo(path).completeBaseName();
    try {
        if (workspace_.isOpen(kSourceAlias))
            throw data::DataError(data::DataError::Kind::InUse,
                                  "the alias first is in use by another table");
        workspace_.openPath(kSourceAlias, path, false, true);
        cleanup.opened(kSourceAlias);
    } catch (const std::exception& e) {
        out.result = Result::NotReadable;
        out.error = messageOf(e);
        notices.show(QStringLiteral("Can not open that table: ") + out.error);
        return out;
    }

    try {
        const data::Globals& globals = workspace_.globals();
        const QString folder = data::paths::toFileSystem(data::paths::dataPath(globals, QString()));
        auto copy = std::make_unique<data::TempTable>(folder);
        const QString copyPath = copy->path();
        const QString copyName = copy->name();
        out.workCopy = data::paths::dataPath(globals, copyName);
        cleanup.made(std::move(copy), out.workCopy);
        // Memo and general fields stay behind; a table without them is copied whole.
        dbf::TableFile::copyWithoutMemos(std::filesystem::path(path.toStdString()),
                                         std::filesystem::path(copyPath.toStdString()));
        cleanup.closeSource();

        data::Cursor& work = workspace_.openPath(copyName, copyPath);
        cleanup.opened(copyName);
        workspace_.select(copyName);
        if (work.count() == 0) {
            notices.show(QStringLiteral("There are no records in that table"));
            out.result = Result::Empty;
            return out;
        }
        out.spreadsheet = exporter_(work, tableName);
        out.result = Result::Exported;
    } catch (const std::exception& e) {
        out.result = Result::Failed;
        out.error = messageOf(e);
    }
    return out;
}

} // namespace frame
