// The DeroDize preferences: checks what was entered, then stores it in the
// options, two profile strings and the keyboard-protect device.
#include "hidemode/prefs.h"

#include "app/globals.h"
#include "app/ids.h"
#include "app/mainbox.h"
#include "app/message.h"
#include "app/options.h"
#include "hidemode/hidemode.h"
#include "launcher/launcher.h"

#include <cstdio>
#include <cstring>

namespace {

#define ID_HM_BLACKOUT 40
#define ID_HM_FULLSCREEN 41
#define ID_HM_BOUNCE 42
#define ID_HM_BITMAP 43
#define ID_HM_PROGRAM 44
#define ID_HM_KILL 45
#define ID_HM_PASSWORD 46
#define ID_HM_MINUTES 47
#define ID_HM_REMOVE 48
#define PATH_LIMIT 129
#define PASSWORD_LIMIT 7
#define MINUTES_LIMIT 5
#define QUESTION_STYLE (MB_OKCANCEL | MB_ICONEXCLAMATION | MB_MOVEABLE)
#define REMOVE_WARNING                                                                             \
    "You have chosen to remove your password, AND have entered a password in the password "        \
    "edit control.  Select \"Ok\" to ignore the entered password, otherwise select \"Cancel\"."

struct ScanPair {
    UCHAR scanCode;
    CHAR character;
};

ScanPair scanCodeTable[SCAN_CODE_PAIRS];

// The check boxes and their hideModeFlags bits.
const struct {
    USHORT box;
    USHORT bit;
} flagBoxes[] = {{ID_HM_BLACKOUT, HM_BLACKOUT},
                 {ID_HM_FULLSCREEN, HM_NO_AUTO_FULLSCREEN},
                 {ID_HM_BOUNCE, HM_NO_BOUNCE},
                 {ID_HM_KILL, HM_KILL_PROGRAM}};

enum Error { kNoError, kRemoveWarning, kProgramDeclined, kBadMinutes };

PFNWP passwordFieldProc = nullptr;

// Copies at most size - 1 characters and a NUL.
void CopyBounded(PSZ dest, size_t size, PCSZ src) {
    size_t n = strnlen(src, size - 1);
    memcpy(dest, src, n);
    dest[n] = '\0';
}

void UpperCase(PSZ text) {
    for (; *text; ++text)
        if (*text >= 'a' && *text <= 'z')
            *text = CHAR(*text - 'a' + 'A');
}

void SelectAll(HWND dialog, USHORT id) {
    WinSendDlgItemMsg(dialog, id, EM_SETSEL, MPFROM2SHORT(0, 0x7FFF), 0);
}

void FocusField(HWND dialog, USHORT id) {
    SelectAll(dialog, id);
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(dialog, id));
}

// The password field learns the scan code of every character typed into it
// before the field takes the key.
MRESULT PasswordFieldProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CHAR) {
        USHORT fs = CHARMSG_FS(mp1);
        CHAR c = CHAR(CHARMSG_CHR(mp2));
        if ((fs & KC_SCANCODE) && !(fs & KC_KEYUP) && c != 0 &&
            (!(fs & KC_VIRTUALKEY) || CHARMSG_VKEY(mp2) == VK_SPACE)) {
            if (c >= 'a' && c <= 'z')
                c = CHAR(c - 'a' + 'A');
            RecordScanCode(CHARMSG_SCANCODE(mp1), c);
        }
    }
    return passwordFieldProc ? passwordFieldProc(hwnd, msg, mp1, mp2)
                             : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

void InitPreferences(HWND hwnd) {
    TrimDialogSystemMenu(hwnd);
    for (const auto& f : flagBoxes)
        WinSendDlgItemMsg(hwnd, f.box, BM_SETCHECK,
                          MPFROMSHORT((Options.hideModeFlags & f.bit) ? 1 : 0), 0);
    CHAR minutes[16];
    snprintf(minutes, sizeof minutes, "%d", int(Options.hideModeMinutes));
    WinSendDlgItemMsg(hwnd, ID_HM_MINUTES, EM_SETTEXTLIMIT, MPFROMSHORT(MINUTES_LIMIT), 0);
    WinSetDlgItemText(hwnd, ID_HM_MINUTES, minutes);
    SelectAll(hwnd, ID_HM_MINUTES);
    WinSendDlgItemMsg(hwnd, ID_HM_PROGRAM, EM_SETTEXTLIMIT, MPFROMSHORT(PATH_LIMIT), 0);
    WinSetDlgItemText(hwnd, ID_HM_PROGRAM, hideModeProgram);
    SelectAll(hwnd, ID_HM_PROGRAM);
    WinSendDlgItemMsg(hwnd, ID_HM_BITMAP, EM_SETTEXTLIMIT, MPFROMSHORT(PATH_LIMIT), 0);
    WinSetDlgItemText(hwnd, ID_HM_BITMAP, bitmapPath);
    WinSendDlgItemMsg(hwnd, ID_HM_PASSWORD, EM_SETTEXTLIMIT, MPFROMSHORT(PASSWORD_LIMIT), 0);
    passwordFieldProc = WinSubclassWindow(WinWindowFromID(hwnd, ID_HM_PASSWORD), PasswordFieldProc);
    WinEnableWindow(WinWindowFromID(hwnd, ID_HM_REMOVE), Options.hideModePassword[0] != '\0');
    FocusField(hwnd, ID_HM_BITMAP);
}

