// Controls bound to fields and variables: the text a typed entry stands for (refused when it
// does not fit the field), and a screen that writes back what was typed, refuses what does
// not fit with a notice, and shows the stored value again.

#include "forms_fixture.h"
#include "test_screens.h"

#include "forms/editor_adapter.h"
#include "forms/field_values.h"

#include "data/cursor.h"
#include "data/expression.h"
#include "data/globals.h"
#include "dbf/table_file.h"
#include "data/workspace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

namespace forms::test {
namespace {

TEST(ParseInput, TypedTextBecomesAValueOfTheFieldOrIsRefused)
{
    using dbf::FieldDef;
    struct Case {
        FieldDef field;
        const char* typed;
        const char* shown; // displayText of the value; nullptr: refused
    };
    const Case cases[] = {
        {FieldDef::character("unit", 3), "BTH", "BTH"},
        {FieldDef::character("unit", 3), "BT  ", "BT"},        // trailing blanks do not count
        {FieldDef::character("unit", 3), "BTHX", nullptr},     // never cut silently
        {FieldDef::character("unit", 3), "", ""},
        {FieldDef::numeric("balance", 5, 2), "12.5", "12.50"},
        {FieldDef::numeric("balance", 5, 2), " -1.5 ", "-1.50"},
        {FieldDef::numeric("balance", 5, 2), "123.45", nullptr}, // six characters in five
        {FieldDef::numeric("balance", 5, 2), "", "0.00"},
        {FieldDef::numeric("balance", 5, 2), "12,5", nullptr},
        {FieldDef::numeric("count", 3), "999", "999"},
        {FieldDef::numeric("count", 3), "1000", nullptr},
        {FieldDef::date("date"), "03/02/2015", "03/02/2015"},
        {FieldDef::date("date"), "3/2/2015", "03/02/2015"},
        {FieldDef::date("date"), "2015-03-02", "03/02/2015"},
        {FieldDef::date("date"), "02/30/2015", nullptr},
        {FieldDef::date("date"), "soon", nullptr},
        {FieldDef::date("date"), "", ""},
        {FieldDef::date("date"), "  /  /    ", ""},               // a date mask left empty
        {FieldDef::numeric("rate", 4, 3), ".", "0.000"},          // a number mask left empty
        {FieldDef::logical("done"), "Y", ".T."},
        {FieldDef::logical("done"), "n", ".F."},
        {FieldDef::logical("done"), "maybe", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field.name + " <- '" + c.typed + "'");
        const ParsedInput p = parseInput(QString::fromUtf8(c.typed), c.field, QStringLiteral("town.x"));
        if (!c.shown) {
            EXPECT_FALSE(p.ok());
            EXPECT_TRUE(p.error.contains(QStringLiteral("town.x")) || p.error.contains(QString::fromUtf8(c.typed).trimmed()))
                << p.error.toStdString();
            continue;
        }
        ASSERT_TRUE(p.ok()) << p.error.toStdString();
        EXPECT_EQ(displayText(*p.value, &c.field), QString::fromUtf8(c.shown));
    }
    // A number field with no value holds another program's overflow marker and shows it.
    const FieldDef balance = FieldDef::numeric("balance", 5, 2);
    EXPECT_EQ(displayText(data::Value(), &balance), QStringLiteral("*****"));
    EXPECT_EQ(displayText(data::Value(), nullptr), QString());
}

class BoundScreen : public Screen {
public:
    BoundScreen()
    {
        declareTable({QStringLiteral("town"), QStringLiteral("town"), QStringLiteral("tunit"), {}});
        auto* form = new QFormLayout(this);
        for (const auto& [name, binding] : {std::pair{"UNIT1", "town.unit"}, {"BALANCE1", "town.balance"},
                                            {"TOWNB1", "townb"}, {"CODE1", "codeb"}}) {
            auto* e = new QLineEdit(this);
            e->setObjectName(QString::fromLatin1(name));
            form->addRow(QString::fromLatin1(name), e);
            bind(e, QString::fromLatin1(binding));
        }
    }
    QLineEdit* edit(const char* name) const { return findChild<QLineEdit*>(QString::fromLatin1(name)); }
};

class BoundControlsTest : public FormsFixture {
protected:
    void SetUp() override
    {
        FormsFixture::SetUp();
        createTownships();
        globals().declare(QStringLiteral("townb"), txt("   "));
        globals().declare(QStringLiteral("codeb"), num(0));
    }
    // Types into a control and leaves it, as a user does.
    static void typeInto(QLineEdit* e, const QString& text)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Tab);
    }
};

