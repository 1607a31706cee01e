// The sound and repositioning preferences. Both boxes end with 1, after
// Save and after Cancel alike; Save stores the whole options record.
#include "dialogs/prefboxes.h"

#include "app/mainbox.h"
#include "app/options.h"

namespace {

BOOL IsChecked(HWND dialog, USHORT id) {
    return SHORT1FROMMR(WinSendDlgItemMsg(dialog, id, BM_QUERYCHECK, 0, 0)) == 1;
}

void SetChecked(HWND dialog, USHORT id, BOOL on) {
    WinSendDlgItemMsg(dialog, id, BM_SETCHECK, MPFROMSHORT(on ? 1 : 0), 0);
}

void Toggle(HWND dialog, USHORT id) {
    SetChecked(dialog, id, !IsChecked(dialog, id));
}

// The tune and the beep exclude each other; both may be off.
void ToggleExclusive(HWND dialog, USHORT id, USHORT other) {
    if (IsChecked(dialog, id)) {
        SetChecked(dialog, id, FALSE);
    } else {
        SetChecked(dialog, id, TRUE);
        SetChecked(dialog, other, FALSE);
    }
}

void StoreOptions(void) {
    ApplyOptions(OPTIONS_APP, OPTIONS_KEY, &Options, 0);
}

} // namespace

extern "C" MRESULT SOUNDBOX(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_INITDLG: {
        USHORT flags = Options.soundFlags;
        TrimDialogSystemMenu(hwnd);
        SetChecked(hwnd, ID_SOUND_REPOSITION, (flags & SND_REPOSITION) != 0);
        if (flags & SND_TUNE)
            SetChecked(hwnd, ID_SOUND_TUNE, TRUE);
        else if (flags & SND_BEEP)
            SetChecked(hwnd, ID_SOUND_BEEP, TRUE);
        SetChecked(hwnd, ID_SOUND_BOUNCE, (flags & SND_BOUNCE) != 0);
        WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, ID_SOUND_REPOSITION));
        return MRFROMSHORT(TRUE);
    }
    case WM_CONTROL:
        switch (SHORT1FROMMP(mp1)) {
        case ID_SOUND_REPOSITION:
        case ID_SOUND_BOUNCE: Toggle(hwnd, SHORT1FROMMP(mp1)); return MRFROMSHORT(TRUE);
        case ID_SOUND_TUNE:
            ToggleExclusive(hwnd, ID_SOUND_TUNE, ID_SOUND_BEEP);
            return MRFROMSHORT(TRUE);
        case ID_SOUND_BEEP:
            ToggleExclusive(hwnd, ID_SOUND_BEEP, ID_SOUND_TUNE);
            return MRFROMSHORT(TRUE);
        }
        break;
    case WM_COMMAND:
        if (SHORT1FROMMP(mp1) == DID_OK) {
            USHORT flags = 0;
            if (IsChecked(hwnd, ID_SOUND_REPOSITION))
                flags |= SND_REPOSITION;
            if (IsChecked(hwnd, ID_SOUND_TUNE))
                flags |= SND_TUNE;
            else if (IsChecked(hwnd, ID_SOUND_BEEP))
                flags |= SND_BEEP;
            if (IsChecked(hwnd, ID_SOUND_BOUNCE))
                flags |= SND_BOUNCE;
            Options.soundFlags = flags;
            StoreOptions();
        }
        WinDismissDlg(hwnd, 1);
        return MRFROMSHORT(TRUE);
    case WM_CLOSE:
        WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(DID_CANCEL), 0);
        return MRFROMSHORT(TRUE);
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

extern "C" MRESULT REPOSOPTIONSBOX(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_INITDLG: {
        USHORT flags = Options.repositionFlags;
        TrimDialogSystemMenu(hwnd);
        SetChecked(hwnd, ID_REPOS_KEEP_FOCUS, (flags & REPOS_KEEP_FOCUS) != 0);
        SetChecked(hwnd, ID_REPOS_BYPASS_ACTIVE, (flags & REPOS_BYPASS_ACTIVE) != 0);
        SetChecked(hwnd, ID_REPOS_KEEP_COLORS, (flags & REPOS_KEEP_COLORS) != 0);
        WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, ID_REPOS_KEEP_FOCUS));
        return MRFROMSHORT(TRUE);
    }
    case WM_CONTROL:
        switch (SHORT1FROMMP(mp1)) {
        case ID_REPOS_KEEP_FOCUS:
        case ID_REPOS_BYPASS_ACTIVE:
        case ID_REPOS_KEEP_COLORS: Toggle(hwnd, SHORT1FROMMP(mp1)); return MRFROMSHORT(TRUE);
        }
        break;
    case WM_COMMAND:
        if (SHORT1FROMMP(mp1) == DID_OK) {
            USHORT flags = 0;
            if (IsChecked(hwnd, ID_REPOS_KEEP_FOCUS))
                flags |= REPOS_KEEP_FOCUS;
            if (IsChecked(hwnd, ID_REPOS_BYPASS_ACTIVE))
                flags |= REPOS_BYPASS_ACTIVE;
            if (IsChecked(hwnd, ID_REPOS_KEEP_COLORS))
                flags |= REPOS_KEEP_COLORS;
            Options.repositionFlags = flags;
            StoreOptions();
        }
        WinDismissDlg(hwnd, 1);
        return MRFROMSHORT(TRUE);
    case WM_CLOSE:
        WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(DID_CANCEL), 0);
        return MRFROMSHORT(TRUE);
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
