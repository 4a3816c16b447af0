#pragma once
// The buttons of the record navigation bar `navbar1`: Add (Store while editing), Edit (Revert
// while editing), Delete, Browse, and First, Previous, Next and Last, with a line that tells
// the mode and the position. The bar's state and operations live in RecordNavigation; this
// widget only shows them and reports clicks.

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace forms {

class RecordNavigation;

class NavBar : public QWidget {
    Q_OBJECT
public:
    explicit NavBar(RecordNavigation& navigation, QWidget* parent = nullptr);

    QPushButton* addButton() const { return add_; }
    QPushButton* editButton() const { return edit_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* browseButton() const { return browse_; }
    QPushButton* topButton() const { return top_; }
    QPushButton* previousButton() const { return previous_; }
    QPushButton* nextButton() const { return next_; }
    QPushButton* endButton() const { return end_; }

    // Enables the buttons and sets the captions to match the bar's flags.
    void refresh();

    QSize minimumSizeHint() const override;

signals:
    void addClicked();
    void editClicked();
    void deleteClicked();
    void browseClicked();
    void moveClicked(const QString& direction);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int buttonsWidth() const;
    // The status line stands right of the buttons when the bar is wide enough, else under them.
    void placeStatus(int width);

    RecordNavigation& navigation_;
    QHBoxLayout* buttonRow_ = nullptr;
    QPushButton* add_;
    QPushButton* edit_;
    QPushButton* delete_;
    QPushButton* browse_;
    QPushButton* top_;
    QPushButton* previous_;
    QPushButton* next_;
    QPushButton* end_;
    QLabel* status_;
};

} // namespace forms
