// The window list: every window of the desktop as one entry of the main
// dialog's list box, depth first, each named by its text or its class and
// carrying its handle as the item handle.
#include "app/winlist.h"

#include "app/globals.h"
#include "app/mainbox.h"
#include "app/message.h"
#include "app/options.h"
#include "winsys/winsys.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

// The list box that a refresh is filling; AddListEntry and FindListEntry
// work on it.
HWND hwndFillList = 0;

// The entries a refresh gathers, to put them into its list with one
// message once the walk is over: thousands of messages would cost more
// than the walk itself.
struct FillEntry {
    HWND window;
    ULONG at; // where its text begins in texts
    ULONG cch;
};
struct ListFill {
    std::string texts;
    std::vector<FillEntry> entries; // in walk order
};
ListFill* activeFill = nullptr;

// A list box holds at most this many items (its indexes are 16-bit).
#define MAX_LIST_ITEMS 0x7FFF

// Entries are cut to 17 - depth characters of name; a deeper tree has no
// room left for a name, so its entries keep the dots alone.
#define MAX_ENTRY_DEPTH 200

HWND ListBoxOfMain(void) {
    return WinWindowFromID(hwndMain, ID_LISTBOX);
}

HWND ActiveList(void) {
    return hwndFillList ? hwndFillList : ListBoxOfMain();
}

HWND ItemHandle(HWND list, SHORT index) {
    return (HWND)LONGFROMMR(WinSendMsg(list, LM_QUERYITEMHANDLE, MPFROMSHORT(index), 0));
}

// Puts the gathered entries into the list after those it has, in walk
// order or by handle: in the order inserting each before the first entry
// of a greater handle gives, which keeps equal handles in walk order.
void PutEntries(HWND list, ListFill& fill, USHORT byHandle) {
    std::vector<FillEntry>& e = fill.entries;
    if (byHandle)
        std::stable_sort(e.begin(), e.end(), [](const FillEntry& a, const FillEntry& b) {
            return (ULONG)a.window < (ULONG)b.window;
        });
    std::string record(sizeof(LBINSERT), '\0');
    record.reserve(sizeof(LBINSERT) + e.size() * sizeof(LBINSERTENTRY) + fill.texts.size());
    for (const FillEntry& f : e) {
        LBINSERTENTRY entry = {(ULONG)f.window, f.cch};
        record.append((const char*)&entry, sizeof entry);
        record.append(fill.texts, f.at, f.cch);
    }
    LBINSERT head = {(ULONG)record.size(), (ULONG)e.size()};
    memcpy(&record[0], &head, sizeof head);
    WinSendMsg(list, LM_PMINSERTITEMS, MPFROMSHORT(LIT_END), MPFROMP(record.data()));
}

// FindListEntry on the gathered entries.
SHORT FindFillEntry(const ListFill& fill, HWND window) {
    for (size_t i = fill.entries.size(); i-- > 1;)
        if (fill.entries[i].window == window)
            return (SHORT)i;
    return 0;
}

SHORT ItemCount(HWND list) {
    return (SHORT)SHORT1FROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, 0, 0));
}

// Where a window goes in a list sorted by handle: before the first entry
// whose handle is greater. The entries ascend, so the first greater one is
// found by halving.
SHORT SortedPosition(HWND list, HWND window) {
    SHORT low = 0, high = ItemCount(list);
    if (high <= 0)
        return LIT_END;
    SHORT count = high;
    while (low < high) {
        SHORT mid = (SHORT)(low + (high - low) / 2);
        if ((ULONG)ItemHandle(list, mid) > (ULONG)window)
            high = mid;
        else
            low = (SHORT)(mid + 1);
    }
    return low >= count ? (SHORT)LIT_END : low;
}

// Moves the check mark of the Display drop-down from item oldId to newId.
void MoveDisplayCheck(USHORT oldId, USHORT newId) {
    HWND menu = QueryMenuItemSubmenu(WinWindowFromID(hwndMain, FID_MENU), MENU_DISPLAY, ITEM_BY_ID);
    if (!menu)
        return;
    SetMenuItemAttr(menu, oldId, MAKEULONG(MIA_CHECKED, 0), ITEM_BY_ID);
    SetMenuItemAttr(menu, newId, MAKEULONG(MIA_CHECKED, MIA_CHECKED), ITEM_BY_ID);
}

