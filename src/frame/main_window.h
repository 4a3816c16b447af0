#pragma once
// The main window. Start-up creates it bare (the product's title, the status bar showing the
// notices) so that `getmain` can dress it; the application object then builds the shell on
// it: the main menu nrxhv9_main with the navigation menu nrxhv9_go, the standard and
// navigation toolbars and the start form, with the new/open dialog and the report picker as
// pages over the start form. A menu entry for a top-level screen is enabled only
// when that screen is registered.

#include <QMainWindow>
#include <map>

class QAction;
class QMenu;
class QStackedWidget;

namespace data { class Globals; }

namespace frame {

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(data::Globals& globals, QWidget* parent = nullptr);
    ~MainWindow() override;

    void buildShell();
    bool shellBuilt() const { return built_; }

    QAction* screenAction(const QString& id) const;
    const std::map<QString, QAction*>& screenActions() const { return screenActions_; }

    // Opens a registered top-level screen; an error while opening goes to the error log.
    void openScreen(const QString& id);
    // zcallhelpid through the help window.
    void showHelpTopic(int topic);
    void showAbout();
    void showErrorLog();
    void setAccessPassword();

    // The new/open dialog or the report picker, inside the window over the start form.
    void showPage(QWidget* page);
    void showStartPage();
    QWidget* newOpenDialog() const { return newOpen_; }
    QWidget* reportPicker() const { return reportPicker_; }
    QWidget* startForm() const { return startForm_; }

protected:
    // Exit asks every open screen first; on a Cancel, or a screen that keeps itself open,
    // the program and every screen stay as they were.
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildToolbars();
    void updateNavigation();

    data::Globals& globals_;
    bool built_ = false;
    std::map<QString, QAction*> screenActions_;
    QStackedWidget* pages_ = nullptr;
    QWidget* startForm_ = nullptr;
    QWidget* newOpen_ = nullptr;
    QWidget* reportPicker_ = nullptr;
    QAction* startPage_ = nullptr;
    QAction* help_ = nullptr;
    QAction* exit_ = nullptr;
    QAction* navFirst_ = nullptr;
    QAction* navPrevious_ = nullptr;
    QAction* navNext_ = nullptr;
    QAction* navLast_ = nullptr;
};

} // namespace frame
