// What the three tool dialogs share: their timer identifiers and their
// titles, which name the target window and are read back for it.
#include "tools/tools.h"

#include "app/globals.h"
#include "app/mainbox.h"
#include "app/message.h"
#include "winsys/winsys.h"

#include <cstdio>
#include <cstring>

USHORT NextToolTimerId = 1;

HWND ToolTargetFromTitle(HWND dialog) {
    CHAR title[101] = "";
    QueryWindowTextAny(dialog, 100, title);
    PCH close = strrchr(title, ']');
    if (!close)
        return 0;
    *close = '\0';
    PCH x = strrchr(title, 'x');
    if (!x)
        return 0;
    PCH digits = x + 1;
    // The ":" between the two halves is the fifth character.
    if (strlen(digits) >= 5)
        memmove(digits + 4, digits + 5, strlen(digits + 5) + 1);
    if (strlen(digits) != 8 || strspn(digits, "0123456789ABCDEF") != 8)
        return 0;
    return HWND(ParseHex(digits));
}

BOOL MakeToolTitle(PCSZ prefix, USHORT maxText, PSZ title, USHORT size) {
    HWND list = WinWindowFromID(hwndMain, ID_LISTBOX);
    SHORT selected =
        SHORT(SHORT1FROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), 0)));
    CHAR entry[128] = "";
    if (selected < 0 || maxText >= sizeof entry)
        return FALSE;
    WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(selected, maxText), entry);
    PCSZ text = entry + strspn(entry, "-");
    // The double quote goes in at the last blank.
    PCSZ blank = strrchr(text, ' ');
    size_t before = blank ? size_t(blank - text) : strlen(text);
    snprintf(title, size, "%s\"%.*s\"%s", prefix, int(before), text, blank ? blank : "");
    return TRUE;
}

BOOL ToolTargetProcess(HWND target, PPID pid) {
    TID tid = 0;
    *pid = 0;
    return target && WinQueryWindowProcess(target, pid, &tid);
}

BOOL ToolTargetIsSame(HWND target, PID pid) {
    PID now = 0;
    return ToolTargetProcess(target, &now) && now == pid;
}

void EndToolDialog(HWND dialog, USHORT timerId) {
    if (timerId)
        WinStopTimer(hab, dialog, timerId);
    FinishToolDialog(dialog);
}

void FormatHandle(HWND hwnd, PSZ text) {
    sprintf(text, "0x%04X:%04X", unsigned(HIUSHORT(hwnd)), unsigned(LOUSHORT(hwnd)));
}
