#include "crashes/crash_fields.h"

#include <QHash>

namespace crashes {

using dbf::FieldType;

dbf::FieldDef CrashField::def() const
{
    dbf::FieldDef f;
    f.name = name.toStdString();
    f.type = type;
    f.length = width;
    f.decimals = decimals;
    return f;
}

namespace {

using P = CrashPage;

// Builders, so that the table below reads like the form.
CrashField text(const char* name, int width, P page, const char* label, bool upper = false)
{
    return {QString::fromLatin1(name), FieldType::Character, width, 0, FieldKind::Text, upper, 0, page,
            QString::fromLatin1(label), false};
}
// Codes are two characters unless the field holds one ("1", never "01").
CrashField code(const char* name, int box, P page, const char* label, int width = 2)
{
    return {QString::fromLatin1(name), FieldType::Character, width, 0, FieldKind::Code, false, box, page,
            QString::fromLatin1(label), false};
}
CrashField number(const char* name, int width, int decimals, P page, const char* label)
{
    return {QString::fromLatin1(name), FieldType::Numeric, width, decimals, FieldKind::Number, false, 0, page,
            QString::fromLatin1(label), false};
}
CrashField date(const char* name, P page, const char* label)
{
    return {QString::fromLatin1(name), FieldType::Date, 8, 0, FieldKind::Date, false, 0, page,
            QString::fromLatin1(label), false};
}
CrashField imported(CrashField f)
{
    f.importOnly = true;
    f.page = P::Hidden;
    f.label.clear();
    return f;
}

// One field per unit: `stem` + "_a" and `stem` + "_b", with the unit's letter in the label
// where the form writes one ("Age-A:", "Age-B:").
template <typename Make>
void perUnit(std::vector<CrashField>& out, Make make)
{
    out.push_back(make(QStringLiteral("a"), QStringLiteral("A")));
    out.push_back(make(QStringLiteral("b"), QStringLiteral("B")));
}

CrashField named(CrashField f, const QString& name, const QString& label)
{
    f.name = name;
    f.label = label;
    return f;
}

std::vector<CrashField> buildFields()
{
    std::vector<CrashField> f;
    f.reserve(160);

    // ---- crash level ----
    f.push_back(text("reportno", 14, P::Page1, "Local Report #", true));
    f.push_back(number("hpreccnt", 3, 0, P::Page1, "Form Number"));
    f.push_back(code("severe", 2, P::Page1, "Crash Severity", 1));
    f.push_back(code("hitskip", 4, P::Page1, "Hit/Skip"));
    f.push_back(text("agent", 6, P::Page1, "Reporting Agency", true));
    f.push_back(number("veped", 2, 0, P::Page1, "# Units"));
    f.push_back(date("oh1date", P::Page1, "Date Of Crash"));
    f.push_back(text("oh1day", 3, P::Page1, "Day", true));
    f.push_back(text("oh1time", 4, P::Page1, "Time"));
    f.push_back(text("unit", 3, P::Page1, "City/Township", true));
    f.push_back(text("city", 30, P::Page1, "City/Township Name"));
    // Decimal degrees with 11 integer digits and 8 decimals, as the road sections hold them.
    f.push_back(number("latitude", 20, 8, P::Page1, "Latitude"));
    f.push_back(number("longitude", 20, 8, P::Page1, "Longitude"));
    f.push_back(text("roadname", 32, P::Page1, "Road Name"));
    f.push_back(text("route", 7, P::Page1, "Route"));
    f.push_back(text("dir1", 2, P::Hidden, ""));
    f.push_back(text("dir2", 2, P::Page1, "Dir."));
    // Up to 9,999,999.99 feet and 999.9999 miles: the same distance at 5280 feet to the mile.
    f.push_back(number("distfeet", 10, 2, P::Page1, "Dist. In Feet:"));
    f.push_back(number("distmiles", 8, 4, P::Page1, "Dist. In Miles:"));
    f.push_back(text("distref", 32, P::Page1, "Reference:"));
    // The road section's code, as wide as the road master holds it.
    f.push_back(text("loccode", 15, P::Hidden, ""));
    f.push_back(code("type_inter", 98, P::Page1, "Type Of Intersection"));
    f.push_back(code("occur", 99, P::Page1, "Location-First"));
    f.push_back(code("roadcont", 100, P::Page1, "Road Contour"));
    f.push_back(code("roadc_1", 101, P::Page1, "Road Conditions Primary"));
    f.push_back(code("roadc_2", 101, P::Page1, "Road Conditions Secondary"));
    f.push_back(code("impact", 105, P::Page1, "Manner Of Collision"));
    f.push_back(code("weather", 106, P::Page1, "Weather"));
    f.push_back(code("light_1", 107, P::Page1, "Light Conditions Primary", 1));
    f.push_back(code("light_2", 107, P::Page1, "Light Conditions Secondary", 1));
    f.push_back(code("bus", 108, P::Page1, "School Bus Related"));
    f.push_back(code("workzone", 109, P::Page1, "Work Zone Related"));
    f.push_back(code("typezone", 110, P::Page1, "Type Of Work Zone"));
    f.push_back(code("loczone", 111, P::Page1, "Location In Work Zone"));
    f.push_back(code("workers", 109, P::Page1, "Workers Present"));
    f.push_back(code("hazmat", 109, P::Page2, "Haz Mats Placard"));
    f.push_back(code("hazmatre", 129, P::Hidden, ""));

    // ---- units A and B ----
    perUnit(f, [](const QString& x, const QString& X) {
        return named(text("unit_", 2, P::Page2, "", true), QStringLiteral("unit_") + x,
                     X == QLatin1String("A") ? QStringLiteral("Unit A:") : QStringLiteral("Unit-B:"));
    });
    struct UnitCode { const char* stem; int box; P page; const char* label; };
    const UnitCode unitCodes[] = {
        {"locnm_", 70, P::Page2, "Non-Motorist Location"},
        {"type_", 71, P::Page2, "Type Of Unit"},
        {"preca_", 79, P::Page2, "Pre Crash Actions"},
        {"contc_", 80, P::Page2, "Contributing Circumstances"},
        {"defect_", 81, P::Page2, "Vehicle Defect"},
    };
    for (const UnitCode& u : unitCodes)
        perUnit(f, [&](const QString& x, const QString&) {
            return named(code(u.stem, u.box, u.page, u.label), QString::fromLatin1(u.stem) + x,
                         QString::fromLatin1(u.label));
        });
    for (const char* x : {"a", "b"})
        for (int n = 1; n <= 4; ++n)
            f.push_back(named(code("soe", 82, P::Page2, ""), QStringLiteral("soe_%1%2").arg(QLatin1String(x)).arg(n),
                              QStringLiteral("Sequence Of Events %1").arg(n)));
    perUnit(f, [](const QString& x, const QString&) {
        return named(code("control_", 88, P::Page2, ""), QStringLiteral("control_") + x,
                     QStringLiteral("Traffic Control"));
    });
    perUnit(f, [](const QString& x, const QString& X) {
        return named(code("frdir_", 89, P::Page2, ""), QStringLiteral("frdir_") + x,
                     QStringLiteral("Direction %1 From").arg(X));
    });
    perUnit(f, [](const QString& x, const QString& X) {
        return named(code("todir_", 89, P::Page2, ""), QStringLiteral("todir_") + x,
                     QStringLiteral("Direction %1 To").arg(X));
    });
    perUnit(f, [](const QString& x, const QString&) {
        return named(code("firsthe_", 83, P::Hidden, ""), QStringLiteral("firsthe_") + x, QString());
    });
    perUnit(f, [](const QString& x, const QString&) {
        return named(code("mosthe_", 83, P::Hidden, ""), QStringLiteral("mosthe_") + x, QString());
    });
    perUnit(f, [](const QString& x, const QString&) {
        return named(code("loc_", 0, P::Hidden, ""), QStringLiteral("loc_") + x, QString());
    });
    perUnit(f, [](const QString& x, const QString& X) {
        return named(number("age_", 3, 0, P::Page2, ""), QStringLiteral("age_") + x, QStringLiteral("Age-%1:").arg(X));
    });
    perUnit(f, [](const QString& x, const QString& X) {
        return named(date("dob_", P::Page2, ""), QStringLiteral("dob_") + x, QStringLiteral("DOB-%1:").arg(X));
    });
    perUnit(f, [](const QString& x, const QString& X) {
        return named(text("sex_", 1, P::Page2, "", true), QStringLiteral("sex_") + x, QStringLiteral("Sex-%1:").arg(X));
    });
    perUnit(f, [](const QString& x, const QString& X) {
        return named(text("off_", 20, P::Page2, ""), QStringLiteral("off_") + x,
                     QStringLiteral("Offense Charged-%1:").arg(X));
    });
    perUnit(f, [](const QString& x, const QString& X) {
        return named(text("offdes_", 30, P::Page2, ""), QStringLiteral("offdes_") + x,
                     QStringLiteral("Offense Desc.-%1:").arg(X));
    });
    perUnit(f, [](const QString& x, const QString&) {
        return named(code("duits_", 92, P::Page2, ""), QStringLiteral("duits_") + x,
                     QStringLiteral("Alcohol Test Status"));
    });
    perUnit(f, [](const QString& x, const QString&) {
        return named(code("duitt_", 93, P::Page2, ""), QStringLiteral("duitt_") + x,
                     QStringLiteral("Alcohol Test Type"));
    });
    // A result below 1 with three decimals, shown ".999".
    perUnit(f, [](const QString& x, const QString&) {
        return named(number("duitr_", 5, 3, P::Page2, ""), QStringLiteral("duitr_") + x,
                     QStringLiteral("Alcohol Test Results"));
    });
    perUnit(f, [](const QString& x, const QString&) {
        return named(code("cond_", 90, P::Page3, ""), QStringLiteral("cond_") + x, QStringLiteral("Condition"));
    });
    perUnit(f, [](const QString& x, const QString&) {
        return named(code("dui_", 91, P::Page3, "", 1), QStringLiteral("dui_") + x, QStringLiteral("Alcohol/Drugs?"));
    });
    perUnit(f, [](const QString& x, const QString&) {
        return named(code("drugts_", 92, P::Page3, ""), QStringLiteral("drugts_") + x,
                     QStringLiteral("Drug Test Status"));
    });
    perUnit(f, [](const QString& x, const QString&) {
        return named(code("drugtt_", 96, P::Page3, ""), QStringLiteral("drugtt_") + x,
                     QStringLiteral("Drug Test Type"));
    });
    for (const char* x : {"a", "b"})
        for (int n = 1; n <= 2; ++n)
            f.push_back(named(code("drugtr", 97, P::Hidden, ""),
                              QStringLiteral("drugtr_%1%2").arg(QLatin1String(x)).arg(n), QString()));

    // ---- slots A to D: the occupants of the form ----
    struct Slot { const char* stem; int box; P page; const char* label; };
    const Slot slotFamilies[] = {
        {"injury_", 67, P::Page3, "Injuries"},
        {"safe_", 62, P::Page3, "Safety Equipment"},
        {"pos_", 61, P::Page3, "Seating Position"},
        {"eject_", 65, P::Page3, "Ejection"},
        {"trap_", 66, P::Page3, "Trapped"},
        {"airbag_", 63, P::Hidden, ""},
        {"airbags_", 64, P::Hidden, ""},
    };
    for (const Slot& s : slotFamilies)
        for (const char* x : {"a", "b", "c", "d"})
            f.push_back(named(code(s.stem, s.box, s.page, s.label), QString::fromLatin1(s.stem) + QLatin1String(x),
                              QString::fromLatin1(s.label)));

    // ---- free text ----
    f.push_back({QStringLiteral("notes"), FieldType::Memo, 4, 0, FieldKind::Memo, false, 0, P::Notes,
                 QStringLiteral("Notes"), false});

    // ---- what the state's crash file carries beyond the form's boxes, per unit, and the
    // posted speed; a new table keeps them so that an import loses nothing ----
    struct Extra { const char* stem; FieldType type; int width; };
    const Extra extras[] = {
        {"occ_", FieldType::Numeric, 2},   {"ins_", FieldType::Character, 1},
        {"tow_", FieldType::Character, 1}, {"dam_", FieldType::Character, 1},
        {"dams_", FieldType::Character, 2}, {"speed_", FieldType::Numeric, 3},
        {"action_", FieldType::Character, 2}, {"ptoi_", FieldType::Character, 2},
        {"trktp_", FieldType::Character, 2}, {"trkcls_", FieldType::Character, 2},
        {"transpt_", FieldType::Character, 2},
    };
    for (const Extra& e : extras)
        for (const char* x : {"a", "b"}) {
            CrashField c = e.type == FieldType::Numeric ? number("x", e.width, 0, P::Hidden, "")
                                                        : text("x", e.width, P::Hidden, "");
            c.name = QString::fromLatin1(e.stem) + QLatin1String(x);
            f.push_back(imported(c));
        }
    f.push_back(imported(number("postspd", 3, 0, P::Hidden, "")));
    return f;
}

} // namespace

const std::vector<CrashField>& crashFields()
{
    static const std::vector<CrashField> fields = buildFields();
    return fields;
}

const CrashField* findCrashField(const QString& name)
{
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        const auto& all = crashFields();
        for (int i = 0; i < int(all.size()); ++i)
            h.insert(all[i].name, i);
        return h;
    }();
    const auto it = index.constFind(name.trimmed().toLower());
    return it == index.constEnd() ? nullptr : &crashFields()[size_t(*it)];
}

