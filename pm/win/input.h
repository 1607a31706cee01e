// Inside the input layer: what the queue's event loop hands over, and what
// the other window files ask of focus, activation and the pointer.
#pragma once

#include "win/queue.h"

namespace pm::win {

// Device and raw events of a queue's connection; true when it was one.
bool HandleInputEvent(Queue* q, const x11::Event& e);
// A property of the root changed (system colours and values, activation).
void HandleRootProperty(Queue* q, uint32_t atom);
// The first queue of a desktop writes the default system colours and paints
// the root with their background; later queues find them and change nothing.
void EnsureDesktopColours(x11::Connection& c);
// All system colours from SYSCLR_WINDOWSTATICTEXT up, read at once (one
// round trip; the defaults without a display): a paint needs all of them.
void QuerySysColors(LONG out[SYSCLR_CSYSCOLORS]);

// The input hooks of a queue see one event; true when one swallowed it.
bool CallInputHooks(Queue* q, QMSG& m);
bool QueueHasHooks(Queue* q);
// Whether a device event for one of this process's windows was swallowed
// by a hook that saw its raw twin first.
bool TakeSwallowed(x11::Event::Kind rawKind, uint32_t detail, uint32_t time);
void NoteSwallowed(x11::Event::Kind rawKind, uint32_t detail, uint32_t time);

// Where the keys of one look at a queue go: the focus window of the moment,
// asked once.
struct KeyRoute {
    bool known = false;
    HWND focus = 0; // 0: no focus of pm (none, or a foreign window)
    PID pid = 0;    // the focus window's process and thread when not ours
    TID tid = 0;
};
// A key that the program of q is about to take goes to the focus: true
// when that is a window of q (p.q.hwnd is set to it); false when it went
// on to another queue or process, or nowhere. A key typed before the box
// that now has the focus was shown stays with the window it was typed to,
// or goes nowhere when that one is gone or takes no input.
bool RouteKey(Queue* q, Posted& p, KeyRoute& route);
// Input was taken from a queue: a button press activates its window.
void InputTaken(const Posted& p);

// WM_CHAR parameters of a key event.
void CharParams(x11::Connection& c, uint8_t keycode, uint16_t state, bool up, bool prevDown,
                bool lone, MPARAM& mp1, MPARAM& mp2);
// KC_ shift flags of a core modifier mask.
USHORT ShiftFlags(uint16_t state);

// The X focus moved (e: the focus event): the windows that lose and gain
// the focus and the activation hear of it, unless pm itself made the change.
void FocusChanged(const x11::Event& e);
// A manager took in a frame of this process that is shown with activation:
// it gets the focus when pm holds it active and X has it elsewhere.
void FocusWhenManaged(x11::Connection* c, HWND frame);
// A window went: a handle the server gives out again later is not the focus.
void ForgetFocus(HWND hwnd);
// A button went down on hwnd: its top-level window becomes active.
void ActivateOnClick(HWND hwnd);

// The activation and focus parts of WinSetWindowPos.
void ApplyActivationFlags(HWND hwnd, USHORT fs);
// The same for the records of one WinSetMultWindowPos call, in order.
void ApplyActivationFlagsOf(const std::vector<std::pair<HWND, USHORT>>& records);

// The pointer the user is to see, for windows that come and grabs.
uint32_t CurrentCursor();

// How often the pointer was hidden (SV_POINTERLEVEL).
int PointerLevel();
// The 32x32 masks of a pointer of WinLoadPointer, top row first, 4 bytes a
// row, leftmost pixel in the high bit: AND 1 and XOR 0 leave the screen,
// AND 0 gives the XOR colour (0 black, 1 white), both 1 invert.
struct PointerImage {
    uint8_t andMask[128]{};
    uint8_t xorMask[128]{};
};
bool PointerImageOf(HPOINTER hptr, PointerImage& out);
// A queue ends: its hooks and hot keys go with it, and what it saw shown
// (its window handles are given out again to later connections).
void ForgetQueueInput(Queue* q);
void ForgetShown(Queue* q);

// The current value of a system value.
LONG SysValue(int index);

// While a system-modal window of this process is up (a message box), the
// mouse and the keyboard reach only it and its descendants; 0 ends it.
void SetSystemModalWindow(HWND hwnd);
HWND SystemModalWindow();
// The system-modal window of the whole display: this process's, else the
// one the desktop's mark names; 0 when there is none. While it is up no
// window outside it becomes active, and windows shown or raised after it
// stay below it (KeptBelowModal: hwnd lies outside modal and what it owns).
HWND DisplaySystemModal();
bool KeptBelowModal(HWND hwnd, HWND modal);

// The window of the desktop's tree whose parent is the desktop, above hwnd.
HWND TopLevelOf(HWND hwnd);

} // namespace pm::win
