#pragma once
// The road section screen over a small road network: three sections (numbers 3, 7 and 12, in
// that record order) with history rows for the first two, a township to pick, and a screen
// whose pop-up menus answer from a script instead of waiting for a click.

#include "screens_fixture.h"

#include "roads/hxroad.h"
#include "roads/roaddet.h"
#include "roads/roaddet_model.h"

#include "forms/nav_bar.h"
#include "forms/record_navigation.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace roads::test {

inline QString rtrimmed(QString s)
{
    while (!s.isEmpty() && s.back() == QLatin1Char(' '))
        s.chop(1);
    return s;
}

class ScriptedRoadScreen : public RoadSectionScreen {
public:
    using RoadSectionScreen::RoadSectionScreen;

    QList<int> answers;              // chosen entry per menu, consumed front first (none: 0)
    QList<QStringList> menus;        // entries of every menu popped up
    QList<QList<bool>> enabledSeen;  // and which of them could be chosen

protected:
    int popUpMenu(const QStringList& entries, const QList<bool>& enabled, const QPoint&) override
    {
        menus.append(entries);
        enabledSeen.append(enabled);
        const int chosen = answers.isEmpty() ? 0 : answers.takeFirst();
        return chosen >= 1 && chosen <= enabled.size() && !enabled.at(chosen - 1) ? 0 : chosen;
    }
};

class RoadScreenFixture : public ScreensFixture {
protected:
    void SetUp() override
    {
        ScreensFixture::SetUp();
        create(roadHistorySchema());
        create(gpsDefaultsSchema());
        QFile::remove(QDir(folder()).filePath(QStringLiteral("ROADGRID")));
        auto town = openCursor(townshipSchema(), data::Buffering::None);
        addRecord(*town, {{"unit", txt("HAR")}, {"tname", txt("HARMONY TOWNSHIP")}});
        auto rdmast = openCursor(roadSectionSchema(), data::Buffering::None);
        addRecord(*rdmast, {{"recnum", num(3)},
                            {"route", txt("CR 14")},
                            {"roadname", txt("MILL CREEK RD")},
                            {"loccode", txt("0140-01")},
                            {"fromloc", txt("SR 4")},
                            {"toloc", txt("TWP 22")},
                            {"twp", txt("BRK")},
                            {"length", dec("1250.50")},
                            {"beglog", dec("0.0000")},
                            {"endlog", dec("2.3700")},
                            {"sec", num(1)},
                            {"roaddir", txt("NS")},
                            {"snroute", txt("S-3")},
                            {"class", txt("MAJOR COLLECTOR")},
                            {"type", txt("AC")},
                            {"cond", txt("G")},
                            {"adt", num(1840)},
                            {"truckpct", num(12)},
                            {"indate", day(2023, 6, 14)},
                            {"inspector", txt("RLM")},
                            {"replacev", dec("412000.00")},
                            {"notes", txt("Resurfaced 2019; culvert at log 1.2 needs a look.")},
                            {"address", txt("4410 Mill Creek Rd")},
                            {"latitude1", dec("40.12345678")}});
        addRecord(*rdmast, {{"recnum", num(7)}, {"route", txt("CR 22")}, {"roadname", txt("ALBION RD")}, {"twp", txt("HAR")}});
        addRecord(*rdmast, {{"recnum", num(12)}, {"route", txt("TR 105")}, {"roadname", txt("QUARRY LN")}});
        auto rdhist = openCursor(roadHistorySchema(), data::Buffering::None);
        addRecord(*rdhist, {{"recnum", num(3)},
                            {"date", day(2021, 4, 2)},
                            {"adt", num(1710)},
                            {"accident", num(2)},
                            {"inspector", txt("RLM")},
                            {"project", txt("W-2021-03")},
                            {"comments", txt("Crack seal")}});
        addRecord(*rdhist, {{"recnum", num(7)}, {"date", day(2022, 8, 9)}, {"adt", num(300)}, {"comments", txt("Ditching")}});
        addRecord(*rdhist, {{"recnum", num(3)}, {"date", day(2023, 6, 14)}, {"adt", num(1840)}, {"comments", txt("Inspection")}});
    }
    void TearDown() override
    {
        screen_.reset();
        ScreensFixture::TearDown();
    }

    // The screen, shown and active so that it has the focus as a user's would.
    ScriptedRoadScreen& open(data::Workspace* workspace = nullptr)
    {
        screen_ = std::make_unique<ScriptedRoadScreen>(nullptr, workspace);
        screen_->show();
        screen_->activateWindow();
        QTest::qWaitForWindowActive(screen_.get(), 1000);
        return *screen_;
    }
    ScriptedRoadScreen& screen() { return *screen_; }

    QLineEdit* edit(const char* name) const
    {
        auto* e = screen_->findChild<QLineEdit*>(QString::fromLatin1(name));
        EXPECT_NE(e, nullptr) << name;
        return e;
    }
    QString shown(const char* name) const { return edit(name)->text(); }
    // Types into a field as a user would (through its mask) and leaves it.
    void type(const char* control, const QString& text)
    {
        QLineEdit* e = edit(control);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
        screen_->writeBack(e);
    }
    void clickAdd() { screen_->navbar()->addButton()->click(); }
    void clickEdit() { screen_->navbar()->editButton()->click(); }
    void clickNext() { screen_->navbar()->nextButton()->click(); }
    bool editing() const { return screen_->navigation().editing(); }
    data::Cursor& rdmast() { return ws().cursor(QStringLiteral("rdmast")); }

    // A right-click at the middle of `target`, as the toolkit delivers it.
    static void rightClick(QWidget* target, QPoint at = {})
    {
        if (at.isNull())
            at = target->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &event);
    }

    // What the file holds, read by a cursor of its own (deleted records out of view).
    struct Section {
        int64_t recno = 0;
        int64_t number = 0;
        QString route;
        QString notes;
    };
    std::vector<Section> storedSections() const
    {
        auto c = openCursor(roadSectionSchema(), data::Buffering::None);
        std::vector<Section> out;
        for (c->goTop(); !c->eof(); c->skip(1))
            out.push_back({c->recno(), recnumOf(*c), rtrimmed(c->value(QStringLiteral("route")).asText()),
                           c->value(QStringLiteral("notes")).asText()});
        return out;
    }
    std::optional<Section> storedSection(int64_t number) const
    {
        for (const Section& s : storedSections())
            if (s.number == number)
                return s;
        return std::nullopt;
    }
    // History rows in the file: section number and comments, in record order.
    std::vector<std::pair<int64_t, QString>> storedHistory() const
    {
        auto c = openCursor(roadHistorySchema(), data::Buffering::None);
        std::vector<std::pair<int64_t, QString>> out;
        for (c->goTop(); !c->eof(); c->skip(1))
            out.emplace_back(recnumOf(*c), rtrimmed(c->value(QStringLiteral("comments")).asText()));
        return out;
    }

    std::unique_ptr<ScriptedRoadScreen> screen_;
};

} // namespace roads::test
