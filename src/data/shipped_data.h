#pragma once
// Where the data that ships with the program lies (report layouts in "reports", seed files of
// the code tables and the help topics in "resources"). Found by rule, never by looking about:
//   - beside the executable, where the build tree puts a copy of both folders;
//   - in "../share/roadoffice" from the executable's folder, the install prefix's data folder
//     of an installed program ("<prefix>/bin/roadoffice").
// For development and tests, $ROADOFFICE_SOURCE_DIR names a source tree whose folders are
// taken before either.

#include <QString>

namespace data::shipped {

// The folder holding `subfolder` ("reports", "resources") by the rule above for a program
// whose executable lies in `executableFolder`; empty when neither place has it.
QString folderFor(const QString& subfolder, const QString& executableFolder);
// The same for this program (the application object's executable folder).
QString folder(const QString& subfolder);

// The places the rule looks at for `subfolder`, for a message that says where nothing was found.
QString placesLookedAt(const QString& subfolder, const QString& executableFolder);
QString placesLookedAt(const QString& subfolder);

inline constexpr const char* kReports = "reports";
inline constexpr const char* kResources = "resources";

} // namespace data::shipped
