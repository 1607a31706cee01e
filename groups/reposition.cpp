// Moving the running windows back into a saved window group: every entry
// finds its window, which gets its state, font, restore and icon places
// and size at once; the moves and the stacking then go into one
// WinSetMultWindowPos call.
#include "app/ids.h"
#include "app/message.h"
#include "app/options.h"
#include "groups/wndgroup.h"
#include "winsys/winsys.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#define STYLE_REPOS_ERROR STYLE_PROFILE_ERROR

namespace {

// A child of the desktop as it was when repositioning began.
typedef struct _Candidate {
    HWND hwnd;
    ULONG style;
    CHAR text[WINDOW_GROUP_TEXT_MAX + 1];
    CHAR className[WINDOW_GROUP_CLASS_MAX + 1];
} Candidate;

// The work of one call.
typedef struct _Repositioning {
    BYTE* record;
    ULONG length;
    WindowGroupItem* items;
    USHORT itemCount;
    Candidate* tops;
    USHORT topCount;
    PSWP swps;
    USHORT swpCount;
    PSWP restack; // the stacking asked once more (RestackShown)
    HWND keepFocusWindow;
    HWND bypassed;
    HWND firstRepositioned;
    USHORT sound;
    USHORT verbose;
} Repositioning;

void ShowNoData(SHORT group) {
    CHAR text[96];
    snprintf(text, sizeof text,
             "No data for Window Group #%d\nwas found in OS2.INI file.\nTry resaving.", group);
    ShowMessage(0, text, MSG_GROUP_NO_DATA, STYLE_REPOS_ERROR);
}

// Reads and checks the group's value: 0, or 1 after the message.
USHORT ReadRecord(PCSZ appName, SHORT group, Repositioning* r) {
    CHAR key[WINDOW_GROUP_KEY_SIZE];
    WindowGroupKey(group, key);
    USHORT size = 0;
    if (!WinQueryProfileSize(0, (PSZ)appName, key, &size) || size == 0) {
        ShowNoData(group);
        return 1;
    }
    r->record = static_cast<BYTE*>(malloc(size));
    if (!r->record) {
        ShowMessage(0, nullptr, MSG_GROUP_READ_MEMORY, STYLE_REPOS_ERROR);
        return 1;
    }
    USHORT got = size;
    // A value that is not a whole record (too short, an entry running past
    // its end, a string without its NUL) is refused like a missing one.
    if (!WinQueryProfileData(0, (PSZ)appName, key, r->record, &got) || got != size ||
        CheckWindowGroup(r->record, got, &r->itemCount) != 0) {
        ShowNoData(group);
        return 1;
    }
    r->length = got;
    // The entries and the position array are sized by what the record
    // holds, not by its windowCount: a window and its icon title each.
    r->items = static_cast<WindowGroupItem*>(calloc(r->itemCount + 1u, sizeof(WindowGroupItem)));
    r->swps = static_cast<PSWP>(calloc(2u * r->itemCount + 1u, sizeof(SWP)));
    r->restack = static_cast<PSWP>(calloc(2u * r->itemCount + 1u, sizeof(SWP)));
    if (!r->items || !r->swps || !r->restack) {
        ShowMessage(0, nullptr, MSG_GROUP_READ_MEMORY, STYLE_REPOS_ERROR);
        return 1;
    }
    ULONG offset = WINDOW_GROUP_HEADER_SIZE;
    for (USHORT i = 0; i < r->itemCount; ++i) {
        ReadWindowGroupEntry(r->record, r->length, offset, &r->items[i]);
        offset += r->items[i].size;
    }
    return 0;
}

// The desktop's children with their texts and classes, topmost first,
// read while the enumeration holds its snapshot of them.
void ReadCandidates(Repositioning* r) {
    USHORT room = 64;
    r->tops = static_cast<Candidate*>(malloc(room * sizeof(Candidate)));
    r->topCount = 0;
    HENUM henum = WinBeginEnumWindows(HWND_DESKTOP);
    while (HWND w = WinGetNextWindow(henum)) {
        if (r->tops && r->topCount == room && room < 32768) {
            Candidate* bigger =
                static_cast<Candidate*>(realloc(r->tops, 2u * room * sizeof(Candidate)));
            if (bigger) {
                r->tops = bigger;
                room = USHORT(room * 2);
            }
        }
        if (r->tops && r->topCount < room) {
            Candidate& c = r->tops[r->topCount++];
            c.hwnd = w;
            c.style = WinQueryWindowULong(w, QWL_STYLE);
            c.text[0] = c.className[0] = '\0';
            QueryWindowTextAny(w, WINDOW_GROUP_TEXT_MAX, c.text);
            HWND client = WinWindowFromID(w, FID_CLIENT);
            if (!WinQueryClassName(client ? client : w, sizeof c.className, c.className))
                c.className[0] = '\0';
        }
        WinLockWindow(w, FALSE);
    }
    WinEndEnumWindows(henum);
}

BOOL InPositionArray(const Repositioning* r, HWND w) {
    for (USHORT i = 0; i < r->swpCount; ++i)
        if (r->swps[i].hwnd == w)
            return TRUE;
    return FALSE;
}

// The window of entry i among the desktop's children: the instance-th one
// of its class and text.
HWND FindTopLevel(const Repositioning* r, const WindowGroupItem& item, ULONG* style) {
    USHORT needed = item.entry.instance;
    for (USHORT i = 0; i < r->topCount; ++i) {
        const Candidate& c = r->tops[i];
        if (strcmp(c.className, item.className) == 0 && strcmp(c.text, item.text) == 0 &&
            --needed == 0) {
            *style = c.style;
            return c.hwnd;
        }
    }
    return 0;
}

// The class search: a window of the entry's class anywhere in the tree
// that was not positioned yet and that no later entry of the class claims
// by its exact title.
HWND FindByClass(Repositioning* r, USHORT index) {
    const WindowGroupItem& item = r->items[index];
    for (USHORT j = USHORT(index + 1); j < r->itemCount; ++j)
        r->items[j].entry.claimed = 0;
    HWND desktop = WinQueryDesktopWindow(0, 0);
    HWND start = HWND_DESKTOP;
    while (HWND found = FindWindowByClassText(start, item.className, nullptr, FALSE)) {
        start = found;
        HWND candidate = WinQueryWindow(found, QW_PARENT, FALSE);
        if (!candidate || candidate == desktop || candidate == HWND_DESKTOP)
            candidate = found;
        if (InPositionArray(r, candidate))
            continue;
        CHAR text[WINDOW_GROUP_TEXT_MAX + 1] = "";
        QueryWindowTextAny(candidate, WINDOW_GROUP_TEXT_MAX, text);
        BOOL claimed = FALSE;
        for (USHORT j = USHORT(index + 1); j < r->itemCount && !claimed; ++j) {
            WindowGroupItem& later = r->items[j];
            if (!later.entry.claimed && strcmp(later.className, item.className) == 0 &&
                later.text[0] && strcmp(later.text, text) == 0) {
                later.entry.claimed = 1;
                claimed = TRUE;
            }
        }
        if (!claimed)
            return candidate;
    }
    return 0;
}

void ReportNotFound(const WindowGroupItem& item) {
    CHAR text[400];
    BOOL titled = item.text[0] != '\0';
    snprintf(text, sizeof text,
             "Parlan could not find a %u%s instance of a window with the%sdisplayed below!\n\n%s",
             unsigned(item.entry.instance), OrdinalSuffix(item.entry.instance),
             titled ? " title text " : " window class ", titled ? item.text : item.className);
    WinAlarm(HWND_DESKTOP, WA_WARNING);
    ShowMessage(0, text, MSG_GROUP_WINDOW_MISSING, STYLE_REPOS_ERROR);
}

// The font item of a VIO window's system menu: its identifier and whether
// a toggle is due for the entry's kind; 0 when there is no menu.
USHORT FontToggleDue(HWND w, CHAR kind) {
    HWND sysMenu = QueryMenuItemSubmenu(WinWindowFromID(w, FID_SYSMENU), 0, ITEM_BY_POSITION);
    if (!sysMenu)
        return 0;
    USHORT id = SHORT1FROMMR(
        WinSendMsg(sysMenu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(VIO_FONT_ITEM_POSITION), 0));
    if (id == 0 || id == USHORT(MIT_ERROR))
        return 0;
    CHAR text[16] = "";
    QueryMenuItemText(sysMenu, id, 15, text, ITEM_BY_ID);
    BOOL showsLarge = strcmp(text, VIO_SMALL_FONT_TEXT) == 0;
    BOOL due = (kind == WGK_VIO_SMALL) ? showsLarge : !showsLarge;
    return due ? id : 0;
}

void ToggleFont(HWND w, USHORT id) {
    WinSendMsg(w, WM_SYSCOMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    DosSleep(50);
}

void WriteRestoreWords(HWND w, const WindowGroupEntry& e) {
    WinSetWindowUShort(w, QWS_XRESTORE, USHORT(e.restoreX));
    WinSetWindowUShort(w, QWS_YRESTORE, USHORT(e.restoreY));
    WinSetWindowUShort(w, QWS_CXRESTORE, USHORT(e.restoreCx));
    WinSetWindowUShort(w, QWS_CYRESTORE, USHORT(e.restoreCy));
}

BOOL IsIconTitle(HWND w) {
    CHAR className[WINDOW_GROUP_CLASS_MAX + 1] = "";
    return w && WinQueryClassName(w, sizeof className, className) &&
           strcmp(className, ICON_TITLE_CLASS) == 0;
}

// Applies one entry to its window w.
void ApplyEntry(Repositioning* r, const WindowGroupItem& item, HWND w, ULONG style) {
    const WindowGroupEntry& e = item.entry;
    USHORT toggle = 0;
    if (e.kind == WGK_VIO_SMALL || e.kind == WGK_VIO_LARGE)
        toggle = FontToggleDue(w, e.kind);

    // A child of the desktop is visible exactly when its style says so.
    BOOL visible = (style & WS_VISIBLE) != 0;
    BOOL minimized = (style & WS_MINIMIZED) != 0;
    BOOL maximized = (style & WS_MAXIMIZED) != 0;
    USHORT fs = 0;
    if ((e.state & WGS_VISIBLE) && !visible)
        fs |= SWP_SHOW;
    else if ((e.state & WGS_HIDDEN) && visible)
        fs |= SWP_HIDE;
    if ((e.state & WGS_MINIMIZED) && !minimized)
        fs |= SWP_MINIMIZE;
    else if ((e.state & WGS_NORMAL) && (minimized || maximized))
        fs |= SWP_RESTORE;
    else if ((e.state & WGS_MAXIMIZED) && !maximized)
        fs |= SWP_MAXIMIZE;

    // A window that is about to be minimized or hidden changes its font
    // afterwards.
    BOOL toggleLater = toggle && visible && !minimized && (fs & (SWP_MINIMIZE | SWP_HIDE));
    if (toggle && !toggleLater)
        ToggleFont(w, toggle);

    if (!r->firstRepositioned)
        r->firstRepositioned = w;

    BOOL stateChange = (fs & (SWP_MINIMIZE | SWP_MAXIMIZE | SWP_RESTORE)) != 0;
    // Before a maximize too: where a window manager keeps the rectangle a
    // maximized window goes back to, pm hands it the one written before
    // the maximize. (A frame that keeps its own words overwrites them when
    // it maximizes; they are written again below.)
    if (fs & (SWP_RESTORE | SWP_MAXIMIZE))
        WriteRestoreWords(w, e);
    if ((fs & SWP_SHOW) && (fs & ~SWP_SHOW)) {
        WinSetWindowPos(w, HWND_TOP, 0, 0, 0, 0, USHORT(fs & ~SWP_SHOW));
        fs = SWP_SHOW;
    } else if ((fs & SWP_HIDE) && (toggleLater || (fs & ~SWP_HIDE))) {
        WinSetWindowPos(w, 0, 0, 0, 0, 0, SWP_HIDE | SWP_NOADJUST);
        fs = USHORT(fs & ~SWP_HIDE);
        WinSetWindowPos(w, HWND_TOP, 0, 0, 0, 0, fs);
    } else {
        // Nothing to change is not asked for.
        if (fs)
            WinSetWindowPos(w, HWND_TOP, 0, 0, 0, 0, fs);
        fs = 0;
    }
    if (toggleLater)
        ToggleFont(w, toggle);

    if (stateChange || toggle)
        style = WinQueryWindowULong(w, QWL_STYLE);
    if (style & (WS_MINIMIZED | WS_MAXIMIZED))
        WriteRestoreWords(w, e);
    WinSetWindowUShort(w, QWS_XMINIMIZE, USHORT(e.minimizeX));
    WinSetWindowUShort(w, QWS_YMINIMIZE, USHORT(e.minimizeY));

    SWP& s = r->swps[r->swpCount++];
    s.hwnd = w;
    s.hwndInsertBehind = HWND_BOTTOM;
    s.x = e.x;
    s.y = e.y;
    s.cx = e.cx;
    s.cy = e.cy;
    // The size goes with the move, all in the one call below: under a
    // window manager a size asked on its own may not be carried out yet
    // when the move comes, and the move would be asked with the old size
    // (and, the origin being the bottom left, at the old top).
    s.fs = USHORT(fs | SWP_MOVE | SWP_SIZE | SWP_NOADJUST);
    if (w != r->keepFocusWindow)
        s.fs |= SWP_ZORDER | SWP_FOCUSDEACTIVATE;

    if (style & WS_MINIMIZED) {
        HWND next = WinQueryWindow(w, QW_NEXT, FALSE);
        if (IsIconTitle(next) && !InPositionArray(r, next)) {
            SWP& t = r->swps[r->swpCount++];
            memset(&t, 0, sizeof t);
            t.hwnd = next;
            t.hwndInsertBehind = HWND_BOTTOM;
            t.fs = SWP_ZORDER | SWP_NOADJUST;
            // The mark for hiding it once everything is in place.
            if (e.state & WGS_TITLE_HIDDEN)
                t.fs |= SWP_RESTORE;
        }
    }
    if (r->sound)
        DosBeep(500, 50);
}

// A window that the last call showed may have been stacked by a window
// manager as it came up (on top, or where it likes) after its place in the
// order was asked: the order is asked once more, now that every window is
// up. Without a window shown nothing is done.
void RestackShown(Repositioning* r) {
    BOOL shown = FALSE;
    for (USHORT i = 0; i < r->swpCount && !shown; ++i)
        shown = (r->swps[i].fs & SWP_SHOW) != 0;
    if (!shown)
        return;
    USHORT n = 0;
    for (USHORT i = 0; i < r->swpCount; ++i) {
        if (!(r->swps[i].fs & SWP_ZORDER))
            continue;
        SWP& z = r->restack[n++];
        memset(&z, 0, sizeof z);
        z.hwnd = r->swps[i].hwnd;
        z.hwndInsertBehind = HWND_BOTTOM;
        z.fs = SWP_ZORDER | SWP_NOADJUST;
    }
    if (n)
        WinSetMultWindowPos(0, r->restack, n);
}

// Selects the saved program group of "Start Programs" when it is not.
void RestoreProgramGroup(SHORT id, USHORT verbose) {
    if (id == -1)
        return;
    HWND frame = FindWindowByClassText(HWND_DESKTOP, WC_FRAME, START_PROGRAMS_TITLE, FALSE);
    HWND groups =
        frame ? QueryMenuItemSubmenu(WinWindowFromID(frame, FID_MENU), 1, ITEM_BY_POSITION) : 0;
    if (!groups)
        return;
    if (WinSendMsg(groups, MM_ISITEMVALID, MPFROM2SHORT(id, FALSE), 0)) {
        USHORT attr = SHORT1FROMMR(WinSendMsg(groups, MM_QUERYITEMATTR, MPFROM2SHORT(id, FALSE),
                                              MPFROMSHORT(MIA_CHECKED)));
        if (!(attr & MIA_CHECKED))
            WinSendMsg(frame, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    } else if (verbose) {
        ShowMessage(0, nullptr, MSG_START_GROUP_MISSING, STYLE_ERROR);
    }
}

// Sets the 17 saved colours, all at once, when any of them differs.
void RestoreColors(const WindowGroupHeader& h) {
    LONG table[2 * WINDOW_GROUP_COLORS];
    BOOL differs = FALSE;
    for (LONG i = 0; i < WINDOW_GROUP_COLORS; ++i) {
        table[2 * i] = h.screenColors[i].index;
        table[2 * i + 1] = h.screenColors[i].rgb;
        if (!differs && WinQuerySysColor(HWND_DESKTOP, WINDOW_GROUP_FIRST_COLOR + i, 0) !=
                            h.screenColors[i].rgb)
            differs = TRUE;
    }
    if (differs)
        WinSetSysColors(HWND_DESKTOP, 0, LCOLF_INDRGB, 0, 2 * WINDOW_GROUP_COLORS, table);
}

void Activate(HWND w, BOOL raise) {
    if (!w)
        return;
    if (raise)
        WinSetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
    WinSetActiveWindow(HWND_DESKTOP, w);
    if (!WinIsWindowVisible(w))
        WinSetWindowPos(w, 0, 0, 0, 0, 0, SWP_DEACTIVATE);
}

// The first window repositioned becomes the active one. A hidden one is
// deactivated again at once, and the activation goes on to the next window
// of the group that is shown and framed, as when an active window goes
// away; that window keeps its place behind the ones above it. (Left with
// no active window, a window manager gives the focus to one of its own
// choosing, such as the window it mapped last, and may raise it out of
// the order.)
void ActivateFirst(const Repositioning* r) {
    HWND first = r->firstRepositioned;
    Activate(first, FALSE);
    if (!first || WinIsWindowVisible(first))
        return;
    for (USHORT i = 1; i < r->swpCount; ++i) {
        HWND w = r->swps[i].hwnd;
        if (!(r->swps[i].fs & SWP_ZORDER) || !WinWindowFromID(w, FID_CLIENT) ||
            !WinIsWindowVisible(w))
            continue;
        WinSetActiveWindow(HWND_DESKTOP, w);
        WinSetWindowPos(w, r->swps[i - 1].hwnd, 0, 0, 0, 0, SWP_ZORDER);
        return;
    }
}

void Release(Repositioning* r) {
    free(r->record);
    free(r->items);
    free(r->tops);
    free(r->swps);
    free(r->restack);
}

} // namespace

HWND RepositionWindowGroup(PCSZ appName, SHORT group, HWND captureWindow, USHORT flags,
                           USHORT sound, USHORT verbose) {
    if (group == -1) {
        ShowMessage(0, nullptr, MSG_NO_GROUPS_TO_RESTORE, STYLE_REPOS_ERROR);
        return 0;
    }
    Repositioning r;
    memset(&r, 0, sizeof r);
    r.sound = sound;
    r.verbose = verbose;
    HWND active = WinQueryActiveWindow(HWND_DESKTOP, FALSE);
    if (flags & REPOS_KEEP_FOCUS)
        r.keepFocusWindow = active;
    if (flags & REPOS_BYPASS_ACTIVE)
        r.bypassed = active;
    if (group < 0 || group > 9) {
        ShowNoData(group);
        return 0;
    }
    if (ReadRecord(appName, group, &r) != 0) {
        Release(&r);
        return 0;
    }
    WindowGroupHeader header;
    memcpy(&header, r.record, sizeof header);

    HPOINTER pointer = WinQueryPointer(HWND_DESKTOP);
    WinSetCapture(HWND_DESKTOP, captureWindow);
    WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE));