// The bitmap entry: upper case, ".BMP" when its file name has no ".".
void NormalizeBitmapPath(PSZ path, size_t size) {
    if (!*path)
        return;
    UpperCase(path);
    PCSZ slash = strrchr(path, '\\'), colon = strrchr(path, ':');
    PCSZ name = slash > colon ? slash + 1 : colon ? colon + 1 : path;
    if (!strchr(name, '.') && strlen(path) + 4 < size)
        strcat(path, ".BMP");
}

// The program entry: TRUE when it may be stored (found, empty, or the user
// says so); text gets the trimmed entry with the name in upper case.
BOOL CheckProgram(HWND hwnd, PSZ text) {
    TrimChar(text, ' ');
    if (!*text)
        return TRUE;
    PSZ blank = strchr(text, ' ');
    if (blank)
        *blank = '\0';
    UpperCase(text);
    CHAR found[130];
    USHORT added = 0;
    USHORT rc = SearchProgram(found, text, "PATH", sizeof found, "CMD", &added);
    if (rc != 0 && added)
        rc = SearchProgram(found, text, "PATH", sizeof found, "EXE", &added);
    BOOL located = strchr(text, '\\') || strchr(text, ':');
    CHAR question[400];
    snprintf(question, sizeof question, "Could not find the: %s program or command file in the %s",
             text,
             located ? "drive and/or path specified!\n\nSave anyway?"
                     : "current directory or any of the directories listed in your PATH= "
                       "statement!\n\nSave anyway?");
    if (blank)
        *blank = ' ';
    if (rc == 0)
        return TRUE;
    CHAR title[32];
    snprintf(title, sizeof title, "%s%d", MESSAGE_TITLE_PREFIX,
             located ? MSG_PROGRAM_NOT_AT_PATH : MSG_PROGRAM_NOT_ON_PATH);
    if (WinMessageBox(HWND_DESKTOP, hwnd, question, title, 0xFFFF, QUESTION_STYLE) == MBID_OK)
        return TRUE;
    WinSetDlgItemText(hwnd, ID_HM_PROGRAM, text);
    FocusField(hwnd, ID_HM_PROGRAM);
    return FALSE;
}

