/*
 * Gives each report test its own temporary folder, runtime and layout library, and tears them down
 * again. SetUp builds that environment before a test opens tables, so a derived SetUp has to run
 * the base one first. The open helpers write a .dbf file, open it through the workspace and return
 * its cursor, which layOut joins with a JSON layout to get a laid-out document. Tests then check
 * the document itself, or write it to a PDF and read the text back.
 */
#pragma once
// What the report engine's tests share: one application object (the PDF writer and the
// painter need fonts), a scratch data folder with a runtime pointing at it, a small road table
// and a township table to relate to it, layouts written as text into a folder of their own,
// and readers of written PDF and spreadsheet files through the peers on this machine
// (pdfinfo, pdftotext, Debian's python3 with openpyxl).

#include "data/cursor.h"
#include "data/globals.h"
#include "data/paths.h"
#include "data/runtime.h"
#include "data/table_catalog.h"
#include "data/workspace.h"
#include "dbf/field.h"
#include "dbf/table_file.h"
#include "report/layout_library.h"
#include "report/layout_reader.h"
#include "report/paginator.h"
#include "report/pdf_output.h"
#include "support/pdf_text.h"
#include "support/values.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Sits in the global namespace, as QString does, so that gtest finds it by argument-dependent
// lookup and prints failed comparisons as text.
inline std::ostream& operator<<(std::ostream& os, const QString& s) { return os << s.toStdString(); }

