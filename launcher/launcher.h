// Finding and starting programs and command files: the search along the
// current directory and PATH with the default extensions, the start in a
// new session (command files through CMD.EXE), the current drive and
// directory as texts, and the Execute dialog (dialog 3).
#pragma once

#include "app/ids.h"
#include "pm/pm.h"

// The Execute dialog's fields.
#define ID_EXECUTE_PROGRAM 50
#define ID_EXECUTE_PATH 51
#define ID_EXECUTE_TITLE 52
// Their text limit; the working path is read with one byte more.
#define EXECUTE_FIELD_LIMIT 269
#define EXECUTE_PATH_SIZE 270

// The full path of an existing file for name, in upper case, in result (at
// most length bytes with the NUL). Without a drive or a backslash the name
// is looked for in the current directory and then along the environment
// variable pathVariable (or only in the current directory when it is null).
// A name without "." in its file part gets "." and defaultExtension (when
// not null), and *extensionAdded is 1. 0 when the file exists; 2 when it
// cannot be found or a directory cannot be read; 13 for an empty name; or
// DosFindFirst's code. result always receives a path: the best one built,
// or the name unchanged.
USHORT SearchProgram(PSZ result, PCSZ name, PCSZ pathVariable, USHORT length, PCSZ defaultExtension,
                     PUSHORT extensionAdded);

// Starts name with parameters in a new session titled title: found by
// SearchProgram (".CMD" before ".EXE"), a command file through CMD.EXE with
// "/C path parameters". An empty name starts the system's default command
// session. 0, the search's code, 8 without memory for the command line, or
// DosStartSession's code. *processId (when not null) gets the new process's
// id, or 0; then the session is a child of this program.
USHORT StartProgram(PSZ result, PCSZ name, PCSZ parameters, PCSZ title, USHORT length,
                    PUSHORT extensionAdded, PPID processId);

// The current drive, 1 = A.
USHORT CurrentDrive(void);
// "\" and the current directory of drive (0 = the current one, 1 = A); with
// trailingBackslash a backslash ends it. DosQCurDir's result.
USHORT CurrentDirOfDrive(PSZ buffer, USHORT drive, USHORT length, USHORT trailingBackslash);
// The current drive letter, ":" and CurrentDirOfDrive of it.
USHORT CurrentDriveAndDir(PSZ buffer, USHORT length, USHORT trailingBackslash);

// Removes every c from both ends of text, in place.
void TrimChar(PSZ text, CHAR c);

extern "C" MRESULT EXECUTEBOX(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
