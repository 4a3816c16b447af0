// The modal record dialog: the store steps in their order with a companion table stored with
// the record, a step that refuses (nothing stored, the dialog still open with what was typed), a
// typed value the field refuses stopping the save, a save of the dialog's own refused in its
// own words, revert, a dialog that goes while editing leaving nothing buffered, and Tab going
// through the fields before it reaches the buttons below them.

#include "support/application.h"
#include "support/data_folder_fixture.h"

#include "frame/record_dialog.h"

#include <QFocusEvent>
#include <QTest>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace frame::test {
namespace {

using testsupport::txt;

const dbf::FieldList kItemFields = {{"code", dbf::FieldType::Character, 10, 0}, {"qty", dbf::FieldType::Numeric, 5, 0}};
const dbf::FieldList kNoteFields = {{"text", dbf::FieldType::Character, 20, 0}};

class StepDialog : public RecordDialog {
public:
    explicit StepDialog(data::Workspace& ws) : RecordDialog(ws, QStringLiteral("item"), QStringLiteral("item"))
    {
        setWindowTitle(QStringLiteral("ITEM"));
        auto* column = new QVBoxLayout(body());
        for (const char* binding : {"item.code", "item.qty", "note.text"}) {
            auto* edit = new QLineEdit(body());
            edit->setObjectName(QString::fromLatin1(binding).section(QLatin1Char('.'), 1));
            column->addWidget(edit);
            bind(edit, QString::fromLatin1(binding));
        }
        column->addLayout(buttonRow());
    }
    // Types into a field and, unless `leave` is false, leaves it (its value goes to the buffer).
    void type(const char* field, const QString& text, bool leave = true)
    {
        auto* edit = findChild<QLineEdit*>(QString::fromLatin1(field));
        edit->setFocus(Qt::OtherFocusReason);
        edit->setText(text);
        if (leave) {
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(edit, &out);
        }
    }

    QStringList steps;
    bool refuseStore = false;
    QString ownRefusal; // a save of the dialog's own refusing with this

protected:
    QStringList storedTogether() const override { return {QStringLiteral("item"), QStringLiteral("note")}; }
    bool beforeStore() override
    {
        steps << QStringLiteral("beforeStore");
        if (refuseStore)
            forms::Notices::instance().show(QStringLiteral("Not this one"));
        return !refuseStore;
    }
    forms::StoreResult commitRecord() override
    {
        steps << QStringLiteral("commit");
        if (!ownRefusal.isEmpty())
            return {false, ownRefusal, forms::StoreResult::Refusal::Rule};
        return RecordDialog::commitRecord();
    }
    void afterStore() override { steps << QStringLiteral("afterStore"); }
    void afterRevert() override { steps << QStringLiteral("afterRevert"); }
};

class RecordDialogTest : public testsupport::DataFolderFixture {
protected:
    void SetUp() override
    {
        testsupport::application();
        DataFolderFixture::SetUp();
        create(QStringLiteral("item"), kItemFields);
        create(QStringLiteral("note"), kNoteFields);
        addRecord(*openCursor(QStringLiteral("item")), {{"code", txt("A1")}, {"qty", data::Value::number(int64_t(3))}});
        addRecord(*openCursor(QStringLiteral("note")), {{"text", txt("FIRST")}});
        workspace().openPath(QStringLiteral("item"), tablePath(QStringLiteral("item"))).goTop();
        workspace().openPath(QStringLiteral("note"), tablePath(QStringLiteral("note"))).goTop();
        globals().declare(QStringLiteral("keepedit"), data::Value::logical(false));
    }
    // What another user reads from the file.
    QString stored(const char* table, const char* field)
    {
        auto c = openCursor(QString::fromLatin1(table));
        c->goTop();
        return c->value(QString::fromLatin1(field)).asText().trimmed();
    }
    data::Cursor& item() { return workspace().cursor(QStringLiteral("item")); }
    data::Cursor& note() { return workspace().cursor(QStringLiteral("note")); }
};

TEST_F(RecordDialogTest, ARefusingStepStoresNothingAndTheNextSaveRunsEveryStepInOrder)
{
    StepDialog d(workspace());
    d.show();
    EXPECT_EQ(item().buffering(), data::Buffering::Table);
    EXPECT_EQ(note().buffering(), data::Buffering::Table);
    d.type("text", QStringLiteral("SECOND"));
    d.type("code", QStringLiteral("B2"));

    d.refuseStore = true;
    EXPECT_FALSE(d.saveAndClose());
    EXPECT_EQ(d.steps, QStringList{QStringLiteral("beforeStore")});
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.outcome(), RecordDialog::Outcome::Editing);
    EXPECT_EQ(forms::Notices::instance().last(), QStringLiteral("Not this one"));
    EXPECT_EQ(stored("item", "code"), QStringLiteral("A1"));
    EXPECT_EQ(stored("note", "text"), QStringLiteral("FIRST"));
    // What was typed waits in the buffer and on the screen.
    EXPECT_EQ(item().value(QStringLiteral("code")).asText().trimmed(), QStringLiteral("B2"));
    EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("code"))->text(), QStringLiteral("B2"));
    EXPECT_TRUE(seams().messages.isEmpty()); // the step told why; no second word about it

    d.refuseStore = false;
    d.steps.clear();
    d.saveButton()->click();
    EXPECT_EQ(d.steps, (QStringList{QStringLiteral("beforeStore"), QStringLiteral("commit"), QStringLiteral("afterStore")}));
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.outcome(), RecordDialog::Outcome::Saved);
    EXPECT_EQ(stored("item", "code"), QStringLiteral("B2"));
    EXPECT_EQ(stored("note", "text"), QStringLiteral("SECOND")); // the companion went with it
    EXPECT_TRUE(globals().get(QStringLiteral("keepedit")).asLogical());
    EXPECT_EQ(item().buffering(), data::Buffering::None);
    EXPECT_EQ(note().buffering(), data::Buffering::None);
}

