#include "frame/main_window.h"

#include "data/globals.h"
#include "forms/entry_screen.h"
#include "forms/key_router.h"
#include "forms/notices.h"
#include "forms/seams.h"
#include "frame/about_box.h"
#include "frame/app_shell_icon.h"
#include "frame/app_shell_menus.h"
#include "frame/app_shell_navigation.h"
#include "frame/app_shell_settings.h"
#include "frame/app_shell_start_form.h"
#include "frame/error_log.h"
#include "frame/error_log_guard.h"
#include "frame/error_log_viewer.h"
#include "frame/help_topics.h"
#include "frame/help_viewer.h"
#include "frame/password_change_dialog.h"
#include "frame/screen_picker.h"
#include "frame/screen_registry.h"
#include "frame/settings_catalog.h"
#include "frame/settings_file.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace frame {

MainWindow::MainWindow(data::Globals& globals, QWidget* parent) : QMainWindow(parent), globals_(globals)
{
    setObjectName(QStringLiteral("mainwindow"));
    setWindowTitle(QString::fromLatin1(shell::kProductTitle));
    setWindowIcon(trafficIcon());
    resize(1100, 760);
    statusBar()->setObjectName(QStringLiteral("statusbar"));
    statusBar()->setAutoFillBackground(true); // readable over a backdrop picture
    connect(&forms::Notices::instance(), &forms::Notices::shown, statusBar(),
            [this](const QString& text) { statusBar()->showMessage(text); });
}

MainWindow::~MainWindow()
{
    if (built_) {
        HelpService::instance().setDisplay({});
        forms::KeyRouter::setHelpKey({});
    }
}

QAction* MainWindow::screenAction(const QString& id) const
{
    auto it = screenActions_.find(id);
    return it == screenActions_.end() ? nullptr : it->second;
}

void MainWindow::buildShell()
{
    if (built_)
        return;
    built_ = true;
    buildMenus();
    buildToolbars();
    // The start form, and over it, inside the main window, the new/open dialog and the report
    // picker.
    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("shellPages"));
    startForm_ = new StartForm(screenActions_, globals_.text(QStringLiteral("cfcompany")), pages_);
    pages_->addWidget(startForm_);
    for (ScreenPicker::Offers offers : {ScreenPicker::Offers::Screens, ScreenPicker::Offers::Reports}) {
        auto* picker = new ScreenPicker(offers, pages_);
        pages_->addWidget(picker);
        connect(picker, &ScreenPicker::openRequested, this, [this](const QString& id) {
            showStartPage();
            openScreen(id);
        });
        connect(picker, &ScreenPicker::closeRequested, this, &MainWindow::showStartPage);
        (offers == ScreenPicker::Offers::Screens ? newOpen_ : reportPicker_) = picker;
    }
    setCentralWidget(pages_);
    HelpService::instance().setDisplay([this](int requested, const std::vector<HelpTopic>& topics) {
        auto* viewer = findChild<HelpViewer*>(QString(), Qt::FindDirectChildrenOnly);
        if (!viewer) {
            viewer = new HelpViewer(this);
            viewer->setAttribute(Qt::WA_DeleteOnClose);
        }
        viewer->showTopics(requested, topics);
        viewer->show();
        viewer->raise();
    });
    connect(qApp, &QApplication::focusChanged, this, [this] { updateNavigation(); });
    // F1 anywhere in the program shows the help topic of the screen that has the focus.
    forms::KeyRouter::ensureInstalled();
    forms::KeyRouter::setHelpKey([this](QWidget* focus) { showHelpTopic(ScreenRegistry::instance().helpTopicOf(screenIdOf(focus))); });
    updateNavigation();
    statusBar()->showMessage(QStringLiteral("Ready"));
}

