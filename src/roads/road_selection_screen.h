#pragma once
// The road report selection `selrdmast` (screen object RDMAST): eleven ranges over the road
// sections, the report order and type, and the outputs of the report frame. A run selects the
// sections in range into `mycursor` in the chosen order, each row related to its township in
// `town`, and prints the layout of the chosen report type.

#include "frame/report_selection_screen.h"

namespace roads {

class RoadSelectionScreen : public frame::ReportSelectionScreen {
    Q_OBJECT
public:
    explicit RoadSelectionScreen(QWidget* parent = nullptr, data::Workspace* workspace = nullptr);
    ~RoadSelectionScreen() override;

protected:
    bool runReport() override;
    void releaseCriteria() override;
};

} // namespace roads
