#pragma once
// A data folder with the road tables, the family's caller records and the road-location
// pick-lists registered, plus what the hand-back tests need: a caller record filled with
// markers, a pick of one row through the list's own session, and a readout of which fields
// the pick changed.

#include "roads_fixture.h"

#include "roads/road_registration.h"

#include "frame/frame_registration.h"

#include "data/globals.h"
#include "data/workspace.h"
#include "forms/hand_back.h"
#include "forms/lookup_context.h"
#include "forms/notices.h"
#include "forms/pick_list_registry.h"
#include "forms/pick_list_session.h"

#include <QMap>

namespace roads::test {

class PickListFixture : public RoadsFixture {
protected:
    void SetUp() override
    {
        RoadsFixture::SetUp();
        frame::registerFrame();
        registerRoadNetwork();
    }

    data::Workspace& ws() { return workspace(); }

    const data::TableSchema& schemaOf(const QString& table) const
    {
        const data::TableSchema* s = data::TableCatalog::instance().find(table);
        EXPECT_NE(s, nullptr) << table.toStdString();
        return *s;
    }

    // Creates the table's file when missing and opens it in the shared set under `alias`.
    data::Cursor& openInSet(const QString& table, const QString& alias = {})
    {
        if (!QFile::exists(tablePath(table)))
            create(schemaOf(table));
        return ws().open({alias.isEmpty() ? table : alias, table, QString(), QString()});
    }

    // One road section with a value in every column the lists copy.
    static std::initializer_list<std::pair<const char*, data::Value>> sectionValues()
    {
        static const std::initializer_list<std::pair<const char*, data::Value>> values = {
            {"recnum", num(7)},          {"roadname", txt("MAIN STREET")}, {"route", txt("SR 12")},
            {"loccode", txt("LC-100")},  {"fromloc", txt("ELM AVE")},      {"toloc", txt("OAK DR")},
            {"subdiv", txt("NORTH HILLS")}, {"twp", txt("ABC")},          {"beglog", dec("1.2500")},
            {"endlog", dec("3.5000")},   {"distrct", txt("2")},            {"sec", num(14)},
            {"length", dec("2.25")},     {"width", dec("22.50")},          {"indate", day(2019, 6, 1)},
            {"type", txt("ASPHALT")},    {"class", txt("COLLECTOR")},      {"cond", txt("G")},
            {"surfmat", txt("A")},       {"pavecond", dec("7.5")},         {"adt", num(1200)},
            {"truckpct", num(8)},        {"inspector", txt("JQP")},        {"roaddir", txt("NB")},
            {"factor", dec("1.5")},      {"snroute", txt("SR 12")},
        };
        return values;
    }

    // The road table with that one section, and a cursor on it positioned there.
    void createSection(std::initializer_list<std::pair<const char*, data::Value>> overrides = {})
    {
        if (!QFile::exists(tablePath("rdmast")))
            create(roadSectionSchema());
        auto c = openCursor(roadSectionSchema(), data::Buffering::None);
        c->appendBlank();
        for (const auto& [field, value] : sectionValues())
            c->setValue(QString::fromUtf8(field), value);
        for (const auto& [field, value] : overrides)
            c->setValue(QString::fromUtf8(field), value);
    }

    // A marker in every field of the current record, so that a test sees which fields a pick
    // wrote: "~" texts, 1 for numbers, 2000-01-01 for dates.
    static void fillWithMarkers(data::Cursor& c)
    {
        for (const dbf::FieldDef& f : c.fields()) {
            const QString name = QString::fromStdString(f.name);
            switch (f.type) {
            case dbf::FieldType::Character: c.setValue(name, data::Value::text(QStringLiteral("~"))); break;
            case dbf::FieldType::Numeric:
            case dbf::FieldType::Float: c.setValue(name, data::Value::number(1)); break;
            case dbf::FieldType::Date: c.setValue(name, data::Value::date(QDate(2000, 1, 1))); break;
            default: break;
            }
        }
    }
    // Memos and logicals carry no marker: no pick writes them.
    static bool takesMarker(dbf::FieldType t)
    {
        return t == dbf::FieldType::Character || t == dbf::FieldType::Numeric || t == dbf::FieldType::Float
               || t == dbf::FieldType::Date;
    }
    static bool holdsMarker(const data::Value& v)
    {
        switch (v.type()) {
        case data::Value::Type::Text: return v.asText().trimmed() == QLatin1String("~");
        case data::Value::Type::Number: return v.asNumber() == dbf::Decimal::fromInt(1);
        case data::Value::Type::Date: return v.asDate() == QDate(2000, 1, 1);
        default: return true;
        }
    }

    // The fields of the current record that no longer hold their marker, with their values as
    // text (trailing blanks dropped; numbers as stored).
    static QMap<QString, QString> changedFields(data::Cursor& c)
    {
        QMap<QString, QString> out;
        for (const dbf::FieldDef& f : c.fields()) {
            if (!takesMarker(f.type))
                continue;
            const QString name = QString::fromStdString(f.name).toLower();
            const data::Value v = c.value(name);
            if (!holdsMarker(v))
                out.insert(name, asText(v));
        }
        return out;
    }
    static QString asText(const data::Value& v)
    {
        switch (v.type()) {
        case data::Value::Type::Date: return v.asDate().toString(Qt::ISODate);
        case data::Value::Type::Number: return QString::fromStdString(v.asNumber().toString());
        case data::Value::Type::Text: {
            QString s = v.asText();
            while (!s.isEmpty() && s.back() == QLatin1Char(' '))
                s.chop(1);
            return s;
        }
        default: return v.toDisplayString();
        }
    }

    // Opens the list as a dispatcher would and hands back its first row (or `row`).
    forms::HandBackResult pick(const QString& list, const QString& target, int row = 0)
    {
        const forms::PickListDescription* d = forms::PickListRegistry::instance().find(list);
        EXPECT_NE(d, nullptr) << list.toStdString();
        forms::LookupContext context{ws(), globals(), target, nullptr};
        forms::PickListSession session(*d, context);
        forms::HandBackResult result;
        EXPECT_TRUE(session.handBack(row, &result)) << list.toStdString() << " " << target.toStdString();
        return result;
    }
};

} // namespace roads::test
