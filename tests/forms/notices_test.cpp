// The notice history stays bounded however long a session runs.
#include "forms/notices.h"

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

} // namespace
} // namespace forms::test
