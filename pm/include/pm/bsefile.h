// Files, directories, drives, path search and devices.
//
// The file system is seen through drive letters: each letter maps to a host
// directory (PM_DRIVES, "C=/" by default), `\` separates the components (`/`
// is accepted too) and names are looked up without regard to letter case, so
// C:\TMP\PROG.CMD opens /tmp/prog.cmd. A path never leaves the directory of
// its drive: ".." stops at the drive root.
//
// Handles are numbers of a table of the calling process. 0, 1 and 2 are the
// standard input, output and error. Handles are not inherited by started
// sessions (they start fresh programs), so the no-inherit bit changes
// nothing.
#pragma once

#include "pm/bseerr.h"
#include "pm/os2def.h"

PM_API_BEGIN

#ifndef ERROR_NEGATIVE_SEEK
#define ERROR_NEGATIVE_SEEK 131
#endif
#ifndef ERROR_DIRECTORY
#define ERROR_DIRECTORY 267
#endif

// ---- Open ----

// Actions reported by DosOpen.
#define FILE_EXISTED 0x0001
#define FILE_CREATED 0x0002
#define FILE_TRUNCATED 0x0003

// Open flags: what to do when the file exists (low nibble) ...
#define FILE_OPEN 0x0001
#define FILE_TRUNCATE 0x0002
// ... and when it does not (high nibble).
#define FILE_CREATE 0x0010

#define OPEN_ACTION_FAIL_IF_EXISTS 0x0000
#define OPEN_ACTION_OPEN_IF_EXISTS 0x0001
#define OPEN_ACTION_REPLACE_IF_EXISTS 0x0002
#define OPEN_ACTION_FAIL_IF_NEW 0x0000
#define OPEN_ACTION_CREATE_IF_NEW 0x0010

// Open mode: access, sharing and flags.
#define OPEN_ACCESS_READONLY 0x0000
#define OPEN_ACCESS_WRITEONLY 0x0001
#define OPEN_ACCESS_READWRITE 0x0002
#define OPEN_SHARE_DENYREADWRITE 0x0010
#define OPEN_SHARE_DENYWRITE 0x0020
#define OPEN_SHARE_DENYREAD 0x0030
#define OPEN_SHARE_DENYNONE 0x0040
#define OPEN_FLAGS_NOINHERIT 0x0080
#define OPEN_FLAGS_FAIL_ON_ERROR 0x2000
#define OPEN_FLAGS_WRITE_THROUGH 0x4000
#define OPEN_FLAGS_DASD 0x8000

// File attributes (DosOpen's attribute for a new file, DosFindFirst's
// filter and the attribute of each entry found).
#define FILE_NORMAL 0x0000
#define FILE_READONLY 0x0001
#define FILE_HIDDEN 0x0002
#define FILE_SYSTEM 0x0004
#define FILE_DIRECTORY 0x0010
#define FILE_ARCHIVED 0x0020

// DosChgFilePtr move types.
#define FILE_BEGIN 0x0000
#define FILE_CURRENT 0x0001
#define FILE_END 0x0002

// Opens a file, or the device \DEV\<name> served in the device directory.
// Errors: ERROR_FILE_NOT_FOUND (empty name, missing device),
// ERROR_PATH_NOT_FOUND (a missing directory on the way), ERROR_OPEN_FAILED
// (the open flags said fail), ERROR_SHARING_VIOLATION (an open handle's
// access or deny mode conflicts), ERROR_ACCESS_DENIED (a directory, or no
// permission), ERROR_INVALID_DRIVE, ERROR_INVALID_ACCESS (access mode 3),
// ERROR_INVALID_PARAMETER (null pointers, bad open flags or share mode).
USHORT DosOpen(PCSZ pszFileName, PHFILE phf, PUSHORT pusAction, ULONG ulFileSize,
               USHORT usAttribute, USHORT fsOpenFlags, USHORT fsOpenMode, ULONG ulReserved);
USHORT DosClose(HFILE hf);
USHORT DosRead(HFILE hf, PVOID pBuffer, USHORT cbRead, PUSHORT pcbActual);
USHORT DosWrite(HFILE hf, PVOID pBuffer, USHORT cbWrite, PUSHORT pcbActual);
USHORT DosChgFilePtr(HFILE hf, LONG lDistance, USHORT fsMethod, PULONG pulNewPointer);

// ---- Drives and directories ----

// The current drive (1 = A) and the map of existing drives (bit 0 = A).
USHORT DosQCurDisk(PUSHORT pusDisk, PULONG pulLogicalDrives);
// The current directory of a drive (0 = the current drive, 1 = A), without
// drive and leading backslash ("" at the root). *pcbPath is the size of the
// buffer; when it is too small: ERROR_BUFFER_OVERFLOW and *pcbPath the size
// needed, NUL included.
USHORT DosQCurDir(USHORT usDriveNumber, PBYTE pszPathBuf, PUSHORT pcbPathBuf);
USHORT DosSelectDisk(USHORT usDriveNumber);
// Changes the current directory of the path's drive (of the current drive
// when the path has none).
USHORT DosChDir(PCSZ pszDirPath, ULONG ulReserved);

