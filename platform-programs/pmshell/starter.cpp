#include "shell.h"

#include <cstring>
#include <string>

namespace {

Groups state;
HWND starterFrame = 0;
HWND groupMenu = 0;

constexpr USHORT kListId = 1;

void InsertItem(HWND menu, USHORT id, USHORT style, const char* text, HWND sub = 0) {
    MENUITEM mi{MIT_END, style, 0, id, sub, 0};
    WinSendMsg(menu, MM_INSERTITEM, &mi, MPFROMP(text));
}

HWND DropDown(HWND owner) {
    return WinCreateWindow(HWND_DESKTOP, WC_MENU, nullptr, 0, 0, 0, 0, 0, owner, HWND_TOP, 0,
                           nullptr, nullptr);
}

void SetCheck(USHORT id, bool on) {
    WinSendMsg(groupMenu, MM_SETITEMATTR, MPFROM2SHORT(id, TRUE),
               MPFROM2SHORT(MIA_CHECKED, on ? MIA_CHECKED : 0));
}

// The group items from position 4 on, the shown one checked.
void FillGroupItems() {
    while (SHORT1FROMMR(WinSendMsg(groupMenu, MM_QUERYITEMCOUNT, 0, 0)) > 4) {
        USHORT id = SHORT1FROMMR(WinSendMsg(groupMenu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(4), 0));
        WinSendMsg(groupMenu, MM_DELETEITEM, MPFROM2SHORT(id, FALSE), 0);
    }
    for (size_t i = 0; i < state.groups.size(); ++i)
        InsertItem(groupMenu, USHORT(IDM_GROUPFIRST + i), MIS_TEXT, state.groups[i].name.c_str());
    SetCheck(USHORT(IDM_GROUPFIRST + state.selected), true);
}

void FillPrograms(HWND client) {
    HWND list = WinWindowFromID(client, kListId);
    WinSendMsg(list, LM_DELETEALL, 0, 0);
    for (const Program& p : state.groups[size_t(state.selected)].programs)
        WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(p.title.c_str()));
    if (!state.groups[size_t(state.selected)].programs.empty())
        WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
}

void SelectGroup(HWND client, int index) {
    if (index < 0 || index >= int(state.groups.size()))
        return;
    SetCheck(USHORT(IDM_GROUPFIRST + state.selected), false);
    state.selected = index;
    SetCheck(USHORT(IDM_GROUPFIRST + index), true);
    SaveSelection(index);
    FillPrograms(client);
}

// Removes the shown group; the last group stays.
void DeleteShownGroup(HWND client) {
    if (state.groups.size() <= 1) {
        WinAlarm(HWND_DESKTOP, WA_WARNING);
        return;
    }
    state.groups.erase(state.groups.begin() + state.selected);
    if (state.selected >= int(state.groups.size()))
        state.selected = int(state.groups.size()) - 1;
    SaveGroups(state);
    FillGroupItems();
    FillPrograms(client);
}

// A new empty group, shown at once.
void NewGroup(HWND client) {
    std::string name;
    if (!AskGroupName(starterFrame, "New Group", "", name))
        return;
    state.groups.push_back({name, {}});
    state.selected = int(state.groups.size()) - 1;
    SaveGroups(state);
    FillGroupItems();
    FillPrograms(client);
}

void RenameShownGroup() {
    Group& g = state.groups[size_t(state.selected)];
    std::string name;
    if (!AskGroupName(starterFrame, "Rename Group", g.name.c_str(), name) || name == g.name)
        return;
    g.name = name;
    SaveGroups(state);
    FillGroupItems();
}

// Starts the selected program of the shown group in a session of its own.
void StartSelected(HWND client) {
    HWND list = WinWindowFromID(client, kListId);
    SHORT i = SHORT(SHORT1FROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), 0)));
    const Group& g = state.groups[size_t(state.selected)];
    if (i < 0 || size_t(i) >= g.programs.size())
        return;
    const Program& p = g.programs[size_t(i)];
    std::string title = p.title, name = p.program, inputs = p.arguments;
    STARTDATA sd{};
    sd.Length = sizeof sd;
    sd.Related = SSF_RELATED_INDEPENDENT;
    sd.FgBg = SSF_FGBG_FORE;
    sd.PgmTitle = title.data();
    sd.PgmName = name.data();
    sd.PgmInputs = reinterpret_cast<PBYTE>(inputs.data());
    sd.InheritOpt = SSF_INHERTOPT_SHELL;
    sd.SessionType = SSF_TYPE_DEFAULT;
    USHORT session = 0;
    PID pid = 0;
    if (DosStartSession(&sd, &session, &pid) != 0)
        WinAlarm(HWND_DESKTOP, WA_ERROR);
}

