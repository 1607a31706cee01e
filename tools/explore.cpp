// The explore box: ten times a second it describes the window under the
// mouse pointer, rewriting only the fields whose values changed.
#include "tools/tools.h"

#include "app/globals.h"
#include "app/hookcalls.h"
#include "app/mainbox.h"
#include "app/winlist.h"
#include "winsys/winsys.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {

#define ID_FREEZE 1
#define ID_DONE 2
#define ID_EXPLORE_HIGHLIGHT 87
#define ID_EXPLORE_HINT 88
#define ID_OWNER_FIELD 70
#define ID_TEXT_FIELD 71
#define ID_CLASS_FIELD 72
#define ID_HANDLE_FIELD 73
#define ID_ID_FIELD 76
#define ID_STYLE_FIELD 83
#define ID_OWNER_BAR 84
#define ID_TEXT_BAR 85
#define ID_CLASS_BAR 86
#define EXPLORE_PERIOD_MS 100
#define OWNER_SIZE OWNING_PROGRAM_NAME_SIZE
#define SHORT_TEXT_SIZE 50

typedef struct _WINDOWSNAPSHOT {
    USHORT noWindow;
    CHAR owningProgram[OWNER_SIZE];
    CHAR text[SHORT_TEXT_SIZE];
    CHAR className[SHORT_TEXT_SIZE];
    HWND hwnd, parent, owner;
    USHORT id;
    PID pid; // the real process and thread ids, wider than 16 bits
    TID tid;
    SHORT x, y, cx, cy;
    ULONG style;
} WindowSnapshot;

typedef struct _EXPLORESTATE {
    HWND mainWindow;
    USHORT timerId, reserved;
    WindowSnapshot* stored;
    ULONG live;
    HPOINTER icon;
    // The stored snapshot has been shown: only then do fields that equal it
    // stay as they are (a zero value must be written the first time).
    BOOL displayed;
    // The window the last full look found under the pointer: pm watches it
    // and says when a look must read it again.
    HWND watched;
} ExploreState;

ExploreState* StateOf(HWND hwnd) {
    return static_cast<ExploreState*>(WinQueryWindowPtr(hwnd, QWL_USER));
}

// "C:\OS2\PMSHELL.EXE" becomes "PMSHELL.EXE [C:\OS2\]".
void FileNameFirst(PCH name) {
    PCH slash = strrchr(name, '\\');
    if (!slash)
        return;
    CHAR moved[OWNER_SIZE + 4];
    size_t dir = size_t(slash - name) + 1;
    int n = snprintf(moved, sizeof moved, "%s [%.*s]", slash + 1, int(dir), name);
    if (n > 0 && size_t(n) < OWNER_SIZE)
        strcpy(name, moved);
}

void Fill(WindowSnapshot* s, HWND window) {
    memset(s, 0, sizeof *s);
    QueryOwningProgramName(window, OWNER_SIZE, s->owningProgram);
    s->owningProgram[OWNER_SIZE - 1] = '\0';
    FileNameFirst(s->owningProgram);
    QueryWindowTextAny(window, SHORT_TEXT_SIZE - 1, s->text);
    WinQueryClassName(window, SHORT_TEXT_SIZE - 1, s->className);
    ConvertClassName(s->className);
    s->hwnd = window;
    s->parent = WinQueryWindow(window, QW_PARENT, FALSE);
    s->owner = WinQueryWindow(window, QW_OWNER, FALSE);
    s->id = WinQueryWindowUShort(window, QWS_ID);
    WinQueryWindowProcess(window, &s->pid, &s->tid);
    SWP swp{};
    WinQueryWindowPos(window, &swp);
    s->x = swp.x;
    s->y = swp.y;
    s->cx = swp.cx;
    s->cy = swp.cy;
    s->style = WinQueryWindowULong(window, QWL_STYLE);
}

// A value's frame identifier name, else the number in decimal.
void FormatValue(LONG value, PSZ text) {
    static const struct {
        USHORT id;
        PCSZ name;
    } names[] = {
        {0x8002, "FID_SYSMENU"},     {0x8003, "FID_TITLEBAR"},          {0x8004, "FID_MINMAX"},
        {0x8005, "FID_MENU"},        {0x8006, "FID_VERTSCROLL"},        {0x8007, "FID_HORZSCROLL"},
        {0x8008, "FID_CLIENT"},      {0x8009, "FID_RESERVED (0x8009)"}, {0x8010, "FID_DBE_APPSTAT"},
        {0x8011, "FID_DBE_KBDSTAT"}, {0x8012, "FID_DBE_PECIC"},         {0x8013, "FID_DBE_KKPOPUP"},
    };
    for (const auto& n : names)
        if (value == n.id || value == SHORT(n.id)) {
            strcpy(text, n.name);
            return;
        }
    sprintf(text, "%ld", long(value));
}