void SetDisplayCheck(USHORT id, USHORT on) {
    HWND menu = QueryMenuItemSubmenu(WinWindowFromID(hwndMain, FID_MENU), MENU_DISPLAY, ITEM_BY_ID);
    if (menu)
        SetMenuItemAttr(menu, id, MAKEULONG(MIA_CHECKED, on ? MIA_CHECKED : 0), ITEM_BY_ID);
}

// The entries of "Just Top-Level Windows": AddListEntry adds nothing below
// the desktop's children, so only they are enumerated (the same entries as
// a walk of the whole tree, without reading the tree).
void AddTopLevelEntries(void) {
    HENUM henum = WinBeginEnumWindows(HWND_DESKTOP);
    if (!henum)
        return;
    HWND child;
    while ((child = WinGetNextWindow(henum)) != 0) {
        USHORT goOn = AddListEntry(child, 0, &Options);
        WinLockWindow(child, FALSE);
        if (!goOn)
            break;
    }
    WinEndEnumWindows(henum);
}

} // namespace

USHORT ConvertClassName(PSZ name) {
    static const struct {
        PCSZ number;
        PCSZ wcName;
    } classNames[] = {
        {"#1", "WC_FRAME"},   {"#2", "WC_COMBOBOX"},  {"#3", "WC_BUTTON"},
        {"#4", "WC_MENU"},    {"#5", "WC_STATIC"},    {"#6", "WC_ENTRYFIELD"},
        {"#7", "WC_LISTBOX"}, {"#8", "WC_SCROLLBAR"}, {"#9", "WC_TITLEBAR"},
        {"#10", "WC_MLE"},
    };
    if (!name)
        return 0;
    for (const auto& c : classNames)
        if (strcmp(name, c.number) == 0) {
            strcpy(name, c.wcName);
            return 1;
        }
    return 0;
}

void GetWindowRectInParent(HWND window, PSHORT rect) {
    RECTL r = {0, 0, 0, 0};
    WinQueryWindowRect(window, &r);
    WinMapWindowPoints(window, WinQueryWindow(window, QW_PARENT, FALSE), (PPOINTL)&r, 2);
    rect[0] = (SHORT)r.xLeft;
    rect[1] = (SHORT)r.yBottom;
    rect[2] = (SHORT)(r.xRight - r.xLeft);
    rect[3] = (SHORT)(r.yTop - r.yBottom);
}

