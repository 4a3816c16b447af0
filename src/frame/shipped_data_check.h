#pragma once
// The program's headless check of its shipped data (`roadoffice --shipped-data`): where the
// report layouts, code tables and help topics were found and what they hold, so that an
// installation can be checked without a display or a data folder.

#include <QTextStream>

namespace frame {

// Writes what was found to `out` and what is missing, with the places looked at, to `err`.
// 0 when the layouts, the code tables and the help topics were all found; 1 otherwise.
int checkShippedData(QTextStream& out, QTextStream& err);

inline constexpr const char* kShippedDataOption = "--shipped-data";

} // namespace frame
