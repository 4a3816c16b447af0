/*
 * Lays out a table whose records are exactly kRecordLength bytes and fills its blank records with
 * made-up but repeatable data. The two functions are tied by position: fill() writes to f[0] to
 * f[19] by number, so a field moved or inserted in fields() needs the same change there. Values
 * come from the caller's generator in a fixed sequence, so the same seed and the same order of
 * calls give the same table, and one more draw changes everything after it.
 */
#pragma once
// The wide table of the decode benchmarks: records of 1,200 bytes, twenty fields as a crash
// record holds them (codes, names, numbers with decimals, dates, logicals) and the rest of the
// record in wide remark fields, as the crash form's remarks and codes are.

#include "dbf/field.h"
#include "dbf/field_codec.h"

#include <QDate>
#include <QString>
#include <algorithm>
#include <random>
#include <string>

namespace widetable {

constexpr int kRecordLength = 1200;

inline dbf::FieldList fields() {
    using dbf::FieldDef;
    dbf::FieldList f = {
        FieldDef::character("reportno", 10), FieldDef::character("route", 8),   FieldDef::character("roadname", 40),
        FieldDef::character("township", 20), FieldDef::date("crashdate"),        FieldDef::character("crashtime", 4),
        FieldDef::numeric("severity", 1),    FieldDef::numeric("killed", 3),     FieldDef::numeric("injured", 3),
        FieldDef::numeric("units", 2),       FieldDef::numeric("milepost", 8, 3), FieldDef::numeric("latitude", 12, 8),
        FieldDef::numeric("longitude", 13, 8), FieldDef::character("weather", 2), FieldDef::character("light", 2),
        FieldDef::character("surface", 2),   FieldDef::logical("intersect"),     FieldDef::logical("hitrun"),
        FieldDef::date("reported"),          FieldDef::character("officer", 30),
    };
    // Starts at 1 for the deletion flag that opens each dbf record. The twenty named fields bring
    // the length to 179; the 1,021 bytes left become four remark fields of 254 and a last one of
    // 5.
    int length = 1;
    for (const FieldDef& d : f)
        length += d.length;
    for (int i = 1; length < kRecordLength; ++i) {
        const int w = std::min(254, kRecordLength - length);
        f.push_back(FieldDef::character("remark" + std::to_string(i), w));
        length += w;
    }
    return f;
}

// Record `i`'s fields into the blank record `p`, the rest drawn from `rng`.
inline void fill(int i, std::mt19937& rng, char* p, const dbf::FieldList& f, const dbf::CodePage& cp) {
    static const char* const kWeather[] = {"CL", "RN", "SN", "FG", "WD"};
    // Zero padding makes text order equal number order: 42 is stored as 0000000042. SeekInOrder
    // builds its keys in the same form.
    dbf::codec::writeText(p, f[0], cp, QString("%1").arg(i, 10, 10, QChar('0')));
    dbf::codec::writeText(p, f[1], cp, QString("SR%1").arg(rng() % 999));
    dbf::codec::writeText(p, f[2], cp, QString("Road %1 Straße").arg(rng() % 50000, 5, 10, QChar('0')));
    dbf::codec::writeText(p, f[3], cp, QString("Township %1").arg(rng() % 40));
    dbf::codec::writeDate(p, f[4], QDate(2015, 1, 1).addDays(rng() % 3650));
    dbf::codec::writeText(p, f[5], cp, QString("%1").arg(rng() % 2400, 4, 10, QChar('0')));
    dbf::codec::writeNumber(p, f[6], dbf::Decimal::fromInt(rng() % 5));
    dbf::codec::writeNumber(p, f[7], dbf::Decimal::fromInt(rng() % 20 == 0 ? 1 : 0));
    dbf::codec::writeNumber(p, f[8], dbf::Decimal::fromInt(rng() % 4));
    dbf::codec::writeNumber(p, f[9], dbf::Decimal::fromInt(1 + rng() % 3));
    // Units are thousandths here: 1234567 is stored as 1234.567, and the largest draw, 9999.998,
    // just fills the eight characters.
    dbf::codec::writeNumber(p, f[10], dbf::Decimal::fromUnits(rng() % 9999999, 3));
    // With eight decimals this runs from 40 to just under 42; the longitude below runs from -80
    // down to just above -84.
    dbf::codec::writeNumber(p, f[11], dbf::Decimal::fromUnits(4000000000LL + rng() % 200000000, 8));
    dbf::codec::writeNumber(p, f[12], dbf::Decimal::fromUnits(-8000000000LL - rng() % 400000000, 8));
    dbf::codec::writeText(p, f[13], cp, kWeather[rng() % 5]);
    dbf::codec::writeText(p, f[14], cp, "DL");
    dbf::codec::writeText(p, f[15], cp, "DR");
    dbf::codec::writeLogical(p, f[16], rng() % 3 == 0);
    dbf::codec::writeLogical(p, f[17], rng() % 10 == 0);
    dbf::codec::writeDate(p, f[18], QDate(2015, 1, 1).addDays(rng() % 3650));
    dbf::codec::writeText(p, f[19], cp, "Officer Müller");
    // The repeated text is 11 characters long and the width is divided by 12, so it cannot
    // overrun: a field of 254 gets 21 copies, or 231 characters. The last field, 5 wide, gets none
    // and is written as empty text.
    for (size_t k = 20; k < f.size(); ++k)
        dbf::codec::writeText(p, f[k], cp, QString("remarks %1 ").arg(k).repeated(int(f[k].length) / 12));
}

} // namespace widetable