TEST_F(RecordDialogTest, ATypedValueTheFieldRefusesStopsTheSaveBeforeAnyStep)
{
    StepDialog d(workspace());
    d.show();
    d.type("code", QStringLiteral("C3"));
    d.type("qty", QStringLiteral("123456"), false); // wider than its five digits, still in its box
    EXPECT_FALSE(d.saveAndClose());
    EXPECT_TRUE(d.steps.isEmpty());
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(forms::Notices::instance().history().isEmpty());
    EXPECT_EQ(stored("item", "code"), QStringLiteral("A1"));
    EXPECT_EQ(item().value(QStringLiteral("code")).asText().trimmed(), QStringLiteral("C3"));
    d.revertAndClose();
}

TEST_F(RecordDialogTest, ASaveOfItsOwnIsRefusedInItsOwnWordsAndAStoreConflictInTheDialogs)
{
    StepDialog d(workspace());
    d.show();
    d.type("code", QStringLiteral("D4"));
    d.ownRefusal = QStringLiteral("Item already exists");
    EXPECT_FALSE(d.saveAndClose());
    EXPECT_TRUE(d.isVisible());
    ASSERT_FALSE(seams().messages.isEmpty());
    EXPECT_TRUE(seams().messages.last().endsWith(QStringLiteral("|Item already exists")));
    EXPECT_EQ(forms::Notices::instance().last(), QStringLiteral("Item already exists"));

    // Another user holds the companion record's lock: neither table is written.
    d.ownRefusal.clear();
    d.type("text", QStringLiteral("MINE"));
    auto other = openCursor(QStringLiteral("note"), data::Buffering::Row);
    other->goTop();
    other->setValue(QStringLiteral("text"), txt("THEIRS"));
    ASSERT_TRUE(other->prepareCommit());
    EXPECT_FALSE(d.saveAndClose());
    other->releasePrepared();
    EXPECT_TRUE(seams().messages.last().contains(QStringLiteral("The item was not saved: another user")));
    EXPECT_EQ(stored("item", "code"), QStringLiteral("A1"));
    EXPECT_FALSE(d.steps.contains(QStringLiteral("afterStore")));
    EXPECT_TRUE(d.saveAndClose());
    EXPECT_EQ(stored("item", "code"), QStringLiteral("D4"));
    EXPECT_EQ(stored("note", "text"), QStringLiteral("MINE"));
}

TEST_F(RecordDialogTest, RevertDropsBothTablesAndAnAbandonedDialogLeavesNothingBuffered)
{
    {
        StepDialog d(workspace());
        d.show();
        d.type("code", QStringLiteral("E5"));
        d.type("text", QStringLiteral("GONE"));
        d.revertButton()->click();
        EXPECT_EQ(d.steps, QStringList{QStringLiteral("afterRevert")});
        EXPECT_EQ(d.outcome(), RecordDialog::Outcome::Reverted);
        EXPECT_FALSE(globals().get(QStringLiteral("keepedit")).asLogical());
    }
    EXPECT_EQ(item().value(QStringLiteral("code")).asText().trimmed(), QStringLiteral("A1"));
    EXPECT_EQ(note().value(QStringLiteral("text")).asText().trimmed(), QStringLiteral("FIRST"));
    {
        StepDialog d(workspace());
        d.show();
        d.type("code", QStringLiteral("F6"));
        ASSERT_TRUE(item().hasPendingChanges());
    } // gone without either button, as when the program ends
    EXPECT_FALSE(item().hasPendingChanges());
    EXPECT_EQ(item().buffering(), data::Buffering::None);
    EXPECT_EQ(stored("item", "code"), QStringLiteral("A1"));
}

TEST_F(RecordDialogTest, TabGoesThroughTheFieldsFirstAndThenToSaveAndRevert)
{
    StepDialog d(workspace());
    d.show();
    QApplication::setActiveWindow(&d);
    QApplication::processEvents();
    QWidget* first = QApplication::focusWidget();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->objectName(), QStringLiteral("code")) << "the dialog opens in its first field";
    QStringList walked;
    for (QWidget* w = first; w && walked.size() < 10;) {
        walked << w->objectName();
        QTest::keyClick(w, Qt::Key_Tab);
        w = QApplication::focusWidget();
        if (w == first)
            break;
    }
    ASSERT_GE(walked.size(), 5);
    EXPECT_EQ(walked.mid(0, 5), (QStringList{QStringLiteral("code"), QStringLiteral("qty"), QStringLiteral("text"),
                                            QStringLiteral("cmdsave"), QStringLiteral("cmdrevert")}));
}

} // namespace
} // namespace frame::test
