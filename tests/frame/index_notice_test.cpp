// A table whose index has a tag that cannot take a change, edited through the frame's windows:
// the modal record dialog's save (End Edit/SAVE, and Yes in the close box) and the browse
// grid's cell and deletion mark. Each stores the record once, as any store does, and the user
// is told which tag could not take it where they are looking: the window the dialog returns
// to, the grid's own notice strip.

#include "support/application.h"
#include "support/damaged_index.h"
#include "support/data_folder_fixture.h"

#include "data/index_tags.h"
#include "forms/notice_bar.h"
#include "frame/browse_grid_window.h"
#include "frame/browse_layouts.h"
#include "frame/record_dialog.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace frame::test {
namespace {

using testsupport::txt;

class ItemDialog : public RecordDialog {
public:
    ItemDialog(data::Workspace& ws, QWidget* parent) : RecordDialog(ws, QStringLiteral("item"), QStringLiteral("item"), parent)
    {
        setWindowTitle(QStringLiteral("ITEM"));
        auto* column = new QVBoxLayout(body());
        code = new QLineEdit(body());
        code->setObjectName(QStringLiteral("code"));
        column->addWidget(code);
        bind(code, QStringLiteral("item.code"));
    }
    void typeCode(const QString& text)
    {
        code->setFocus(Qt::OtherFocusReason);
        code->setText(text);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(code, &out);
    }
    QLineEdit* code;
};

class IndexNoticeTest : public testsupport::DataFolderFixture {
protected:
    void SetUp() override
    {
        testsupport::application();
        DataFolderFixture::SetUp();
        BrowseLayouts::setFile(QDir(folder()).filePath(QStringLiteral("layouts.ini")));
        // Items by code, and by code while not deleted: a deletion changes that tag too.
        data::TableSchema s;
        s.name = QStringLiteral("item");
        s.fields = {dbf::FieldDef::character("code", 10), dbf::FieldDef::numeric("qty", 5)};
        s.orders = {{QStringLiteral("code"), QStringLiteral("UPPER(code)")},
                    {QStringLiteral("live"), QStringLiteral("UPPER(code)"), false, QStringLiteral("!DELETED()")}};
        dbf::CreateOptions options;
        options.indexTags = data::indexTagsOf(s);
        dbf::TableFile::create(tablePath(QStringLiteral("item")).toStdString(), s.fields, options);
        {
            data::Cursor c(QStringLiteral("item"), tablePath(QStringLiteral("item")), nullptr);
            for (const char* code : {"A1", "B2", "C3"})
                addRecord(c, {{"code", txt(code)}});
        }
        testsupport::damageIndexTag(QDir(folder()).filePath(QStringLiteral("item.cdx")), "LIVE");
    }
    void TearDown() override
    {
        BrowseLayouts::setFile(QString());
        DataFolderFixture::TearDown();
    }

    static bool isIndexNotice(const QString& text, int64_t recno)
    {
        return text.startsWith(
                   QStringLiteral("Record %1 was saved, but tag LIVE of item.cdx could not take the change (").arg(recno))
               && text.endsWith(QLatin1String("); rebuild the index to mend it."));
    }
    // What another user reads from the file.
    struct Stored {
        QString code;
        bool deleted;
    };
    Stored stored(int64_t recno) const
    {
        data::Cursor c(QStringLiteral("check"), tablePath(QStringLiteral("item")), nullptr);
        c.setHideDeleted(false);
        EXPECT_EQ(c.recordCount(), 3) << "a record was written twice";
        c.go(recno);
        return {c.value(QStringLiteral("code")).asText().trimmed(), c.deleted()};
    }
};

// A window with a notice strip that opens the dialog, as an entry screen or a list does.
class Caller : public QWidget {
public:
    Caller()
    {
        auto* box = new QVBoxLayout(this);
        box->addWidget(new QLineEdit(this));
        strip = new forms::NoticeBar(this);
        box->addWidget(strip);
        resize(500, 300);
    }
    forms::NoticeBar* strip;
};

TEST_F(IndexNoticeTest, ASavedRecordDialogClosesAndTheWindowBehindItTellsWhatTheIndexCouldNotTake)
{
    struct Way {
        const char* name;
        bool closeBox;
        int64_t recno;
        const char* code;
    };
    for (const Way& way : {Way{"End Edit/SAVE", false, 1, "Z9"}, Way{"the close box, Yes", true, 2, "Y8"}}) {
        SCOPED_TRACE(way.name);
        forms::Notices::instance().clear();
        Caller caller;
        caller.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&caller));
        data::Cursor& item = workspace().openPath(QStringLiteral("item"), tablePath(QStringLiteral("item")));
        ASSERT_FALSE(item.readOnly()) << item.file().readOnlyReason();
        item.go(way.recno);

