// Input: keyboard and mouse messages, focus and activation, the mouse
// capture, pointers, key states, the input hook and hot keys, and the
// resource tables that modules provide.
#pragma once

#include "pm/pmwinmsg.h"

PM_API_BEGIN

typedef ULONG HPOINTER;

// Mouse messages: mp1 = x, y in window coordinates; mp2 = hit test (low
// word) and the KC_ shift flags (high word).
#define WM_MOUSEMOVE 0x0070
#define WM_BUTTON1DOWN 0x0071
#define WM_BUTTON1UP 0x0072
#define WM_BUTTON1DBLCLK 0x0073
#define WM_BUTTON2DOWN 0x0074
#define WM_BUTTON2UP 0x0075
#define WM_BUTTON2DBLCLK 0x0076
#define WM_BUTTON3DOWN 0x0077
#define WM_BUTTON3UP 0x0078
#define WM_BUTTON3DBLCLK 0x0079
#define WM_MOUSEFIRST WM_MOUSEMOVE
#define WM_MOUSELAST WM_BUTTON3DBLCLK

#define HT_NORMAL 0
#define HT_TRANSPARENT (-1)
#define HT_DISCARD (-2)
#define HT_ERROR (-3)

// WM_CHAR: mp1 = flags (low word), repeat count (byte 2), scan code (byte 3);
// mp2 = character (low word), virtual key (high word).
#define KC_NONE 0x0000
#define KC_CHAR 0x0001
#define KC_VIRTUALKEY 0x0002
#define KC_SCANCODE 0x0004
#define KC_SHIFT 0x0008
#define KC_CTRL 0x0010
#define KC_ALT 0x0020
#define KC_KEYUP 0x0040
#define KC_PREVDOWN 0x0080
#define KC_LONEKEY 0x0100
#define KC_DEADKEY 0x0200
#define KC_COMPOSITE 0x0400
#define KC_INVALIDCOMP 0x0800
#define KC_TOGGLE 0x1000
#define KC_INVALIDCHAR 0x2000

#define CHARMSG_FS(mp1) SHORT1FROMMP(mp1)
#define CHARMSG_CREPEAT(mp1) ((UCHAR)(LONGFROMMP(mp1) >> 16))
#define CHARMSG_SCANCODE(mp1) ((UCHAR)(LONGFROMMP(mp1) >> 24))
#define CHARMSG_CHR(mp2) SHORT1FROMMP(mp2)
#define CHARMSG_VKEY(mp2) SHORT2FROMMP(mp2)

// Virtual keys.
#define VK_BUTTON1 0x01
#define VK_BUTTON2 0x02
#define VK_BUTTON3 0x03
#define VK_BREAK 0x04
#define VK_BACKSPACE 0x05
#define VK_TAB 0x06
#define VK_BACKTAB 0x07
#define VK_NEWLINE 0x08
#define VK_SHIFT 0x09
#define VK_CTRL 0x0A
#define VK_ALT 0x0B
#define VK_ALTGRAF 0x0C
#define VK_PAUSE 0x0D
#define VK_CAPSLOCK 0x0E
#define VK_ESC 0x0F
#define VK_SPACE 0x10
#define VK_PAGEUP 0x11
#define VK_PAGEDOWN 0x12
#define VK_END 0x13
#define VK_HOME 0x14
#define VK_LEFT 0x15
#define VK_UP 0x16
#define VK_RIGHT 0x17
#define VK_DOWN 0x18
#define VK_PRINTSCRN 0x19
#define VK_INSERT 0x1A
#define VK_DELETE 0x1B
#define VK_SCRLLOCK 0x1C
#define VK_NUMLOCK 0x1D
#define VK_ENTER 0x1E
#define VK_SYSRQ 0x1F
#define VK_F1 0x20
#define VK_F2 0x21
#define VK_F3 0x22
#define VK_F4 0x23
#define VK_F5 0x24
#define VK_F6 0x25
#define VK_F7 0x26
#define VK_F8 0x27
#define VK_F9 0x28
#define VK_F10 0x29
#define VK_F11 0x2A
#define VK_F12 0x2B
#define VK_F13 0x2C
#define VK_F14 0x2D
#define VK_F15 0x2E
#define VK_F16 0x2F
#define VK_F17 0x30
#define VK_F18 0x31
#define VK_F19 0x32
#define VK_F20 0x33
#define VK_F21 0x34
#define VK_F22 0x35
#define VK_F23 0x36
#define VK_F24 0x37
#define VK_MENU VK_F10

// Key states: negative (0x8000) while down, bit 0 toggled.
SHORT WinGetKeyState(HWND hwndDesktop, SHORT vkey);
// The state of the key with a PC scan code.
SHORT WinGetPhysKeyState(HWND hwndDesktop, SHORT sc);

