#pragma once
// The help window: the topics of the help table on the left, the chosen topic's text on the
// right.

#include "frame/help_topics.h"

#include <QDialog>

class QListWidget;
class QTextBrowser;

namespace frame {

class HelpViewer : public QDialog {
    Q_OBJECT
public:
    explicit HelpViewer(QWidget* parent = nullptr);

    // Lists `topics` and shows the one numbered `requested` (or says there is none).
    void showTopics(int requested, const std::vector<HelpTopic>& topics);
    QString shownText() const;

private:
    void showRow(int row);

    std::vector<HelpTopic> topics_;
    QListWidget* list_ = nullptr;
    QTextBrowser* text_ = nullptr;
};

} // namespace frame
