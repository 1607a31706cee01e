// The tiler: arranging the windows of one parent by rows, by columns, as
// cascades or by rotating their places; showing, hiding, iconizing and
// un-iconizing all windows at once; and the demonstration of the layouts.
#pragma once

#include "app/ids.h"
#include "pm/pm.h"

// The operations of TileWindows; the main window's menu ids are 32 + code.
typedef UCHAR TileOperation;
#define TILE_BY_ROWS 0
#define TILE_BY_COLUMNS 1
#define CASCADE_TO_RIGHT 2
#define CASCADE_TO_LEFT 3
#define ROTATE_WINDOWS 4
#define TILER_DEMO 5

// The window array holds up to 100 handles. A layout takes at most the 60
// topmost qualifying windows: 20 rows of 3, the most the row layout lays
// out, so every layout stays within its tables; the others stay put.
#define MAX_TILE_WINDOWS 100
#define MAX_TILED_WINDOWS 60

// Arranges the qualifying children of parent (HWND_DESKTOP, or a window
// whose client's children are arranged), never excluded. 0 after a layout,
// the demo's result for TILER_DEMO, 1 for an unknown operation.
USHORT TileWindows(HWND parent, HWND excluded, TileOperation operation, USHORT sound,
                   SHORT demoArgument);
// The sizeable, visible, not minimized children of parent in z-order,
// topmost first, without excluded: at most MAX_TILED_WINDOWS.
UCHAR CollectTileWindows(HWND parent, HWND excluded, HWND* array);

// The layouts of the windows of an array, all children of parent; each
// returns 0. direction: CASCADE_TO_RIGHT or CASCADE_TO_LEFT.
USHORT TileByRows(HWND* array, HWND parent, UCHAR count, USHORT sound);
USHORT TileByColumns(HWND* array, HWND parent, UCHAR count, USHORT sound);
USHORT CascadeWindows(HWND* array, HWND parent, UCHAR count, USHORT direction, USHORT sound);
USHORT RotateWindows(HWND* array, HWND excluded, UCHAR count, USHORT sound);

// The tiling area of a parent in its own coordinates. For the desktop it
// is the free work area of the active window's monitor (all of the screen
// with one monitor and no panel), with the strip of the icons at the
// bottom of the screen left free; its left edge is 0 for any other parent.
SHORT TileAreaLeft(HWND parent);
SHORT TileAreaWidth(HWND parent);
SHORT TileAreaTop(HWND parent);
SHORT TileAreaHeight(HWND parent);

// The scale that plays while windows move: direction +1 rising, -1
// falling, 0 plain beeps; one note per PlayScaleNote.
void StartScale(SHORT direction, USHORT count);
void PlayScaleNote(void);

// Hides (SWP_HIDE) or shows (SWP_SHOW) all top-level windows but except
// (and its icon title), in one multiple positioning.
void ShowHideAll(USHORT flag, HWND except);
// Minimizes (iconize nonzero) or restores all visible top-level windows
// with minimize and maximize buttons but except.
void IconizeAll(USHORT iconize, HWND except);

// The tiler demo: dialog DLG_DEMO and its procedure, whose creation
// parameter points to the caller's DemoParams; its result is the number of
// windows (0: cancelled).
#define MAX_DEMO_WINDOWS 40
#define DEMO_DEFAULT_WINDOWS 5
#define DEMO_MAX_USER_WINDOWS 100

typedef struct _DEMOPARAMS {
    UCHAR children; // 1: child windows inside a "Parent Window"
    UCHAR sound;    // 1: sound during the demo
} DemoParams;

extern "C" MRESULT DEMOBOX(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Runs the demo with count windows (below 2: 5; above 40: 40) until a key
// is pressed; 0, or 2 when a demo window could not be created.
USHORT RunTilerDemo(HWND excluded, USHORT withinParent, SHORT count, USHORT sound);
// Takes and drops the messages queued for window and its children, for up
// to `milliseconds` (at least 5): TRUE as soon as a key press or a focus
// change was among them.
BOOL DemoKeyPressed(HWND window, ULONG milliseconds);
// Titles every demo window prefix + "WINDOW " + (number, or its index + 1).
void SetDemoTitles(HWND* windows, USHORT count, PCSZ prefix, USHORT number);
// Appends number in decimal to text.
void AppendNumber(PSZ text, USHORT number);

// The main window's part: the dialog, and around the demo the DeroDize
// thread suspended; message 17 when not enough windows could be made.
void TilerDemoCommand(HWND hwnd);
