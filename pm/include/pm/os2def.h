// Base types and helper macros of the pm API. Handles and ids are sized as
// the platform had them, widened where Linux needs more (process and thread
// ids, window handles are X window ids).
#pragma once

#include <cstddef>
#include <cstdint>

// The API's declarations stand between PM_API_BEGIN and PM_API_END: C
// linkage, and exported from libpm, whose own symbols stay hidden.
#define PM_API_BEGIN                                                                               \
    extern "C" {                                                                                   \
    _Pragma("GCC visibility push(default)")
#define PM_API_END                                                                                 \
    _Pragma("GCC visibility pop")                                                                  \
    }

typedef void VOID;
typedef void* PVOID;
typedef char CHAR;
typedef unsigned char UCHAR;
typedef unsigned char BYTE;
typedef short SHORT;
typedef unsigned short USHORT;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef unsigned short BOOL;

typedef CHAR* PCH;
typedef CHAR* PSZ;
typedef const CHAR* PCSZ;
typedef const CHAR* PCCH;
typedef BYTE* PBYTE;
typedef UCHAR* PUCHAR;
typedef SHORT* PSHORT;
typedef USHORT* PUSHORT;
typedef LONG* PLONG;
typedef ULONG* PULONG;
typedef BOOL* PBOOL;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#ifndef NULL
#define NULL nullptr
#endif

typedef USHORT SEL; // segment selector, one namespace for the desktop
typedef SEL* PSEL;
typedef USHORT HMODULE; // module handle
typedef HMODULE* PHMODULE;
typedef ULONG PID; // Linux process id
typedef PID* PPID;
typedef ULONG TID; // Linux thread id
typedef TID* PTID;
typedef USHORT HFILE; // file or device handle
typedef HFILE* PHFILE;
typedef USHORT HDIR; // directory search handle
typedef HDIR* PHDIR;
typedef void* HSEM; // RAM semaphore: the address of a ULONG
typedef HSEM* PHSEM;
typedef ULONG HAB;  // anchor block
typedef ULONG HMQ;  // message queue
typedef ULONG HWND; // window: the X window id
typedef HWND* PHWND;

// Procedures the platform calls back: thread entry, module entry points.
typedef void (*PFNTHREAD)(void);
typedef int (*PFN)(void);
typedef PFN* PPFN;

#define MAKEUSHORT(l, h) ((USHORT)(((BYTE)(l)) | ((USHORT)((BYTE)(h))) << 8))
#define MAKESHORT(l, h) ((SHORT)MAKEUSHORT(l, h))
#define MAKEULONG(l, h) ((ULONG)(((USHORT)(l)) | ((ULONG)((USHORT)(h))) << 16))
#define MAKELONG(l, h) ((LONG)MAKEULONG(l, h))
#define LOUSHORT(l) ((USHORT)((ULONG)(l)&0xFFFF))
#define HIUSHORT(l) ((USHORT)(((ULONG)(l) >> 16) & 0xFFFF))
#define LOBYTE(w) ((BYTE)((USHORT)(w)&0xFF))
#define HIBYTE(w) ((BYTE)(((USHORT)(w) >> 8) & 0xFF))
