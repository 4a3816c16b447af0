#pragma once
// What every subsystem folder of pick-lists owes the program once it has registered itself:
// each list well formed and opening over its table in every order its buttons name, each
// table with its row in the table listing's catalogue, the shared dispatcher opening the
// lists for the fields it names, and a list whose table is missing saying which in the
// office's words. A folder's test gives its own tables, lists and cases.

#include "data/table_catalog.h"
#include "data/table_schema.h"
#include "forms/description_check.h"
#include "forms/dispatcher.h"
#include "forms/notices.h"
#include "forms/pick_list.h"
#include "forms/pick_list_dialog.h"
#include "forms/pick_list_registry.h"
#include "forms/pick_list_runner.h"
#include "forms/pick_list_session.h"
#include "frame/data_folder_seed_file.h"
#include "frame/nrxmpop.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace testsupport {

// A lookup target and what answers it: the list that opens, or the notice that is shown.
using TargetAnswers = std::vector<std::pair<const char*, const char*>>;

template <class Fixture>
class RegistrationChecks : public Fixture {
protected:
    // With every table of the folder there and empty: the registry's own check finds nothing
    // wrong, each list is registered under its name, opens (every column, order and filter
    // exists) and re-sorts by each of its buttons, whose siblings read the same table.
    void expectEveryListOpensOverItsTable(const std::vector<data::TableSchema>& tables,
                                          const std::vector<forms::PickListDescription>& lists, size_t expected)
    {
        EXPECT_EQ(forms::checkRegisteredPickLists(), QStringList());
        for (const data::TableSchema& s : tables)
            this->source(s, {});
        EXPECT_EQ(lists.size(), expected);
        for (const forms::PickListDescription& d : lists) {
            SCOPED_TRACE(d.name.toStdString());
            const forms::PickListDescription* registered = forms::PickListRegistry::instance().find(d.name);
            ASSERT_NE(registered, nullptr);
            EXPECT_EQ(registered->name, d.name);
            forms::LookupContext context{this->ws(), this->globals(), QStringLiteral("x"), nullptr};
            forms::PickListSession session(d, context);
            EXPECT_EQ(session.model().rowCount(), 0);
            for (const forms::SortButton& b : d.sortButtons) {
                const forms::PickListDescription* shows =
                    b.sibling.isEmpty() ? &d : forms::PickListRegistry::instance().find(b.sibling);
                ASSERT_TRUE(shows) << b.caption.toStdString();
                EXPECT_EQ(shows->table.file, d.table.file) << b.caption.toStdString();
                session.resort(b.order);
            }
        }
    }

    // Each table has its row in the table listing's catalogue, is the one the catalogue holds
    // (no other registration declared it with other fields), and is another product's unless
    // `ownedHere` says it is this program's to create.
    void expectCatalogueRows(const std::vector<data::TableSchema>& tables,
                             const std::function<bool(const data::TableSchema&)>& ownedHere = {})
    {
        const frame::SeedRows catalogue =
            frame::readSeedFile(QStringLiteral(ROADOFFICE_SOURCE_DIR "/resources/frame/filestat.tsv"));
        QStringList listed;
        for (const auto& row : catalogue.rows)
            listed << row.front().trimmed().toLower();
        for (const data::TableSchema& s : tables) {
            SCOPED_TRACE(s.name.toStdString());
            EXPECT_TRUE(listed.contains(s.name));
            EXPECT_EQ(s.ownedElsewhere, !(ownedHere && ownedHere(s)));
            const data::TableSchema* registered = data::TableCatalog::instance().find(s.name);
            ASSERT_NE(registered, nullptr);
            EXPECT_EQ(registered->fields.size(), s.fields.size());
        }
    }

    // The shared dispatcher opens, for each target, the list named beside it.
    void expectDispatcherOpens(const TargetAnswers& rows)
    {
        for (const auto& [target, list] : rows) {
            SCOPED_TRACE(target);
            QString opened;
            forms::LookupContext context{this->ws(), this->globals(), QString::fromLatin1(target), nullptr};
            const auto result =
                frame::nrxmpop().run(context, [&](const QString& name, forms::LookupContext&) { opened = name; });
            EXPECT_EQ(result.kind, forms::DispatchResult::Kind::OpenedList);
            EXPECT_EQ(opened, QString::fromLatin1(list));
            EXPECT_NE(forms::PickListRegistry::instance().find(opened), nullptr);
        }
    }

    // Each list, opened over a data folder without its table, shows the notice beside it and
    // nothing else, opens no window and leaves no table open.
    void expectMissingTableNotices(const TargetAnswers& lists)
    {
        forms::setPickListShownHook([](forms::PickListDialog&) { ADD_FAILURE() << "a list opened"; });
        for (const auto& [list, notice] : lists) {
            SCOPED_TRACE(list);
            forms::Notices::instance().clear();
            forms::LookupContext context{this->ws(), this->globals(), QStringLiteral("rm3det.x"), nullptr};
            EXPECT_FALSE(forms::runPickList(QString::fromLatin1(list), context));
            EXPECT_EQ(forms::Notices::instance().history(), QStringList{QString::fromLatin1(notice)});
            EXPECT_TRUE(this->ws().aliases().isEmpty());
        }
        forms::setPickListShownHook({});
    }
};

} // namespace testsupport
