// DosQCurDisk, DosQCurDir, DosSelectDisk and DosChDir.
#include "kernel/apiscope.h"
#include "kernel/drives.h"
#include "pm/bsefile.h"

#include <cstring>
#include <new>

USHORT DosQCurDisk(PUSHORT pusDisk, PULONG pulLogicalDrives) {
    pm::ApiScope scope;
    if (!pusDisk || !pulLogicalDrives)
        return ERROR_INVALID_PARAMETER;
    try {
        *pusDisk = static_cast<USHORT>(pm::drives::CurrentDrive() + 1);
        *pulLogicalDrives = pm::drives::DriveMap();
        return NO_ERROR;
    } catch (const std::bad_alloc&) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
}

USHORT DosQCurDir(USHORT usDriveNumber, PBYTE pszPathBuf, PUSHORT pcbPathBuf) {
    pm::ApiScope scope;
    if (!pcbPathBuf)
        return ERROR_INVALID_PARAMETER;
    if (usDriveNumber > 26)
        return ERROR_INVALID_DRIVE;
    try {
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
    } catch (const std::bad_alloc&) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
}

USHORT DosSelectDisk(USHORT usDriveNumber) {
    pm::ApiScope scope;
    if (usDriveNumber < 1 || usDriveNumber > 26)
        return ERROR_INVALID_DRIVE;
    try {
        return pm::drives::SelectDrive(usDriveNumber - 1);
    } catch (const std::bad_alloc&) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
}

USHORT DosChDir(PCSZ pszDirPath, ULONG /*ulReserved*/) {
    pm::ApiScope scope;
    if (!pszDirPath)
        return ERROR_INVALID_PARAMETER;
    try {
        return pm::drives::ChangeDir(pszDirPath);
    } catch (const std::bad_alloc&) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
}
