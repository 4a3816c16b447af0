#include "materials/inventory_item_edit.h"

#include "materials/materials_picklists.h"

#include "data/cursor.h"
#include "data/data_error.h"
#include "data/globals.h"
#include "data/text_tidy.h"
#include "data/workspace.h"
#include "dbf/table_file.h"
#include "frame/markers.h"

namespace materials {

namespace {

const QString kItemNumber = QStringLiteral("tagnum");
const QString kLocation = QStringLiteral("loc");
constexpr int kItemNumberWidth = 18;

QString text(const data::Cursor& c, const QString& field) { return c.value(field).asText(); }

} // namespace

QString rightJustifiedItemNumber(const QString& tagnum)
{
    const QString padded = tagnum.leftJustified(kItemNumberWidth);
    const QString kept = data::text::withoutTrailingBlanks(padded);
    if (kept.trimmed().isEmpty())
        return padded;
    return kept.rightJustified(kItemNumberWidth);
}

int otherItemsHolding(const QString& path, const QString& tagnum, const QString& loc, int64_t except)
{
    // A cursor of its own, reading the file as it is now: what other users appended included.
    data::Cursor items(QStringLiteral("rawkey"), path, nullptr, false, true);
    items.setHideDeleted(true);
    const QString number = tagnum.trimmed();
    const QString location = data::text::withoutTrailingBlanks(loc);
    int held = 0;
    for (items.goTop(); !items.eof(); items.skip()) {
        if (items.recno() == except || !isActiveItem(items))
            continue;
        if (text(items, kItemNumber).trimmed() == number
            && data::text::withoutTrailingBlanks(text(items, kLocation)) == location)
            ++held;
    }
    return held;
}

InventoryItemEdit::InventoryItemEdit(data::Cursor& items, const data::Globals& globals, Start start)
    : items_(items), globals_(globals), start_(start)
{
    items_.setBuffering(data::Buffering::Table);
    if (start_ == Start::NewItem) {
        items_.appendBlank();
        items_.setValue(QStringLiteral("acode"), data::Value::text(QStringLiteral("Y")));
        items_.setValue(kLocation, data::Value::text(globals_.text(QStringLiteral("cfinvloc"))), true);
        for (int f = 0; f < int(items_.fields().size()); ++f)
            started_.push_back(items_.value(f));
    }
    record_ = items_.recno();
}

InventoryItemEdit::~InventoryItemEdit()
{
    if (!finished_)
        revert();
    items_.setBuffering(data::Buffering::None);
}

bool InventoryItemEdit::hasChanges() const
{
    if (finished_)
        return false;
    if (!isNewItem())
        return items_.hasPendingChanges();
    for (int f = 0; f < int(started_.size()); ++f)
        if (!(items_.value(f) == started_[size_t(f)]))
            return true;
    return false;
}

bool InventoryItemEdit::fillVendor(const data::Workspace& caller)
{
    const data::Decimal number = items_.value(QStringLiteral("supnum")).asNumber();
    if (number.isZero())
        return false;
    for (const QString& alias : {QStringLiteral("name"), QStringLiteral("name2")}) {
        if (!text(items_, QStringLiteral("supname")).trimmed().isEmpty())
            return false;
        const data::Cursor* held = caller.find(alias);
        if (!held)
            continue;
        // A cursor of its own on the caller's vendor file, so the caller's stays where it is.
        data::Cursor vendors(QStringLiteral("vendfind"), held->path(), nullptr, false, true);
        vendors.setHideDeleted(true);
        for (vendors.goTop(); !vendors.eof(); vendors.skip()) {
            if (!(vendors.value(QStringLiteral("vendorno")).asNumber() == number))
                continue;
            // Cut to the item's widths, as the vendor lists' own fills are.
            items_.setValue(QStringLiteral("supname"), vendors.value(QStringLiteral("supnam")), true);
            items_.setValue(QStringLiteral("phone"), vendors.value(QStringLiteral("hphone")), true);
            items_.setValue(QStringLiteral("code"), vendors.value(QStringLiteral("account")), true);
            return true;
        }
    }
    return false;
}

void InventoryItemEdit::justifyItemNumber()
{
    if (!frame::markerPresent(frame::Marker::Rightj, globals_))
        return;
    const QString now = text(items_, kItemNumber);
    const QString justified = rightJustifiedItemNumber(now);
    if (justified != now)
        items_.setValue(kItemNumber, data::Value::text(justified));
}

bool InventoryItemEdit::pairTaken() const
{
    return otherItemsHolding(items_.path(), text(items_, kItemNumber), text(items_, kLocation),
                             record_ > 0 ? record_ : 0)
           > 0;
}

InventoryItemEdit::Outcome InventoryItemEdit::save(QString* message)
{
    auto refuse = [&](Outcome o, const QString& why) {
        if (message)
            *message = why;
        return o;
    };
    if (text(items_, kItemNumber).trimmed().isEmpty())
        return refuse(Outcome::NoItemNumber, QStringLiteral("Please enter the inventory item number"));
    const QString inUse = QStringLiteral("The inventory file is in use by another user: nothing was saved, "
                                         "try End Edit/SAVE again");
    dbf::TableFile& file = items_.file();
    // The append lock orders every save of an item, new or not, so that the pair tested below
    // cannot be taken by another user before this save has written it.
    if (!file.lockHeader())
        return refuse(Outcome::InUse, inUse);
    try {
        if (!items_.prepareCommit(true)) {
            file.unlockHeader();
            return refuse(Outcome::InUse, inUse);
        }
        if (pairTaken()) {
            items_.releasePrepared();
            file.unlockHeader();
            return refuse(Outcome::ItemExists, kItemExists);
        }
        items_.commitPrepared();
    } catch (const dbf::EngineError& e) {
        items_.releasePrepared();
        file.unlockHeader();
        return refuse(Outcome::Failed, QString::fromStdString(e.what()));
    }
    file.unlockHeader();
    record_ = items_.recno();
    finished_ = true;
    return Outcome::Saved;
}

void InventoryItemEdit::revert()
{
    items_.revertAll();
    finished_ = true;
}

} // namespace materials
