// Messages to, and texts and numbers of, a dialog's controls by their id.
#include "dlg/dlg.h"

#include "kernel/apiscope.h"

#include <cstdio>
#include <cstring>

namespace pm::dlg {

// The decimal number of a text: blanks around it, a sign (a minus only
// when signed), at least one digit; false when it is none or out of range.
bool ParseShort(const char* text, bool isSigned, SHORT& out) {
    const char* p = text;
    while (*p == ' ')
        ++p;
    bool negative = false;
    if (*p == '-' || *p == '+') {
        negative = *p == '-';
        ++p;
    }
    if (negative && !isSigned)
        return false;
    if (*p < '0' || *p > '9')
        return false;
    long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > 65535)
            return false;
    }
    while (*p == ' ')
        ++p;
    if (*p)
        return false;
    if (negative)
        value = -value;
    if (isSigned ? (value < -32768 || value > 32767) : value > 65535)
        return false;
    out = SHORT(USHORT(value & 0xFFFF));
    return true;
}

} // namespace pm::dlg

MRESULT WinSendDlgItemMsg(HWND hwndDlg, USHORT idItem, ULONG msg, MPARAM mp1, MPARAM mp2) try {
    pm::ApiScope scope;
    HWND item = WinWindowFromID(hwndDlg, idItem);
    return item ? WinSendMsg(item, msg, mp1, mp2) : nullptr;
}
PM_API_CATCH(nullptr)

SHORT WinQueryDlgItemText(HWND hwndDlg, USHORT idItem, SHORT cchBufferMax, PSZ pchBuffer) try {
    pm::ApiScope scope;
    if (!pchBuffer || cchBufferMax <= 0)
        return 0;
    pchBuffer[0] = '\0';
    HWND item = WinWindowFromID(hwndDlg, idItem);
    return item ? WinQueryWindowText(item, cchBufferMax, pchBuffer) : 0;
}
PM_API_CATCH(0)

BOOL WinSetDlgItemText(HWND hwndDlg, USHORT idItem, PCSZ pszText) try {
    pm::ApiScope scope;
    HWND item = WinWindowFromID(hwndDlg, idItem);
    return item ? WinSetWindowText(item, pszText) : FALSE;
}
PM_API_CATCH(FALSE)

BOOL WinQueryDlgItemShort(HWND hwndDlg, USHORT idItem, PSHORT pResult, BOOL fSigned) try {
    pm::ApiScope scope;
    if (!pResult)
        return FALSE;
    *pResult = 0;
    HWND item = WinWindowFromID(hwndDlg, idItem);
    if (!item)
        return FALSE;
    char text[64];
    // A text longer than any number is none.
    if (WinQueryWindowTextLength(item) >= SHORT(sizeof text))
        return FALSE;
    WinQueryWindowText(item, sizeof text, text);
    SHORT v = 0;
    if (!pm::dlg::ParseShort(text, fSigned != FALSE, v))
        return FALSE;
    *pResult = v;
    return TRUE;
}
PM_API_CATCH(FALSE)

BOOL WinSetDlgItemShort(HWND hwndDlg, USHORT idItem, USHORT usValue, BOOL fSigned) try {
    pm::ApiScope scope;
    char text[16];
    if (fSigned)
        snprintf(text, sizeof text, "%d", int(SHORT(usValue)));
    else
        snprintf(text, sizeof text, "%u", unsigned(usValue));
    return WinSetDlgItemText(hwndDlg, idItem, text);
}
PM_API_CATCH(FALSE)
