// The mouse capture (an X pointer grab), pointers (X cursors), the pointer's
// visibility and position.
#include "kernel/apiscope.h"
#include "kernel/locking.h"
#include "pm/bsemod.h"
#include "win/input.h"
#include "win/resource.h"

#include <map>

namespace pm::win {

namespace {

pm::Mutex pointerMutex;
HWND captureHwnd = 0;
x11::Connection* captureConn = nullptr; // the connection that holds the grab
HPOINTER current = 0;
int showCount = 0;
std::map<SHORT, HPOINTER>&
    systemPointers PM_GUARDED_BY(pointerMutex) = *new std::map<SHORT, HPOINTER>;
std::map<HPOINTER, PointerImage>& loaded PM_GUARDED_BY(pointerMutex) =
    *new std::map<HPOINTER, PointerImage>; // pointers of WinLoadPointer, with their bits

// Cursor font glyphs of the system pointers.
int GlyphOf(SHORT iptr) {
    switch (iptr) {
    case SPTR_ARROW: return 68;           // left_ptr
    case SPTR_TEXT: return 152;           // xterm
    case SPTR_WAIT: return 150;           // watch
    case SPTR_SIZE: return 120;           // sizing
    case SPTR_MOVE: return 52;            // fleur
    case SPTR_SIZENWSE: return 14;        // bottom_right_corner
    case SPTR_SIZENESW: return 12;        // bottom_left_corner
    case SPTR_SIZEWE: return 108;         // sb_h_double_arrow
    case SPTR_SIZENS: return 116;         // sb_v_double_arrow
    case SPTR_APPICON: return 86;         // icon
    case SPTR_ICONINFORMATION: return 92; // question_arrow
    case SPTR_ICONQUESTION: return 92;
    case SPTR_ICONERROR: return 88;   // pirate
    case SPTR_ICONWARNING: return 90; // plus
    case SPTR_ILLEGAL: return 24;     // circle
    case SPTR_FILE: return 32;        // dotbox
    case SPTR_FOLDER: return 58;      // hand1
    case SPTR_MULTFILE: return 38;    // double_arrow
    case SPTR_PROGRAM: return 60;     // hand2
    default: return -1;
    }
}

HPOINTER SystemPointer(SHORT iptr) {
    int glyph = GlyphOf(iptr);
    if (glyph < 0)
        return 0;
    pm::MutexLock g(pointerMutex);
    auto it = systemPointers.find(iptr);
    if (it != systemPointers.end())
        return it->second;
    x11::Lease c(x11::Lease::ProcessWide{});
    if (!c)
        return 0;
    // Made on the process-wide connection, used on every thread's own: it
    // exists at the server before the handle is handed out.
    HPOINTER h = c->CreateFontCursor(glyph);
    c->Sync();
    systemPointers[iptr] = h;
    return h;
}

} // namespace

uint32_t CurrentCursor() {
    pm::MutexLock g(pointerMutex);
    return current;
}

} // namespace pm::win

using namespace pm::win;
namespace x11 = pm::x11;

