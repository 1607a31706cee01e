// Saving the desktop's layout as a window group, and removing a group.
#include "app/ids.h"
#include "app/message.h"
#include "groups/wndgroup.h"
#include "winsys/winsys.h"

#include <cstdlib>
#include <cstring>

namespace {

// What the save knows of one of the desktop's children: its own text and
// the class of its client (or its own class when it has none).
typedef struct _TopWindow {
    HWND hwnd;
    HWND client;
    CHAR text[WINDOW_GROUP_TEXT_MAX + 1];
    CHAR className[WINDOW_GROUP_CLASS_MAX + 1];
    CHAR ownClass[WINDOW_GROUP_CLASS_MAX + 1];
    BOOL fixture; // the desktop's own (a dock, a manager's tool bar)
} TopWindow;

// The desktop's children, topmost first, read once: *count of them in a
// block the caller frees; null when there is no memory.
TopWindow* ReadTopWindows(USHORT* count) {
    *count = 0;
    USHORT room = 64;
    TopWindow* list = static_cast<TopWindow*>(malloc(room * sizeof(TopWindow)));
    if (!list)
        return nullptr;
    HENUM henum = WinBeginEnumWindows(HWND_DESKTOP);
    BOOL failed = FALSE;
    while (HWND w = WinGetNextWindow(henum)) {
        if (!failed && *count == room) {
            TopWindow* bigger =
                room < 32768 ? static_cast<TopWindow*>(realloc(list, 2u * room * sizeof(TopWindow)))
                             : nullptr;
            if (bigger) {
                list = bigger;
                room = USHORT(room * 2);
            } else {
                failed = TRUE;
            }
        }
        // Read while the enumeration holds its snapshot of the windows.
        if (!failed) {
            TopWindow& t = list[(*count)++];
            t.hwnd = w;
            t.text[0] = t.className[0] = t.ownClass[0] = '\0';
            QueryWindowTextAny(w, WINDOW_GROUP_TEXT_MAX, t.text);
            WinQueryClassName(w, sizeof t.ownClass, t.ownClass);
            t.client = WinWindowFromID(w, FID_CLIENT);
            if (!t.client || !WinQueryClassName(t.client, sizeof t.className, t.className))
                strcpy(t.className, t.ownClass);
            t.fixture = IsDesktopFixture(w);
        }
        WinLockWindow(w, FALSE);
    }
    WinEndEnumWindows(henum);
    if (failed) {
        free(list);
        return nullptr;
    }
    return list;
}

// 'S' when the VIO window's system menu offers the large font, else 'L'.
CHAR VioKind(HWND frame) {
    HWND sysMenu = QueryMenuItemSubmenu(WinWindowFromID(frame, FID_SYSMENU), 0, ITEM_BY_POSITION);
    if (!sysMenu)
        return WGK_VIO_LARGE;
    CHAR text[16] = "";
    QueryMenuItemText(sysMenu, VIO_FONT_ITEM_POSITION, 15, text, ITEM_BY_POSITION);
    return strcmp(text, VIO_LARGE_FONT_TEXT) == 0 ? WGK_VIO_SMALL : WGK_VIO_LARGE;
}

USHORT StateOf(HWND w) {
    ULONG style = WinQueryWindowULong(w, QWL_STYLE);
    USHORT state;
    if (style & WS_MINIMIZED)
        state = WGS_MINIMIZED;
    else if (style & WS_MAXIMIZED)
        state = WGS_MAXIMIZED;
    else
        state = WGS_NORMAL;
    state |= WinIsWindowVisible(w) ? WGS_VISIBLE : WGS_HIDDEN;
    if (state & WGS_MINIMIZED) {
        HWND next = WinQueryWindow(w, QW_NEXT, FALSE);
        CHAR nextClass[WINDOW_GROUP_CLASS_MAX + 1] = "";
        if (next && WinQueryClassName(next, sizeof nextClass, nextClass) &&
            strcmp(nextClass, ICON_TITLE_CLASS) == 0 && !WinIsWindowVisible(next))
            state |= WGS_TITLE_HIDDEN;
    }
    return state;
}

void FillEntry(const TopWindow& t, USHORT instance, WindowGroupEntry* e) {
    memset(e, 0, sizeof *e);
    if (!t.client)
        e->kind = WGK_NO_CLIENT;
    else if (strcmp(t.className, VIO_CLIENT_CLASS) == 0)
        e->kind = VioKind(t.hwnd);
    else
        e->kind = WGK_CLIENT;
    e->state = StateOf(t.hwnd);
    e->instance = instance;
    RECTL rcl{};
    WinQueryWindowRect(t.hwnd, &rcl);
    POINTL corners[2] = {{rcl.xLeft, rcl.yBottom}, {rcl.xRight, rcl.yTop}};
    WinMapWindowPoints(t.hwnd, HWND_DESKTOP, corners, 2);
    e->x = SHORT(corners[0].x);
    e->y = SHORT(corners[0].y);
    e->cx = SHORT(corners[1].x - corners[0].x);
    e->cy = SHORT(corners[1].y - corners[0].y);
    if (e->state & WGS_NORMAL) {
        e->restoreX = e->x;
        e->restoreY = e->y;
        e->restoreCx = e->cx;
        e->restoreCy = e->cy;
    } else {
        e->restoreX = SHORT(WinQueryWindowUShort(t.hwnd, QWS_XRESTORE));
        e->restoreY = SHORT(WinQueryWindowUShort(t.hwnd, QWS_YRESTORE));
        e->restoreCx = SHORT(WinQueryWindowUShort(t.hwnd, QWS_CXRESTORE));
        e->restoreCy = SHORT(WinQueryWindowUShort(t.hwnd, QWS_CYRESTORE));
    }
    e->minimizeX = SHORT(WinQueryWindowUShort(t.hwnd, QWS_XMINIMIZE));
    e->minimizeY = SHORT(WinQueryWindowUShort(t.hwnd, QWS_YMINIMIZE));
    e->claimed = 0;
}

// 1 + the windows above list[i] with its class and text.
USHORT InstanceOf(const TopWindow* list, USHORT i) {
    USHORT instance = 1;
    for (USHORT v = 0; v < i; ++v)
        if (strcmp(list[v].className, list[i].className) == 0 &&
            strcmp(list[v].text, list[i].text) == 0)
            ++instance;
    return instance;
}

// The identifier of the checked group of "Start Programs", or -1.
SHORT StartProgramsGroup(void) {
    HWND frame = FindWindowByClassText(HWND_DESKTOP, WC_FRAME, START_PROGRAMS_TITLE, FALSE);
    if (!frame)
        return -1;
    HWND groups = QueryMenuItemSubmenu(WinWindowFromID(frame, FID_MENU), 1, ITEM_BY_POSITION);
    if (!groups)
        return -1;
    SHORT count = SHORT(SHORT1FROMMR(WinSendMsg(groups, MM_QUERYITEMCOUNT, 0, 0)));
    for (SHORT pos = START_PROGRAMS_FIRST_GROUP; pos < count; ++pos) {
        SHORT id =
            SHORT(SHORT1FROMMR(WinSendMsg(groups, MM_ITEMIDFROMPOSITION, MPFROMSHORT(pos), 0)));
        USHORT attr = SHORT1FROMMR(WinSendMsg(groups, MM_QUERYITEMATTR, MPFROM2SHORT(id, FALSE),
                                              MPFROMSHORT(MIA_CHECKED)));
        if (attr & MIA_CHECKED)
            return id;
    }
    return -1;
}

void FillHeader(WindowGroupHeader* h, USHORT windowCount) {
    h->windowCount = windowCount;
    h->startProgramsGroupId = StartProgramsGroup();
    for (LONG i = 0; i < WINDOW_GROUP_COLORS; ++i) {
        h->screenColors[i].index = WINDOW_GROUP_FIRST_COLOR + i;
        h->screenColors[i].rgb = WinQuerySysColor(HWND_DESKTOP, WINDOW_GROUP_FIRST_COLOR + i, 0);
    }
}

// Whether a child of the desktop goes into the record. Besides the active
// and the excluded window, "Invisible Window" and icon titles, the parts
// of other windows that pm keeps at the desktop's level while PM kept them
// under the object window stay out: drop-down and popup menus, and the
// lists of combo boxes. So do the desktop's own windows, which a restore
// leaves where they are: docks and panels, a window manager's tool bar.
// (They still count for windowCount and for the instances of the windows
// below them, as a restore counts every child of the desktop.)
BOOL Storable(const TopWindow& t, HWND active, HWND excluded) {
    if (t.hwnd == active || t.hwnd == excluded || t.fixture ||
        strcmp(t.text, "Invisible Window") == 0 || strcmp(t.ownClass, ICON_TITLE_CLASS) == 0 ||
        strcmp(t.ownClass, MENU_CLASS_NAME) == 0)
        return FALSE;
    HWND owner = WinQueryWindow(t.hwnd, QW_OWNER, FALSE);
    CHAR ownerClass[WINDOW_GROUP_CLASS_MAX + 1] = "";
    return !(owner && WinQueryClassName(owner, sizeof ownerClass, ownerClass) &&
             strcmp(ownerClass, COMBO_CLASS_NAME) == 0);
}

// Builds the record of the desktop in *record (*length bytes): 0, or the
// message number of the failure. Nothing is cut: a desktop whose entries
// do not fit into one value is a failure as much as missing memory.
USHORT BuildRecord(HWND active, HWND excluded, BYTE** record, ULONG* length) {
    *record = nullptr;
    *length = 0;
    USHORT count = 0;
    TopWindow* list = ReadTopWindows(&count);
    if (!list)
        return MSG_GROUP_SAVE_MEMORY;
    ULONG total = WINDOW_GROUP_HEADER_SIZE;
    for (USHORT i = 0; i < count; ++i) {
        const TopWindow& t = list[i];
        if (!Storable(t, active, excluded))
            continue;
        total += WindowGroupEntrySize(t.text, t.className);
    }
    BYTE* buffer = total <= WINDOW_GROUP_MAX_SIZE ? static_cast<BYTE*>(malloc(total)) : nullptr;
    if (!buffer) {
        free(list);
        return MSG_GROUP_SAVE_MEMORY;
    }
    ULONG used = WINDOW_GROUP_HEADER_SIZE;
    for (USHORT i = 0; i < count; ++i) {
        const TopWindow& t = list[i];
        if (!Storable(t, active, excluded))
            continue;
        WindowGroupEntry e;
        FillEntry(t, InstanceOf(list, i), &e);
        PutWindowGroupEntry(buffer, &used, &e, t.text, t.className);
    }
    free(list);
    WindowGroupHeader header;
    FillHeader(&header, count);
    memcpy(buffer, &header, sizeof header);
    *record = buffer;
    *length = used;
    return 0;
}

} // namespace

USHORT SaveWindowGroup(HWND excluded, PCSZ appName, SHORT group, USHORT remove) {
    HWND active = WinQueryActiveWindow(HWND_DESKTOP, FALSE);
    HPOINTER pointer = WinQueryPointer(HWND_DESKTOP);
    CHAR key[WINDOW_GROUP_KEY_SIZE];
    WindowGroupKey(group, key);
    if (remove) {
        WinWriteProfileData(0, (PSZ)appName, key, nullptr, 0);
        WinSetPointer(HWND_DESKTOP, pointer);
        return 0;
    }
    WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE));
    BYTE* record = nullptr;
    ULONG length = 0;
    USHORT failure = BuildRecord(active, excluded, &record, &length);
    if (failure == 0 && !WinWriteProfileData(0, (PSZ)appName, key, record, USHORT(length)))
        failure = MSG_SAVE_SCREEN_FAILED;
    free(record);
    WinSetPointer(HWND_DESKTOP, pointer);
    if (failure) {
        ShowMessage(active, nullptr, failure, STYLE_ERROR);
        return 1;
    }
    return 0;
}
