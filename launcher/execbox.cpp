// The Execute dialog: a program or command file with its parameters, the
// working path that this program and the started one take, and the title.
#include "launcher/launcher.h"

#include "app/mainbox.h"
#include "app/message.h"

#include <cstring>

namespace {

#define UNABLE_TEXT "Unable to locate or execute:\n"
#define UNABLE_LENGTH 29
#define EXTENSIONS_TEXT ".CMD/.EXE"

static_assert(sizeof UNABLE_TEXT - 1 == UNABLE_LENGTH);

void UpperCase(PSZ text) {
    for (; *text; ++text)
        if (*text >= 'a' && *text <= 'z')
            *text = CHAR(*text - 'a' + 'A');
}

// Makes the working path the current drive and directory; FALSE when the
// drive or the directory is invalid (a drive change already made stays).
BOOL ChangeWorkingPath(PSZ path) {
    UpperCase(path);
    PSZ dir = path;
    if (path[0] != '\0' && path[1] == ':') {
        if (path[0] < 'A' || path[0] > 'Z' || DosSelectDisk(USHORT(path[0] - 64)) != NO_ERROR)
            return FALSE;
        dir = path + 2;
    }
    return *dir == '\0' || DosChDir(dir, 0) == NO_ERROR;
}

void InitExecuteBox(HWND hwnd) {
    TrimDialogSystemMenu(hwnd);
    const USHORT fields[] = {ID_EXECUTE_PROGRAM, ID_EXECUTE_TITLE, ID_EXECUTE_PATH};
    for (USHORT id : fields)
        WinSendDlgItemMsg(hwnd, id, EM_SETTEXTLIMIT, MPFROMSHORT(EXECUTE_FIELD_LIMIT), 0);
    CHAR path[EXECUTE_PATH_SIZE] = "";
    CurrentDriveAndDir(path, sizeof path, 0);
    WinSetDlgItemText(hwnd, ID_EXECUTE_PATH, path);
    WinSendDlgItemMsg(hwnd, ID_EXECUTE_PATH, EM_SETSEL, MPFROM2SHORT(0, EXECUTE_FIELD_LIMIT), 0);
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, ID_EXECUTE_PROGRAM));
}

void Execute(HWND hwnd) {
    CHAR program[EXECUTE_FIELD_LIMIT] = "";
    CHAR path[EXECUTE_PATH_SIZE] = "";
    CHAR title[EXECUTE_FIELD_LIMIT] = "";
    WinQueryDlgItemText(hwnd, ID_EXECUTE_PROGRAM, sizeof program, program);
    WinQueryDlgItemText(hwnd, ID_EXECUTE_PATH, sizeof path, path);
    WinQueryDlgItemText(hwnd, ID_EXECUTE_TITLE, sizeof title, title);
    TrimChar(program, ' ');
    PCSZ parameters = "";
    if (PSZ blank = strchr(program, ' ')) {
        *blank = '\0';
        TrimChar(blank + 1, ' ');
        parameters = blank + 1;
    }
    TrimChar(path, ' ');
    TrimChar(title, ' ');

    if (path[0] != '\0' && !ChangeWorkingPath(path)) {
        ShowMessage(hwnd, nullptr, MSG_BAD_WORKING_PATH, STYLE_ERROR);
        WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, ID_EXECUTE_PATH));
        return;
    }
    CurrentDriveAndDir(path, sizeof path, 0);

    // The path that the search builds lands right behind the first line.
    CHAR message[UNABLE_LENGTH + 280 + sizeof EXTENSIONS_TEXT + 512];
    memcpy(message, UNABLE_TEXT, UNABLE_LENGTH + 1);
    PSZ tried = message + UNABLE_LENGTH;
    USHORT added = 0;
    if (StartProgram(tried, program, parameters, title, EXECUTE_PATH_SIZE, &added, nullptr) == 0) {
        WinDismissDlg(hwnd, 0);
        return;
    }
    size_t n = strlen(tried);
    if (added && n >= 4)
        tried[n - 4] = '\0';
    WinSetDlgItemText(hwnd, ID_EXECUTE_PROGRAM, tried);
    WinSetDlgItemText(hwnd, ID_EXECUTE_PATH, path);
    if (added)
        strcat(message, EXTENSIONS_TEXT);
    size_t used = strlen(message);
    WinLoadMessage(0, 0, MSG_START_FAILED_HINT, USHORT(sizeof message - used), message + used);
    ShowMessage(hwnd, message, MSG_START_FAILED_HINT, STYLE_ERROR);
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, ID_EXECUTE_PROGRAM));
}

} // namespace

extern "C" MRESULT EXECUTEBOX(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_INITDLG: InitExecuteBox(hwnd); return MRFROMSHORT(TRUE);
    case WM_CLOSE:
        WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(DID_CANCEL), 0);
        return MRFROMSHORT(TRUE);
    case WM_COMMAND:
        switch (SHORT1FROMMP(mp1)) {
        case DID_OK: Execute(hwnd); return MRFROMSHORT(TRUE);
        case DID_CANCEL: WinDismissDlg(hwnd, 0); return MRFROMSHORT(TRUE);
        }
        return MRFROMSHORT(TRUE);
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