void ShowText(HWND hwnd, USHORT field, USHORT bar, PCSZ text) {
    WinSetDlgItemText(hwnd, field, text);
    WinSendDlgItemMsg(hwnd, field, EM_SETFIRSTCHAR, MPFROMSHORT(0), 0);
    WinSendDlgItemMsg(hwnd, field, EM_SETSEL, MPFROM2SHORT(0, 0), 0);
    HWND scroll = WinWindowFromID(hwnd, bar);
    size_t n = strlen(text);
    SetScrollBarRange(scroll, MAKEULONG(0, n ? USHORT(n - 1) : 0));
    WinSendMsg(scroll, SBM_SETPOS, MPFROMSHORT(0), 0);
    WinInvalidateRect(scroll, nullptr, TRUE);
}

// Process and thread ids are shown as numbers only: they are wider than
// the 16-bit values that the frame identifier names stand for.
void ShowNumber(HWND hwnd, USHORT field, LONG value, BOOL named) {
    CHAR text[32];
    if (named)
        FormatValue(value, text);
    else
        sprintf(text, "%ld", long(value));
    WinSetDlgItemText(hwnd, field, text);
}

// Rewrites the fields of the current snapshot that differ from the stored
// one; TRUE when any did.
BOOL ShowChanges(HWND hwnd, const WindowSnapshot* now, const WindowSnapshot* was, BOOL all) {
    BOOL changed = FALSE;
    const struct {
        PCSZ now, was;
        USHORT field, bar;
    } texts[] = {{now->owningProgram, was->owningProgram, ID_OWNER_FIELD, ID_OWNER_BAR},
                 {now->text, was->text, ID_TEXT_FIELD, ID_TEXT_BAR},
                 {now->className, was->className, ID_CLASS_FIELD, ID_CLASS_BAR}};
    for (const auto& t : texts)
        if (all || strcmp(t.now, t.was) != 0) {
            ShowText(hwnd, t.field, t.bar, t.now);
            changed = TRUE;
        }
    const HWND handles[][2] = {
        {now->hwnd, was->hwnd}, {now->parent, was->parent}, {now->owner, was->owner}};
    for (USHORT i = 0; i < 3; ++i)
        if (all || handles[i][0] != handles[i][1]) {
            CHAR text[16];
            FormatHandle(handles[i][0], text);
            WinSetDlgItemText(hwnd, USHORT(ID_HANDLE_FIELD + i), text);
            changed = TRUE;
        }
    const LONG values[][2] = {{SHORT(now->id), SHORT(was->id)},
                              {LONG(now->pid), LONG(was->pid)},
                              {LONG(now->tid), LONG(was->tid)},
                              {now->x, was->x},
                              {now->y, was->y},
                              {now->cx, was->cx},
                              {now->cy, was->cy}};
    for (USHORT i = 0; i < 7; ++i)
        if (all || values[i][0] != values[i][1]) {
            ShowNumber(hwnd, USHORT(ID_ID_FIELD + i), values[i][0], i != 1 && i != 2);
            changed = TRUE;
        }
    if (all || now->style != was->style) {
        CHAR text[32];
        sprintf(text, "Style bits: 0x%08lX", (unsigned long)now->style);
        WinSetDlgItemText(hwnd, ID_STYLE_FIELD, text);
        changed = TRUE;
    }
    return changed;
}

// A text that only the window's procedure knows is asked again at every
// look; it is rewritten when it changed.
void RefreshText(HWND hwnd, ExploreState* state) {
    WindowSnapshot* was = state->stored;
    if (!state->displayed || was->noWindow || was->hwnd != state->watched)
        return;
    CHAR text[SHORT_TEXT_SIZE] = "";
    QueryWindowTextAny(was->hwnd, SHORT_TEXT_SIZE - 1, text);
    if (strcmp(text, was->text) == 0)
        return;
    strcpy(was->text, text);
    ShowText(hwnd, ID_TEXT_FIELD, ID_TEXT_BAR, was->text);
}

void Tick(HWND hwnd, ExploreState* state) {
    if (!state->live)
        return;
    POINTL pt{};
    // Over a still pointer and an unchanged window everything read last
    // time still holds: the look ends here (once something is shown).
    ULONG changed = PmWatchPointerWindow(state->watched, &pt);
    if (state->displayed && !(changed & (PWC_POINTER | PWC_WINDOW))) {
        if (changed & PWC_TEXT)
            RefreshText(hwnd, state);
        return;
    }
    HWND window = WinWindowFromPoint(HWND_DESKTOP, &pt, TRUE, FALSE);
    state->watched = window;
    WindowSnapshot* now = new (std::nothrow) WindowSnapshot;
    if (!now)
        return;
    if (!window) {
        memset(now, 0, sizeof *now);
        now->noWindow = 1;
    } else {
        Fill(now, window);
    }
    WindowSnapshot* was = state->stored;
    // Only when this tick and the one before both found a window.
    if (!was->noWindow && !now->noWindow && ShowChanges(hwnd, now, was, !state->displayed)) {
        state->displayed = TRUE;
        state->stored = now;
        delete was;
        return;
    }
    was->noWindow = now->noWindow;
    delete now;
}

