#pragma once
// The history rows of one road section, and the history grid's three row actions.
//
// The rows of a section are the `rdhist` records whose `recnum` is the section's. The actions
// take the row they act on by its record number and refuse a row of another section, so a
// grid whose section has no rows can never remove or copy a row of a neighbour; a new or
// copied row is known by the record number the engine gives it, not by a predicted position.

#include <QDate>
#include <cstdint>
#include <optional>
#include <vector>

namespace data { class Cursor; }

namespace roads {

class RoadHistory {
public:
    // Works on the screen's history cursor, which it filters to the shown section.
    explicit RoadHistory(data::Cursor& rdhist);

    // Shows the rows of section `recnum` (0: none, while no section is current).
    void showSection(int64_t recnum);
    int64_t section() const { return section_; }

    // Record numbers of the section's rows, in the cursor's order.
    std::vector<int64_t> rows();
    // Whether `recno` is a row of the shown section (not deleted).
    bool belongsToSection(int64_t recno);
    // First row of the section, for the screen's `detrec`; nullopt when it has none.
    std::optional<int64_t> firstRow();

    // gridadditem: a blank row carrying the section's number and the working date, made
    // current. nullopt (nothing appended) while no section is shown.
    std::optional<int64_t> addRow(const QDate& workingDate);
    // gridremoveitem (after the user confirmed): marks the row deleted. False, and nothing
    // deleted, when the row is not one of the section's.
    bool removeRow(int64_t recno);
    // griddupitem: a new row with every value of the section's row `recno`, made current.
    std::optional<int64_t> duplicateRow(int64_t recno);

    data::Cursor& cursor() { return rdhist_; }

private:
    data::Cursor& rdhist_;
    int64_t section_ = 0;
    int recnumField_ = -1;
};

} // namespace roads
