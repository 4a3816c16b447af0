/*
 * Gives the form tests a data folder with a known township table, registered pick-lists and
 * helpers for small caller tables. SetUp registers the descriptions, but writes no table: a test
 * calls createTownships or openCrashes when it needs the rows. Tables opened through the workspace
 * can be named in lookup targets such as "oh1.unit".
 */
#pragma once
// The shared data folder (support/data_folder_fixture.h) with the fixture's township master
// and its pick-lists (township_lists.h) and small caller tables.

#include "forms/notices.h"
#include "forms/pick_list_registry.h"
#include "forms/seams.h"

#include "township_lists.h"

#include "data/cursor.h"
#include "data/paths.h"
#include "data/runtime.h"
#include "data/table_catalog.h"
#include "dbf/table_file.h"

#include "support/data_folder_fixture.h"
#include "support/values.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>

namespace forms::test {

using testsupport::day;
using testsupport::dec;
using testsupport::num;
using testsupport::txt;
// Drops blanks on both sides, so a padded field compares equal to its plain text; " 55" becomes
// "55".
inline QString trimmed(const data::Value& v) { return v.asText().trimmed(); }

struct Township {
    const char* unit;
    const char* tname;
    const char* city;
    const char* state;
    const char* zip;
};

// In code order; the name order differs (Bath, Clay, Ames... sorted by name).
inline const std::vector<Township> kTownships = {
    {"BTH", "Bath Township", "Akron", "OH", "44333"},
    {"CLY", "Clay Township", "Clay Center", "OH", "43408"},
    {"AMS", "Ames Township", "Amesville", "OH", "45711"},
    {"DOV", "Dover Township", "Dover", "OH", "44622"},
};

class FormsFixture : public testsupport::DataFolderFixture {
protected:
    void SetUp() override
    {
        // Runs first so that the base fixture is ready before anything is registered.
        DataFolderFixture::SetUp();
        data::TableCatalog::instance().add(townshipSchema());
        PickListRegistry::instance().add(gettwp());
        PickListRegistry::instance().add(gettname());
    }

    // Rows are appended in the order given, which fixes their record numbers: BTH 1, CLY 2, AMS 3,
    // DOV 4. Tests that go to a record by number depend on this.
    void createTownships(const std::vector<Township>& rows = kTownships)
    {
        create(townshipSchema());
        data::Cursor c(QStringLiteral("town"), tablePath(QStringLiteral("town")), nullptr);
        for (const Township& t : rows)
            addRecord(c, {{"unit", txt(t.unit)}, {"tname", txt(t.tname)}, {"city", txt(t.city)},
                          {"state", txt(t.state)}, {"zip", txt(t.zip)}});
    }
    // A crash record's township and city, as the crash table holds them.
    data::Cursor& openCrashes(std::initializer_list<std::pair<const char*, const char*>> rows = {{"", ""}})
    {
        create(QStringLiteral("oh1"), {dbf::FieldDef::character("unit", 3), dbf::FieldDef::character("city", 15),
                                      dbf::FieldDef::numeric("hpreccnt", 3)});
        // The table is opened in the workspace, so the reference returned is valid only while it
        // stays open there.
        data::Cursor& c = workspace().openPath(QStringLiteral("oh1"), tablePath(QStringLiteral("oh1")));
        for (const auto& [unit, city] : rows)
            addRecord(c, {{"unit", txt(unit)}, {"city", txt(city)}});
        // Leaves the first row current, as a hand-back writes nothing when there is no current
        // record.
        c.goTop();
        return c;
    }

};

} // namespace forms::test