void MainWindow::buildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QString::fromLatin1(shell::kMainMenu));

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("menuFile"));
    QAction* open = file->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QStringLiteral("&Open..."), this,
                                    [this] { showPage(newOpen_); });
    open->setObjectName(QStringLiteral("actNewOpen"));
    open->setShortcut(QKeySequence::Open);
    QAction* reports = file->addAction(QStringLiteral("&Reports..."), this, [this] { showPage(reportPicker_); });
    reports->setObjectName(QStringLiteral("actReportPicker"));
    file->addSeparator();
    QAction* password = file->addAction(QStringLiteral("Set Access &Password..."), this, &MainWindow::setAccessPassword);
    password->setObjectName(QStringLiteral("actSetPassword"));
    file->addSeparator();
    exit_ = file->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("E&xit"), this,
                            &QWidget::close);
    exit_->setObjectName(QStringLiteral("actExit"));
    exit_->setShortcut(QKeySequence::Quit);

    const ScreenRegistry& registry = ScreenRegistry::instance();
    for (const shell::ScreenGroup& g : shell::screenGroups()) {
        QMenu* menu = bar->addMenu(g.menuTitle);
        menu->setObjectName(QStringLiteral("menu") + g.heading.simplified().remove(u' '));
        QString usedKeys;
        for (const shell::ScreenItem& s : g.screens) {
            const ScreenEntry* entry = registry.find(s.id);
            const QString caption = entry && !entry->caption.isEmpty() ? entry->caption : s.caption;
            QAction* action = menu->addAction(shell::withAccessKey(caption, usedKeys));
            action->setObjectName(s.id);
            action->setEnabled(entry != nullptr && bool(entry->open));
            if (!action->isEnabled())
                action->setToolTip(QStringLiteral("%1 is not available in this version").arg(caption));
            const QString id = s.id;
            connect(action, &QAction::triggered, this, [this, id] { openScreen(id); });
            screenActions_[s.id] = action;
        }
    }

    QMenu* go = bar->addMenu(QStringLiteral("&Go"));
    go->setObjectName(QString::fromLatin1(shell::kGoMenu));
    startPage_ = go->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("&Start Page"), this, [this] {
        showStartPage();
        showNormal();
        raise();
        activateWindow();
    });
    startPage_->setObjectName(QStringLiteral("actStartPage"));
    go->addSeparator();
    auto navigate = [this](void (RecordNavigation::*step)()) {
        return [this, step] {
            if (RecordNavigation* nav = findRecordNavigation(QApplication::activeWindow()))
                (nav->*step)();
        };
    };
    navFirst_ = go->addAction(style()->standardIcon(QStyle::SP_MediaSkipBackward), QStringLiteral("&First Record"),
                              this, navigate(&RecordNavigation::goFirst));
    navPrevious_ = go->addAction(style()->standardIcon(QStyle::SP_MediaSeekBackward), QStringLiteral("&Previous Record"),
                                 this, navigate(&RecordNavigation::goPrevious));
    navNext_ = go->addAction(style()->standardIcon(QStyle::SP_MediaSeekForward), QStringLiteral("&Next Record"), this,
                             navigate(&RecordNavigation::goNext));
    navLast_ = go->addAction(style()->standardIcon(QStyle::SP_MediaSkipForward), QStringLiteral("&Last Record"), this,
                             navigate(&RecordNavigation::goLast));
    navFirst_->setObjectName(QStringLiteral("actFirst"));
    navPrevious_->setObjectName(QStringLiteral("actPrevious"));
    navNext_->setObjectName(QStringLiteral("actNext"));
    navLast_->setObjectName(QStringLiteral("actLast"));
    connect(go, &QMenu::aboutToShow, this, &MainWindow::updateNavigation);

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("menuHelp"));
    help_ = help->addAction(style()->standardIcon(QStyle::SP_DialogHelpButton), QStringLiteral("&Help Topics"), this,
                            [this] { showHelpTopic(1); });
    help_->setObjectName(QStringLiteral("actHelp"));
    help_->setShortcut(QKeySequence::HelpContents);
    QAction* log = help->addAction(QStringLiteral("&Error Log..."), this, &MainWindow::showErrorLog);
    log->setObjectName(QStringLiteral("actErrorLog"));
    help->addSeparator();
    QAction* about = help->addAction(QStringLiteral("&About %1...").arg(QString::fromLatin1(shell::kProductTitle)), this,
                                     &MainWindow::showAbout);
    about->setObjectName(QStringLiteral("actAbout"));
}

