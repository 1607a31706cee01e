// The OS/2 view of the host file system: drive letters mapped to host
// directories (PM_DRIVES), a current drive and a current directory per
// drive, and the translation of drive paths to host paths and back.
#pragma once

#include "pm/os2def.h"

#include <string>
#include <string_view>
#include <vector>

namespace pm::drives {

// A drive path taken apart: the drive (0 = A), the host directory of the
// drive and the components below it, in the real letter case of the names
// that exist (a name that does not exist stays as written).
struct Resolved {
    int drive = -1;
    std::string root;
    std::vector<std::string> components;

    std::string HostPath() const;
    std::string HostParent() const; // the directory that holds the last component
};

// Resolves a drive path ("C:\TMP\X", "\TMP\X", "TMP\X", "C:X"; "/" is a
// separator as well). With keepLast the last component is taken as written
// (a search pattern). NO_ERROR, ERROR_INVALID_DRIVE for a letter without a
// directory, ERROR_FILENAME_EXCED_RANGE for an overlong component,
// ERROR_INVALID_PARAMETER for a null path.
USHORT Resolve(std::string_view path, Resolved& out, bool keepLast = false);

// The host path of a drive path (see Resolve).
USHORT ToHost(std::string_view path, std::string& host);

// The drive path ("D:\DIR\Name", real case) of an absolute host path inside
// a drive directory (the drive with the longest matching directory); false
// when no drive holds it.
bool ToOs2(std::string_view host, std::string& os2);

// The current drive, 0 = A.
int CurrentDrive();
// Bit n set for each drive n (0 = A) that has a directory.
ULONG DriveMap();
// The host directory of a drive, empty when it has none.
std::string DriveRoot(int drive);
// The current directory of a drive (0 = A), backslashes, no drive and no
// leading backslash. ERROR_INVALID_DRIVE for a drive without directory.
USHORT CurrentDir(int drive, std::string& dir);
// Makes a drive the current one; the host's working directory follows.
USHORT SelectDrive(int drive);
// Changes the current directory of the path's drive (ERROR_PATH_NOT_FOUND
// when it is no directory); the host's working directory follows when it
// is the current drive.
USHORT ChangeDir(std::string_view path);

// Case-insensitive ASCII comparison.
bool EqualNoCase(std::string_view a, std::string_view b);

} // namespace pm::drives