    ReadCandidates(&r);
    for (USHORT i = 0; i < r.itemCount; ++i) {
        const WindowGroupItem& item = r.items[i];
        ULONG style = 0;
        HWND w = FindTopLevel(&r, item, &style);
        // A window that an earlier entry has already placed is not taken
        // twice.
        if (w && InPositionArray(&r, w))
            w = 0;
        if (!w && strcmp(item.className, FRAME_CLASS_NAME) != 0) {
            w = FindByClass(&r, i);
            if (w)
                style = WinQueryWindowULong(w, QWL_STYLE);
        }
        if (!w) {
            if (verbose)
                ReportNotFound(item);
            continue;
        }
        if (w == r.bypassed)
            continue;
        ApplyEntry(&r, item, w, style);
    }

    // Sizes, moves and the stacking in one call, under one server grab.
    if (r.swpCount)
        WinSetMultWindowPos(0, r.swps, r.swpCount);
    RestackShown(&r);
    for (USHORT i = 0; i < r.swpCount; ++i)
        if (r.swps[i].fs & SWP_RESTORE)
            WinSetWindowPos(r.swps[i].hwnd, 0, 0, 0, 0, 0, SWP_HIDE);

    RestoreProgramGroup(header.startProgramsGroupId, verbose);
    if (!(flags & REPOS_KEEP_COLORS))
        RestoreColors(header);

    // With no window of the group found and no window to keep, the active
    // window stays as it is.
    if (r.keepFocusWindow)
        Activate(r.keepFocusWindow, TRUE);
    else
        ActivateFirst(&r);

    WinSetPointer(HWND_DESKTOP, pointer);
    WinSetCapture(HWND_DESKTOP, 0);
    HWND first = r.firstRepositioned;
    Release(&r);
    return first;
}
