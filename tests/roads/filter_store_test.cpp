// The browse filter store: written only when it exists, one row per table, the condition
// kept whole, read back only through the restricted language.

#include "roads_fixture.h"

#include "forms/browse_filter_store.h"

#include "data/expression.h"
#include "data/workspace.h"

namespace roads::test {
namespace {

class FilterStore : public RoadsFixture {
protected:
    QString storePath() const { return QDir(folder()).filePath(QStringLiteral("Dfilter.dbf")); }
    void createStore(const dbf::FieldList& fields = forms::filterStoreSchema().fields) const
    {
        dbf::TableFile::create(storePath().toStdString(), fields);
    }
    std::unique_ptr<data::Cursor> openStore() const
    {
        static const data::TableSchema schema = forms::filterStoreSchema();
        return std::make_unique<data::Cursor>(QStringLiteral("dfilter"), storePath(), &schema);
    }
    struct StoredRow { QString table, filter, order; };
    std::vector<StoredRow> rows() const
    {
        std::vector<StoredRow> out;
        auto c = openStore();
        for (c->goTop(); !c->eof(); c->skip())
            out.push_back({textOf(c->value(QStringLiteral("table1"))).trimmed(),
                           textOf(c->value(QStringLiteral("filter1"))).trimmed(),
                           textOf(c->value(QStringLiteral("order1"))).trimmed()});
        return out;
    }
    forms::BrowseFilterStore store;
};

TEST_F(FilterStore, WithoutTheFileNothingIsWrittenAndNoFileAppears)
{
    const auto before = QDir(folder()).entryList(QDir::Files);
    const auto r = store.write(QStringLiteral("Rdmast"), QStringLiteral("length >= 0"), QStringLiteral("roadname"));
    EXPECT_EQ(r.outcome, forms::BrowseFilterStore::Result::Outcome::NoStore);
    EXPECT_TRUE(r.message.isEmpty());
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), before);
    EXPECT_FALSE(store.read(QStringLiteral("Rdmast")));
}

TEST_F(FilterStore, FirstWriteAppendsOneRowLaterWritesRewriteIt)
{
    createStore();
    ASSERT_EQ(store.write(QStringLiteral("Rdmast"), QStringLiteral("length >= 0"), QStringLiteral("roadname")).outcome,
              forms::BrowseFilterStore::Result::Outcome::Written);
    ASSERT_EQ(store.write(QStringLiteral("Oh1"), QStringLiteral("unit = 'LIB'"), QStringLiteral("reportno")).outcome,
              forms::BrowseFilterStore::Result::Outcome::Written);
    ASSERT_EQ(store.write(QStringLiteral("Rdmast"), QString(), QStringLiteral("route")).outcome,
              forms::BrowseFilterStore::Result::Outcome::Written);
    const auto all = rows();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].table, QStringLiteral("Rdmast"));
    EXPECT_EQ(all[0].filter, QString());
    EXPECT_EQ(all[0].order, QStringLiteral("route"));
    EXPECT_EQ(all[1].table, QStringLiteral("Oh1"));
}

TEST_F(FilterStore, TheLongestRoadConditionIsKeptWhole)
{
    createStore();
    // Eighteen bounds, each text bound at its field's full width.
    QStringList parts{QStringLiteral("length >= 0")};
    const struct { const char* field; int width; } text[] = {
        {"roadname", 32}, {"route", 7}, {"snroute", 7}, {"loccode", 15}, {"twp", 3}, {"distrct", 1}, {"roaddir", 2}};
    for (const auto& t : text) {
        const QString f = QString::fromLatin1(t.field);
        parts << QStringLiteral("UPPER(%1) >= '%2'").arg(f, QString(t.width, QLatin1Char('O')))
              << QStringLiteral("UPPER(%1) <= '%2'").arg(f, QString(t.width, QLatin1Char('Y')));
    }
    for (const char* d : {"indate", "inspdue"})
        parts << QStringLiteral("%1 >= {^2001-02-03}").arg(QLatin1String(d))
              << QStringLiteral("%1 <= {^2098-12-31}").arg(QLatin1String(d));
    const QString condition = parts.join(QStringLiteral(" AND "));
    ASSERT_GT(condition.size(), 254);
    ASSERT_NO_THROW(data::Expression::parse(condition));
    ASSERT_EQ(store.write(QStringLiteral("Rdmast"), condition, QStringLiteral("roadname")).outcome,
              forms::BrowseFilterStore::Result::Outcome::Written);
    const auto back = store.read(QStringLiteral("Rdmast"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->filter, condition);
}

// A store made elsewhere with a character filter field: a condition that fills the field
// exactly is kept whole; one character more is refused, never cut, and the row keeps what it had.
TEST_F(FilterStore, AConditionTooLongForACharacterFieldIsRefusedNotCut)
{
    createStore({dbf::FieldDef::character("table1", 10), dbf::FieldDef::character("filter1", 40),
                 dbf::FieldDef::character("order1", 10)});
    const QString fits = QStringLiteral("length >= 0 AND UPPER(route) >= 'CR 100'");
    const QString tooLong = QStringLiteral("length >= 0 AND UPPER(route) >= 'CR 1000'");
    ASSERT_EQ(fits.size(), 40);
    ASSERT_EQ(store.write(QStringLiteral("Rdmast"), fits, QStringLiteral("route")).outcome,
              forms::BrowseFilterStore::Result::Outcome::Written);
    const auto r = store.write(QStringLiteral("Rdmast"), tooLong, QStringLiteral("roadname"));
    EXPECT_TRUE(r.failed());
    EXPECT_FALSE(r.message.isEmpty());
    const auto all = rows();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].filter, fits);
    EXPECT_EQ(all[0].order, QStringLiteral("route"));
}

