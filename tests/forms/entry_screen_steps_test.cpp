// The steps an entry screen adds to the bar's Add, Store and Revert, driven through the bar's
// buttons: their order, a companion table stored and reverted with the record, a step that
// refuses the store (nothing stored, the screen still in edit mode with what was typed), one
// that refuses the append, and a typed value its field refuses stopping the store before any
// step.

#include "forms_fixture.h"
#include "test_screens.h"

#include "forms/nav_bar.h"
#include "forms/record_navigation.h"

#include "data/workspace.h"

#include <QPushButton>

namespace forms::test {
namespace {

const QString kNotes = QStringLiteral("tnote");

// The township screen with a companion table of notes: a new township gets its note row, and
// the state "OH" as a first value.
class StepTownScreen : public TownEntryScreen {
public:
    StepTownScreen() { declareTable({kNotes, kNotes, QString(), {}}); }

    QStringList steps;
    bool refuseAppend = false;
    bool refuseStore = false;

protected:
    void afterLoad() override
    {
        TownEntryScreen::afterLoad();
        workspace().cursor(kNotes).setBuffering(data::Buffering::Table);
    }
    bool beforeAppend() override
    {
        steps << QStringLiteral("beforeAppend");
        if (refuseAppend)
            Notices::instance().show(QStringLiteral("No new townships today"));
        return !refuseAppend;
    }
    void afterAppend() override
    {
        steps << QStringLiteral("afterAppend");
        data::Cursor& town = workspace().cursor(QStringLiteral("town"));
        town.setValue(QStringLiteral("state"), txt("OH"));
        data::Cursor& notes = workspace().cursor(kNotes);
        notes.appendBlank();
        notes.setValue(QStringLiteral("note"), txt("NEW TOWNSHIP"));
    }
    QStringList storedTogether() const override { return {QStringLiteral("town"), kNotes}; }
    bool beforeStore() override
    {
        steps << QStringLiteral("beforeStore");
        if (refuseStore)
            Notices::instance().show(QStringLiteral("Not stored: the name is not checked yet"));
        return !refuseStore;
    }
    void afterStore() override { steps << QStringLiteral("afterStore"); }
    void afterRevert() override { steps << QStringLiteral("afterRevert"); }
};

class EntryScreenSteps : public FormsFixture {
protected:
    void SetUp() override
    {
        FormsFixture::SetUp();
        createTownships();
        create(kNotes, {dbf::FieldDef::character("note", 20)});
    }
    int64_t stored(const QString& table)
    {
        data::Cursor fresh(QStringLiteral("check"), tablePath(table), nullptr);
        return fresh.recordCount();
    }
    static void clickAdd(StepTownScreen& s) { s.navbar()->addButton()->click(); }
    static void clickEdit(StepTownScreen& s) { s.navbar()->editButton()->click(); }
};

TEST_F(EntryScreenSteps, AddAndStoreRunTheStepsInOrderAndTheCompanionGoesWithTheRecord)
{
    StepTownScreen screen;
    showActive(screen);
    clickAdd(screen);
    EXPECT_EQ(screen.steps, (QStringList{QStringLiteral("beforeAppend"), QStringLiteral("afterAppend")}));
    EXPECT_TRUE(screen.navigation().adding());
    EXPECT_EQ(screen.state->currentText(), QStringLiteral("OH")); // the first value is shown
    EXPECT_EQ(stored(kNotes), 0);                                  // held until the store
    QTest::keyClicks(screen.unit, QStringLiteral("EAS"));
    clickAdd(screen);
    EXPECT_EQ(screen.steps, (QStringList{QStringLiteral("beforeAppend"), QStringLiteral("afterAppend"),
                                         QStringLiteral("beforeStore"), QStringLiteral("afterStore")}));
    EXPECT_FALSE(screen.navigation().editing());
    EXPECT_EQ(stored(QStringLiteral("town")), 5);
    EXPECT_EQ(stored(kNotes), 1);

    // Editing and storing an existing township runs only the store steps.
    screen.steps.clear();
    clickEdit(screen);
    clickAdd(screen);
    EXPECT_EQ(screen.steps, (QStringList{QStringLiteral("beforeStore"), QStringLiteral("afterStore")}));
}

TEST_F(EntryScreenSteps, ARefusingStepStoresNothingAndTheScreenKeepsWhatWasTyped)
{
    StepTownScreen screen;
    showActive(screen);
    clickAdd(screen);
    QTest::keyClicks(screen.unit, QStringLiteral("EAS"));
    screen.tname->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(screen.tname, QStringLiteral("East Township")); // still in its box
    screen.refuseStore = true;
    clickAdd(screen);
    EXPECT_EQ(screen.steps.last(), QStringLiteral("beforeStore"));
    EXPECT_FALSE(screen.steps.contains(QStringLiteral("afterStore")));
    EXPECT_EQ(Notices::instance().last(), QStringLiteral("Not stored: the name is not checked yet"));
    EXPECT_TRUE(screen.navigation().editing());
    EXPECT_TRUE(screen.navigation().adding());
    EXPECT_EQ(screen.unit->text(), QStringLiteral("EAS"));
    EXPECT_EQ(screen.tname->text(), QStringLiteral("East Township"));
    EXPECT_EQ(stored(QStringLiteral("town")), 4);
    EXPECT_EQ(stored(kNotes), 0);

    // Edit reverts: the new township and its note go, and the revert step runs.
    screen.steps.clear();
    clickEdit(screen);
    EXPECT_EQ(screen.steps, QStringList{QStringLiteral("afterRevert")});
    EXPECT_FALSE(screen.navigation().editing());
    EXPECT_FALSE(workspace().cursor(kNotes).hasPendingChanges());
    EXPECT_EQ(trimmed(workspace().cursor(QStringLiteral("town")).value(QStringLiteral("unit"))), QStringLiteral("AMS"));
    EXPECT_EQ(stored(QStringLiteral("town")), 4);

    // A refused append leaves the screen in view mode on the township it showed.
    screen.steps.clear();
    screen.refuseAppend = true;
    clickAdd(screen);
    EXPECT_EQ(screen.steps, QStringList{QStringLiteral("beforeAppend")});
    EXPECT_FALSE(screen.navigation().editing());
    EXPECT_EQ(workspace().cursor(QStringLiteral("town")).recordCount(), 4);
    EXPECT_EQ(screen.unit->text().trimmed(), QStringLiteral("AMS"));
}

TEST_F(EntryScreenSteps, AValueTheFieldRefusesStopsTheStoreBeforeAnyStep)
{
    StepTownScreen screen;
    screen.setValidator(QStringLiteral("town.unit"), [](const QString& typed) {
        return typed.trimmed() == QLatin1String("ZZZ") ? QStringLiteral("ZZZ is kept for tests") : QString();
    });
    showActive(screen);
    clickEdit(screen);
    screen.tname->setFocus(Qt::OtherFocusReason);
    screen.tname->selectAll();
    QTest::keyClicks(screen.tname, QStringLiteral("Renamed Township"));
    screen.unit->setFocus(Qt::OtherFocusReason);
    screen.unit->selectAll();
    QTest::keyClicks(screen.unit, QStringLiteral("ZZZ")); // still in its box when Add is pressed
    Notices::instance().clear();
    clickAdd(screen);
    EXPECT_TRUE(screen.steps.isEmpty());
    EXPECT_EQ(Notices::instance().last(), QStringLiteral("ZZZ is kept for tests"));
    EXPECT_TRUE(screen.navigation().editing());
    EXPECT_EQ(screen.tname->text(), QStringLiteral("Renamed Township")); // the other field's typing stays
    data::Cursor fresh(QStringLiteral("check"), tablePath(QStringLiteral("town")), nullptr);
    ASSERT_TRUE(fresh.go(3));
    EXPECT_EQ(trimmed(fresh.value(QStringLiteral("tname"))), QStringLiteral("Ames Township")); // nothing stored
}

} // namespace
} // namespace forms::test
