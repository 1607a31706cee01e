// The names of the window groups and the window-group drop-down of the
// main menu: its items 53 to 62 in the order 1 ... 9, 0, the check mark of
// the current group and the text of item 29, which names that group.
#include "groups/groupnames.h"

#include "app/globals.h"
#include "app/message.h"
#include "app/options.h"
#include "groups/wndgroup.h"
#include "winsys/winsys.h"

#include <cstdio>
#include <cstring>

#define ITEM_TEXT_MAX 99

GroupNameEntry GroupNameTable[GROUP_COUNT];

namespace {

CHAR groupItemText[54];

// The stored name of a group: at most 8 characters, whatever the record
// holds.
void NameOf(const GroupNameEntry& e, CHAR out[GROUP_NAME_MAX + 1]) {
    size_t n = strnlen(e.name, GROUP_NAME_MAX);
    memcpy(out, e.name, n);
    out[n] = '\0';
}

USHORT GroupItem(SHORT group) {
    return USHORT(ID_GROUP_0 + group);
}

void Check(HWND menu, SHORT group, BOOL on) {
    SetMenuItemAttr(menu, GroupItem(group), MAKEULONG(MIA_CHECKED, on ? MIA_CHECKED : 0),
                    ITEM_BY_ID);
}

void EnableGroupItems(BOOL on) {
    HWND saveMenu = QuerySaveScreenMenu();
    ULONG value = MAKEULONG(MIA_DISABLED, on ? 0 : MIA_DISABLED);
    SetMenuItemAttr(saveMenu, ID_LAST_RESTORED, value, ITEM_BY_ID);
    SetMenuItemAttr(saveMenu, ID_GROUP_MENU, value, ITEM_BY_ID);
}

// Item 29 takes the text of the current group's item, with the hot key P.
void SetLastRestoredText(void) {
    CHAR text[ITEM_TEXT_MAX + 2] = "";
    QueryMenuItemText(QueryGroupsMenu(), GroupItem(currentGroup), ITEM_TEXT_MAX + 1, text,
                      ITEM_BY_ID);
    MakeLastRestoredText(text);
    SetMenuItemText(QuerySaveScreenMenu(), ID_LAST_RESTORED, text, ITEM_BY_ID);
}

// The first saved group in the order 1 ... 9, 0, or -1.
SHORT FirstSaved(const GroupNameEntry* table) {
    for (SHORT g = 1; g <= 9; ++g)
        if (table[g].saved)
            return g;
    return table[0].saved ? 0 : -1;
}

} // namespace

HWND QuerySaveScreenMenu(void) {
    return QueryMenuItemSubmenu(WinWindowFromID(hwndMain, FID_MENU), MENU_SAVESCREEN, ITEM_BY_ID);
}

HWND QueryGroupsMenu(void) {
    return QueryMenuItemSubmenu(QuerySaveScreenMenu(), ID_GROUP_MENU, ITEM_BY_ID);
}

PSZ MakeGroupItemText(SHORT group, const GroupNameEntry* table) {
    CHAR name[GROUP_NAME_MAX + 1];
    NameOf(table[group], name);
    CHAR digit = CHAR('0' + group % GROUP_COUNT);
    snprintf(groupItemText, sizeof groupItemText,
             "Postion To Window Group #~%c (%s)\tCtrl+Shift+%c", digit, name[0] ? name : "unnamed",
             digit);
    return groupItemText;
}

void BuildGroupMenu(GroupNameEntry* table) {
    if (currentGroup == -1) {
        EnableGroupItems(FALSE);
        return;
    }
    HWND menu = QueryGroupsMenu();
    for (SHORT i = 1; i <= GROUP_COUNT; ++i) {
        SHORT g = SHORT(i % GROUP_COUNT);
        if (table[g].saved)
            AddMenuItem(menu, MIT_END, GroupItem(g), MIS_TEXT, 0, 0, MakeGroupItemText(g, table));
    }
    Check(menu, currentGroup, TRUE);
    SetLastRestoredText();
}

