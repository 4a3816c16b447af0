/*
 * Adds a sign from an open sign list and runs the installed editor on it. addNewSign takes an
 * identifier, appends and prefills the record under row buffering, commits it, lets adsign edit it
 * and then writes the identifier back to the asking record. The lookup's popfield steers both
 * ends: it selects the row of kPrefills to copy from and the name in kWriteBacks to write to.
 */
#include "assets/sign_adding.h"

#include "assets/asset_tables.h"

#include "data/cursor.h"
#include "data/data_error.h"
#include "data/globals.h"
#include "data/names.h"
#include "data/paths.h"
#include "data/text_tidy.h"
#include "data/workspace.h"
#include "dbf/engine_error.h"
#include "forms/name_test.h"
#include "forms/notices.h"
#include "forms/pick_list_session.h"
#include "frame/next_number.h"

#include <QDate>

namespace assets {

namespace {

QString q(const char* s) { return QString::fromLatin1(s); }

SignEditor& installedEditor()
{
    // Created on first use, so an editor can be installed at any point of start-up.
    static SignEditor editor;
    return editor;
}

// Where the asking record keeps what a new sign takes from it.
struct Prefill {
    const char* target;
    const char* mantdate; // nullptr: not taken
    const char* route;
    const char* roadName;
    const char* section;
    const char* from;
    const char* logPoint;
    const char* township;
};
// The columns follow the member order of Prefill. For "rm3head.sign_no" the new sign's route_no
// comes from rm3head.rtno, its loccode from roadsec and its fromloc from bloc.
constexpr Prefill kPrefills[] = {
    {"rm3det.sign_no", "date", "route", "rdname", "loccode", "bloc", "blog", "twp"},
    {"rm3head.sign_no", "date", "rtno", "rdname", "roadsec", "bloc", "log_point", "twp"},
    {"zlog.sign_no", "date", "route", "rdname", "loccode", "location", "log_point", "twp"},
    {"project.sign_no", nullptr, "route", "roadname", "loccode", "fromloc", "beglog", "twp"},
};

// Where the new sign's identifier goes back.
constexpr const char* kWriteBacks[] = {"rm3det.sign_no", "rm3head.sign_no", "zlog.sign_no",  "project.sign_no",
                                       "maint2.sign_id", "insp2.sign_id",   "signpic.sign_id", "rsal.signnum"};

QString aliasOf(const QString& target) { return target.section(QLatin1Char('.'), 0, 0); }

// A field of the asking record, when it has it and is on a record.
std::optional<data::Value> callerValue(const QString& alias, const char* field, forms::LookupContext& lookup)
{
    // The name is resolved against the open tables, so "zlog" and "route" read zlog.route; a name
    // that does not resolve to a field gives no value and the caller skips it.
    const data::Target t = data::Target::resolve(alias + QLatin1Char('.') + q(field), lookup.workspace, lookup.globals);
    if (t.kind() != data::Target::Kind::Field)
        return std::nullopt;
    return t.read();
}

// Copies the asking record's location into the uncommitted new sign and stops at the first
// matching target. A popfield with no row here, such as maint2.sign_id, leaves the sign with its
// number and date only.
void prefill(data::Cursor& sign, forms::LookupContext& lookup)
{
    const bool exact = lookup.workspace.exact();
    for (const Prefill& p : kPrefills) {
        if (!forms::plain(q(p.target)).matches(lookup.popfield, exact))
            continue;
        const QString alias = aliasOf(q(p.target));
        const std::pair<const char*, const char*> fields[] = {
            {"mantdate", p.mantdate}, {"route_no", p.route}, {"road_name", p.roadName}, {"loccode", p.section},
            {"fromloc", p.from},      {"log_point", p.logPoint}, {"unit", p.township},
        };
        for (const auto& [into, from] : fields) {
            if (!from)
                continue;
            // A value the asking record cannot supply leaves the new sign's field as appendBlank
            // made it.
            if (const auto v = callerValue(alias, from, lookup))
                sign.setValue(q(into), *v);
        }
        // A sign put up from a worksheet line that used a material is a new one.
        if (alias == QLatin1String("rm3det")) {
            const auto material = callerValue(alias, "mat1", lookup);
            if (material && !material->asText().trimmed().isEmpty())
                sign.setValue(q("cond"), data::Value::text(q("Excellent")));
        }
        return;
    }
}

// Finds the popfield among kWriteBacks and writes the identifier there. When no name matches, or
// the match is not a field at the moment, nothing is written.
void writeBack(const QString& id, forms::LookupContext& lookup)
{
    const bool exact = lookup.workspace.exact();
    for (const char* name : kWriteBacks) {
        if (!forms::plain(q(name)).matches(lookup.popfield, exact))
            continue;
        const data::Target t = data::Target::resolve(q(name), lookup.workspace, lookup.globals);
        if (t.kind() != data::Target::Kind::Field)
            return;
        // addNewSign selected the sign table, so the asking table is made current again before its
        // field is written.
        lookup.workspace.select(aliasOf(q(name)));
        t.write(data::Value::text(id));
        return;
    }
}

} // namespace

void setSignEditor(SignEditor editor)
{
    installedEditor() = std::move(editor);
}

void adsign(forms::LookupContext& lookup, data::Cursor& sign, QWidget* parent)
{
    // Calling an empty std::function would throw std::bad_function_call.
    if (installedEditor())
        installedEditor()(lookup, sign, parent);
}

QString nextSignId(data::Cursor& sign, const data::Globals& globals)
{
    const QString series = data::paths::toFileSystem(
        data::paths::applyDataFolderRule(q(kSignIdSeries) + QStringLiteral(".dbf"), globals));
    // The identifiers already in the sign table set a floor for the series, in case the series
    // table lags behind the signs.
    const int64_t floor = frame::highestNumberIn(sign.path(), QStringLiteral("sign_id"));
    return QString::number(frame::NextNumber(series).take(floor));
}

// Returns false only when no sign was added. Once the commit has succeeded the result is true,
// even if the edit that follows removes or renumbers the sign.
bool addNewSign(forms::PickListSession& list, QWidget* parent)
{
    forms::LookupContext& lookup = list.context();
    data::Cursor& sign = list.cursor();
    if (sign.hasPendingChanges()) {
        // Never expected (the record screen settles its edit), but an unsettled edit must not
        // be committed or lost along with the new sign.
        forms::Notices::instance().show(QStringLiteral("The sign being edited has changes not yet saved"));
        return false;
    }
    lookup.workspace.select(sign.alias());
    const data::Buffering was = sign.buffering();
    QString id;
    int64_t added = 0;
    try {
        // Taken before the append, so a failed numbering leaves the sign table untouched. If a
        // later step fails, the number is not handed back here and the series may show a gap.
        id = nextSignId(sign, lookup.globals);
        // The whole new record in one write: numbered, dated and prefilled, or not there at all.
        sign.setBuffering(data::Buffering::Row);
        sign.appendBlank();
        sign.setValue(q("sign_id"), data::Value::text(id));
        const data::Value today = lookup.globals.get(q("cfsysdate"));
        // Without a working date of type Date in cfsysdate, the computer's date is used.
        sign.setValue(q("date"), today.type() == data::Value::Type::Date ? today : data::Value::date(QDate::currentDate()));
        prefill(sign, lookup);
        // A refused commit is thrown, so that the catch below reverts the row and shows the
        // message for it as for other failures.
        if (!sign.commit())
            throw data::DataError(data::DataError::Kind::InUse,
                                  "The sign table is in use by another user; the new sign was not added");
        // Kept because the editor works on this same cursor, and the new sign has to be found
        // again afterwards.
        added = sign.recno();
        forms::Notices::instance().showEach(sign.takeWriteNotices()); // added all the same
    } catch (const dbf::EngineError& e) {
        // The numbering may have failed before anything was appended, so there may be nothing to
        // revert. The row is dropped before the earlier buffering mode is put back.
        if (sign.hasPendingChanges())
            sign.revertAll();
        sign.setBuffering(was);
        forms::Notices::instance().show(QString::fromStdString(e.what()));
        return false;
    }
    sign.setBuffering(data::Buffering::None);

    // The record is already committed here, so leaving the editor does not by itself undo the add.
    adsign(lookup, sign, parent);

    // Back only a sign that is still there under the identifier it was given.
    sign.refresh();
    // The record number alone is not enough: the edit may have changed sign_id, and the asking
    // record would then point to an identifier that no sign carries.
    if (!sign.go(added) || data::text::withoutTrailingBlanks(sign.value(q("sign_id")).asText()) != id) {
        forms::Notices::instance().show(QStringLiteral("The new sign %1 is no longer in the sign table").arg(id));
        return true;
    }
    writeBack(id, lookup);
    return true;
}

// Gives a list description the add button, the row edit and the hint. It replaces the actions
// already set on the description, so other actions must be appended after this call.
void addSignEditing(forms::PickListDescription& list)
{
    list.writesOwnTable = true;
    list.hint = QStringLiteral("Right Mouse Click to Edit Exisiting Sign Master File Record");
    list.actions = {{QStringLiteral("Add NEW Sign"), addNewSign}};
    list.rowAction = [](forms::PickListSession& session, QWidget* window) {
        // The editor starts with the list's own table selected, as it does after addNewSign.
        session.context().workspace.select(session.cursor().alias());
        adsign(session.context(), session.cursor(), window);
    };
}

} // namespace assets