// ---- Finding files ----

#define HDIR_SYSTEM 0x0001
#define HDIR_CREATE 0xFFFF

#pragma pack(push, 1)

typedef struct _FDATE {
    USHORT day : 5;
    USHORT month : 4;
    USHORT year : 7; // since 1980
} FDATE;
typedef FDATE* PFDATE;

typedef struct _FTIME {
    USHORT twosecs : 5;
    USHORT minutes : 6;
    USHORT hours : 5;
} FTIME;
typedef FTIME* PFTIME;

// One entry found. Several entries follow each other in the buffer, each
// cut right behind the NUL of its name. achName is long enough for any Linux
// name; callers size their buffers with sizeof.
typedef struct _FILEFINDBUF {
    FDATE fdateCreation;
    FTIME ftimeCreation;
    FDATE fdateLastAccess;
    FTIME ftimeLastAccess;
    FDATE fdateLastWrite;
    FTIME ftimeLastWrite;
    ULONG cbFile;
    ULONG cbFileAlloc;
    USHORT attrFile;
    UCHAR cchName;
    CHAR achName[256];
} FILEFINDBUF;
typedef FILEFINDBUF* PFILEFINDBUF;

#pragma pack(pop)

// Starts a search: `*` and `?` in the last component, matched without
// letter case (a trailing ".*" also matches names without extension).
// usAttribute 0 finds normal files; FILE_DIRECTORY, FILE_HIDDEN (names
// starting with a dot) and FILE_SYSTEM (devices, sockets, pipes) add those.
// *phdir: HDIR_SYSTEM, HDIR_CREATE (a new handle is returned) or a handle of
// an earlier search to reuse. *pcSearch: entries wanted in, found out.
// Entries come sorted by name. ERROR_NO_MORE_FILES when nothing matches,
// ERROR_PATH_NOT_FOUND for a missing directory, ERROR_BUFFER_OVERFLOW when
// not even one entry fits.
USHORT DosFindFirst(PCSZ pszFileMask, PHDIR phdir, USHORT usAttribute, PFILEFINDBUF pfindbuf,
                    USHORT cbBuf, PUSHORT pcSearch, ULONG ulReserved);
USHORT DosFindNext(HDIR hdir, PFILEFINDBUF pfindbuf, USHORT cbBuf, PUSHORT pcSearch);
USHORT DosFindClose(HDIR hdir);

// ---- Searching a path list ----

#define DSP_PATHREF 0x0001      // pszPathOrName names an environment variable
#define DSP_IMPLIEDCUR 0x0002   // look in the current directory first
#define DSP_IGNORENETERR 0x0004 // accepted; there are no network errors

// Looks for a file along a list of directories separated by ";" or ":" (a
// ":" right after a single drive letter belongs to the drive). Entries are
// drive paths (C:\BIN) or, when they start with "/", host directories
// (/usr/bin) that lie inside a drive. The result is the full path with
// drive letter and backslashes in the real case of the names.
// ERROR_FILE_NOT_FOUND when no directory holds it, ERROR_BUFFER_OVERFLOW
// when the result does not fit.
USHORT DosSearchPath(USHORT fsSearch, PCSZ pszPathOrName, PCSZ pszFilename, PBYTE pBuf,
                     USHORT cbBuf);

// Looks for a Linux program before it is run, in host terms (no drives, no
// extension added). A name with a "/" is taken as it stands; a bare name is
// looked for in each absolute directory of the host PATH, in order (when
// PATH is unset: /usr/local/bin:/usr/bin:/bin). Empty and relative entries
// are passed over, so the current directory never supplies the program.
// The first regular file the caller may execute wins; its host path is
// written, NUL-terminated, to pszPath. ERROR_FILE_NOT_FOUND when there is
// none, ERROR_BUFFER_OVERFLOW when the path does not fit in cbPath,
// ERROR_INVALID_PARAMETER for a null or empty name or a null buffer.
USHORT PmSearchHostProgram(PCSZ pszName, PSZ pszPath, ULONG cbPath);

// ---- Device control ----

// Sends a request to a device opened with DosOpen(\DEV\<name>). The lengths
// of the parameter and data packets are the ones the device declares for
// this category and function; both packets are updated from the answer.
// A null packet sends zeros and takes no answer. ERROR_INVALID_CATEGORY,
// ERROR_INVALID_FUNCTION for requests the device does not know,
// ERROR_INVALID_HANDLE when the handle is no device.
USHORT DosDevIOCtl(PVOID pData, PVOID pParms, USHORT usFunction, USHORT usCategory, HFILE hDevice);
// The same with explicit lengths: shorter packets reach the device padded
// with zeros, longer ones than declared give ERROR_INVALID_PARAMETER; at
// most the given lengths are written back.
USHORT DosDevIOCtl2(PVOID pData, USHORT cbData, PVOID pParms, USHORT cbParms, USHORT usFunction,
                    USHORT usCategory, HFILE hDevice);

PM_API_END
