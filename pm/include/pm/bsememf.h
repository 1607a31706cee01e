// Memory segments: allocation, giving to other processes, far pointers.
//
// A selector is a 16-bit number of one namespace shared by every process of
// the desktop. Every pm process reserves the same address range; the segment
// with selector S lives at PM_SEGMENT_BASE + S * 64 KiB there, so the far
// pointer MAKEP(S, off) is the same valid address in every process that holds
// the segment. A segment always spans 64 KiB of address space; its size is
// kept apart, so growing it never moves it.
#pragma once

#include "pm/bseerr.h"
#include "pm/os2def.h"

#include <cstdint>

PM_API_BEGIN

// Allocation flags of DosAllocSeg. A discardable segment is never discarded
// here: the flag is accepted and has no effect.
#define SEG_NONSHARED 0x0000
#define SEG_GIVEABLE 0x0001
#define SEG_GETTABLE 0x0002
#define SEG_DISCARDABLE 0x0004

// Start of the reserved range (64 KiB aligned, 4 GiB long).
#define PM_SEGMENT_BASE ((uintptr_t)0x500000000000ULL)

// Far pointers: selector in the bits above 16, offset in the low 16.
#define MAKEP(sel, off)                                                                            \
    ((PVOID)(PM_SEGMENT_BASE + ((uintptr_t)(USHORT)(sel) << 16) + (uintptr_t)(USHORT)(off)))
#define SELECTOROF(p) ((SEL)((((uintptr_t)(p)) - PM_SEGMENT_BASE) >> 16))
#define OFFSETOF(p) ((USHORT)((uintptr_t)(p)&0xFFFF))

// Allocates a segment of cbSize bytes (0 means 65536); its selector in *psel.
// ERROR_NOT_ENOUGH_MEMORY when no memory or no selector is left.
USHORT DosAllocSeg(USHORT cbSize, PSEL psel, USHORT fsAlloc);

// Changes the size of a segment this process holds (0 means 65536). A
// giveable or gettable segment can only grow (ERROR_ACCESS_DENIED).
USHORT DosReallocSeg(USHORT cbNewSize, SEL sel);

// Gives a giveable segment to another process; the selector it has there in
// *pselRecipient (always the same selector). The recipient holds the segment
// until it frees it or ends. ERROR_ACCESS_DENIED for a segment this process
// does not hold or that is not giveable, ERROR_INVALID_PROCID for a process
// that does not exist.
USHORT DosGiveSeg(SEL sel, PID pid, PSEL pselRecipient);

// Maps a gettable segment of another process into this one.
USHORT DosGetSeg(SEL sel);

// The size of a segment this process holds, in bytes.
USHORT DosSizeSeg(SEL sel, PULONG pcbSize);

// Releases this process's hold of a segment; the memory goes away with the
// last holder. ERROR_ACCESS_DENIED for a selector this process does not hold.
USHORT DosFreeSeg(SEL sel);

PM_API_END