BOOL WinSetCapture(HWND, HWND hwnd) try {
    pm::ApiScope scope;
    if (hwnd == HWND_DESKTOP)
        hwnd = 0;
    if (hwnd) {
        if (!WinIsWindowVisible(hwnd)) {
            SetError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
    }
    x11::Lease c;
    if (!c)
        return FALSE;
    pm::MutexLock g(pointerMutex);
    if (!hwnd) {
        // A grab of another thread's connection ends with its queue.
        c->UngrabPointer();
        captureHwnd = 0;
        captureConn = nullptr;
        c->Sync();
        return TRUE;
    }
    // The grab's events arrive on the caller's connection and are posted to
    // the window's own queue from there.
    if (!c->GrabPointer(hwnd, current)) {
        SetError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    captureHwnd = hwnd;
    captureConn = c.get();
    return TRUE;
}
PM_API_CATCH(FALSE)

HWND WinQueryCapture(HWND, BOOL) try {
    pm::ApiScope scope;
    pm::MutexLock g(pointerMutex);
    return captureHwnd;
}
PM_API_CATCH(0)

HPOINTER WinQuerySysPointer(HWND, SHORT iptr, BOOL) try {
    pm::ApiScope scope;
    HPOINTER h = SystemPointer(iptr);
    if (!h)
        SetError(ERROR_INVALID_PARAMETER);
    return h;
}
PM_API_CATCH(0)

BOOL WinSetPointer(HWND, HPOINTER hptr) try {
    pm::ApiScope scope;
    if (!hptr)
        hptr = SystemPointer(SPTR_ARROW);
    {
        pm::MutexLock g(pointerMutex);
        bool known = loaded.count(hptr) != 0;
        for (auto& [i, h] : systemPointers)
            known = known || h == hptr;
        if (!known) {
            SetError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        current = hptr;
    }
    // The pointer seen over this process's windows: top-level windows carry
    // it and their children inherit it; a capture's grab shows it anywhere.
    std::vector<HWND> tops;
    for (auto& w : AllLocal())
        if (w->parent == HWND_DESKTOP && !w->destroying)
            tops.push_back(w->hwnd);
    x11::Lease c;
    if (!c)
        return FALSE;
    for (HWND h : tops)
        c->SetWindowCursor(h, hptr);
    {
        pm::MutexLock g(pointerMutex);
        if (captureHwnd && captureConn == c.get())
            c->ChangeGrabCursor(hptr);
    }
    c->Sync();
    return TRUE;
}
PM_API_CATCH(FALSE)

HPOINTER WinQueryPointer(HWND) try {
    pm::ApiScope scope;
    {
        pm::MutexLock g(pointerMutex);
        if (current)
            return current;
    }
    return SystemPointer(SPTR_ARROW);
}
PM_API_CATCH(0)

HPOINTER WinLoadPointer(HWND, HMODULE hmod, USHORT idres) try {
    pm::ApiScope scope;
    const PMRESOURCE* r = FindResource(hmod, RT_POINTER, idres);
    if (!r || !r->data || r->cb < CB_POINTERRESOURCE) {
        SetError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const auto* p = static_cast<const uint8_t*>(r->data);
    int xHot = p[0] | (p[1] << 8), yHot = p[2] | (p[3] << 8);
    const uint8_t* andMask = p + 4;
    const uint8_t* xorMask = p + 4 + 128;
    uint8_t source[128], mask[128];
    PointerImage image;
    for (int row = 0; row < 32; ++row) {
        int from = (31 - row) * 4; // the resource's bottom row comes first
        for (int b = 0; b < 4; ++b) {
            uint8_t a = andMask[from + b], x = xorMask[from + b];
            source[row * 4 + b] = x;
            mask[row * 4 + b] = uint8_t(~a | x);
            image.andMask[row * 4 + b] = a;
            image.xorMask[row * 4 + b] = x;
        }
    }
    x11::Lease c(x11::Lease::ProcessWide{});
    if (!c)
        return 0;
    HPOINTER h = c->CreateBitmapCursor(source, mask, std::min(xHot, 31), 31 - std::min(yHot, 31));
    c->Sync(); // as with the system pointers
    pm::MutexLock g(pointerMutex);
    loaded[h] = image;
    return h;
}
PM_API_CATCH(0)

BOOL WinDestroyPointer(HPOINTER hptr) try {
    pm::ApiScope scope;
    {
        pm::MutexLock g(pointerMutex);
        if (!loaded.erase(hptr)) {
            SetError(ERROR_INVALID_HANDLE);
            return FALSE; // system pointers stay
        }
        if (current == hptr)
            current = 0;
    }
    x11::Lease c(x11::Lease::ProcessWide{});
    if (c) {
        c->FreeCursor(hptr);
        c->Flush();
    }
    return TRUE;
}
PM_API_CATCH(FALSE)

BOOL WinShowPointer(HWND, BOOL fShow) try {
    pm::ApiScope scope;
    pm::MutexLock g(pointerMutex);
    int before = showCount;
    showCount += fShow ? 1 : -1;
    bool wasShown = before >= 0, shown = showCount >= 0;
    if (wasShown == shown)
        return TRUE;
    // Hiding belongs to the client that asked: the process's own connection
    // keeps it as long as the process runs.
    x11::Lease c(x11::Lease::ProcessWide{});
    if (!c || !c->ShowCursor(shown)) {
        showCount = before;
        SetError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    c->Sync();
    return TRUE;
}
PM_API_CATCH(FALSE)

BOOL WinQueryPointerPos(HWND, PPOINTL pptl) try {
    pm::ApiScope scope;
    if (!pptl)
        return FALSE;
    x11::Lease c;
    x11::PointerState ps;
    if (!c || !c->QueryPointer(ps))
        return FALSE;
    pptl->x = ps.rootX;
    pptl->y = c->RootHeight() - 1 - ps.rootY;
    return TRUE;
}
PM_API_CATCH(FALSE)

BOOL WinSetPointerPos(HWND, SHORT x, SHORT y) try {
    pm::ApiScope scope;
    x11::Lease c;
    if (!c)
        return FALSE;
    c->WarpPointer(x, c->RootHeight() - 1 - y);
    c->Sync();
    return TRUE;
}
PM_API_CATCH(FALSE)

namespace pm::win {
bool PointerImageOf(HPOINTER hptr, PointerImage& out) {
    pm::MutexLock g(pointerMutex);
    auto it = loaded.find(hptr);
    if (it == loaded.end())
        return false;
    out = it->second;
    return true;
}

int PointerLevel() {
    pm::MutexLock g(pointerMutex);
    return showCount < 0 ? -showCount : 0;
}
} // namespace pm::win
