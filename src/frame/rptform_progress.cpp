#include "frame/rptform_progress.h"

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
        dialog_->setCancelButton(nullptr);
        dialog_->setMinimumDuration(700);
        dialog_->setWindowModality(Qt::WindowModal);
    }
    // Both stages run from 0 to 1000 so the window does not jump between them.
    dialog_->setLabelText(stage);
    dialog_->setMaximum(1000);
    dialog_->setValue(int(done * 1000 / total));
}

std::function<void(int64_t, int64_t)> ReportProgress::records()
{
    return [this](int64_t done, int64_t total) { show(QStringLiteral("Reading records..."), done, total); };
}

std::function<void(int, int)> ReportProgress::pages()
{
    return [this](int done, int total) { show(QStringLiteral("Writing pages..."), done, total); };
}

} // namespace frame
