#pragma once
// The error log viewer: every entry of the error log with its time and kind, newest first.

#include <QDialog>

class QTableWidget;

namespace frame {

class ErrorLog;

class ErrorLogViewer : public QDialog {
    Q_OBJECT
public:
    explicit ErrorLogViewer(const ErrorLog* log, QWidget* parent = nullptr);

    void reload();
    int entryCount() const;

private:
    const ErrorLog* log_;
    QTableWidget* table_ = nullptr;
};

} // namespace frame
