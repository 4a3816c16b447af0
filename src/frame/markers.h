#pragma once
// Marker files: their mere presence turns a behaviour on; their content is never read.
//   nopic     current folder                     no backdrop; the maker's title on the main window
//   maxk      cfsysdrv + name                    screens open maximised
//   capslock  cfsysdrv + name                    caps lock wanted on
//   rightj    cfsysdrv + cfsysdir + cfi + name   inventory item numbers right-justified
//   rightb    cfsysdrv + cfsysdir + cfi + name   sign numbers right-justified
//   ursko     cfsysdrv + cfsysdir + cfi + name   a customer's log-point rule on the sign screen
// Marker names have no extension. Paths are the Windows-style strings of the path rules
// (data/paths.h); present() maps them to the file system.

#include <QString>

namespace data { class Globals; }

namespace frame {

enum class Marker { Nopic, Maxk, Capslock, Rightj, Rightb, Ursko };

QString markerFileName(Marker marker);
// Where the marker lives, as a Windows-style path (relative to the current folder for nopic).
QString markerPath(Marker marker, const data::Globals& globals);
bool markerPresent(Marker marker, const data::Globals& globals);

} // namespace frame
