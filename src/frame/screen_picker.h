#pragma once
// The new/open dialog `app_newopen` and the report picker `app_reportpicker`: the screens, or
// the reports, graphs and listings, that the subsystems declared in the screen registry,
// group by group as the menus show them. Both are pages inside the main window, over the
// start form; choosing one opens it as its menu entry does, Close goes back to the start form.
// An entry whose screen is not built yet is listed but cannot be chosen.

#include <QWidget>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace frame {

class ScreenPicker : public QWidget {
    Q_OBJECT
public:
    enum class Offers { Screens, Reports };

    explicit ScreenPicker(Offers offers, QWidget* parent = nullptr);

    // Lists the registry's entries anew (the list is filled when the page is shown).
    void refill();
    QTreeWidget* list() const { return list_; }
    QPushButton* openButton() const { return open_; }

signals:
    void openRequested(const QString& id);
    void closeRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void openCurrent();
    void updateButtons();

    Offers offers_;
    QTreeWidget* list_ = nullptr;
    QPushButton* open_ = nullptr;
};

inline constexpr const char* kNewOpenDialog = "app_newopen";
inline constexpr const char* kReportPicker = "app_reportpicker";

} // namespace frame
