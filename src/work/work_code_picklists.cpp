// The work code lists: one layout over the work code table in three orders, the application
// filter, and a hand-back of their own: a criterion always sets its partner to the other code,
// a "dflt" target sets the two default codes, and a caller's record is written only through
// the whole names below, always with both codes together.

#include "work/work_picklists.h"

#include "forms/lookup_context.h"

#include "data/cursor.h"
#include "data/globals.h"
#include "data/text_tidy.h"
#include "data/workspace.h"

namespace work {

namespace {

using forms::CompanionCase;
using forms::KeyRule;
using forms::PickColumn;
using forms::SideAssignment;

const QString kOpno = QStringLiteral("opno");
const QString kOpcode = QStringLiteral("opcode");

PickColumn code1(int width = 125) { return {kOpno, QStringLiteral("Operation Code-1"), width}; }
PickColumn code2(int width = 125) { return {kOpcode, QStringLiteral("Operation Code-2"), width}; }
PickColumn description() { return {QStringLiteral("opdesc"), QStringLiteral("Description"), 200}; }
PickColumn payType() { return {QStringLiteral("paytype"), QStringLiteral("Pay Type"), 100}; }

// A criterion: the named variable gets one code, its partner the other.
KeyRule criterion(const char* stem, const QString& code, const char* partner, const QString& partnerCode)
{
    // Both codes come from the same picked row, which keeps a criterion pair from mixing two work
    // codes. With "bopno", the asking variable gets the row's opno and bworkcode gets its opcode;
    // with "bwork" the roles are reversed and bopno gets the opno.
    return forms::assignVariable(forms::stem(QString::fromLatin1(stem), 1), code,
                                 {SideAssignment{QString::fromLatin1(partner), partnerCode}});
}

std::vector<KeyRule> criteria()
{
    // The numbered stems have to stay ahead of the shorter ones added below. "bopno6" also begins
    // with "bopno", and if that rule were met first, the second code would land in bworkcode and
    // bworkcode6 would keep its old value.
    std::vector<KeyRule> rules = {
        criterion("mopno5", kOpno, "mopcode5", kOpcode),
        criterion("eopno5", kOpno, "eopcode5", kOpcode),
        criterion("mopno9", kOpno, "mopcode9", kOpcode),
        criterion("eopno9", kOpno, "eopcode9", kOpcode),
        criterion("bopno6", kOpno, "bworkcode6", kOpcode),
        criterion("eopno6", kOpno, "eworkcode6", kOpcode),
    };
    // Any "dflt" target: the two default codes, never the named variable itself.
    KeyRule defaults{forms::stem(QStringLiteral("dflt"), 1), KeyRule::Action::None, {},
                     {{QStringLiteral("dfltopno"), kOpno}, {QStringLiteral("dfltworkcode"), kOpcode}}, {}};
    rules.push_back(defaults);
    // The elements of an initializer list are const, so the loop takes each rule by value; the
    // move below then empties that copy and not the list.
    for (KeyRule r : {
             criterion("bopno", kOpno, "bworkcode", kOpcode),
             criterion("eopno", kOpno, "eworkcode", kOpcode),
             criterion("copno", kOpno, "cworkcode", kOpcode),
             criterion("nopno", kOpno, "nworkcode", kOpcode),
             criterion("bwork", kOpcode, "bopno", kOpno),
             criterion("ework", kOpcode, "eopno", kOpno),
             criterion("mopcod", kOpcode, "mopno9", kOpno),
             criterion("eopcod", kOpcode, "eopno9", kOpno),
             criterion("cwork", kOpcode, "copno", kOpno),
             criterion("nwork", kOpcode, "nopno", kOpno),
         })
        rules.push_back(std::move(r));
    return rules;
}

// A record's two codes (and for the response log the description), always.
CompanionCase record(const char* target, const char* code1Field, const char* code2Field, bool description = false)
{
    // Both fills use the default copy mode, so a blank code in the picked row also replaces the
    // one on the record. The source is opno and opcode throughout; only the target names vary, as
    // in "rm3det.workcode", where opno takes opno and workcode takes opcode.
    CompanionCase c{forms::plain(QString::fromLatin1(target)),
                    {forms::fill(QString::fromLatin1(code1Field), kOpno),
                     forms::fill(QString::fromLatin1(code2Field), kOpcode)}};
    if (description)
        c.fills.push_back(forms::fill(QStringLiteral("opdesc"), QStringLiteral("opdesc")));
    return c;
}

std::vector<CompanionCase> records()
{
    // Most records appear twice, once for each code field, because either field may be the one
    // that asks and both codes must change together. As the fallback is None, a field that is
    // missing from this table and from the key rules gets nothing, so a new screen needs its
    // entries here.
    std::vector<CompanionCase> out = {
        record("zlog.opno", "opno", "opcode", true),
        record("ditchreq.opno", "opno", "opcode"),
        record("ditchwrk.opno", "opno", "workcode"),
        record("rm3det.opno", "opno", "workcode"),
        record("rm3time.opno", "opno", "workcode"),
        record("rm3head.opno", "opno", "workcode"),
        record("project.opno", "opno", "workcode"),
        record("wodetail.opno", "opno", "workcode"),
        record("zlog.opcode", "opno", "opcode", true),
        record("ditchreq.opcode", "opno", "opcode"),
        record("rm3head.workcode", "opno", "workcode"),
        record("rm3det.workcode", "opno", "workcode"),
        record("rm3time.workcode", "opno", "workcode"),
        record("project.workcode", "opno", "workcode"),
        record("wodetail.workcode", "opno", "workcode"),
        record("zlog.opdesc", "opno", "opcode", true),
        record("dwsfmast.workcode", "opno", "workcode"),
        record("dwsfmast.opno", "opno", "workcode"),
        // The day sheet's codes are written whichever order the user sorted by.
        record("rm3day.opno", "opno", "workcode"),
        record("rm3day.workcode", "opno", "workcode"),
    };
    // The six code pairs of the form 86 record, by either code of the pair.
    for (const char* kind : {"opno", "opcode"}) {
        for (int n = 1; n <= 6; ++n) {
            // Each pass builds one case: "opcode" with n = 3 gives the target "cr86.opcode3" and
            // the fields opno3 and opcode3. The loops add twelve cases in all. The byte arrays
            // need to live only until record() returns, since it converts the names to QString.
            const QByteArray target = QByteArray("cr86.") + kind + QByteArray::number(n);
            const QByteArray c1 = "opno" + QByteArray::number(n);
            const QByteArray c2 = "opcode" + QByteArray::number(n);
            out.push_back(record(target.constData(), c1.constData(), c2.constData()));
        }
    }
    return out;
}

forms::PickListDescription workCodeList(const char* name, const QString& order, std::vector<PickColumn> columns,
                                        const QString& key)
{
    forms::PickListDescription d;
    d.name = QString::fromLatin1(name);
    d.caption = d.heading = QStringLiteral("Select Work Code");
    d.table = {QStringLiteral("moptab"), QStringLiteral("moptab"), order, QString()};
    d.missingNotice = QStringLiteral("Work Code File not found");
    d.key = key;
    d.columns = std::move(columns);
    // Runs for each row and looks up the current application anew. With curapp "M" it reads the
    // column "m" and drops the row only if that holds "N", trailing blanks aside; a blank flag or
    // any other value keeps it. When applicationFlag returns an empty name, no row is dropped.
    d.rowFilter = [](data::Cursor& row, const forms::LookupContext& lookup) {
        const QString flag = applicationFlag(lookup.globals.text(QStringLiteral("curapp")), lookup.workspace.exact());
        return flag.isEmpty() || data::text::withoutTrailingBlanks(row.value(flag).asText()) != QLatin1String("N");
    };
    d.handBack.keyRules = criteria();
    // Unlike the other lists, an unmatched target is left alone: writing only the key there would
    // set one code without its partner.
    d.handBack.fallback = forms::Fallback::None;
    d.handBack.companions = records();
    // The first two buttons share the order workcode, so moving between them changes the leading
    // column and the key but not the sequence of the rows. getopno changes the caption of the
    // first entry by its index, so that button must stay first.
    d.sortButtons = {
        {QStringLiteral("Operation Code-1"), QStringLiteral("workcode"), QStringLiteral("getopno")},
        {QStringLiteral("Operation Code-2"), QStringLiteral("workcode"), QStringLiteral("getopcod")},
        {QStringLiteral("Description"), QStringLiteral("opdesc"), QStringLiteral("getopdsc")},
    };
    return d;
}

} // namespace

QString applicationFlag(const QString& curapp, bool exactComparison)
{
    for (const char* letter : {"M", "F", "L"}) {
        const QString l = QString::fromLatin1(letter);
        // Exact comparison accepts "M" or "M" with trailing blanks and refuses "MX"; otherwise the
        // first letter decides and "MX" counts as "M". Case matters either way, so "m" matches
        // nothing. The result is lower case because it serves as the column name in the row
        // filter.
        const bool same = exactComparison ? data::text::withoutTrailingBlanks(curapp) == l
                                          : curapp.startsWith(l, Qt::CaseSensitive);
        if (same)
            return l.toLower();
    }
    // Reached for an empty curapp as well as for any other application; the row filter takes the
    // empty name to mean that every work code is shown.
    return {};
}

forms::PickListDescription getopno()
{
    auto d = workCodeList("getopno", QStringLiteral("workcode"), {code1(), code2(), description(), payType()}, kOpno);
    d.sortButtons[0].caption = QStringLiteral("Operation Code 1");
    return d;
}

forms::PickListDescription getopcod()
{
    return workCodeList("getopcod", QStringLiteral("workcode"), {code2(), code1(), description(), payType()}, kOpcode);
}

forms::PickListDescription getopdsc()
{
    // The key is the description here, yet criteria and records name opno and opcode themselves,
    // so they receive the same two codes whichever of the three lists the user picked from.
    return workCodeList("getopdsc", QStringLiteral("opdesc"), {description(), code2(), code1(), payType()},
                        QStringLiteral("opdesc"));
}

} // namespace work
