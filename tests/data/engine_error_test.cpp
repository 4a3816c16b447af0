// A caller that only reports what went wrong catches one type for the table engine and the
// data runtime alike.

#include "data/cursor.h"
#include "data/expression.h"
#include "dbf/engine_error.h"
#include "table_fixture.h"

#include <functional>

namespace {

using testdata::TableFixture;

class EngineErrorTest : public TableFixture {};

TEST_F(EngineErrorTest, OneCatchTakesTableAndRuntimeErrors)
{
    const QString roads = createRoads();
    const std::vector<std::pair<const char*, std::function<void()>>> faults = {
        {"missing table", [&] { data::Cursor c(QStringLiteral("gone"), pathOf(QStringLiteral("gone.dbf")), nullptr); }},
        {"bad filter", [&] { data::Expression::parse(QStringLiteral("name = = 1")); }},
        {"unknown field", [&] {
             data::Cursor c(QStringLiteral("roads"), roads, nullptr);
             c.value(QStringLiteral("nosuch"));
         }},
    };
    for (const auto& [what, fault] : faults) {
        bool caught = false;
        try {
            fault();
        } catch (const dbf::EngineError& e) {
            caught = std::string(e.what()).size() > 0;
        }
        EXPECT_TRUE(caught) << what;
    }
}

} // namespace
