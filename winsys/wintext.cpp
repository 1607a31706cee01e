// The text of any window, also of another process or of a foreign X client:
// the request and its text area lie in the item buffer, which the window's
// process can reach.
#include "winsys.h"

#include <cstring>

namespace {

// The request and the text area must fit one segment.
constexpr USHORT kMaxText = USHORT(0xFFFF - sizeof(WNDPARAMS) - 1);

// Asks the window for its text into area, which holds the request and
// maxLength + 1 bytes of text after it.
USHORT AskText(HWND hwnd, USHORT maxLength, PBYTE area, PCH buffer) {
    WNDPARAMS* wp = reinterpret_cast<WNDPARAMS*>(area);
    PCH text = reinterpret_cast<PCH>(area + sizeof(WNDPARAMS));
    memset(wp, 0, sizeof *wp);
    wp->fsStatus = WPM_TEXT;
    wp->cchText = maxLength;
    wp->pszText = text;
    text[0] = '\0'; // a window that answers nothing has no text
    WinSendMsg(hwnd, WM_QUERYWINDOWPARAMS, MPFROMP(wp), MPVOID);
    // Read from our own text area, whatever the receiver left in pszText.
    USHORT n = USHORT(strnlen(text, maxLength));
    memcpy(buffer, text, n);
    buffer[n] = '\0';
    return n;
}

} // namespace

USHORT QueryWindowTextAny(HWND hwnd, USHORT maxLength, PCH buffer) {
    if (!buffer)
        return 0;
    if (maxLength > kMaxText)
        maxLength = kMaxText;
    // In a walk pm knows most texts already: the window's process is not
    // asked, and the buffer not needed.
    if (maxLength < 0x7FFF) {
        SHORT n = PmQueryWalkText(hwnd, SHORT(maxLength + 1), buffer);
        if (n >= 0)
            return USHORT(strnlen(buffer, size_t(n)));
    }
    // A window that is gone has no text.
    PID pid = 0;
    TID tid = 0;
    if (!WinQueryWindowProcess(hwnd, &pid, &tid))
        return 0;
    USHORT size = USHORT(sizeof(WNDPARAMS) + maxLength + 1);
    // A window without a pm thread (a foreign client's) is answered by pm
    // in this process: the request needs no buffer another process reaches.
    // Walks ask this of thousands of such windows.
    if (tid == 0 && maxLength < 256) {
        alignas(WNDPARAMS) BYTE area[sizeof(WNDPARAMS) + 256];
        return AskText(hwnd, maxLength, area, buffer);
    }
    PBYTE area = static_cast<PBYTE>(GetGiveableBufferFor(pid, tid, size));
    if (!area)
        return 0;
    USHORT n = AskText(hwnd, maxLength, area, buffer);
    ReleaseGiveableBuffer(area);
    return n;
}
