// Menu items of any menu, named by identifier or by position, and the range
// of a scroll bar. The records that go with MM_QUERYITEM, MM_QUERYITEMTEXT
// and MM_INSERTITEM lie in the item buffer; the other messages carry no
// pointer into this process.
#include "winsys.h"

#include <cstring>

namespace {

constexpr ULONG kAttrMask = MIA_NODISMISS | MIA_FRAMED | MIA_CHECKED | MIA_DISABLED | MIA_HILITED;

// The identifier of the item; FALSE when a position names no item. A
// position past the end reads as MIT_ERROR, which is also the identifier
// of separators, so only then is the count asked.
BOOL ResolveItem(HWND hwndMenu, USHORT item, USHORT itemBy, USHORT* id) {
    if (!(itemBy & ITEM_BY_POSITION)) {
        *id = item;
        return TRUE;
    }
    *id = SHORT1FROMMR(WinSendMsg(hwndMenu, MM_ITEMIDFROMPOSITION, MPFROM2SHORT(item, 0), MPVOID));
    if (*id != USHORT(MIT_ERROR))
        return TRUE;
    SHORT count = SHORT(SHORT1FROMMR(WinSendMsg(hwndMenu, MM_QUERYITEMCOUNT, MPVOID, MPVOID)));
    return SHORT(item) >= 0 && SHORT(item) < count;
}

} // namespace

HWND QueryMenuItemSubmenu(HWND hwndMenu, USHORT item, USHORT itemBy) {
    MENUITEM* mi = static_cast<MENUITEM*>(GetGiveableBuffer(hwndMenu, sizeof(MENUITEM)));
    if (!mi)
        return 0;
    HWND sub = 0;
    USHORT id;
    if (ResolveItem(hwndMenu, item, itemBy, &id)) {
        memset(mi, 0, sizeof *mi);
        if (WinSendMsg(hwndMenu, MM_QUERYITEM, MPFROM2SHORT(id, FALSE), MPFROMP(mi)))
            sub = mi->hwndSubMenu;
    }
    ReleaseGiveableBuffer(mi);
    return sub;
}

USHORT QueryMenuItemText(HWND hwndMenu, USHORT item, USHORT maxLength, PCH buffer, USHORT itemBy) {
    if (!buffer || maxLength == 0xFFFF)
        return 0;
    PCH text = static_cast<PCH>(GetGiveableBuffer(hwndMenu, USHORT(maxLength + 1)));
    if (!text)
        return 0;
    text[0] = '\0';
    USHORT id;
    if (ResolveItem(hwndMenu, item, itemBy, &id))
        WinSendMsg(hwndMenu, MM_QUERYITEMTEXT, MPFROM2SHORT(id, maxLength), MPFROMP(text));
    USHORT n = USHORT(strnlen(text, maxLength));
    memcpy(buffer, text, n);
    buffer[n] = '\0';
    ReleaseGiveableBuffer(text);
    return n;
}

BOOL SetMenuItemText(HWND hwndMenu, USHORT item, PCSZ text, USHORT itemBy) {
    USHORT id;
    if (!ResolveItem(hwndMenu, item, itemBy, &id))
        return FALSE;
    return WinSendMsg(hwndMenu, MM_SETITEMTEXT, MPFROM2SHORT(id, 0), MPFROMP(text)) ? TRUE : FALSE;
}

USHORT QueryMenuItemAttr(HWND hwndMenu, USHORT item, USHORT itemBy) {
    USHORT id;
    if (!ResolveItem(hwndMenu, item, itemBy, &id))
        return 0;
    return SHORT1FROMMR(
        WinSendMsg(hwndMenu, MM_QUERYITEMATTR, MPFROM2SHORT(id, 0), MPFROMLONG(kAttrMask)));
}

BOOL SetMenuItemAttr(HWND hwndMenu, USHORT item, ULONG maskAndValue, USHORT itemBy) {
    USHORT id;
    if (!ResolveItem(hwndMenu, item, itemBy, &id))
        return FALSE;
    return WinSendMsg(hwndMenu, MM_SETITEMATTR, MPFROM2SHORT(id, 0), MPFROMLONG(maskAndValue))
               ? TRUE
               : FALSE;
}

SHORT DeleteMenuItem(HWND hwndMenu, USHORT item, USHORT itemBy) {
    USHORT id;
    if (!ResolveItem(hwndMenu, item, itemBy, &id)) // nothing there: nothing goes
        return SHORT(SHORT1FROMMR(WinSendMsg(hwndMenu, MM_QUERYITEMCOUNT, MPVOID, MPVOID)));
    return SHORT(
        SHORT1FROMMR(WinSendMsg(hwndMenu, MM_DELETEITEM, MPFROM2SHORT(id, FALSE), MPVOID)));
}

SHORT AddMenuItem(HWND hwndMenu, SHORT position, USHORT id, USHORT style, USHORT attribute,
                  HWND hwndSubmenu, PCSZ text) {
    MENUITEM* mi = static_cast<MENUITEM*>(GetGiveableBuffer(hwndMenu, sizeof(MENUITEM)));
    if (!mi)
        return MIT_ERROR;
    mi->iPosition = position;
    mi->afStyle = style;
    mi->afAttribute = attribute;
    mi->id = id;
    mi->hwndSubMenu = hwndSubmenu;
    mi->hItem = 0;
    SHORT r = SHORT(SHORT1FROMMR(WinSendMsg(hwndMenu, MM_INSERTITEM, MPFROMP(mi), MPFROMP(text))));
    ReleaseGiveableBuffer(mi);
    return r;
}

BOOL SetScrollBarRange(HWND hwndScrollBar, ULONG range) {
    SHORT pos = SHORT(SHORT1FROMMR(WinSendMsg(hwndScrollBar, SBM_QUERYPOS, MPVOID, MPVOID)));
    return WinSendMsg(hwndScrollBar, SBM_SETSCROLLBAR, MPFROMLONG(LONG(pos)), MPFROMLONG(range))
               ? TRUE
               : FALSE;
}
