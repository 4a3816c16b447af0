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
};

} // namespace roads
