#pragma once
// The township report selection `seltown` (screen object TOWNSHIP): one range of township
// codes, the report order and type, and the outputs of the report frame. A run selects the
// townships in range into `mycursor` in the chosen order and prints "Town" or "Townc".

#include "frame/report_selection_screen.h"

namespace roads {

class TownSelectionScreen : public frame::ReportSelectionScreen {
    Q_OBJECT
public:
    explicit TownSelectionScreen(QWidget* parent = nullptr, data::Workspace* workspace = nullptr);
    ~TownSelectionScreen() override;

protected:
    bool runReport() override;
    void releaseCriteria() override;
};

} // namespace roads
