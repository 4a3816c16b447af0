#pragma once
// The township screen `hxtown` (form object TOWN): one township of `town` at a time, in record
// order, on the entry screen frame. The city is its one lookup field: F5 while adding or
// editing, F10 or a right-click open the mail routes by city through `poptown`, which also
// fills the state and the zip code.

#include "forms/entry_screen.h"

namespace roads {

class TownScreen : public forms::EntryScreen {
    Q_OBJECT
public:
    explicit TownScreen(QWidget* parent = nullptr, data::Workspace* workspace = nullptr);

    inline static const QString kCityStatus = QStringLiteral("Press F10 or RIGHT MOUSE CLICK to select");

    void positioncursor() override;

    // The township holding `code` (compared in capitals, blanks ignored) other than record
    // `except`, as "ABC HARMONY TOWNSHIP"; empty when there is none.
    QString codeHolder(const QString& code, int64_t except) const;

protected:
    // Storing refuses a township code another township already holds: the road sections, the
    // crash records and the reports find a township by its code, so a second one would be
    // ambiguous. The screen stays in edit mode with a notice.
    bool beforeStore() override;
    QString closeQuestion() const override;
};

} // namespace roads
