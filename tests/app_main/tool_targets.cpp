// A pm process with a frame of every kind of control, as targets of the
// inspection tools:
//     tool_targets
// prints "ready" and the handles of the frame, its client, a default push
// button, a check box, an icon static, an entry field, a scroll bar and an
// MLE on one line, and serves its loop until stdin closes.
#include "peer.h"
#include "pm/pm.h"

#include <cstdio>
#include <string>
#include <vector>

int main() {
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    if (!hmq)
        return 1;
    WinRegisterClass(hab, "ToolTargets", WinDefWindowProc, CS_SIZEREDRAW, 0);
    ULONG fcf = FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_BORDER;
    HWND client = 0;
    HWND frame =
        WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, "ToolTargets", "Tool Targets", 0, 0, 0, &client);
    if (!frame)
        return 1;
    WinSetWindowPos(frame, HWND_TOP, 300, 200, 400, 300,
                    SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER);
    struct Child {
        PCSZ cls;
        PCSZ text;
        ULONG style;
        SHORT x, y, cx, cy;
    } children[] = {
        {WC_BUTTON, "Push", WS_VISIBLE | BS_PUSHBUTTON | BS_DEFAULT, 10, 10, 80, 24},
        {WC_BUTTON, "Check", WS_VISIBLE | BS_CHECKBOX | BS_NOBORDER, 100, 10, 80, 24},
        {WC_STATIC, "#1", WS_VISIBLE | SS_ICON, 200, 10, 0, 0},
        {WC_ENTRYFIELD, "entry", WS_VISIBLE | ES_LEFT | ES_MARGIN, 10, 50, 150, 20},
        {WC_SCROLLBAR, nullptr, WS_VISIBLE | SBS_HORZ, 10, 80, 150, 16},
        {WC_MLE, "mle", WS_VISIBLE | MLS_BORDER, 200, 50, 150, 80},
    };
    std::string line = "ready";
    char h[16];
    for (HWND w : {frame, client}) {
        snprintf(h, sizeof h, " 0x%lX", (unsigned long)w);
        line += h;
    }
    USHORT id = 100;
    for (const Child& c : children) {
        HWND w = WinCreateWindow(client, c.cls, c.text, c.style, c.x, c.y, c.cx, c.cy, client,
                                 HWND_TOP, id++, nullptr, nullptr);
        snprintf(h, sizeof h, " 0x%lX", (unsigned long)w);
        line += h;
    }
    pmtest::QuitWhenInputEnds(hmq);
    printf("%s\n", line.c_str());
    fflush(stdout);
    return pmtest::ServeUntilQuit(hab, hmq);
}
