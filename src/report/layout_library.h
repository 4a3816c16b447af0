#pragma once
// The named report layouts: one file "<name>.json" per layout in the layout folder, found by
// name without regard to case (the screens pass "Oh1sel" for the layout "oh1sel").

#include "report/layout.h"

#include <QString>
#include <memory>

namespace report {

class LayoutLibrary {
public:
    // The extension of layout files, with its point.
    static QString extension() { return QStringLiteral(".json"); }

    // The program's layout folder: $ROADOFFICE_REPORTS when set, else the shipped "reports"
    // folder (data::shipped), else the place beside the executable where it would be.
    static QString defaultFolder();
    // The library the screens use; its folder is defaultFolder() unless set.
    static LayoutLibrary& instance();

    explicit LayoutLibrary(QString folder = {});
    const QString& folder() const { return folder_; }
    void setFolder(const QString& folder) { folder_ = folder; }

    // The file of a layout given by its name (surrounding blanks removed), or by a file name
    // with the layout extension; empty when there is none.
    QString filePath(const QString& nameOrFile) const;
    // The layout file name as the spreadsheet output is told it: the name in capitals with
    // the layout extension ("FILESTAT.json").
    static QString fileNameFor(const QString& name);

    // Reads a layout. Throws ReportError(LayoutNotFound) when there is no such layout and
    // ReportError(BadLayout) when it cannot be run.
    std::shared_ptr<const Layout> load(const QString& nameOrFile) const;

private:
    QString folder_;
};

} // namespace report