void Save(HWND hwnd, BOOL removePassword) {
    Error error = kNoError;
    BOOL passwordChanged = FALSE;

    CHAR typed[10] = "";
    WinQueryDlgItemText(hwnd, ID_HM_PASSWORD, sizeof typed, typed);
    typed[PASSWORD_LIMIT] = '\0';
    UpperCase(typed);
    CHAR scanCodes[PASSWORD_FIELD_SIZE];
    strcpy(scanCodes, typed);
    BOOL unconverted = ToScanCodes(scanCodes);
    if (!removePassword) {
        if (!typed[0] || unconverted) {
            // Nothing usable typed: the previous password stays.
            CopyBounded(scanCodes, PASSWORD_MAX_LENGTH + 1, Options.deviceScanPassword);
            CopyBounded(typed, PASSWORD_LIMIT + 1, Options.hideModePassword);
        } else {
            passwordChanged =
                strncmp(scanCodes, Options.deviceScanPassword, PASSWORD_FIELD_SIZE) != 0;
        }
    } else if (typed[0]) {
        error = kRemoveWarning;
    } else {
        passwordChanged = TRUE;
    }

    CHAR bitmap[PATH_LIMIT + 5] = "";
    WinQueryDlgItemText(hwnd, ID_HM_BITMAP, PATH_LIMIT, bitmap);
    NormalizeBitmapPath(bitmap, sizeof bitmapPath);
    const BOOL bitmapChanged = strcmp(bitmap, bitmapPath) != 0;

    CHAR program[PATH_LIMIT + 1] = "";
    WinQueryDlgItemText(hwnd, ID_HM_PROGRAM, PATH_LIMIT, program);
    BOOL programChanged = FALSE;
    if (CheckProgram(hwnd, program))
        programChanged = strcmp(program, hideModeProgram) != 0;
    else
        error = kProgramDeclined;

    CHAR minutesText[10] = "";
    WinQueryDlgItemText(hwnd, ID_HM_MINUTES, sizeof minutesText, minutesText);
    SHORT minutes = 0;
    if (minutesText[0]) {
        USHORT parseError = 0;
        minutes = ParseDecimal(minutesText, &parseError);
        if (parseError || minutes < 0) {
            error = kBadMinutes;
            FocusField(hwnd, ID_HM_MINUTES);
        }
    }
    const BOOL minutesChanged = minutes != Options.hideModeMinutes;

    if (error == kRemoveWarning) {
        if (WinMessageBox(HWND_DESKTOP, hwnd, REMOVE_WARNING, "DeroDize Preferences", 0xFFFF,
                          QUESTION_STYLE) == MBID_OK) {
            typed[0] = '\0';
            scanCodes[0] = '\0';
            passwordChanged = TRUE;
            error = kNoError;
        } else {
            FocusField(hwnd, ID_HM_PASSWORD);
        }
    } else if (error == kBadMinutes) {
        ShowMessage(hwnd, nullptr, MSG_BAD_TIME, STYLE_ERROR | MB_OK);
    }
    if (error != kNoError)
        return;

    memset(Options.deviceScanPassword, 0, sizeof Options.deviceScanPassword);
    CopyBounded(Options.deviceScanPassword, PASSWORD_MAX_LENGTH + 1, scanCodes);
    LoadKeyboardPassword(Options.deviceScanPassword);
    if (passwordChanged) {
        memset(Options.hideModePassword, 0, sizeof Options.hideModePassword);
        CopyBounded(Options.hideModePassword, PASSWORD_LIMIT + 1, typed);
        passwordLength = UCHAR(strlen(Options.hideModePassword));
    }
    if (bitmapChanged) {
        CopyBounded(bitmapPath, sizeof bitmapPath, bitmap);
        if (!WinWriteProfileString(0, OPTIONS_APP, BITMAP_PATH_KEY, bitmapPath))
            ShowMessage(hwnd, nullptr, MSG_SAVE_OPTIONS_FAILED, STYLE_ERROR);
    }
    if (programChanged) {
        CopyBounded(hideModeProgram, sizeof hideModeProgram, program);
        if (!WinWriteProfileString(0, OPTIONS_APP, HIDE_PROGRAM_KEY, hideModeProgram))
            ShowMessage(hwnd, nullptr, MSG_SAVE_OPTIONS_FAILED, STYLE_ERROR);
    }
    if (minutesChanged) {
        Options.hideModeMinutes = minutes;
        idleTimeoutMs = ULONG(LONG(minutes) * 60000L);
        if (idleTimeoutMs == 0)
            idleTimeoutMs = 0xFFFFFFFFUL;
        DosSemClear((HSEM)&semHideModeWake);
    }
    for (const auto& f : flagBoxes) {
        if (SHORT1FROMMR(WinSendDlgItemMsg(hwnd, f.box, BM_QUERYCHECK, 0, 0)) == 1)
            Options.hideModeFlags |= f.bit;
        else
            Options.hideModeFlags &= USHORT(~f.bit);
    }
    ApplyOptions(OPTIONS_APP, OPTIONS_KEY, &Options, 0);
    WinDismissDlg(hwnd, 1);
}

} // namespace

void RecordScanCode(UCHAR scanCode, CHAR character) {
    USHORT found = LookupScanCode(character);
    USHORT index = found >> 8;
    if ((found & 0xFF) != 0 || index >= SCAN_CODE_PAIRS || scanCode == 0)
        return;
    scanCodeTable[index].scanCode = scanCode;
    scanCodeTable[index].character = character;
}

USHORT LookupScanCode(CHAR character) {
    USHORT i = 0;
    while (i < SCAN_CODE_PAIRS && scanCodeTable[i].scanCode != 0 &&
           scanCodeTable[i].character != character)
        ++i;
    UCHAR code = i < SCAN_CODE_PAIRS ? scanCodeTable[i].scanCode : 0;
    return USHORT((i << 8) | code);
}

BOOL ToScanCodes(PSZ text) {
    for (PSZ p = text; *p; ++p) {
        UCHAR code = UCHAR(LookupScanCode(*p) & 0xFF);
        if (code == 0) {
            text[0] = '\0';
            return TRUE;
        }
        *p = CHAR(code);
    }
    return FALSE;
}

extern "C" MRESULT HIDEMODEBOX(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_INITDLG: InitPreferences(hwnd); return MRFROMSHORT(TRUE);
    case WM_CONTROL:
        switch (SHORT1FROMMP(mp1)) {
        case ID_HM_BLACKOUT:
        case ID_HM_FULLSCREEN:
        case ID_HM_BOUNCE:
        case ID_HM_KILL: {
            HWND box = WinWindowFromID(hwnd, SHORT1FROMMP(mp1));
            BOOL on = SHORT1FROMMR(WinSendMsg(box, BM_QUERYCHECK, 0, 0)) == 1;
            WinSendMsg(box, BM_SETCHECK, MPFROMSHORT(on ? 0 : 1), 0);
            return MRFROMSHORT(TRUE);
        }
        }
        break;
    case WM_COMMAND:
        switch (SHORT1FROMMP(mp1)) {
        case DID_OK: Save(hwnd, FALSE); return MRFROMSHORT(TRUE);
        case ID_HM_REMOVE: Save(hwnd, TRUE); return MRFROMSHORT(TRUE);
        case DID_CANCEL: WinDismissDlg(hwnd, 1); return MRFROMSHORT(TRUE);
        }
        return MRFROMSHORT(TRUE);
    case WM_CLOSE:
        WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(DID_CANCEL), 0);
        return MRFROMSHORT(TRUE);
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
