#pragma once
// A file written under a temporary name beside its target and renamed over the target only
// when complete: readers see the old file or the new one, never a part, and a failed write
// leaves no half file behind (the temporary is removed when this object goes out of scope).

#include <QString>

namespace report {

class ReplacingFile {
public:
    // `what` names the kind of file in messages ("PDF file", "spreadsheet"); `suffix` ends the
    // temporary name (".pdf", ".xlsx"). Throws ReportError(Output) when the target's folder
    // is missing or no file can be created in it.
    ReplacingFile(const QString& target, const QString& what, const QString& suffix);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    const QString& tempPath() const { return temp_; }
    const QString& target() const { return target_; }
    // Renames the temporary over the target, with the permissions a new file would get.
    // Throws ReportError(Output) when it cannot.
    void commit();

private:
    QString target_;
    QString what_;
    QString temp_;
};

} // namespace report
