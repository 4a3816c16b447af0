#include "frame/rptform_progress.h"

#include "report/report_error.h"

#include <QGuiApplication>
#include <QProgressDialog>

namespace frame {

ReportProgress::ReportProgress(QWidget* parent, const QString& label)
    : parent_(parent), label_(label),
      enabled_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
               QGuiApplication::platformName() != QLatin1String("offscreen"))
{
}

ReportProgress::~ReportProgress()
{
    delete dialog_.data();
}

void ReportProgress::show(const QString& stage, int64_t done, int64_t total)
{
    if (!enabled_ || total <= 0)
        return;
    if (!dialog_) {
        dialog_ = new QProgressDialog(parent_);
        dialog_->setWindowTitle(label_);
        dialog_->setCancelButtonText(QStringLiteral("Cancel"));
        dialog_->setMinimumDuration(700);
        dialog_->setWindowModality(Qt::WindowModal);
    }
    // Cancel is seen at the next step of the run, which then stops where it is: the output
    // it was writing is dropped whole.
    if (dialog_->wasCanceled())
        throw report::ReportError(report::ReportError::Kind::Cancelled,
                                  QStringLiteral("The report was cancelled; no file was written."));
    // In thousandths of the run, whatever its length.
    dialog_->setLabelText(stage);
    dialog_->setMaximum(1000);
    dialog_->setValue(int(done * 1000 / total));
}

std::function<void(int64_t, int64_t)> ReportProgress::records(const QString& stage)
{
    return [this, stage](int64_t done, int64_t total) { show(stage, done, total); };
}

} // namespace frame
