#pragma once
// Progress of a long report run in a progress window, which appears only when the run takes
// a while, and never under the offscreen platform of the tests (nobody could see it there).
// Its Cancel button stops the run: the next progress step throws ReportError(Cancelled).

#include <QPointer>
#include <QString>
#include <functional>

class QProgressDialog;
class QWidget;

namespace frame {

class ReportProgress {
public:
    ReportProgress(QWidget* parent, const QString& label);
    ~ReportProgress();
    ReportProgress(const ReportProgress&) = delete;
    ReportProgress& operator=(const ReportProgress&) = delete;

    // Told the records read so far, under the stage's caption.
    std::function<void(int64_t, int64_t)> records(const QString& stage = QStringLiteral("Reading records..."));

private:
    void show(const QString& stage, int64_t done, int64_t total);

    QWidget* parent_;
    QString label_;
    QPointer<QProgressDialog> dialog_;
    bool enabled_;
};

} // namespace frame
