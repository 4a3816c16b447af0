#pragma once
// The folder of the data that ships with the program (seed files of the code tables, report
// layouts). Looked for, in this order:
//   1. the folder "resources" under $ROADOFFICE_SOURCE_DIR (a source tree, for tests and
//      development),
//   2. "resources" beside the executable,
//   3. "../share/roadoffice/resources" from the executable's folder (an installed program),
//   4. `builtFrom`, the resources folder of the source tree the program was built from
//      (so a program started from its build tree finds them).
// Empty when none exists.

#include <QString>

namespace frame {

QString findResourcesFolder(const QString& builtFrom = {});

} // namespace frame