namespace reporttest {

// Creates the application on the first call and returns the same one afterwards. An application
// object that already exists is used instead, because Qt allows only one per process.
inline QGuiApplication& application()
{
    // QGuiApplication keeps references to argc and argv, so both are static and last as long as
    // the application does.
    static int argc = 1;
    static char name[] = "report_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        app = new QGuiApplication(argc, argv);
    return *app;
}

using testsupport::dec;
using testsupport::num;
using testsupport::pdfInfo;
using testsupport::pdfText;
using testsupport::runTool;
using testsupport::txt;

// The pointers are borrowed: the strings must stay alive until openRoads has copied them into the
// table. The length is text such as 0.750, so no floating-point rounding comes in before it is
// stored.
struct Road {
    const char* route;
    const char* name;
    const char* twp;
    const char* length; // miles
};

// The cells of the first sheet of an .xlsx, one row per line, cells joined by '|', as
// openpyxl reads them (numbers as Python prints them, dates as ISO dates).
inline QStringList xlsxRows(const QString& path)
{
    // The first line printed is the sheet's title, so row data starts at index 1 of the result.
    // Numbers get the prefix n: to tell them from text: the number 12 gives n:12, the text 12
    // stays 12. bool is tested before int because Python counts True as an int.
    const QString script = QStringLiteral(
        "import sys, openpyxl, datetime\n"
        "wb = openpyxl.load_workbook(sys.argv[1])\n"
        "ws = wb.worksheets[0]\n"
        "def cell(v):\n"
        "    if v is None: return ''\n"
        "    if isinstance(v, datetime.datetime): return v.date().isoformat()\n"
        "    if isinstance(v, bool): return 'TRUE' if v else 'FALSE'\n"
        "    if isinstance(v, (int, float)): return ('n:' + repr(v))\n"
        "    return str(v)\n"
        "print(ws.title)\n"
        "for row in ws.iter_rows(values_only=True):\n"
        "    print('|'.join(cell(v) for v in row))\n");
    int rc = 0;
    const QString out =
        runTool(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path}, &rc);
    if (rc != 0)
        return {QStringLiteral("<openpyxl failed>")};
    // Python's closing newline leaves an empty last element: Sheet, a|b and a newline split into
    // three parts, and two are kept. Empty lines inside the sheet stay.
    QStringList rows = out.split(QLatin1Char('\n'));
    while (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    return rows;
}

class ReportFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        application();
        // A fatal failure here ends SetUp, and gtest then skips the test body. TearDown still
        // runs, and library_ is still null at that point.
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("data")));
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("layouts")));
        // The catalog is a process-wide instance, while every test has a new folder that reuses
        // table names such as rdmast.dbf, so entries from an earlier test must not carry over.
        data::TableCatalog::instance().clear();
        data::Runtime::install(&runtime_);
        data::paths::setCurrentFolder(dir_.path());
        globals().set(QStringLiteral("cfsysdrv"), txt(QString()));
        globals().set(QStringLiteral("cfi"), txt(dataFolder() + QLatin1Char('/')));
        // Layout expressions can print this global, as a page header with the expression cfcompany
        // does, so tests look for this very text in the output.
        globals().set(QStringLiteral("cfcompany"), txt(QStringLiteral("Halvorn County Engineer")));
        library_ = std::make_unique<report::LayoutLibrary>(layoutFolder());
    }
    void TearDown() override
    {
        // Tables are closed while the runtime is still installed and before dir_ deletes the
        // folder they live in.
        ws().closeAll();
        data::Runtime::install(nullptr);
    }

    data::Workspace& ws() { return runtime_.shared(); }
    data::Globals& globals() { return runtime_.globals(); }
    report::LayoutLibrary& library() { return *library_; }
    QString folder() const { return dir_.path(); }
    QString dataFolder() const { return QDir(dir_.path()).filePath(QStringLiteral("data")); }
    QString layoutFolder() const { return QDir(dir_.path()).filePath(QStringLiteral("layouts")); }
    QString pathIn(const QString& name) const { return QDir(dir_.path()).filePath(name); }

    // The assertion returns from this helper only. The test is marked as failed, but its caller
    // carries on.
    void writeText(const QString& path, const QByteArray& text)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path;
        f.write(text);
    }
    void writeLayout(const QString& fileName, const QJsonObject& layout)
    {
        writeText(QDir(layoutFolder()).filePath(fileName), QJsonDocument(layout).toJson());
    }

    // rdmast: route C(6), roadname C(30), twp C(3), length N(7,3), opened D, paved L.
    data::Cursor& openRoads(const std::vector<Road>& roads, const QString& alias = QStringLiteral("rdmast"))
    {
        // The file is named after the alias, so a test can hold several road tables side by side
        // by passing different aliases.
        const QString path = QDir(dataFolder()).filePath(alias + QStringLiteral(".dbf"));
        dbf::TableFile::create(path.toStdString(),
                               {dbf::FieldDef::character("route", 6), dbf::FieldDef::character("roadname", 30),
                                dbf::FieldDef::character("twp", 3), dbf::FieldDef::numeric("length", 7, 3),
                                dbf::FieldDef::date("opened"), dbf::FieldDef::logical("paved")});
        data::Cursor& c = ws().openPath(alias, path);
        for (const Road& r : roads) {
            c.appendBlank();
            c.setValue(QStringLiteral("route"), txt(QString::fromUtf8(r.route)));
            c.setValue(QStringLiteral("roadname"), txt(QString::fromUtf8(r.name)));
            c.setValue(QStringLiteral("twp"), txt(QString::fromUtf8(r.twp)));
            c.setValue(QStringLiteral("length"), dec(r.length));
        }
        // The order is added but not made current here, unlike in openTowns.
        c.addOrder({QStringLiteral("twp"), QStringLiteral("twp + route"), false, {}});
        ws().select(alias);
        return c;
    }

    // town: unit C(3), name C(25), ordered by unit.
    data::Cursor& openTowns(const std::vector<std::pair<const char*, const char*>>& towns)
    {
        const QString path = QDir(dataFolder()).filePath(QStringLiteral("town.dbf"));
        dbf::TableFile::create(path.toStdString(),
                               {dbf::FieldDef::character("unit", 3), dbf::FieldDef::character("name", 25)});
        data::Cursor& c = ws().openPath(QStringLiteral("town"), path);
        for (const auto& [unit, name] : towns) {
            c.appendBlank();
            c.setValue(QStringLiteral("unit"), txt(QString::fromUtf8(unit)));
            c.setValue(QStringLiteral("name"), txt(QString::fromUtf8(name)));
        }
        c.addOrder({QStringLiteral("unit"), QStringLiteral("unit"), false, {}});
        // A relation names the table and an expression of the parent, not a key field of town, so
        // the table is handed over with its unit order in force. unit is as wide as the road
        // table's twp, three characters.
        c.setOrder(QStringLiteral("unit"));
        return c;
    }

    // sect: id C(4), notes M (memo), in the order given.
    data::Cursor& openNotes(const std::vector<std::pair<const char*, QString>>& rows)
    {
        const QString path = QDir(dataFolder()).filePath(QStringLiteral("sect.dbf"));
        dbf::TableFile::create(path.toStdString(), {dbf::FieldDef::character("id", 4), dbf::FieldDef::memo("notes")});
        data::Cursor& c = ws().openPath(QStringLiteral("sect"), path);
        for (const auto& [id, notes] : rows) {
            c.appendBlank();
            c.setValue(QStringLiteral("id"), txt(QString::fromUtf8(id)));
            c.setValue(QStringLiteral("notes"), txt(notes));
        }
        ws().select(QStringLiteral("sect"));
        return c;
    }

    // The JSON object is turned into text and parsed by LayoutReader, so a test's layout passes
    // through the reader instead of being built by hand.
    report::Document layOut(const QJsonObject& layoutJson, data::Cursor& cursor,
                            std::vector<report::Relation> relations = {})
    {
        const report::Layout layout =
            report::LayoutReader::read(QJsonDocument(layoutJson).toJson(), QStringLiteral("test"), layoutFolder());
        return report::Paginator::run(layout, {&ws(), &cursor, std::move(relations)});
    }

    // A PDF written as the report screens write it, by the county's engineer.
    static report::PdfOptions pdfOptions(const QString& target)
    {
        report::PdfOptions o;
        o.target = target;
        o.creator = QStringLiteral("Halvorn County Engineer");
        return o;
    }
    // Directories are left out, so the data and layouts folders do not count and a folder without
    // reports gives an empty list.
    static QStringList filesIn(const QString& dir) { return QDir(dir).entryList(QDir::Files | QDir::NoDotAndDotDot); }

    // Declared before dir_ and library_, so it is destroyed after both.
    data::Runtime runtime_;

private:
    QTemporaryDir dir_;
    std::unique_ptr<report::LayoutLibrary> library_;
};

// Small builders for layouts written by the tests.
inline QJsonObject textAt(double x, double y, const QString& text, double w = 60, double h = 5)
{
    return {{"type", "text"}, {"x", x}, {"y", y}, {"w", w}, {"h", h}, {"text", text}};
}
inline QJsonObject fieldAt(double x, double y, const QString& expr, double w = 60, double h = 5,
                           const QString& caption = {})
{
    // The caption key is left out altogether when no caption is given, rather than written as an
    // empty text.
    QJsonObject o{{"type", "field"}, {"x", x}, {"y", y}, {"w", w}, {"h", h}, {"expr", expr}};
    if (!caption.isEmpty())
        o.insert("caption", caption);
    return o;
}
inline QJsonObject band(double height, const QJsonArray& elements)
{
    return {{"height", height}, {"elements", elements}};
}

} // namespace reporttest
