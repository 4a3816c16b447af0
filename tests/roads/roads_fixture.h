#pragma once
// The shared data folder (support/data_folder_fixture.h) with the road tables in the
// catalogue, and the road tests' names for its helpers.

#include "roads/road_tables.h"
#include "roads/value_helpers.h"

#include "support/data_folder_fixture.h"
#include "support/values.h"

namespace roads::test {

using testsupport::day;
using testsupport::dec;
using testsupport::num;
using testsupport::txt;

class RoadsFixture : public testsupport::DataFolderFixture {
protected:
    void SetUp() override
    {
        DataFolderFixture::SetUp();
        roads::registerTables();
    }

    static int64_t recnumOf(data::Cursor& c) { return wholeNumber(c.value(QStringLiteral("recnum"))); }
};

} // namespace roads::test
