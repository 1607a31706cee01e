// Modules: loading shared modules and finding their entry points.
//
// A module name (e.g. "DORADOVE") is looked up, without regard to letter
// case, along the library path (LIBPATH, ":"-separated; by default the
// executable's ../lib and its own directory) as <name>.so, lib<name>.so or
// <name>.dll; a name that holds a path separator is taken as a path. Module
// handles are small numbers; loading a module that is already loaded gives
// its handle again and counts the reference.
#pragma once

#include "pm/bseerr.h"
#include "pm/os2def.h"

PM_API_BEGIN

// Loads the module. On failure the name that failed (the module, or a
// module it needs) is copied into failName, cut to cbFailName - 1
// characters and a NUL. ERROR_MOD_NOT_FOUND: not found along the path (or a
// module it needs is missing); ERROR_FILE_NOT_FOUND: a path that does not
// exist; ERROR_INVALID_MODULETYPE: the file is no loadable module.
USHORT DosLoadModule(PSZ failName, USHORT cbFailName, PCSZ modName, PHMODULE phmod);

// The address of an exported entry point, looked up by its name as given,
// then in capitals. Names by ordinal ("#n") are not supported:
// ERROR_PROC_NOT_FOUND, as for a missing name. ERROR_INVALID_HANDLE for a
// handle that is not loaded.
USHORT DosGetProcAddr(HMODULE hmod, PCSZ procName, PPFN ppfn);

// Drops one reference; the module is unloaded with the last.
USHORT DosFreeModule(HMODULE hmod);

// The full file name of a loaded module. ERROR_BAD_LENGTH when it does not
// fit into cb bytes with its NUL.
USHORT DosGetModName(HMODULE hmod, USHORT cb, PCH buf);

// The handle of a module this process has loaded, by module name (letter
// case ignored) or by path; ERROR_MOD_NOT_FOUND when it is not loaded. It
// does not load the module nor add a reference.
USHORT DosGetModHandle(PCSZ modName, PHMODULE phmod);

PM_API_END
