// The text of any window, also of another process or of a foreign X client:
// the request and its text area lie in the item buffer, which the window's
// process can reach.
#include "winsys.h"

#include <cstring>

namespace {

// The request and the text area must fit one segment.
constexpr USHORT kMaxText = USHORT(0xFFFF - sizeof(WNDPARAMS) - 1);

} // namespace

USHORT QueryWindowTextAny(HWND hwnd, USHORT maxLength, PCH buffer) {
    if (!buffer)
        return 0;
    if (maxLength > kMaxText)
        maxLength = kMaxText;
    PBYTE area =
        static_cast<PBYTE>(GetGiveableBuffer(hwnd, USHORT(sizeof(WNDPARAMS) + maxLength + 1)));
    if (!area)
        return 0;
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
    ReleaseGiveableBuffer(area);
    return n;
}
