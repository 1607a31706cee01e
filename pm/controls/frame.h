// Inside the frame: what the frame, its controls and the window states
// share within one process.
#pragma once

#include "controls/control.h"
#include "gpi/look/frame.h"
#include "gpi/look/palette.h"
#include "pm/pmshl.h"
#include "pm/pmwin.h"
#include "x11/lazycairo.h"

#include <functional>

namespace pm::controls {

// What a frame of this process remembers beside its shared words.
struct FrameData {
    ULONG fcf = 0;                    // the controls it was made with
    int borderCx = -1, borderCy = -1; // WM_SETBORDERSIZE; -1: from the style
    ULONG icon = 0;                   // WM_SETICON
    HWND iconTitle = 0;               // while minimized
    HSWITCH switchEntry = 0;          // FCF_TASKLIST: its entry in the switch list
    // Tracking with the mouse.
    enum class Track { None, Move, Size } track = Track::None;
    int edges = 0;            // sizing: kEdge* of the border the drag began on
    bool keyboard = false;    // SC_MOVE, SC_SIZE: keys and the pointer move it
    bool hidControls = false; // the controls are hidden while minimized
    POINTL start{};
    SWP startPos{};
};

// In QWS_FLAGS: the frame was maximized when it was minimized.
inline constexpr USHORT kFlagRestoreMaximized = 0x8000;

inline constexpr int kEdgeLeft = 1, kEdgeRight = 2, kEdgeBottom = 4, kEdgeTop = 8;

// The data of a frame of this process, made on first use; null for other
// windows once the frame is gone.
FrameData* DataOf(HWND frame, bool create = false);
void ForgetData(HWND frame);

// Is this frame the active window?
bool IsActiveFrame(HWND frame);
// The border around the controls of a frame with this style.
look::BorderKind BorderKindOf(ULONG style, bool& none);
// Pixels of border on each side.
void BorderSize(HWND frame, int& cx, int& cy);

// Layout: the number of controls and their positions (WM_QUERYFRAMECTLCOUNT,
// WM_FORMATFRAME); FormatNow applies them.
int FrameControlCount(HWND frame);
int FormatFrame(HWND frame, PSWP pswp, PRECTL prclClient);
void FormatNow(HWND frame);

// The controls the creation flags ask for.
// The frame controls of the creation flags; with FCF_MENU the action bar is
// the menu template idResources of module hmod when there is one.
// The frame styles (FS_) that frame creation flags (FCF_) stand for.
ULONG FrameStyleOf(ULONG fcf);
void CreateFrameControls(HWND frame, ULONG fcf, HMODULE hmod, USHORT idResources);
void CreateSysMenu(HWND frame);
HWND CreateMinMax(HWND frame, ULONG fcf);
// Gives the min/max menu the buttons of its frame's state and redraws it.
void UpdateMinMax(HWND minmax);
void CreateTitleBar(HWND frame);

// Window states: WM_ADJUSTWINDOWPOS of a frame turns SWP_MINIMIZE,
// SWP_MAXIMIZE and SWP_RESTORE into positions; after the change the icon
// title follows.
void AdjustState(HWND frame, PSWP swp);
// The width of one place in the icon strip, icon and title.
int SlotWidth();
void SyncIconTitle(HWND frame);
// Keyboard and mouse tracking of the frame (SC_MOVE, SC_SIZE, title bar,
// border). A press at `pressed` of `from` (its window coordinates, the
// button message's mp1) starts the mouse tracking: the moves count from
// there, not from where the pointer has gone by the time the press is
// handled.
void BeginTrack(HWND frame, FrameData::Track how, int edges, HWND from, MPARAM pressed);
void BeginKeyboardTrack(HWND frame, FrameData::Track how, int edges);
// True when the message was part of a tracking.
bool TrackInput(HWND frame, ULONG msg, MPARAM mp1, MPARAM mp2);

// FCF_TASKLIST: the frame's switch-list entry follows its title and icon.
void AddSwitchEntry(HWND frame);
void UpdateSwitchEntry(HWND frame);
void RemoveSwitchEntry(HWND frame);

// Reads the frame's shared words and style again from the desktop.
void RefreshShared(HWND frame);

// Pointer position in desktop coordinates.
POINTL PointerNow();

} // namespace pm::controls
