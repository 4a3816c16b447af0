#include "frame/help_viewer.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QVBoxLayout>

namespace frame {

HelpViewer::HelpViewer(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("helpviewer"));
    setWindowTitle(QStringLiteral("Help"));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("lstTopics"));
    text_ = new QTextBrowser(this);
    text_->setObjectName(QStringLiteral("txtTopic"));
    auto* split = new QSplitter(this);
    split->addWidget(list_);
    split->addWidget(text_);
    split->setStretchFactor(1, 3);
    connect(list_, &QListWidget::currentRowChanged, this, &HelpViewer::showRow);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split, 1);
    layout->addWidget(buttons);
    resize(720, 480);
}

void HelpViewer::showTopics(int requested, const std::vector<HelpTopic>& topics)
{
    topics_ = topics;
    list_->blockSignals(true);
    list_->clear();
    int row = -1;
    for (size_t i = 0; i < topics_.size(); ++i) {
        list_->addItem(topics_[i].title);
        if (topics_[i].id == requested && row < 0)
            row = static_cast<int>(i);
    }
    list_->blockSignals(false);
    if (row >= 0) {
        list_->setCurrentRow(row);
        showRow(row);
    } else {
        list_->setCurrentRow(-1);
        text_->setPlainText(QStringLiteral("There is no help for topic %1.").arg(requested));
    }
}

void HelpViewer::showRow(int row)
{
    if (row < 0 || row >= static_cast<int>(topics_.size()))
        return;
    const HelpTopic& t = topics_[static_cast<size_t>(row)];
    // The title as a heading above the text; the text itself stays plain, whatever it holds.
    text_->clear();
    QTextCursor cursor(text_->document());
    QTextCharFormat heading;
    heading.setFontWeight(QFont::Bold);
    heading.setFontPointSize(text_->font().pointSizeF() * 1.3);
    cursor.insertText(t.title, heading);
    cursor.insertBlock();
    cursor.insertBlock();
    cursor.insertText(t.text, QTextCharFormat());
}

QString HelpViewer::shownText() const { return text_->toPlainText(); }

} // namespace frame
