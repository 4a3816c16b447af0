// The crash entry screen's Browse: the dialog's ranges and orders, and the screen taking the
// form the browse ended on, or starting a new one when the filter passed nothing.

#include "crash_screen_fixture.h"

#include "crashes/crash_entry_screen.h"
#include "frame/browse_filter_dialog.h"
#include "frame/browse_layouts.h"
#include "support/browse_grid_driver.h"
#include "crashes/code_picker.h"
#include "forms/nav_bar.h"
#include "forms/record_navigation.h"

#include "data/workspace.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace crashes::test {
namespace {

class CrashBrowseDialog : public CrashScreenFixture {
protected:
    void SetUp() override
    {
        CrashScreenFixture::SetUp();
        frame::BrowseLayouts::setFile(QDir(folder()).filePath(QStringLiteral("layouts.ini")));
    }
    void TearDown() override
    {
        frame::BrowseLayouts::setFile(QString());
        CrashScreenFixture::TearDown();
    }
    std::unique_ptr<CrashEntryScreen> openScreen()
    {
        auto screen = std::make_unique<CrashEntryScreen>();
        screen->show();
        screen->activateWindow();
        QApplication::processEvents();
        return screen;
    }
    void browse(CrashEntryScreen& s, const std::function<void(frame::BrowseFilterDialog&)>& act)
    {
        bool ran = false;
        QTimer::singleShot(0, &s, [&s, act, &ran] {
            auto* d = s.findChild<frame::BrowseFilterDialog*>();
            ASSERT_NE(d, nullptr);
            ran = true;
            act(*d);
        });
        ASSERT_TRUE(s.navbar()->browseButton()->isEnabled());
        s.navbar()->browseButton()->click();
        EXPECT_TRUE(ran);
    }
    static void click(frame::BrowseFilterDialog& d, const char* button)
    {
        auto* b = d.findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        b->click();
    }
    static QString report(CrashEntryScreen& s)
    {
        data::Cursor& c = s.workspace().cursor(QStringLiteral("oh1"));
        return c.eof() ? QString() : c.value(QStringLiteral("reportno")).asText().trimmed();
    }
};

TEST_F(CrashBrowseDialog, ANewFilterEndsOnItsFirstFormAndAnEmptyOneStartsANewForm)
{
    addCrash({{"reportno", txt("2024-0001")}, {"agent", txt("OHP")}, {"roadname", txt("MAIN ST")}});
    addCrash({{"reportno", txt("2024-0002")}, {"agent", txt("HCSO")}, {"roadname", txt("ELM ST")}});
    auto s = openScreen();
    browse(*s, [](frame::BrowseFilterDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("OH-1 Browse"));
        EXPECT_EQ(d.editingChoice(), nullptr);
        EXPECT_EQ(d.sortOrder()->count(), 6);
        for (const char* v : {"bindate7", "brdname7", "broute7", "btwp7", "bagency7"})
            EXPECT_NE(d.boundField(QString::fromLatin1(v)), nullptr) << v;
        // Alcohol/drugs and severity are picked from their boxes' code lists.
        for (const char* v : {"duib7", "duie7", "severeb7", "severee7"}) {
            auto* picker = qobject_cast<CodePicker*>(d.boundPicker(QString::fromLatin1(v)));
            ASSERT_NE(picker, nullptr) << v;
            EXPECT_EQ(picker->box(), QString::fromLatin1(v).startsWith(QLatin1String("dui")) ? 91 : 2) << v;
        }
        EXPECT_EQ(d.boundField(QStringLiteral("brdname7"))->maxLength(), 30);
        d.boundField(QStringLiteral("eagency7"))->setText(QStringLiteral("ohp"));
        d.sortOrder()->setCurrentText(QStringLiteral("Agency"));
        testsupport::leaveBrowseGridWith(Qt::Key_Return);
        click(d, "cmdcont");
    });
    EXPECT_EQ(report(*s), QStringLiteral("2024-0002"));   // HCSO before OHP
    EXPECT_FALSE(s->navigation().editing());
    EXPECT_EQ(s->workspace().cursor(QStringLiteral("oh1")).order().toLower(), QStringLiteral("agent"));

    browse(*s, [](frame::BrowseFilterDialog& d) {
        d.boundField(QStringLiteral("bagency7"))->setText(QStringLiteral("ZZ"));
        testsupport::leaveBrowseGridWith(Qt::Key_Return);
        click(d, "cmdcont");
    });
    EXPECT_TRUE(s->navigation().editing());
    EXPECT_TRUE(s->workspace().cursor(QStringLiteral("oh1")).filterText().isEmpty());
}

TEST_F(CrashBrowseDialog, ClearFilterShowsEveryFormAndExitChangesNothing)
{
    addCrash({{"reportno", txt("2024-0001")}, {"agent", txt("OHP")}});
    addCrash({{"reportno", txt("2024-0002")}, {"agent", txt("HCSO")}});
    auto s = openScreen();
    browse(*s, [](frame::BrowseFilterDialog& d) {
        d.boundField(QStringLiteral("bagency7"))->setText(QStringLiteral("I"));
        testsupport::leaveBrowseGridWith(Qt::Key_Return);
        click(d, "cmdcont");
    });
    data::Cursor& c = s->workspace().cursor(QStringLiteral("oh1"));
    EXPECT_EQ(c.count(), 1);
    const QString filter = c.filterText();
    browse(*s, [](frame::BrowseFilterDialog& d) { click(d, "cmdexit"); });
    EXPECT_EQ(c.filterText(), filter);
    browse(*s, [](frame::BrowseFilterDialog& d) {
        testsupport::leaveBrowseGridWith(Qt::Key_Return);
        click(d, "Command2");
    });
    EXPECT_TRUE(c.filterText().isEmpty());
    EXPECT_EQ(c.count(), 2);
}

TEST_F(CrashBrowseDialog, LooksWholeAtBothScreenSizes)
{
    auto s = openScreen();
    browse(*s, [](frame::BrowseFilterDialog& d) {
        for (const QSize size : {QSize(1280, 984), QSize(800, 560)}) {
            d.resize(size);
            QApplication::processEvents();
            std::vector<QWidget*> shown;
            for (QWidget* w : d.findChildren<QWidget*>())
                if (w->isVisible() && (qobject_cast<QLineEdit*>(w) || qobject_cast<QPushButton*>(w)
                                       || qobject_cast<QLabel*>(w) || qobject_cast<QComboBox*>(w)))
                    shown.push_back(w);
            for (QWidget* w : shown) {
                const QRect r(w->mapTo(&d, QPoint()), w->size());
                EXPECT_TRUE(d.rect().contains(r)) << w->objectName().toStdString();
                if (auto* label = qobject_cast<QLabel*>(w)) {
                    EXPECT_GE(w->width(), label->sizeHint().width()) << label->text().toStdString();
                }
                for (QWidget* o : shown) {
                    if (o == w || o->isAncestorOf(w) || w->isAncestorOf(o)) continue;
                    EXPECT_FALSE(r.intersects(QRect(o->mapTo(&d, QPoint()), o->size())))
                        << w->objectName().toStdString() << " / " << o->objectName().toStdString();
                }
            }
            if (qEnvironmentVariableIsSet("BROWSE_SHOTS"))
                d.grab().save(qEnvironmentVariable("BROWSE_SHOTS") + QStringLiteral("/brsoh1-%1.png").arg(size.width()));
        }
        click(d, "cmdexit");
    });
}

} // namespace
} // namespace crashes::test
