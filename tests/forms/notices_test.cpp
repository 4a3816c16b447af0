// The notice history stays bounded however long a session runs.
#include "forms/notice_bar.h"
#include "forms/notices.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

#include <gtest/gtest.h>

namespace forms::test {
namespace {

TEST(Notices, HistoryKeepsTheNewestWithinItsLimitAndEveryNoticeIsAnnounced)
{
    Notices& notices = Notices::instance();
    notices.clear();
    int announced = 0;
    const auto connection = QObject::connect(&notices, &Notices::shown, [&announced] { ++announced; });
    const qsizetype total = Notices::kHistoryLimit + 100;
    for (qsizetype i = 0; i < total; ++i)
        notices.show(QStringLiteral("notice %1").arg(i));
    QObject::disconnect(connection);

    EXPECT_EQ(announced, total);
    ASSERT_EQ(notices.history().size(), Notices::kHistoryLimit);
    EXPECT_EQ(notices.history().first(), QStringLiteral("notice 100"));
    EXPECT_EQ(notices.last(), QStringLiteral("notice %1").arg(total - 1));
    notices.clear();
    EXPECT_TRUE(notices.history().isEmpty());
    EXPECT_TRUE(notices.last().isEmpty());
}

// Each screen window shows the notices said while the user works in it, at its foot; the
// last stays until the next, and the recent ones can be read back, newest first.
TEST(NoticeBar, NoticesShowInTheWindowTheUserWorksIn)
{
    static int argc = 1;
    static char name[] = "forms_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QApplication(argc, argv);
    auto window = [](const QString& title) {
        auto w = std::make_unique<QWidget>();
        w->setWindowTitle(title);
        auto* box = new QVBoxLayout(w.get());
        box->addWidget(new QLineEdit(w.get()));
        box->addWidget(new NoticeBar(w.get()));
        w->show();
        return w;
    };
    auto first = window(QStringLiteral("first"));
    auto second = window(QStringLiteral("second"));
    auto barOf = [](QWidget& w) { return w.findChild<NoticeBar*>(); };
    first->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(first.get()));
    Notices::instance().show(QStringLiteral("There are no records in that table"));
    Notices::instance().show(QStringLiteral("deleting work file C:\\DATA\\_ab12cd3"));
    EXPECT_EQ(barOf(*first)->text(), QStringLiteral("deleting work file C:\\DATA\\_ab12cd3"));
    EXPECT_EQ(barOf(*first)->recentShown(),
              (QStringList{"deleting work file C:\\DATA\\_ab12cd3", "There are no records in that table"}));
    EXPECT_TRUE(barOf(*second)->text().isEmpty()) << "the other window is not where the user works";

    second->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(second.get()));
    Notices::instance().show(QStringLiteral("Popup selection is not available for this field"));
    EXPECT_EQ(barOf(*second)->text(), QStringLiteral("Popup selection is not available for this field"));
    EXPECT_EQ(barOf(*first)->text(), QStringLiteral("deleting work file C:\\DATA\\_ab12cd3")) << "the last stays";

    // A dialog opened from a window reports in that window.
    QDialog dialog(first.get());
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    Notices::instance().show(QStringLiteral("Mail Routes File not found"));
    EXPECT_EQ(barOf(*first)->text(), QStringLiteral("Mail Routes File not found"));
}

} // namespace
} // namespace forms::test