void MainWindow::buildToolbars()
{
    QToolBar* standard = addToolBar(QStringLiteral("Standard"));
    standard->setObjectName(QString::fromLatin1(shell::kStandardToolbar));
    standard->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    standard->addAction(startPage_);
    standard->addSeparator();
    for (const QString& id : shell::toolbarScreens())
        if (QAction* a = screenAction(id))
            standard->addAction(a);
    standard->addSeparator();
    standard->addAction(help_);
    standard->addAction(exit_);
    // Help and Exit are known by their icons (their names show as tips), so both toolbars
    // fit one row on a small display.
    for (QAction* a : {help_, exit_})
        if (auto* button = qobject_cast<QToolButton*>(standard->widgetForAction(a)))
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);

    QToolBar* nav = addToolBar(QStringLiteral("Navigation"));
    nav->setObjectName(QString::fromLatin1(shell::kNavigationToolbar));
    nav->addAction(navFirst_);
    nav->addAction(navPrevious_);
    nav->addAction(navNext_);
    nav->addAction(navLast_);
}

void MainWindow::showPage(QWidget* page)
{
    if (!pages_ || !page)
        return;
    pages_->setCurrentWidget(page);
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void MainWindow::showStartPage()
{
    if (pages_)
        pages_->setCurrentWidget(startForm_);
}

void MainWindow::updateNavigation()
{
    if (!navFirst_)
        return;
    const bool can = findRecordNavigation(QApplication::activeWindow()) != nullptr;
    for (QAction* a : {navFirst_, navPrevious_, navNext_, navLast_})
        a->setEnabled(can);
}

void MainWindow::openScreen(const QString& id)
{
    const ScreenEntry* entry = ScreenRegistry::instance().find(id);
    if (!entry || !entry->open) {
        forms::Notices::instance().show(QStringLiteral("%1 is not available in this version").arg(shell::defaultCaption(id)));
        return;
    }
    // Report screens bind the PDF name; most of them release it when they close.
    if (!globals_.has(QStringLiteral("pdffilename")))
        globals_.set(QStringLiteral("pdffilename"), data::Value::text(QString()));
    try {
        ScreenRegistry::instance().open(id, this);
    } catch (const std::exception& e) {
        reportUnexpectedError(QStringLiteral("opening %1").arg(id), &e);
    } catch (...) {
        reportUnexpectedError(QStringLiteral("opening %1").arg(id), nullptr);
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    QList<QWidget*> screens;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible())
            screens.append(w);
    // First every screen settles what it holds, none closing yet...
    for (QWidget* w : screens) {
        auto* entry = qobject_cast<forms::EntryScreen*>(w);
        if (!entry)
            entry = w->findChild<forms::EntryScreen*>();
        if (entry && !entry->settleBeforeClose()) {
            event->ignore();
            w->raise();
            w->activateWindow();
            return;
        }
    }
    // ...then all close; one that still keeps itself open keeps the program open with it.
    for (QWidget* w : screens) {
        if (w->isVisible() && !w->close()) {
            event->ignore();
            w->raise();
            w->activateWindow();
            return;
        }
    }
    QMainWindow::closeEvent(event);
}

void MainWindow::showHelpTopic(int topic)
{
    QString error;
    if (!HelpService::instance().callHelpId(topic, globals_, &error))
        forms::Notices::instance().show(error);
}

void MainWindow::showAbout()
{
    const MakerContact maker{globals_.text(QString::fromLatin1(kMakerWebSetting)),
                             globals_.text(QString::fromLatin1(kMakerPhoneSetting)),
                             globals_.text(QString::fromLatin1(kMakerFaxSetting))};
    AboutBox box(globals_.text(QStringLiteral("cfcompany")), maker, this);
    box.exec();
}

void MainWindow::showErrorLog()
{
    ErrorLogViewer viewer(ErrorLog::current(), this);
    viewer.exec();
}

void MainWindow::setAccessPassword()
{
    SettingsFile* settings = SettingsFile::current();
    if (!settings) {
        forms::Seams::current().message(this, QStringLiteral("The settings file is not known, so no password can be saved."),
                                        QString::fromLatin1(kSetPasswordCaption), forms::MessageIcon::Warning,
                                        forms::MessageButtons::Ok);
        return;
    }
    PasswordChangeDialog dialog(globals_, *settings, this);
    dialog.exec();
}

} // namespace frame
