// Every order the program declares for a table it creates can be a tag of that table's
// structural index: a name the index holds and expressions whose keys the engine computes as
// the other programs do. A declaration outside that would leave a created table without the
// order the other programs look for.

#include "app/subsystems.h"
#include "data/index_tags.h"
#include "data/table_catalog.h"

#include <gtest/gtest.h>

namespace {

TEST(DeclaredTags, EveryOrderOfACreatedTableIsAnIndexTag)
{
    auto& catalog = data::TableCatalog::instance();
    catalog.clear();
    app::registerSubsystems();
    size_t tags = 0;
    for (const data::TableSchema& schema : catalog.all()) {
        if (schema.ownedElsewhere)
            continue;
        SCOPED_TRACE(schema.name.toStdString());
        std::vector<dbf::TagDefinition> made;
        EXPECT_NO_THROW(made = data::indexTagsOf(schema));
        ASSERT_EQ(made.size(), schema.orders.size());
        for (size_t i = 0; i < made.size(); ++i) {
            EXPECT_LE(made[i].name.size(), 10u) << made[i].name;
            EXPECT_EQ(made[i].name.find(' '), std::string::npos) << made[i].name;
            EXPECT_EQ(QString::fromStdString(made[i].name), schema.orders[i].tag.toUpper());
        }
        tags += made.size();
    }
    catalog.clear();
    EXPECT_GT(tags, 0u);
}

} // namespace