TEST_F(BoundControlsTest, ControlsShowAndWriteTheirFieldsAndVariables)
{
    BoundScreen screen;
    showActive(screen);
    data::Cursor& town = workspace().cursor(QStringLiteral("town"));
    EXPECT_EQ(screen.edit("UNIT1")->text(), QStringLiteral("AMS"));
    EXPECT_EQ(screen.edit("UNIT1")->maxLength(), 3); // the field's width
    EXPECT_EQ(screen.edit("BALANCE1")->text(), QStringLiteral("0.00"));

    typeInto(screen.edit("BALANCE1"), QStringLiteral("12.5"));
    EXPECT_EQ(town.value(QStringLiteral("balance")), dec("12.50"));
    typeInto(screen.edit("TOWNB1"), QStringLiteral("BT"));
    EXPECT_EQ(globals().get(QStringLiteral("townb")), txt("BT ")); // kept at the variable's width
    typeInto(screen.edit("CODE1"), QStringLiteral("42"));
    EXPECT_EQ(globals().get(QStringLiteral("codeb")), num(42));

    // Another value in the record shows at the next redraw.
    town.skip();
    screen.redraw();
    EXPECT_EQ(screen.edit("UNIT1")->text(), QStringLiteral("BTH"));
    EXPECT_EQ(screen.edit("BALANCE1")->text(), QStringLiteral("0.00"));
}

// Another program stored an overflow marker in a number field: the control shows it as
// stored, and a filter that needs the number leaves the record out and the screen says so.
TEST_F(BoundControlsTest, AnOverflowMarkerShowsAsStoredAndAFilterThatNeedsItIsToldAsANotice)
{
    BoundScreen screen;
    showActive(screen);
    data::Cursor& town = workspace().cursor(QStringLiteral("town"));
    const int balance = town.fieldIndex(QStringLiteral("balance"));
    {
        auto file = dbf::TableFile::open(town.file().path());
        QByteArray r = file->readRecord(2);
        const dbf::FieldDef& f = file->fields()[size_t(balance)];
        std::memset(r.data() + f.offset, '*', size_t(f.length));
        file->writeRecord(2, r.constData());
    }
    town.refresh();
    ASSERT_TRUE(town.go(2));
    screen.redraw();
    EXPECT_EQ(screen.edit("BALANCE1")->text(), QString(12, QLatin1Char('*')));

    Notices::instance().clear();
    data::EvalContext ctx = workspace().context(QStringLiteral("town"));
    town.setFilterExpression(QStringLiteral("balance >= 0"), ctx);
    town.goTop();
    EXPECT_GE(town.count(), 1);
    screen.redraw();
    ASSERT_EQ(Notices::instance().history().size(), 1);
    EXPECT_TRUE(Notices::instance().last().contains(QStringLiteral("record 2"))) << Notices::instance().last().toStdString();
    screen.redraw();
    EXPECT_EQ(Notices::instance().history().size(), 1) << "told once";
    town.clearFilter();
}

TEST_F(BoundControlsTest, AValueThatDoesNotFitIsRefusedAndTheStoredOneShown)
{
    BoundScreen screen;
    showActive(screen);
    data::Cursor& town = workspace().cursor(QStringLiteral("town"));
    town.setValue(QStringLiteral("balance"), dec("7.25"));
    screen.redraw();
    for (const char* typed : {"abc", "12345678901.5"}) {
        SCOPED_TRACE(typed);
        Notices::instance().clear();
        typeInto(screen.edit("BALANCE1"), QString::fromLatin1(typed));
        EXPECT_EQ(Notices::instance().history().size(), 1);
        EXPECT_EQ(town.value(QStringLiteral("balance")), dec("7.25"));
        EXPECT_EQ(screen.edit("BALANCE1")->text(), QStringLiteral("7.25"));
    }
    Notices::instance().clear();
    typeInto(screen.edit("CODE1"), QStringLiteral("forty"));
    EXPECT_EQ(Notices::instance().history().size(), 1);
    EXPECT_EQ(globals().get(QStringLiteral("codeb")), num(0));
    EXPECT_EQ(screen.edit("CODE1")->text(), QStringLiteral("0"));
}

