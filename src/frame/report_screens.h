#pragma once
// The frame's report screens, the table listing ("filestat") and the table export
// ("tabexport"), and the tables they keep in the data folder.

namespace frame {

// Registers `filestat` (the table catalogue, shipped filled) and `xlsfile` in the catalogue.
void registerReportTables();
// Registers both screens with the ScreenRegistry, so that their menu entries open them.
void registerReportScreens();

} // namespace frame
