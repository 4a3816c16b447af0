#pragma once
// A data folder with the crash table for the import tests, the shipped column layout, and a
// builder of crash file lines that sets named columns and leaves the rest blank.

#include "crash_screen_fixture.h"

#include "crashes/crash_file_layout.h"
#include "crashes/crash_import.h"
#include "frame/error_log.h"

#include "data/index_tags.h"
#include "support/damaged_index.h"

#include <QMap>

namespace crashes::test {

inline QString shippedLayoutPath()
{
    return QStringLiteral(ROADOFFICE_SOURCE_DIR "/resources/crashes/impoh1.layout");
}

// One line of the state's file: the named columns as given (text left-aligned, numbers
// right-aligned in their width), every other column blank.
class CrashLine {
public:
    CrashLine& set(const char* column, const QString& value)
    {
        values_[QString::fromLatin1(column)] = value;
        return *this;
    }
    QByteArray bytes(const CrashFileLayout& layout) const
    {
        QByteArray out;
        for (const LayoutColumn& c : layout.columns()) {
            const QString v = values_.value(c.name);
            const QString cell = c.type == dbf::FieldType::Numeric ? v.rightJustified(c.width, QLatin1Char(' '), true)
                                                                   : v.leftJustified(c.width, QLatin1Char(' '), true);
            out += dbf::CodePage::windows1252().encode(cell);
        }
        return out;
    }

private:
    QMap<QString, QString> values_;
};

class CrashImportFixture : public CrashScreenFixture {
protected:
    void SetUp() override
    {
        CrashScreenFixture::SetUp();
        layout_ = CrashFileLayout::load(shippedLayoutPath());
        log_ = std::make_unique<frame::ErrorLog>(QDir(folder()).filePath(QStringLiteral("errorlog.txt")));
        frame::ErrorLog::install(log_.get());
    }
    void TearDown() override
    {
        frame::ErrorLog::install(nullptr);
        CrashScreenFixture::TearDown();
    }

    const CrashFileLayout& layout() const { return layout_; }
    // The crash table made again with its structural index, one tag of which can take no change.
    void indexCrashTableWithADamagedTag(const char* tag) const
    {
        const std::string table = tablePath(QStringLiteral("oh1")).toStdString();
        dbf::TableFile::drop(table);
        dbf::CreateOptions options;
        options.indexTags = data::indexTagsOf(crashSchema());
        dbf::TableFile::create(table, crashSchema().fields, options);
        testsupport::damageIndexTag(QDir(folder()).filePath(QStringLiteral("oh1.cdx")), tag);
    }
    // A crash file of these lines (raw lines are written as they are), joined by `ending`.
    QString writeFile(const QList<QByteArray>& lines, const QByteArray& ending = "\r\n",
                      const QString& name = QStringLiteral("crashes.txt")) const
    {
        const QString path = QDir(folder()).filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        for (const QByteArray& l : lines)
            f.write(l + ending);
        return path;
    }
    QByteArray line(const CrashLine& l) const { return l.bytes(layout_); }

    ImportResult import(const QString& file, const ImportRanges& ranges = {}, CrashImport::Progress progress = {})
    {
        CrashImport run(globals());
        run.setLayoutFile(shippedLayoutPath());
        run.setRecordLockWait(50);
        if (progress)
            run.setProgress(std::move(progress));
        return run.run(file, ranges);
    }
    QStringList logged() const
    {
        QStringList out;
        for (const frame::ErrorLogEntry& e : log_->entries())
            out << e.message;
        return out;
    }
    // Every record of the crash table, in file order, as field -> value.
    std::vector<QMap<QString, data::Value>> crashRecords() const
    {
        std::vector<QMap<QString, data::Value>> out;
        auto c = openCursor(QStringLiteral("oh1"));
        for (int64_t r = 1; r <= c->recordCount(); ++r) {
            c->go(r);
            QMap<QString, data::Value> rec;
            for (int i = 0; i < int(c->fields().size()); ++i)
                rec[QString::fromStdString(c->fields()[size_t(i)].name).toLower()] = c->value(i);
            out.push_back(rec);
        }
        return out;
    }

private:
    CrashFileLayout layout_;
    std::unique_ptr<frame::ErrorLog> log_;
};

} // namespace crashes::test
