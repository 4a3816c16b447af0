#pragma once
// What the frame brings to the program, registered once beside the subsystems: its tables
// (help topics, the table listing and export, the number series, the family's tables that no
// subsystem of this program owns), the System menu and its screens.

namespace frame {

void registerFrame();

} // namespace frame