// A screen that does not redraw after a lookup: the asking control shows what the list handed
// back and leaving it keeps that value; the other controls are not read again.
TEST_F(BoundControlsTest, WithoutARedrawTheAskingControlKeepsTheHandedBackValue)
{
    BoundScreen screen;
    screen.setRedrawAfterLookup(false);
    screen.setDispatcher([](LookupContext& c) {
        c.globals.set(QStringLiteral("townb"), data::Value::text(QStringLiteral("BTH")));
        c.globals.set(QStringLiteral("codeb"), data::Value::number(7));
    });
    showActive(screen);
    QLineEdit* townb = screen.edit("TOWNB1");
    townb->setFocus();
    QTest::keyClick(townb, Qt::Key_F5);
    EXPECT_EQ(townb->text(), QStringLiteral("BTH"));
    EXPECT_EQ(screen.edit("CODE1")->text(), QStringLiteral("0")); // not redrawn
    QTest::keyClick(townb, Qt::Key_Tab);
    EXPECT_EQ(globals().text(QStringLiteral("townb")), QStringLiteral("BTH"));
}

// Past the end there is no record: what is typed is not stored anywhere, no record appears.
TEST_F(BoundControlsTest, NothingIsWrittenWithoutACurrentRecord)
{
    BoundScreen screen;
    showActive(screen);
    data::Cursor& town = workspace().cursor(QStringLiteral("town"));
    town.goBottom();
    town.skip();
    screen.redraw();
    typeInto(screen.edit("UNIT1"), QStringLiteral("ZZZ"));
    EXPECT_EQ(town.recordCount(), 4);
    EXPECT_FALSE(town.seek(txt("ZZZ")));
}

// The screen's validation hook speaks first, in its own words; what it lets through is then
// read for the field as any typed value is. A stored change tells the screen, a refused one
// does not.
TEST_F(BoundControlsTest, TheScreensValidatorRefusesInItsOwnWordsBeforeTheFieldIsRead)
{
    class CheckedScreen : public BoundScreen {
    public:
        QStringList committed;

    protected:
        void fieldCommitted(QWidget* control) override { committed << control->objectName(); }
    };
    CheckedScreen screen;
    screen.setValidator(QStringLiteral("town.balance"), [](const QString& typed) {
        return typed.trimmed().startsWith(QLatin1Char('-')) ? QStringLiteral("Balance: no negative balances")
                                                             : QString();
    });
    showActive(screen);
    data::Cursor& town = workspace().cursor(QStringLiteral("town"));
    typeInto(screen.edit("BALANCE1"), QStringLiteral("-5"));
    EXPECT_EQ(Notices::instance().last(), QStringLiteral("Balance: no negative balances"));
    EXPECT_EQ(town.value(QStringLiteral("balance")), dec("0.00"));
    EXPECT_EQ(screen.edit("BALANCE1")->text(), QStringLiteral("0.00"));
    EXPECT_FALSE(screen.committed.contains(QStringLiteral("BALANCE1")));
    typeInto(screen.edit("BALANCE1"), QStringLiteral("5"));
    EXPECT_EQ(town.value(QStringLiteral("balance")), dec("5.00"));
    EXPECT_TRUE(screen.committed.contains(QStringLiteral("BALANCE1")));
}

// A subsystem's own control, derived from a drop-down, gets the adapter its subsystem added;
// the drop-downs and labels keep theirs.
TEST(EditorRegistry, TheLastKindAddedThatTakesAControlWins)
{
    class PickOnly : public QComboBox {};
    class PickOnlyAdapter : public EditorAdapter {
    public:
        using EditorAdapter::EditorAdapter;
        TypedInput value() const override { return {QStringLiteral("picked")}; }
        void setValue(const data::Value&, const dbf::FieldDef*, const QString&) override {}
        bool editable() const override { return true; }
        void setEditable(bool) override {}
    };
    EditorRegistry::instance().add([](QWidget* w) -> EditorAdapter* {
        return dynamic_cast<PickOnly*>(w) ? new PickOnlyAdapter(w) : nullptr;
    });
    PickOnly own;
    QComboBox plain;
    plain.addItems({QStringLiteral("One"), QStringLiteral("Two")});
    plain.setCurrentIndex(1);
    QLabel label(QStringLiteral("shown"));
    EXPECT_EQ(EditorRegistry::instance().adapterFor(&own)->value().text, QStringLiteral("picked"));
    EditorAdapter* combo = EditorRegistry::instance().adapterFor(&plain);
    EXPECT_EQ(combo->value().text, QStringLiteral("Two"));
    EXPECT_TRUE(combo->value().choice);
    EXPECT_EQ(EditorRegistry::instance().adapterFor(&plain), combo) << "one adapter per control";
    EXPECT_FALSE(EditorRegistry::instance().adapterFor(&label)->holdsChange());
}

} // namespace
} // namespace forms::test
