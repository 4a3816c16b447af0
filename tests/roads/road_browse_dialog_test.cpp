// The road section screen's Browse: the dialog's fields and buttons, and the screen taking the
// record the browse ended on (or going back on Esc, or starting a new section on an empty one).

#include "hxroad_fixture.h"

#include "frame/browse_filter_dialog.h"
#include "frame/browse_layouts.h"
#include "support/browse_grid_driver.h"

#include <QComboBox>
#include <QPushButton>
#include <QTimer>

namespace roads::test {
namespace {

// Drives the real dialog from the screen's Browse button. Each test passes browse() the steps to
// take in the dialog, then checks where the screen's road table stands and whether the screen is
// editing.
class RoadBrowseDialog : public RoadScreenFixture {
protected:
    void SetUp() override
    {
        RoadScreenFixture::SetUp();
        // Browse layouts are kept in a file whose path is shared by the whole program, so the
        // tests point it into their own folder and TearDown takes it off again before the base
        // fixture cleans up.
        frame::BrowseLayouts::setFile(QDir(folder()).filePath(QStringLiteral("layouts.ini")));
    }
    void TearDown() override
    {
        frame::BrowseLayouts::setFile(QString());
        RoadScreenFixture::TearDown();
    }
    // Clicks Browse and, once the dialog is up, runs `act` on it.
    void browse(const std::function<void(frame::BrowseFilterDialog&)>& act)
    {
        bool ran = false;
        // The dialog runs its own event loop inside click(), so the steps are queued first and
        // fire once that loop is turning. They must end by closing the dialog, or click() never
        // returns.
        QTimer::singleShot(0, screen_.get(), [this, act, &ran] {
            auto* d = screen_->findChild<frame::BrowseFilterDialog*>();
            ASSERT_NE(d, nullptr);
            // Set before the steps run, so it tells only that the dialog was found; a check
            // failing inside them is reported on its own.
            ran = true;
            act(*d);
        });
        ASSERT_TRUE(screen_->navbar()->browseButton()->isEnabled());
        screen_->navbar()->browseButton()->click();
        EXPECT_TRUE(ran);
    }
    static void click(frame::BrowseFilterDialog& d, const char* button)
    {
        auto* b = d.findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        b->click();
    }
    // Past the end there is no record to read, so 0 stands for no section.
    int64_t current() { return rdmast().eof() ? 0 : recnumOf(rdmast()); }
};

TEST_F(RoadBrowseDialog, TheDialogOffersEveryRangeTheOrdersAndFourButtons)
{
    open();
    browse([](frame::BrowseFilterDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Road Master File Browse"));
        EXPECT_EQ(d.Label1->text(), QStringLiteral("Browse Form Selection Screen"));
        for (const char* v : {"bindate7", "eindate7", "brdname7", "erdname7", "broute7", "eroute7", "bsnroute7",
                              "esnroute7", "bloc7", "eloc7", "binspdue7", "einspdue7", "btwp7", "etwp7",
                              "bdistrct7", "edistrct7", "bdir7", "edir7"})
            EXPECT_NE(d.boundField(QString::fromLatin1(v)), nullptr) << v;
        // The upper bound starts as Z's over the full seven characters of the route.
        EXPECT_EQ(d.boundField(QStringLiteral("eroute7"))->text(), QStringLiteral("ZZZZZZZ"));
        EXPECT_EQ(d.sortOrder()->currentText(), QStringLiteral("Road Name"));
        ASSERT_NE(d.editingChoice(), nullptr);
        EXPECT_EQ(d.editingChoice()->currentText(), QStringLiteral("No"));
        QStringList captions;
        for (const char* b : {"cmdcont", "cmdexit", "Command1", "Command2"}) {
            auto* button = d.findChild<QPushButton*>(QString::fromLatin1(b));
            ASSERT_NE(button, nullptr) << b;
            // The & marks the shortcut letter in a caption and is not part of the text compared.
            captions << button->text().remove(QLatin1Char('&'));
        }
        EXPECT_EQ(captions, (QStringList{"Browse/New Filter", "Exit", "Browse/Previous Filter", "Browse/Clear Filter"}));
        click(d, "cmdexit");
    });
    EXPECT_FALSE(globals().has(QStringLiteral("brdname7")));   // released on close
}

// The start value is padded to the width of the route, giving 'CR 2   '. CR 22 passes because its
// second 2 sorts above the blank in that place.
TEST_F(RoadBrowseDialog, ANewFilterEndsOnItsFirstSectionInViewModeAndTheFilterStays)
{
    open();
    browse([](frame::BrowseFilterDialog& d) {
        d.boundField(QStringLiteral("broute7"))->setText(QStringLiteral("CR 2"));
        d.sortOrder()->setCurrentText(QStringLiteral("Route"));
        // The grid opens from within the click on the next line, so the key that closes it has to
        // be arranged first.
        testsupport::leaveBrowseGridWith(Qt::Key_Return);
        click(d, "cmdcont");
    });
    EXPECT_FALSE(editing());
    EXPECT_EQ(current(), 7);   // CR 22 comes before TR 105 in route order
    EXPECT_EQ(rdmast().order().toLower(), QStringLiteral("route"));
    EXPECT_TRUE(rdmast().filterText().contains(QStringLiteral("UPPER(route) >= 'CR 2   '")));
    // Moving on from CR 22 reaches TR 105, which shows the filter and the route order still govern
    // the screen after the browse.
    clickNext();
    EXPECT_EQ(current(), 12);
}

// The first browse moves from section 7 to 12 and leaves its filter on. The second is left by Esc
// in the dialog itself, before any button is pressed, so both section and filter must be as the
// first browse left them.
TEST_F(RoadBrowseDialog, EscGoesBackToTheSectionShownBeforeUnderTheNewFilter)
{
    open();
    clickNext();
    ASSERT_EQ(current(), 7);
    browse([](frame::BrowseFilterDialog& d) {
        d.boundField(QStringLiteral("broute7"))->setText(QStringLiteral("TR"));
        testsupport::leaveBrowseGridWith(Qt::Key_Return);
        click(d, "cmdcont");
    });
    EXPECT_EQ(current(), 12);
    browse([](frame::BrowseFilterDialog& d) {
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_EQ(current(), 12);
    EXPECT_FALSE(rdmast().filterText().isEmpty());
    EXPECT_FALSE(editing());
}

// No road name reaches ZZZZ, so the browse has no section to end on. The filter is dropped as the
// new section begins; kept, it would leave nothing to move to afterwards.
TEST_F(RoadBrowseDialog, AFilterThatPassesNothingBeginsANewSectionWithoutIt)
{
    open();
    browse([](frame::BrowseFilterDialog& d) {
        d.boundField(QStringLiteral("brdname7"))->setText(QStringLiteral("ZZZZ"));
        testsupport::leaveBrowseGridWith(Qt::Key_Return);
        click(d, "cmdcont");
    });
    EXPECT_TRUE(editing());
    EXPECT_TRUE(rdmast().filterText().isEmpty());
}

TEST_F(RoadBrowseDialog, ADateThatIsNoneIsToldAndNothingIsBrowsed)
{
    open();
    browse([](frame::BrowseFilterDialog& d) {
        // Emptied first, so that a notice found after the click can only come from the refused
        // date.
        forms::Notices::instance().clear();
        d.boundField(QStringLiteral("bindate7"))->setText(QStringLiteral("13/45/2020"));
        click(d, "cmdcont");
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(forms::Notices::instance().history().isEmpty());
        // The refused date leaves the dialog open, so it still has to be closed here.
        click(d, "cmdexit");
    });
    EXPECT_TRUE(rdmast().filterText().isEmpty());
}

TEST_F(RoadBrowseDialog, LooksWholeAtBothScreenSizes)
{
    open();
    browse([](frame::BrowseFilterDialog& d) {
        for (const QSize size : {QSize(1280, 1024), QSize(800, 600)}) {
            d.resize(size.boundedTo(QSize(size.width(), size.height() - 40)));
            // Lets the layout settle at the new size; positions read before that could belong to
            // the old one.
            QApplication::processEvents();
            std::vector<QWidget*> shown;
            for (QWidget* w : d.findChildren<QWidget*>())
                if (w->isVisible() && (qobject_cast<QLineEdit*>(w) || qobject_cast<QPushButton*>(w)
                                       || qobject_cast<QLabel*>(w) || qobject_cast<QComboBox*>(w)))
                    shown.push_back(w);
            for (QWidget* w : shown) {
                // A widget's own position is relative to its parent, so each is mapped to the
                // dialog before widgets from different containers are compared.
                const QRect r(w->mapTo(&d, QPoint()), w->size());
                EXPECT_TRUE(d.rect().contains(r)) << w->objectName().toStdString() << " at " << size.width();
                if (auto* label = qobject_cast<QLabel*>(w)) {
                    // A label narrower than its size hint would show its text cut off.
                    EXPECT_GE(w->width(), label->sizeHint().width()) << label->text().toStdString();
                }
                for (QWidget* o : shown) {
                    // A widget always overlaps itself and whatever contains it, such as a line
                    // edit inside a combo box, so those pairs do not count.
                    if (o == w || o->isAncestorOf(w) || w->isAncestorOf(o)) continue;
                    const QRect q(o->mapTo(&d, QPoint()), o->size());
                    EXPECT_FALSE(r.intersects(q)) << w->objectName().toStdString() << " / " << o->objectName().toStdString();
                }
            }
            // Set BROWSE_SHOTS to an existing folder to keep a picture at each size, for example
            // brsroad-800.png. Saving is not checked and cannot fail the test.
            if (qEnvironmentVariableIsSet("BROWSE_SHOTS")) d.grab().save(qEnvironmentVariable("BROWSE_SHOTS") + QStringLiteral("/brsroad-%1.png").arg(size.width()));
        }
        click(d, "cmdexit");
    });
}

} // namespace
} // namespace roads::test
