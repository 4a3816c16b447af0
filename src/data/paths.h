#pragma once
// The path rules. They build the Windows-style strings the settings describe, so they can be
// tested as text, and map them to the file system at the boundary: off Windows a backslash
// becomes a slash and each part of the path is matched to an existing entry without regard
// to case (a table named RDMAST.DBF on the share opens as rdmast.dbf).

#include <QString>

namespace data {

class Globals;

namespace paths {

// The folder the process started in, recorded once at start-up.
void setCurrentFolder(const QString& folder);
QString currentFolder();

// Data-folder rule for one declaration: both settings blank -> the declaration as it stands;
// else trimmed cfsysdrv + trimmed cfi + the declaration's file name (after the last backslash
// or slash, trimmed).
QString applyDataFolderRule(const QString& declaration, const QString& cfsysdrv, const QString& cfi);
// cfsysdrv + cfi + fileName (presence tests, temporary tables, work copies). The settings are
// trimmed here too: a padded cfi would otherwise make a presence test miss a table that the
// data-folder rule opens without trouble.
QString dataPath(const QString& cfsysdrv, const QString& cfi, const QString& fileName);
// cfsysdrv + fileName (markers maxk, capslock).
QString programPath(const QString& cfsysdrv, const QString& fileName);
// cfsysdrv + cfsysdir + cfi + fileName (markers rightj, rightb, ursko).
QString customerMarkerPath(const QString& cfsysdrv, const QString& cfsysdir, const QString& cfi,
                           const QString& fileName);

// The same, reading the settings from the globals.
QString applyDataFolderRule(const QString& declaration, const Globals& g);
QString dataPath(const Globals& g, const QString& fileName);
QString programPath(const Globals& g, const QString& fileName);
QString customerMarkerPath(const Globals& g, const QString& fileName);

// Maps a Windows-style path to the file system: slashes, case-insensitive match of every
// existing part, relative paths taken from the current folder. Parts that do not exist are
// kept as written (so the result can name a file to create).
QString toFileSystem(const QString& windowsPath);
// Whether a table file exists at a Windows-style path; ".dbf" is added when the name has no
// extension.
bool tableExists(const QString& windowsPath);
bool fileExists(const QString& windowsPath);

} // namespace paths

} // namespace data