void ScrollField(HWND hwnd, USHORT bar, USHORT command) {
    USHORT field = bar == ID_OWNER_BAR  ? ID_OWNER_FIELD
                   : bar == ID_TEXT_BAR ? ID_TEXT_FIELD
                                        : ID_CLASS_FIELD;
    SHORT first = SHORT(SHORT1FROMMR(WinSendDlgItemMsg(hwnd, field, EM_QUERYFIRSTCHAR, 0, 0)));
    if (command == SB_LINEUP)
        --first;
    else if (command == SB_LINEDOWN)
        ++first;
    else
        return;
    if (first < 0)
        first = 0;
    WinSendDlgItemMsg(hwnd, bar, SBM_SETPOS, MPFROMSHORT(first), 0);
    WinSendDlgItemMsg(hwnd, field, EM_SETFIRSTCHAR, MPFROMSHORT(first), 0);
}

MRESULT InitExplore(HWND hwnd, MPARAM mp2) {
    TrimDialogSystemMenu(hwnd);
    WinSendDlgItemMsg(hwnd, ID_OWNER_FIELD, EM_SETTEXTLIMIT, MPFROMSHORT(OWNER_SIZE), 0);
    WinSendDlgItemMsg(hwnd, ID_TEXT_FIELD, EM_SETTEXTLIMIT, MPFROMSHORT(SHORT_TEXT_SIZE), 0);
    WinSendDlgItemMsg(hwnd, ID_CLASS_FIELD, EM_SETTEXTLIMIT, MPFROMSHORT(SHORT_TEXT_SIZE), 0);
    ExploreState* state = new (std::nothrow) ExploreState{};
    WindowSnapshot* stored = new (std::nothrow) WindowSnapshot{};
    if (!state || !stored) {
        delete state;
        delete stored;
        FinishToolDialog(hwnd);
        return MRFROMSHORT(TRUE);
    }
    stored->noWindow = 1;
    state->mainWindow = mp2 ? *static_cast<HWND*>(mp2) : hwndMain;
    state->timerId = NextToolTimerId++;
    state->stored = stored;
    state->live = 1;
    state->icon = WinLoadPointer(HWND_DESKTOP, 0, PTR_EXPLORE);
    WinDefDlgProc(hwnd, WM_SETICON, MPFROMLONG(state->icon), 0);
    WinSetWindowPtr(hwnd, QWL_USER, state);
    WinStartTimer(hab, hwnd, state->timerId, EXPLORE_PERIOD_MS);
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, ID_FREEZE));
    return MRFROMSHORT(TRUE);
}

} // namespace

extern "C" MRESULT EXPLOREBOX(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    ExploreState* state = msg == WM_INITDLG ? nullptr : StateOf(hwnd);
    switch (msg) {
    case WM_INITDLG: return InitExplore(hwnd, mp2);
    case WM_TIMER:
        if (state)
            Tick(hwnd, state);
        return 0;
    case WM_COMMAND:
        if (!state)
            break;
        switch (SHORT1FROMMP(mp1)) {
        case ID_FREEZE:
            state->live = !state->live;
            WinSetDlgItemText(hwnd, ID_FREEZE, state->live ? "~Freeze" : "~Unfreeze");
            return MRFROMSHORT(TRUE);
        case ID_DONE: EndToolDialog(hwnd, state->timerId); return MRFROMSHORT(TRUE);
        case ID_EXPLORE_HIGHLIGHT: {
            // A window shown that has gone since is asked for as none: its
            // handle may name another program's window by now.
            HWND shown = state->stored->hwnd;
            if (shown && shown != HWND_DESKTOP && !ToolTargetIsSame(shown, state->stored->pid))
                shown = 0;
            WinPostMsg(state->mainWindow, WMU_HIGHLIGHT, MPFROMHWND(shown), MPFROMHWND(hwnd));
            return MRFROMSHORT(TRUE);
        }
        }
        break;
    case WM_HSCROLL: ScrollField(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp2)); return 0;
    case WM_CLOSE: WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(ID_DONE), 0); return 0;
    case WM_ADJUSTWINDOWPOS: {
        PSWP swp = static_cast<PSWP>(mp1);
        if (swp && (swp->fs & SWP_RESTORE)) {
            WinShowWindow(WinWindowFromID(hwnd, ID_EXPLORE_HIGHLIGHT), TRUE);
            WinShowWindow(WinWindowFromID(hwnd, ID_EXPLORE_HINT), TRUE);
        } else if (swp && (swp->fs & SWP_MINIMIZE)) {
            WinShowWindow(WinWindowFromID(hwnd, ID_EXPLORE_HIGHLIGHT), FALSE);
            WinShowWindow(WinWindowFromID(hwnd, ID_EXPLORE_HINT), FALSE);
        }
        break;
    }
    case WM_DESTROY:
        if (state) {
            WinSetWindowPtr(hwnd, QWL_USER, nullptr);
            WinDestroyPointer(state->icon);
            delete state->stored;
            delete state;
        }
        break;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
