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

// A check box and the flag bit it stands for.
struct BoxBit {
    USHORT box;
    USHORT bit;
};

const BoxBit soundBits[] = {{ID_SOUND_REPOSITION, SND_REPOSITION}, {ID_SOUND_BOUNCE, SND_BOUNCE}};
const BoxBit repositionBits[] = {{ID_REPOS_KEEP_FOCUS, REPOS_KEEP_FOCUS},
                                 {ID_REPOS_BYPASS_ACTIVE, REPOS_BYPASS_ACTIVE},
                                 {ID_REPOS_KEEP_COLORS, REPOS_KEEP_COLORS}};

template <size_t N> void CheckFromFlags(HWND dialog, const BoxBit (&boxes)[N], USHORT flags) {
    for (const BoxBit& b : boxes)
        SetChecked(dialog, b.box, (flags & b.bit) != 0);
}

template <size_t N> USHORT FlagsFromBoxes(HWND dialog, const BoxBit (&boxes)[N]) {
    USHORT flags = 0;
    for (const BoxBit& b : boxes)
        if (IsChecked(dialog, b.box))
            flags |= b.bit;
    return flags;
}

// Save stores the whole options record with the new flags; both buttons
// end the box with 1.
void EndPreferences(HWND dialog, USHORT command, USHORT* field, USHORT flags) {
    if (command == DID_OK) {
        *field = flags;
        ApplyOptions(OPTIONS_APP, OPTIONS_KEY, &Options, 0);
    }
    WinDismissDlg(dialog, 1);
}

} // namespace

extern "C" MRESULT SOUNDBOX(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_INITDLG: {
        USHORT flags = Options.soundFlags;
        TrimDialogSystemMenu(hwnd);
        CheckFromFlags(hwnd, soundBits, flags);
        if (flags & SND_TUNE)
            SetChecked(hwnd, ID_SOUND_TUNE, TRUE);
        else if (flags & SND_BEEP)
            SetChecked(hwnd, ID_SOUND_BEEP, TRUE);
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
    case WM_COMMAND: {
        USHORT flags = FlagsFromBoxes(hwnd, soundBits);
        if (IsChecked(hwnd, ID_SOUND_TUNE))
            flags |= SND_TUNE;
        else if (IsChecked(hwnd, ID_SOUND_BEEP))
            flags |= SND_BEEP;
        EndPreferences(hwnd, SHORT1FROMMP(mp1), &Options.soundFlags, flags);
        return MRFROMSHORT(TRUE);
    }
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
        CheckFromFlags(hwnd, repositionBits, flags);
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
        EndPreferences(hwnd, SHORT1FROMMP(mp1), &Options.repositionFlags,
                       FlagsFromBoxes(hwnd, repositionBits));
        return MRFROMSHORT(TRUE);
    case WM_CLOSE:
        WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(DID_CANCEL), 0);
        return MRFROMSHORT(TRUE);
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
