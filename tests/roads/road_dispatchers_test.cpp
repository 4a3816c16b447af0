// The road section screen's and the township screens' dispatchers: which list each name opens,
// the fallback notice, the mail route file check, and a list that is not built yet.

#include "picklist_fixture.h"

#include "roads/road_section_lookup.h"
#include "roads/township_lookup.h"

#include "forms/description_check.h"
#include "forms/dispatcher.h"

namespace roads::test {
namespace {

struct Case {
    const char* target;
    const char* opens; // list name, or "" for the notice
};

const Case kPoproad[] = {
    {"rdmast.route", "getroute"},     {"rdmast.roadname", "getroad"}, {"rdmast.loccode", "getrdsec"},
    {"rdmast.subdiv", "getsubd"},     {"rdmast.snroute", "getsnrte"}, {"rdmast.twp", "gettwp"},
    {"rdmast.inspector", "getemp"},   {"rdmast.class", "getclass"},   {"rdmast.type", "gettype"},
    {"rdmast.fromloc", "getrdblc"},   {"rdmast.toloc", "getrdelc"},   {"rdhist.inspector", "getemp"},
    // Names compare without regard to case.
    {"RDMAST.TWP", "gettwp"},         {"Rdmast.Route", "getroute"},
    // Fields no list serves.
    {"rdmast.length", ""},            {"rdmast.recnum", ""},          {"rdmast.notes", ""},
    {"rdhist.indate", ""},            {"town.city", ""},              {"", ""},
    {"rdmast", ""},
};

const Case kPoptown[] = {
    {"town.city", "getcity"}, {"unitb3", "gettwp"}, {"unite3", "gettwp"}, {"TOWN.CITY", "getcity"},
    {"town.unit", ""},        {"town.tname", ""},   {"pdffilename", ""},  {"unitb2", ""},
    {"", ""},
};

class RoadDispatchers : public PickListFixture {
protected:
    // Runs the dispatcher with a stand-in for the list; the list it asked for, empty if none.
    QString run(const forms::Dispatcher& d, const QString& target, forms::DispatchResult* result = nullptr)
    {
        QString opened;
        forms::LookupContext context{ws(), globals(), target, nullptr};
        const auto r = d.run(context, [&](const QString& name, forms::LookupContext&) { opened = name; });
        if (result)
            *result = r;
        return opened;
    }

    void walk(const forms::Dispatcher& d, const Case* begin, const Case* end)
    {
        for (const Case* c = begin; c != end; ++c) {
            for (bool exact : {false, true}) {
                ws().setExact(exact);
                forms::Notices::instance().clear();
                forms::DispatchResult result;
                const QString opened = run(d, QString::fromLatin1(c->target), &result);
                EXPECT_EQ(opened, QString::fromLatin1(c->opens)) << d.name().toStdString() << " " << c->target;
                if (*c->opens) {
                    EXPECT_EQ(result.kind, forms::DispatchResult::Kind::OpenedList) << c->target;
                    EXPECT_TRUE(forms::Notices::instance().history().isEmpty()) << c->target;
                } else {
                    EXPECT_EQ(result.kind, forms::DispatchResult::Kind::NotAvailable) << c->target;
                    EXPECT_EQ(forms::Notices::instance().history(), QStringList{forms::kPopupNotAvailable})
                        << c->target;
                }
            }
        }
        ws().setExact(false);
        EXPECT_EQ(forms::findShadowedCases(d), QStringList()) << d.name().toStdString();
    }
};

TEST_F(RoadDispatchers, TheRoadSectionScreenOpensTheListOfEachField)
{
    walk(poproad(), std::begin(kPoproad), std::end(kPoproad));
}

TEST_F(RoadDispatchers, TheTownshipScreensOpenTheMailRoutesAndTheTownships)
{
    create(schemaOf("mail"));
    walk(poptown(), std::begin(kPoptown), std::end(kPoptown));
}

TEST_F(RoadDispatchers, TheTownshipCityIsToldWhenThereAreNoMailRoutes)
{
    forms::DispatchResult result;
    EXPECT_EQ(run(poptown(), "town.city", &result), QString());
    EXPECT_EQ(result.kind, forms::DispatchResult::Kind::FileMissing);
    EXPECT_EQ(forms::Notices::instance().history(), QStringList{"Mail Routes File not found"});
}

TEST_F(RoadDispatchers, AListNotRegisteredIsToldAsNotAvailable)
{
    // The employee list belongs to the work subsystem, which these tests do not register: a
    // list the program lacks is answered like any field without a list, and nothing opens.
    // (The work tests drive the inspector lookup with the list registered.)
    ASSERT_EQ(forms::PickListRegistry::instance().find("getemp"), nullptr);
    createSection();
    forms::LookupContext context{ws(), globals(), QStringLiteral("rdmast.inspector"), nullptr};
    const forms::DispatchResult result = poproad().run(context);
    EXPECT_EQ(result.kind, forms::DispatchResult::Kind::NotAvailable);
    EXPECT_EQ(forms::Notices::instance().history(), QStringList{forms::kPopupNotAvailable});
    EXPECT_TRUE(ws().aliases().isEmpty());
}

} // namespace
} // namespace roads::test
