// The maintenance records of the sign the asking screen is on, by date. The filter reads the
// caller's current sign as it stands, and the list applies it again each time it becomes the
// active window (the caller may have moved to another sign meanwhile). Whatever the target, the
// record's identifier is written into the field it names.

#include "assets/asset_picklists.h"

#include "data/cursor.h"
#include "data/text_tidy.h"
#include "data/workspace.h"
#include "forms/lookup_context.h"

namespace assets {

namespace {

QString q(const char* s) { return QString::fromLatin1(s); }

// Rows of the caller's current sign; none when the caller holds no sign or is past its last.
bool ofCallersSign(data::Cursor& row, const forms::LookupContext& lookup)
{
    const QString alias = QStringLiteral("sign");
    if (!lookup.workspace.isOpen(alias))
        return false;
    data::Cursor& sign = lookup.workspace.cursor(alias);
    if (sign.eof() || sign.bof())
        return false;
    const QString wanted = data::text::withoutTrailingBlanks(sign.value(QStringLiteral("sign_id")).asText());
    return !wanted.isEmpty()
           && data::text::withoutTrailingBlanks(row.value(QStringLiteral("sign_id")).asText()) == wanted;
}

} // namespace

forms::PickListDescription getmaint()
{
    forms::PickListDescription d;
    d.name = q("getmaint");
    d.caption = q("Select Sign Maintenance Record");
    d.heading = q("Select Sign Maintenance Record ");
    d.table = {q("maint2b"), q("maint2"), q("mntdate"), QString()};
    d.missingNotice = q("Sign Maintenance File not found");
    d.key = q("maint_id");
    d.columns = {{q("date"), q("Date"), 60},           {q("rep_cause1"), q("Repair Cause"), 125},
                 {q("rep_work1"), q("Sign Work"), 125}, {q("rep_work2"), q("Post Work"), 125},
                 {q("maint_id"), q("Maint #"), 70},     {q("sign_id"), q("Sign #"), 70}};
    d.rowFilter = ofCallersSign;
    d.refilterOnActivate = true;
    d.handBack.fallback = forms::Fallback::WriteField;
    return d;
}

} // namespace assets