USHORT RecordGroupName(PCSZ appName, PCSZ key, GroupNameEntry* table, SHORT g, PCSZ name,
                       USHORT rename) {
    if (g < 0 || g >= GROUP_COUNT)
        return 1;
    BOOL remove = name == nullptr;
    if (remove)
        rename = 0;
    CHAR newName[GROUP_NAME_MAX + 1] = "";
    if (!remove) {
        size_t n = strnlen(name, GROUP_NAME_MAX);
        memcpy(newName, name, n);
        newName[n] = '\0';
    }
    CHAR oldName[GROUP_NAME_MAX + 1];
    NameOf(table[g], oldName);
    BOOL differs = !remove && strcmp(newName, oldName) != 0;
    SHORT oldCurrent = currentGroup;
    USHORT oldSaved = table[g].saved;
    GroupNameEntry oldEntry = table[g];

    if (remove || !table[g].saved || differs) {
        if (remove) {
            table[g].saved = 0;
            memset(table[g].name, 0, sizeof table[g].name);
        } else {
            table[g].saved = 1;
            if (differs) {
                memset(table[g].name, 0, sizeof table[g].name);
                memcpy(table[g].name, newName, strlen(newName));
            }
        }
        if (!WinWriteProfileData(0, (PSZ)appName, (PSZ)key, table, sizeof(GroupNameEntry) * 10)) {
            ShowMessage(0, nullptr, rename ? MSG_SAVE_GROUP_NAME_FAILED : MSG_GROUP_CHANGE_FAILED,
                        STYLE_ERROR);
            table[g] = oldEntry;
            table[g].saved = oldSaved;
            return 1;
        }
        // The data goes only once the names no longer name it, so that a
        // failed write leaves both as they were.
        if (remove)
            SaveWindowGroup(0, appName, g, 1);
    }

    HWND menu = QueryGroupsMenu();
    BOOL newText = FALSE;
    if (remove) {
        SHORT left = DeleteMenuItem(menu, GroupItem(g), ITEM_BY_ID);
        if (left <= 0) {
            SetMenuItemText(QuerySaveScreenMenu(), ID_LAST_RESTORED, LAST_RESTORED_TEMPLATE,
                            ITEM_BY_ID);
            EnableGroupItems(FALSE);
            currentGroup = -1;
        } else if (g == currentGroup) {
            currentGroup = FirstSaved(table);
            if (currentGroup != -1)
                Check(menu, currentGroup, TRUE);
        }
    } else {
        BOOL justSet = currentGroup == -1;
        if (justSet)
            currentGroup = g;
        PSZ text = nullptr;
        if (differs || newName[0] == '\0')
            text = MakeGroupItemText(g, table);
        if (WinSendMsg(menu, MM_ISITEMVALID, MPFROM2SHORT(GroupItem(g), FALSE), 0)) {
            if (text) {
                SetMenuItemText(menu, GroupItem(g), text, ITEM_BY_ID);
                newText = g == currentGroup;
            }
        } else {
            SHORT position = MIT_END;
            if (g != 0) {
                position = 0;
                for (SHORT n = 1; n < g; ++n)
                    if (table[n].saved)
                        ++position;
            }
            AddMenuItem(menu, position, GroupItem(g), MIS_TEXT, 0, 0,
                        text ? text : MakeGroupItemText(g, table));
        }
        if (justSet) {
            SetMenuItemAttr(menu, GroupItem(g), MAKEULONG(MIA_CHECKED | MIA_DISABLED, MIA_CHECKED),
                            ITEM_BY_ID);
            EnableGroupItems(TRUE);
        }
    }
    if (currentGroup != -1 && (currentGroup != oldCurrent || newText))
        SetLastRestoredText();
    return 0;
}

void RepositionToGroup(HWND hwnd, USHORT command) {
    SHORT g = SHORT(command - ID_GROUP_0);
    if (currentGroup == -1)
        g = -1;
    HWND first = RepositionWindowGroup(OPTIONS_APP, g, hwnd, Options.repositionFlags,
                                       Options.soundFlags & SND_REPOSITION, Options.beVerbose);
    if (!first || g == currentGroup)
        return;
    HWND menu = QueryGroupsMenu();
    Check(menu, currentGroup, FALSE);
    Check(menu, g, TRUE);
    currentGroup = g;
    SetLastRestoredText();
}

void GroupCommand(HWND hwnd, USHORT command) {
    switch (command) {
    case ID_SAVE_SCREEN:
        SetMenuItemAttr(QuerySaveScreenMenu(), ID_SAVE_SCREEN,
                        MAKEULONG(MIA_DISABLED, MIA_DISABLED), ITEM_BY_ID);
        saveScreenBox =
            WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, SAVESCREENBOX, 0, DLG_SAVESCREEN, nullptr);
        if (!saveScreenBox)
            SetMenuItemAttr(QuerySaveScreenMenu(), ID_SAVE_SCREEN, MAKEULONG(MIA_DISABLED, 0),
                            ITEM_BY_ID);
        break;
    case ID_LAST_RESTORED:
        RepositionWindowGroup(OPTIONS_APP, currentGroup, hwnd, Options.repositionFlags,
                              Options.soundFlags & SND_REPOSITION, Options.beVerbose);
        break;
    case ID_GROUP_POPUP: {
        GROUPPOPUPDATA data;
        data.target = hwnd;
        data.pointer.x = data.pointer.y = 0;
        WinQueryPointerPos(HWND_DESKTOP, &data.pointer);
        WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, POSITIONBOX, 0, DLG_POSITION, &data);
        break;
    }
    default:
        if (command >= ID_GROUP_0 && command <= ID_GROUP_9)
            RepositionToGroup(hwnd, command);
        break;
    }
}
