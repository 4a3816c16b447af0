#pragma once
// A table whose structural index has one tag that can take no change: the tag's root node is
// patched to claim more keys than a node holds. The table still opens for writing, so a
// record stored through the program reaches the table while that tag refuses its key (the
// other tags take theirs), as a damaged index file or a full disk would leave it.

#include "dbf/compound_index.h"

#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include <cstdint>

namespace testsupport {

inline void damageIndexTag(const QString& cdxPath, const char* tag)
{
    uint32_t root = 0;
    {
        const auto index = dbf::CompoundIndex::open(cdxPath.toStdString(), false);
        const dbf::TagInfo* info = index->tag(tag);
        ASSERT_NE(info, nullptr) << tag;
        root = info->rootOffset;
    }
    QFile f(cdxPath);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << cdxPath.toStdString();
    ASSERT_TRUE(f.seek(root + 2)); // the node's key count
    ASSERT_EQ(f.write("\xFF\x7F", 2), 2);
}

} // namespace testsupport