USHORT AddListEntry(HWND window, SHORT depth, PVOID options) {
    const auto* opt = static_cast<const decltype(Options)*>(options);
    if (opt->listMode == ID_LIST_TOPLEVEL && depth > 0)
        return 1;

    // " [0xHHHH:LLLL]": the handle's high and low word in hexadecimal.
    static const char hex[] = "0123456789ABCDEF";
    CHAR handlePart[16] = " [0x";
    ULONG bits = (ULONG)window;
    for (int k = 0; k < 8; ++k)
        handlePart[4 + k + (k >= 4)] = hex[(bits >> (28 - 4 * k)) & 0xF];
    handlePart[8] = ':';
    handlePart[13] = ']';
    handlePart[14] = '\0';

    CHAR name[50] = "";
    CHAR className[50] = "";
    USHORT nameIsClass = 0;
    if (opt->listMode != ID_LIST_CLASSNAME)
        QueryWindowTextAny(window, 49, name);
    if (opt->listMode == ID_LIST_CLASSNAME || name[0] == '\0') {
        WinQueryClassName(window, 49, className);
        USHORT converted = ConvertClassName(className);
        if (!converted && opt->excludeIconTitles && strcmp(className, ICON_TITLE_CLASS) == 0)
            return 1;
        strcpy(name, className);
        nameIsClass = 1;
    } else if (opt->excludeIconTitles) {
        // Icon titles carry their frame's title; the option leaves them
        // out whatever names them.
        WinQueryClassName(window, 49, className);
        if (strcmp(className, ICON_TITLE_CLASS) == 0)
            return 1;
    }

    SHORT d = depth < 0 ? 0 : depth;
    if (d > MAX_ENTRY_DEPTH)
        d = MAX_ENTRY_DEPTH;
    if ((SHORT)strlen(name) + d > 18)
        strcpy(name + (d < 17 ? 17 - d : 0), "...");

    CHAR text[MAX_ENTRY_DEPTH + sizeof name + sizeof handlePart + 16];
    strcpy(text, name);
    if (d > 0) {
        CHAR dashes[MAX_ENTRY_DEPTH + 1];
        memset(dashes, '-', (size_t)d);
        dashes[d] = '\0';
        InsertPrefix(text, dashes, (USHORT)d);
    }
    strcat(text, handlePart);
    if (nameIsClass && opt->listMode != ID_LIST_CLASSNAME)
        strcat(text, " <-ClassName!");

    if (activeFill) {
        // Entries beyond what the list holds would not be kept.
        if (activeFill->entries.size() < MAX_LIST_ITEMS) {
            try {
                size_t cch = strlen(text);
                activeFill->entries.push_back(
                    {window, (ULONG)activeFill->texts.size(), (ULONG)cch});
                activeFill->texts.append(text, cch);
            } catch (const std::bad_alloc&) {
                // Left out, as an insert the list has no room for.
            }
        }
        return 1;
    }
    HWND list = ActiveList();
    SHORT at = opt->sortByHandle ? SortedPosition(list, window) : (SHORT)LIT_END;
    SHORT index = (SHORT)SHORT1FROMMR(WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(at), text));
    if (index >= 0)
        WinSendMsg(list, LM_SETITEMHANDLE, MPFROMSHORT(index), MPFROMHWND(window));
    return 1;
}

USHORT FindListEntry(HWND window) {
    HWND list = ActiveList();
    for (SHORT i = (SHORT)(ItemCount(list) - 1); i > 0; --i)
        if (ItemHandle(list, i) == window)
            return (USHORT)i;
    return 0;
}

USHORT RefreshList(HWND dialog, HWND select, USHORT redraw) {
    HPOINTER oldPointer = WinQueryPointer(HWND_DESKTOP);
    WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE));

    HWND list = WinWindowFromID(dialog, ID_LISTBOX);
    HWND outerList = hwndFillList;
    hwndFillList = list;

    SHORT s = (SHORT)SHORT1FROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), 0));
    SHORT t = (SHORT)SHORT1FROMMR(WinSendMsg(list, LM_QUERYTOPINDEX, 0, 0));
    SHORT offset = (SHORT)(s - t);
    if (s < 0 || t < 0 || offset < 0 || offset > 10)
        offset = 0;
    if (!select && s >= 0)
        select = ItemHandle(list, s);

    WinEnableWindowUpdate(list, FALSE);
    WinSendMsg(list, LM_DELETEALL, 0, 0);
    ListFill fill;
    ListFill* outerFill = activeFill;
    activeFill = &fill;
    if (Options.listMode == ID_LIST_TOPLEVEL)
        AddTopLevelEntries();
    else
        EnumWindowTree(HWND_DESKTOP, HWND_DESKTOP, AddListEntry, &Options);
    activeFill = outerFill;
    // A refresh made meanwhile (while a window of another process was
    // asked) filled the list already: this one's entries replace them.
    WinSendMsg(list, LM_DELETEALL, 0, 0);
    PutEntries(list, fill, Options.sortByHandle);

    // The list holds the entries as gathered unless it had no room for them.
    BOOL asGathered = (size_t)ItemCount(list) == fill.entries.size();
    SHORT i = asGathered ? FindFillEntry(fill, select) : (SHORT)FindListEntry(select);
    USHORT found = (i != 0 || (select && ItemHandle(list, 0) == select)) ? 1 : 0;
    WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(i), MPFROMSHORT(TRUE));
    WinSendMsg(list, LM_SETTOPINDEX, MPFROMSHORT(i < offset ? 0 : i - offset), 0);

    if (redraw) {
        WinEnableWindowUpdate(list, TRUE);
        WinInvalidateRect(list, NULL, TRUE);
    }
    hwndFillList = outerList;
    WinSetPointer(HWND_DESKTOP, oldPointer);
    return found;
}

