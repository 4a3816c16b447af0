#pragma once
// A pick-list while it is open, without its window: its table opened in the caller's set, the
// model over it, the hand-back of a row and the in-place re-sort. The list opens its table under
// its own alias in the caller's set; where the caller already holds that alias, the list reads
// a private cursor of its own, so the caller's cursor, order, filter and position stay as they
// were. Whatever the list opened is closed when the session ends.

#include "forms/hand_back.h"
#include "forms/lookup_context.h"
#include "forms/pick_list.h"

#include <memory>
#include <utility>
#include <vector>

namespace data {
class Cursor;
}

namespace forms {

class PickListModel;

class PickListSession {
public:
    // Opens the list's table. Throws dbf::DbfError when the file cannot be opened and
    // data::DataError for an order, filter or column the table does not have.
    PickListSession(const PickListDescription& description, LookupContext& context);
    ~PickListSession();
    PickListSession(const PickListSession&) = delete;
    PickListSession& operator=(const PickListSession&) = delete;

    const PickListDescription& description() const { return description_; }
    LookupContext& context() const { return context_; }
    data::Cursor& cursor() const;
    PickListModel& model() const;
    bool usesPrivateCursor() const { return private_ != nullptr; }
    QString order() const;
    // The texts of the list's read-only fields, as computed when it opened, by field name.
    const std::vector<std::pair<QString, QString>>& infoTexts() const { return infoTexts_; }

    // Hands back the row at a view position (0-based). False, with nothing written, when the
    // list has no such row (an empty list). A refused write is shown as a notice.
    bool handBack(int row, HandBackResult* result = nullptr);
    // The list's own order button: that order, the first row.
    void resort(const QString& order);
    // The filter applied again to the caller's records as they now stand, the first row.
    void refilter();
    // The table as it now is (rows added or changed by the list's own hooks), the current
    // record kept where it still shows.
    void reload();
    // A rows button: the fixed filter and `rows` in place of the rows shown so far; the order
    // stays, the first row.
    void showRows(const std::function<bool(data::Cursor&, const LookupContext&)>& rows);
    // Makes the row at a view position the current record of the list's table; false when
    // there is no such row.
    bool goToRow(int row);
    // The view position of the current record; -1 when none.
    int currentRow() const;
    // Type-ahead: the row (view position) of the first record whose key in the list's order
    // begins with `typed` or, failing that, comes after it; -1 in natural order or when the
    // order's key is not a text.
    int rowForTyped(const QString& typed);

    // The file-system path of the list's table by the data-folder rule.
    static QString tablePath(const data::TableDeclaration& table, const data::Globals& globals);

private:
    void restoreSelection();
    void rebuildView();
    void applyRowRule(const std::function<bool(data::Cursor&, const LookupContext&)>& rule);
    // Shows, once, what the cursor had to leave out of the rows just read.
    void tellValueProblem();
    void tellValueProblemOnce();

    PickListDescription description_;
    LookupContext& context_;
    std::unique_ptr<data::Cursor> private_;
    data::Cursor* cursor_ = nullptr;
    bool openedInSet_ = false;
    QString callerSelected_;
    std::unique_ptr<PickListModel> model_;
    std::vector<std::pair<QString, QString>> infoTexts_;
};

} // namespace forms