const QStringList& duplicatedFields()
{
    static const QStringList names = {
        QStringLiteral("reportno"), QStringLiteral("severe"),    QStringLiteral("hitskip"),
        QStringLiteral("agent"),    QStringLiteral("veped"),     QStringLiteral("oh1date"),
        QStringLiteral("oh1time"),  QStringLiteral("oh1day"),    QStringLiteral("unit"),
        QStringLiteral("latitude"), QStringLiteral("longitude"), QStringLiteral("dir1"),
        QStringLiteral("roadname"), QStringLiteral("route"),     QStringLiteral("dir2"),
        QStringLiteral("distmiles"), QStringLiteral("distfeet"), QStringLiteral("distref"),
        QStringLiteral("type_inter"), QStringLiteral("occur"),   QStringLiteral("roadcont"),
        QStringLiteral("roadc_1"),  QStringLiteral("roadc_2"),   QStringLiteral("impact"),
        QStringLiteral("weather"),  QStringLiteral("light_1"),   QStringLiteral("light_2"),
        QStringLiteral("bus"),      QStringLiteral("workzone"),  QStringLiteral("typezone"),
        QStringLiteral("loczone"),  QStringLiteral("workers"),   QStringLiteral("hazmat"),
        QStringLiteral("hazmatre"), QStringLiteral("hpreccnt"),  QStringLiteral("loccode"),
        QStringLiteral("unit_a"),   QStringLiteral("unit_b"),
    };
    return names;
}

const QStringList& zeroPaddedCodeFields()
{
    static const QStringList names = [] {
        QStringList n = {QStringLiteral("type_inter"), QStringLiteral("roadc_1"), QStringLiteral("roadc_2"),
                         QStringLiteral("weather")};
        for (const char* stem : {"locnm_", "type_", "preca_", "contc_", "defect_", "control_", "loc_"})
            for (const char* x : {"a", "b"})
                n << QString::fromLatin1(stem) + QLatin1String(x);
        for (const char* x : {"a", "b"})
            for (int i = 1; i <= 4; ++i)
                n << QStringLiteral("soe_%1%2").arg(QLatin1String(x)).arg(i);
        for (const char* stem : {"pos_", "safe_"})
            for (const char* x : {"a", "b", "c", "d"})
                n << QString::fromLatin1(stem) + QLatin1String(x);
        return n;
    }();
    return names;
}

} // namespace crashes
