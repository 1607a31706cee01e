// Window groups: the saved layout of the desktop's top-level windows (one
// profile value "WndGroup0" ... "WndGroup9" under the program's
// application), saving it and moving the running windows back into it.
#pragma once

#include "app/ids.h"
#include "pm/pm.h"

#include <bit>
#include <cstddef>

#define WINDOW_GROUP_KEY "WndGroup"
#define WINDOW_GROUP_HEADER_SIZE 140
// A profile value holds at most this many bytes; a save that would need
// more is refused (message 18) instead of being cut.
#define WINDOW_GROUP_MAX_SIZE 65535
// An entry is its fixed part, the text with its NUL and the class with its
// NUL: 29 + text length + class length bytes.
#define WINDOW_GROUP_ENTRY_FIXED 27
#define WINDOW_GROUP_TEXT_MAX 199
#define WINDOW_GROUP_CLASS_MAX 98
#define WINDOW_GROUP_ENTRY_MAX                                                                     \
    (WINDOW_GROUP_ENTRY_FIXED + WINDOW_GROUP_TEXT_MAX + WINDOW_GROUP_CLASS_MAX + 2)
#define WINDOW_GROUP_COLORS 17
#define WINDOW_GROUP_FIRST_COLOR (-26L)

// kind
#define WGK_NO_CLIENT 'N'
#define WGK_CLIENT 'W'
#define WGK_VIO_SMALL 'S'
#define WGK_VIO_LARGE 'L'

// state
#define WGS_MINIMIZED 0x01
#define WGS_MAXIMIZED 0x02
#define WGS_NORMAL 0x04
#define WGS_VISIBLE 0x08
#define WGS_HIDDEN 0x10
#define WGS_TITLE_HIDDEN 0x20

// Windows the record names by class.
#define VIO_CLIENT_CLASS "VioShield"
#define ICON_TITLE_CLASS_NAME "#32765"
#define FRAME_CLASS_NAME "#1"
#define COMBO_CLASS_NAME "#2"
#define MENU_CLASS_NAME "#4"
#define START_PROGRAMS_TITLE "Start Programs"
// The font item of a VIO window's system menu, and its two texts.
#define VIO_FONT_ITEM_POSITION 12
#define VIO_LARGE_FONT_TEXT "Large ~Font"
#define VIO_SMALL_FONT_TEXT "Small ~Font"
// The "Group" drop-down of "Start Programs": its groups from this position.
#define START_PROGRAMS_FIRST_GROUP 4

// The stored form is little-endian without gaps; the structures below are
// that form on this (little-endian) machine.
static_assert(std::endian::native == std::endian::little);

#pragma pack(push, 1)
typedef struct _WindowGroupColor {
    LONG index; // -26 ... -10
    LONG rgb;   // as WinQuerySysColor gives it
} WindowGroupColor;

typedef struct _WindowGroupHeader {
    USHORT windowCount;         // windows the save enumerated, stored or not
    SHORT startProgramsGroupId; // checked item of "Start Programs"' Group drop-down, or -1
    WindowGroupColor screenColors[WINDOW_GROUP_COLORS];
} WindowGroupHeader;

typedef struct _WindowGroupEntry {
    CHAR kind;
    USHORT state;
    USHORT instance; // 1 for the topmost window of its class and text
    SHORT restoreX;
    SHORT restoreY;
    SHORT restoreCx;
    SHORT restoreCy;
    SHORT minimizeX;
    SHORT minimizeY;
    SHORT x;
    SHORT y;
    SHORT cx;
    SHORT cy;
    USHORT claimed; // 0 when stored; a mark while repositioning
    // followed by the text and the class, each with its NUL
} WindowGroupEntry;
#pragma pack(pop)

static_assert(sizeof(WindowGroupHeader) == WINDOW_GROUP_HEADER_SIZE);
static_assert(offsetof(WindowGroupHeader, screenColors) == 4);
static_assert(sizeof(WindowGroupEntry) == WINDOW_GROUP_ENTRY_FIXED);
static_assert(offsetof(WindowGroupEntry, instance) == 3);
static_assert(offsetof(WindowGroupEntry, x) == 17);
static_assert(offsetof(WindowGroupEntry, claimed) == 25);

// One entry as the reader found it.
typedef struct _WindowGroupItem {
    WindowGroupEntry entry;
    CHAR text[WINDOW_GROUP_TEXT_MAX + 1];
    CHAR className[WINDOW_GROUP_CLASS_MAX + 1];
    ULONG offset; // where the entry starts in the record
    ULONG size;   // its bytes
} WindowGroupItem;

// The one reader of stored entries. Reads the entry at offset of a record
// of length bytes into item: 0, or 1 when it does not lie whole inside the
// record or a string has no NUL within its limit. Nothing past length is
// read.
USHORT ReadWindowGroupEntry(const BYTE* record, ULONG length, ULONG offset, WindowGroupItem* item);

// Checks a whole record: a header and entries that end exactly at its
// length. 0 and the number of entries in *entries, or 1.
USHORT CheckWindowGroup(const BYTE* record, ULONG length, USHORT* entries);

// Appends an entry for the given fields, text and class to the record at
// *length; the caller has made room for WindowGroupEntrySize bytes.
ULONG WindowGroupEntrySize(PCSZ text, PCSZ className);
void PutWindowGroupEntry(BYTE* record, ULONG* length, const WindowGroupEntry* entry, PCSZ text,
                         PCSZ className);

// The profile key of a group: "WndGroup" and the number, into key (of
// WINDOW_GROUP_KEY_SIZE bytes).
#define WINDOW_GROUP_KEY_SIZE 16
void WindowGroupKey(SHORT group, PSZ key);

// Saves the desktop's layout as group (0 to 9) under appName, leaving out
// excluded (and the active window); with remove set, deletes the group's
// value instead. 0 on success (always when removing), 1 on failure.
USHORT SaveWindowGroup(HWND excluded, PCSZ appName, SHORT group, USHORT remove);

// Moves the running windows back into group (0 to 9; -1: none saved):
// states, VIO fonts, places, z-order, colours, the "Start Programs" group
// and the focus. The first window repositioned, or 0.
HWND RepositionWindowGroup(PCSZ appName, SHORT group, HWND captureWindow, USHORT flags,
                           USHORT sound, USHORT verbose);

// The ordinal suffix of a number: "st", "nd", "rd" or "th".
PCSZ OrdinalSuffix(USHORT n);