        ItemDialog d(workspace(), &caller);
        d.show();
        QApplication::setActiveWindow(&d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        QApplication::processEvents(); // the dialog's own strip shows
        ASSERT_TRUE(d.findChild<forms::NoticeBar*>()->isVisible());
        d.typeCode(QString::fromLatin1(way.code));
        if (way.closeBox) {
            seams().answers = {forms::MessageAnswer::Yes};
            d.close();
        } else {
            d.saveButton()->click();
        }
        QApplication::processEvents();

        EXPECT_EQ(d.outcome(), RecordDialog::Outcome::Saved);
        EXPECT_FALSE(d.isVisible());
        EXPECT_TRUE(isIndexNotice(caller.strip->text(), way.recno)) << caller.strip->text().toStdString();
        EXPECT_TRUE(d.findChild<forms::NoticeBar*>()->text().isEmpty()) << "told in a strip that went with the dialog";
        EXPECT_EQ(forms::Notices::instance().history().filter(QStringLiteral("could not take")).size(), 1);
        EXPECT_EQ(stored(way.recno).code, QString::fromLatin1(way.code));
        EXPECT_FALSE(item.hasPendingChanges());
        EXPECT_EQ(item.buffering(), data::Buffering::None);
        workspace().closeAll();
    }
}

TEST_F(IndexNoticeTest, AGridCellOrDeletionMarkTheIndexCouldNotTakeIsStoredAndToldInTheGridsStrip)
{
    data::Cursor& item = workspace().openPath(QStringLiteral("item"), tablePath(QStringLiteral("item")));
    item.setBuffering(data::Buffering::Row);
    item.goTop();
    BrowseGridOptions options;
    options.title = QStringLiteral("Items");
    options.columns = {{QStringLiteral("code"), QStringLiteral("Code"), 90}, {QStringLiteral("qty"), QStringLiteral("Qty"), 60}};
    options.editable = true;
    options.deletionMarks = true;
    BrowseGridWindow grid(item, options);
    grid.show();
    QApplication::setActiveWindow(&grid);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    QApplication::processEvents();
    forms::CursorGridModel& model = *grid.model();
    ASSERT_EQ(model.rowCount(), 3);

    const int64_t edited = model.recnoAt(1);
    EXPECT_TRUE(model.setData(model.index(1, 0), QStringLiteral("X7"), Qt::EditRole));
    EXPECT_TRUE(isIndexNotice(grid.noticeBar()->text(), edited)) << grid.noticeBar()->text().toStdString();
    EXPECT_EQ(model.data(model.index(1, 0), Qt::DisplayRole).toString(), QStringLiteral("X7"));
    EXPECT_EQ(stored(edited).code, QStringLiteral("X7"));

    const int64_t marked = model.recnoAt(2);
    EXPECT_TRUE(model.toggleDeleted(2));
    EXPECT_TRUE(isIndexNotice(grid.noticeBar()->text(), marked)) << grid.noticeBar()->text().toStdString();
    EXPECT_TRUE(model.isDeleted(2));
    EXPECT_TRUE(stored(marked).deleted);
    EXPECT_FALSE(item.hasPendingChanges());
    EXPECT_EQ(grid.noticeBar()->recent().filter(QStringLiteral("could not take")).size(), 2);
    grid.reject();
}

} // namespace
} // namespace frame::test