// Focus and activation; one active window for the whole desktop.
BOOL WinSetFocus(HWND hwndDesktop, HWND hwndSetFocus);
HWND WinQueryFocus(HWND hwndDesktop, BOOL fLock);
BOOL WinSetActiveWindow(HWND hwndDesktop, HWND hwnd);
HWND WinQueryActiveWindow(HWND hwndDesktop, BOOL fLock);

// The mouse capture: every button and motion goes to the window.
BOOL WinSetCapture(HWND hwndDesktop, HWND hwnd);
HWND WinQueryCapture(HWND hwndDesktop, BOOL fLock);

// Pointers.
#define SPTR_ARROW 1
#define SPTR_TEXT 2
#define SPTR_WAIT 3
#define SPTR_SIZE 4
#define SPTR_MOVE 5
#define SPTR_SIZENWSE 6
#define SPTR_SIZENESW 7
#define SPTR_SIZEWE 8
#define SPTR_SIZENS 9
#define SPTR_APPICON 10
#define SPTR_ICONINFORMATION 11
#define SPTR_ICONQUESTION 12
#define SPTR_ICONERROR 13
#define SPTR_ICONWARNING 14
#define SPTR_ILLEGAL 18
#define SPTR_FILE 19
#define SPTR_FOLDER 20
#define SPTR_MULTFILE 21
#define SPTR_PROGRAM 22

BOOL WinSetPointer(HWND hwndDesktop, HPOINTER hptr);
HPOINTER WinQueryPointer(HWND hwndDesktop);
HPOINTER WinQuerySysPointer(HWND hwndDesktop, SHORT iptr, BOOL fLoad);
HPOINTER WinLoadPointer(HWND hwndDesktop, HMODULE hmod, USHORT idres);
BOOL WinDestroyPointer(HPOINTER hptr);
// A show count: the pointer is seen while it is not negative.
BOOL WinShowPointer(HWND hwndDesktop, BOOL fShow);
// Desktop coordinates, y up.
BOOL WinQueryPointerPos(HWND hwndDesktop, PPOINTL pptl);
BOOL WinSetPointerPos(HWND hwndDesktop, SHORT x, SHORT y);

// Hooks. An input hook sees every key press and release, button and motion
// of the whole display as a QMSG (hwnd: the focus window for keys, the
// window under the pointer for the mouse, 0 when it is not known), on the
// thread that set it, from that thread's message loop. Returning TRUE
// swallows the event for this process's own windows.
#define HK_INPUT 1
typedef BOOL (*PFNINPUTHOOK)(HAB hab, PQMSG pqmsg, USHORT fs);
BOOL WinSetHook(HAB hab, HMQ hmq, SHORT iHook, PFN pfnHook, HMODULE hmod);
BOOL WinReleaseHook(HAB hab, HMQ hmq, SHORT iHook, PFN pfnHook, HMODULE hmod);

// Global hot keys: presses of the key with exactly these shift states
// (KC_SHIFT | KC_CTRL | KC_ALT), whatever Caps, Num and Scroll Lock are,
// reach the input hooks of this thread and no window. The key is a virtual
// key (usVk) or, with usVk 0, a character (usChar, case-insensitive).
BOOL PmSetHotKey(HAB hab, USHORT fsShift, USHORT usVk, USHORT usChar, BOOL fSet);

// Resources. A module (and the program itself, module 0) provides its
// resources with an exported function
//     extern "C" const PMRESOURCE* PMRESOURCES(void);
// that returns a table ended by an entry of type 0. The program's own
// executable must export it (link with -rdynamic).
#define RT_POINTER 1
#define RT_BITMAP 2
#define RT_MENU 4
#define RT_DIALOG 5
#define RT_STRING 6
#define RT_MESSAGE 10
typedef struct _PMRESOURCE {
    USHORT type;
    USHORT id;
    const void* data;
    ULONG cb;
} PMRESOURCE, *PPMRESOURCE;
typedef const PMRESOURCE* (*PFNRESOURCES)(void);
// A pointer resource (RT_POINTER) is 260 bytes: the hot spot (USHORT x, y,
// from the lower left corner), the AND mask and the XOR mask of 32x32
// pixels, 4 bytes a row, the bottom row first, the leftmost pixel in the
// high bit. AND 0 XOR 0: black; AND 0 XOR 1: white; AND 1 XOR 0: transparent;
// AND 1 XOR 1: inverted (shown white).
#define CB_POINTERRESOURCE 260
// A bitmap resource (RT_BITMAP) is the image of a .BMP file: the 14-byte
// file header ("BM"), the 12-byte bitmap header (cx, cy, planes, bits per
// pel as USHORTs) and its colour table of 3-byte entries (blue, green,
// red), then the rows, bottom row first, each a multiple of 4 bytes.

PM_API_END
