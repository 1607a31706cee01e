// DosQCurDisk, DosQCurDir, DosSelectDisk and DosChDir.
#include "kernel/apiscope.h"
#include "kernel/drives.h"
#include "pm/bsefile.h"

#include <cstring>
#include <new>

USHORT DosQCurDisk(PUSHORT pusDisk, PULONG pulLogicalDrives) try {
    pm::ApiScope scope;
    if (!pusDisk || !pulLogicalDrives)
        return ERROR_INVALID_PARAMETER;
    *pusDisk = static_cast<USHORT>(pm::drives::CurrentDrive() + 1);
    *pulLogicalDrives = pm::drives::DriveMap();
    return NO_ERROR;
}
PM_API_CATCH_CODE

USHORT DosQCurDir(USHORT usDriveNumber, PBYTE pszPathBuf, PUSHORT pcbPathBuf) try {
    pm::ApiScope scope;
    if (!pcbPathBuf)
        return ERROR_INVALID_PARAMETER;
    if (usDriveNumber > 26)
        return ERROR_INVALID_DRIVE;
    int drive = usDriveNumber == 0 ? pm::drives::CurrentDrive() : usDriveNumber - 1;
    std::string dir;
    USHORT rc = pm::drives::CurrentDir(drive, dir);
    if (rc != NO_ERROR)
        return rc;
    if (dir.size() + 1 > 0xFFFF)
        return ERROR_FILENAME_EXCED_RANGE;
    USHORT need = static_cast<USHORT>(dir.size() + 1);
    if (!pszPathBuf || *pcbPathBuf < need) {
        *pcbPathBuf = need;
        return ERROR_BUFFER_OVERFLOW;
    }
    std::memcpy(pszPathBuf, dir.c_str(), need);
    return NO_ERROR;
}
PM_API_CATCH_CODE

USHORT DosSelectDisk(USHORT usDriveNumber) try {
    pm::ApiScope scope;
    if (usDriveNumber < 1 || usDriveNumber > 26)
        return ERROR_INVALID_DRIVE;
    return pm::drives::SelectDrive(usDriveNumber - 1);
}
PM_API_CATCH_CODE

USHORT DosChDir(PCSZ pszDirPath, ULONG /*ulReserved*/) try {
    pm::ApiScope scope;
    if (!pszDirPath)
        return ERROR_INVALID_PARAMETER;
    return pm::drives::ChangeDir(pszDirPath);
}
PM_API_CATCH_CODE