USHORT HighlightWindow(HWND window) {
    USHORT oldListMode = Options.listMode;
    USHORT oldExclude = Options.excludeIconTitles;
    HWND list = ListBoxOfMain();
    ULONG mainStyle = WinQueryWindowULong(hwndMain, QWL_STYLE);
    BOOL minimized = (mainStyle & WS_MINIMIZED) != 0;
    USHORT result = 0;

    if (window == WinQueryDesktopWindow(hab, 0) || window == HWND_DESKTOP) {
        result = MSG_HIGHLIGHT_FAILED;
    } else if (!WinIsWindow(hab, window)) {
        if (!minimized)
            RefreshList(hwndMain, 0, 1);
        result = MSG_HIGHLIGHT_FAILED;
    } else {
        SHORT sel =
            (SHORT)SHORT1FROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), 0));
        HWND selWindow = sel >= 0 ? ItemHandle(list, sel) : 0;
        if (selWindow != window) {
            CHAR className[29] = "";
            WinQueryClassName(window, 29, className);
            // A window the options leave out is shown by changing them in
            // memory; any other window not listed yet came after the last
            // refresh, which is made again to find it.
            if (strcmp(className, ICON_TITLE_CLASS) == 0 && Options.excludeIconTitles)
                Options.excludeIconTitles = 0;
            else if (!FindListEntry(window) && ItemHandle(list, 0) != window &&
                     Options.listMode == ID_LIST_TOPLEVEL)
                Options.listMode = ID_LIST_WINDOWTEXT;
            BOOL showList = TRUE;
            if (!RefreshList(hwndMain, window, 0))
                result = MSG_HIGHLIGHT_FAILED;

            if (result == MSG_HIGHLIGHT_FAILED) {
                if (sel >= 0 && ItemHandle(list, sel) == selWindow)
                    WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(sel), MPFROMSHORT(TRUE));
                BOOL hidden = !WinIsWindowVisible(hwndMain);
                if (Options.listMode != oldListMode ||
                    (Options.excludeIconTitles != oldExclude && !minimized && !hidden)) {
                    Options.listMode = oldListMode;
                    Options.excludeIconTitles = oldExclude;
                    RefreshList(hwndMain, 0, 0);
                }
            } else {
                if (Options.listMode != oldListMode)
                    MoveDisplayCheck(oldListMode, Options.listMode);
                if (Options.excludeIconTitles != oldExclude)
                    SetDisplayCheck(ID_EXCLUDE_ICON_TITLES, Options.excludeIconTitles);
            }
            // The refresh left the list's painting off; showing the list
            // turns it on again.
            if (showList && !minimized) {
                WinEnableWindowUpdate(list, TRUE);
                WinShowWindow(list, TRUE);
            }
        }
    }

    appliedOptions.listMode = Options.listMode;
    appliedOptions.excludeIconTitles = Options.excludeIconTitles;
    if (result)
        return result;

    if (minimized)
        WinSetWindowPos(hwndMain, 0, 0, 0, 0, 0, SWP_RESTORE);
    SWP swp;
    WinQueryWindowPos(hwndMain, &swp);
    SHORT x = swp.x, y = swp.y;
    SHORT cxScreen = (SHORT)WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    SHORT cyScreen = (SHORT)WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    USHORT flags = SWP_ZORDER | SWP_ACTIVATE;
    if (x > cxScreen) {
        x = (SHORT)(cxScreen - swp.cx);
        flags |= SWP_MOVE;
    } else if (x < -swp.cx) {
        x = 0;
        flags |= SWP_MOVE;
    }
    if (y > cyScreen) {
        y = (SHORT)(cyScreen - swp.cy);
        flags |= SWP_MOVE;
    } else if (y < -swp.cy) {
        y = 0;
        flags |= SWP_MOVE;
    }
    if (!WinIsWindowVisible(hwndMain))
        flags |= SWP_SHOW;
    WinSetWindowPos(hwndMain, HWND_TOP, x, y, 0, 0, flags);
    return 0;
}