TEST_F(FilterStore, WriteForTakesTheTablesFilterAndOrderUnderItsProperCaseName)
{
    createStore();
    create(roadSectionSchema());
    data::Workspace& ws = runtime_.shared();
    data::Cursor& rdmast = ws.open({QStringLiteral("rdmast"), QStringLiteral("rdmast")});
    rdmast.setOrder(QStringLiteral("route"));
    rdmast.setFilterExpression(QStringLiteral("length >= 0"), ws.context(QStringLiteral("rdmast")));
    ASSERT_EQ(store.writeFor(rdmast).outcome, forms::BrowseFilterStore::Result::Outcome::Written);
    const auto all = rows();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].table, QStringLiteral("Rdmast"));
    EXPECT_EQ(all[0].filter, QStringLiteral("length >= 0"));
    EXPECT_EQ(all[0].order.toLower(), QStringLiteral("route"));
}

TEST_F(FilterStore, RecordOrderIsReadAsNoOrder)
{
    createStore();
    store.write(QStringLiteral("Oh1"), QString(), QStringLiteral("Record#"));
    const auto back = store.read(QStringLiteral("Oh1"));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->order.isEmpty());
    EXPECT_TRUE(back->filter.isEmpty());
}

class FilterStoreApply : public FilterStore {
protected:
    void SetUp() override
    {
        FilterStore::SetUp();
        createStore();
        create(roadSectionSchema());
        data::Workspace& ws = runtime_.shared();
        rdmast = &ws.open({QStringLiteral("rdmast"), QStringLiteral("rdmast")});
        addRecord(*rdmast, {{"recnum", num(1)}, {"route", txt("CR 9")}, {"length", dec("2.00")}});
        addRecord(*rdmast, {{"recnum", num(2)}, {"route", txt("CR 1")}, {"length", dec("-1.00")}});
        addRecord(*rdmast, {{"recnum", num(3)}, {"route", txt("CR 5")}, {"length", dec("0.50")}});
    }
    forms::BrowseFilterStore::Result apply()
    {
        return store.applyTo(*rdmast, QStringLiteral("Rdmast"), runtime_.shared().context(QStringLiteral("rdmast")));
    }
    std::vector<int64_t> shown()
    {
        std::vector<int64_t> out;
        for (rdmast->goTop(); !rdmast->eof(); rdmast->skip()) out.push_back(recnumOf(*rdmast));
        return out;
    }
    data::Cursor* rdmast = nullptr;
};

TEST_F(FilterStoreApply, StoredOrderAndFilterArePutBack)
{
    store.write(QStringLiteral("Rdmast"), QStringLiteral("length >= 0"), QStringLiteral("route"));
    EXPECT_EQ(apply().outcome, forms::BrowseFilterStore::Result::Outcome::Applied);
    EXPECT_EQ(shown(), (std::vector<int64_t>{3, 1}));
}

TEST_F(FilterStoreApply, AMissingRowTakesOrderAndFilterAway)
{
    rdmast->setOrder(QStringLiteral("route"));
    rdmast->setFilterExpression(QStringLiteral("length >= 0"), runtime_.shared().context(QStringLiteral("rdmast")));
    EXPECT_EQ(apply().outcome, forms::BrowseFilterStore::Result::Outcome::Applied);
    EXPECT_EQ(shown(), (std::vector<int64_t>{1, 2, 3}));
}

TEST_F(FilterStoreApply, RowsTheLanguageOrTheTableRefuseApplyNothing)
{
    struct Case { const char* filter; const char* order; };
    const Case cases[] = {
        {"length >= 0 AND ERASE('x')", "route"},   // a function outside the language
        {"length >= ", "route"},                   // broken text
        {"length >= 0", "nosuchtag"},              // an order the table does not have
    };
    for (const Case& c : cases) {
        store.write(QStringLiteral("Rdmast"), QString::fromLatin1(c.filter), QString::fromLatin1(c.order));
        rdmast->setOrder(QStringLiteral("route"));
        const auto r = apply();
        EXPECT_TRUE(r.failed()) << c.filter;
        EXPECT_FALSE(r.message.isEmpty()) << c.filter;
        EXPECT_TRUE(rdmast->filterText().isEmpty()) << c.filter;
        EXPECT_EQ(shown(), (std::vector<int64_t>{1, 2, 3})) << c.filter;
    }
}

} // namespace
} // namespace roads::test