MRESULT StarterClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_CREATE:
        WinCreateWindow(hwnd, WC_LISTBOX, nullptr, WS_VISIBLE, 0, 0, 0, 0, hwnd, HWND_TOP, kListId,
                        nullptr, nullptr);
        return nullptr;
    case WM_SIZE:
        WinSetWindowPos(WinWindowFromID(hwnd, kListId), 0, 0, 0, SHORT1FROMMP(mp2),
                        SHORT2FROMMP(mp2), SWP_MOVE | SWP_SIZE);
        return nullptr;
    case WM_SETFOCUS:
        if (SHORT1FROMMP(mp2))
            WinPostMsg(hwnd, WM_USER, 0, 0);
        return nullptr;
    case WM_USER: WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, kListId)); return nullptr;
    case WM_CONTROL:
        if (SHORT1FROMMP(mp1) == kListId && SHORT2FROMMP(mp1) == LN_ENTER)
            StartSelected(hwnd);
        return nullptr;
    case WM_COMMAND: {
        USHORT id = SHORT1FROMMP(mp1);
        if (id >= IDM_GROUPFIRST && id < IDM_GROUPFIRST + state.groups.size())
            SelectGroup(hwnd, id - IDM_GROUPFIRST);
        else if (id == IDM_GROUPNEW)
            NewGroup(hwnd);
        else if (id == IDM_GROUPRENAME)
            RenameShownGroup();
        else if (id == IDM_GROUPDELETE)
            DeleteShownGroup(hwnd);
        else if (id == IDM_START)
            StartSelected(hwnd);
        else if (id == IDM_EXIT)
            WinPostMsg(hwnd, WM_QUIT, 0, 0);
        return nullptr;
    }
    case WM_CLOSE:
        // The shell stays: closing the starter only puts it away.
        WinSetWindowPos(starterFrame, 0, 0, 0, 0, 0, SWP_MINIMIZE);
        return nullptr;
    case WM_PAINT: {
        RECTL r{};
        HPS hps = WinBeginPaint(hwnd, 0, &r);
        WinFillRect(hps, &r, SYSCLR_WINDOW);
        WinEndPaint(hps);
        return nullptr;
    }
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace

HWND CreateStarter(Groups groups) {
    state = std::move(groups);
    WinRegisterClass(hab, "PmShellStarter", StarterClientProc, CS_SIZEREDRAW, 0);
    ULONG fcf = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX | FCF_MENU | FCF_TASKLIST;
    HWND client = 0;
    starterFrame = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, "PmShellStarter", "Start Programs", 0,
                                      0, 0, &client);
    if (!starterFrame)
        return 0;
    HWND bar = WinWindowFromID(starterFrame, FID_MENU);
    HWND program = DropDown(bar);
    InsertItem(program, IDM_START, MIS_TEXT, "~Start\tEnter");
    InsertItem(program, 0, MIS_SEPARATOR, nullptr);
    InsertItem(program, IDM_EXIT, MIS_TEXT, "E~xit Shell");
    groupMenu = DropDown(bar);
    InsertItem(groupMenu, IDM_GROUPNEW, MIS_TEXT, "~New...");
    InsertItem(groupMenu, IDM_GROUPRENAME, MIS_TEXT, "~Rename...");
    InsertItem(groupMenu, IDM_GROUPDELETE, MIS_TEXT, "~Delete");
    InsertItem(groupMenu, IDM_GROUPSEP, MIS_SEPARATOR, nullptr);
    InsertItem(bar, IDM_PROGRAM, MIS_TEXT | MIS_SUBMENU, "~Program", program);
    InsertItem(bar, IDM_GROUP, MIS_TEXT | MIS_SUBMENU, "~Group", groupMenu);
    FillGroupItems();
    FillPrograms(client);
    WinSetWindowPos(starterFrame, HWND_TOP, 20, 40, 360, 300,
                    SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE);
    return starterFrame;
}
