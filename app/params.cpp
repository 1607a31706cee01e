// Startup parameters: the run that carries the checked letters out, one by
// one, on the main thread.
#include "app/params.h"

#include "app/globals.h"
#include "app/ids.h"
#include "app/options.h"
#include "groups/wndgroup.h"
#include "tiler/tiler.h"

#include <cstdio>
#include <cstring>

namespace {

#define PARAMETER_BOX_TITLE "Parlan"
#define PARAMETER_BOX_STYLE (MB_MOVEABLE | MB_ICONQUESTION | MB_OKCANCEL) // 0x4011
#define ASK_TEXT                                                                                   \
    "Select \"Ok\" for Parlan to continue processing startup parameters, \"Cancel\" to stop."
#define HIDEMODE_BLANK_WAIT_MS 20000
#define PARAMETER_DELAY_MS 1000
#define RESULT_HIDE 0x10
#define RESULT_MINIMIZE 0x400
#define RESULT_END (-1)

// What /J tells of the letter that follows it.
PCSZ Explanation(CHAR letter) {
    if (letter >= '0' && letter <= '9')
        return "Position windows to the \"Window Group\" associated with this parameter.";
    switch (letter) {
    case 'P': return "Position windows to their last restored coordinates.";
    case 'V':
        return "Toggle whether or not to be verbose when errors are found during window "
               "repositioning at startup time.";
    case 'F': return "Focus stays with active window.";
    case 'B': return "Bypass repositioning active window.";
    case 'L': return "Cascade windows from right TO LEFT.";
    case 'R': return "Cascade windows from left TO RIGHT.";
    case 'X': return "Tile windows by rows (X coordinate).";
    case 'Y': return "Tile windows by columns (Y coordinate).";
    case 'S': return "Show all windows.";
    case 'T': return "Hide all windows.";
    case 'U': return "Un-iconize all windows.";
    case 'W': return "Iconize all windows.";
    case 'N': return "DeroDize NOW!! (at startup time).";
    case 'D': return "Delay further processing for 1 second.";
    case 'J': return "Ask about skipping the next parameter (this is silly!).";
    case 'A': return "Ask before continuing parameter processing.";
    case 'H': return "After processing parameters, hide Parlan.";
    case 'I': return "After processing parameters, iconize Parlan.";
    case 'K': return "After processing parameters, kill Parlan.";
    default: return "";
    }
}

enum Verbose { kVerboseFromOptions, kVerboseOn, kVerboseOff };

USHORT VerboseNow(Verbose v) {
    return v == kVerboseOn ? 1 : v == kVerboseOff ? 0 : Options.beVerbose;
}

USHORT Ask(PCSZ text) {
    return WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, text, PARAMETER_BOX_TITLE, 0xFFFF,
                         PARAMETER_BOX_STYLE);
}

} // namespace

SHORT ProcessParameters(PSZ text, HWND hwndCommand, HWND hwndMainWindow) {
    if (text == nullptr || *text == '\0')
        return 0;
    SHORT result = 0;
    SHORT group = currentGroup;
    USHORT flags = Options.repositionFlags & REPOS_KEEP_COLORS;
    Verbose verbose = kVerboseFromOptions;
    const HWND active = WinQueryActiveWindow(HWND_DESKTOP, FALSE);
    const USHORT sound = Options.soundFlags & SND_REPOSITION;
    BOOL stop = FALSE;
    for (size_t i = 0; text[i] != '\0' && !stop; ++i) {
        const CHAR c = text[i];
        if ((c >= '0' && c <= '9') || c == 'P') {
            SHORT g = c == 'P' ? group : SHORT(c - '0');
            if (group == -1)
                g = -1;
            if (RepositionWindowGroup(OPTIONS_APP, g, 0, flags, sound, VerboseNow(verbose)))
                group = g;
            continue;
        }
        switch (c) {
        case 'A':
            if (text[i + 1] != '\0') {
                if (Ask(ASK_TEXT) == MBID_CANCEL)
                    stop = TRUE;
                WinSetActiveWindow(HWND_DESKTOP, active);
            }
            break;
        case 'B': flags ^= REPOS_BYPASS_ACTIVE; break;
        case 'D': WinMsgSemWait((HSEM)&delaySemaphore, PARAMETER_DELAY_MS); break;
        case 'F': flags ^= REPOS_KEEP_FOCUS; break;
        case 'H': result = SHORT(result | RESULT_HIDE); break;
        case 'I': result = SHORT(result | RESULT_MINIMIZE); break;
        case 'J':
            if (text[i + 1] != '\0') {
                CHAR question[400];
                snprintf(question, sizeof question,
                         "The next option is <%c> which means:\n\n%s\n\nSelect \"Ok\" to process "
                         "this next\nparameter, or \"Cancel\" to jump over it.",
                         text[i + 1], Explanation(text[i + 1]));
                if (Ask(question) == MBID_CANCEL) {
                    ++i;
                    WinSetActiveWindow(HWND_DESKTOP, active);
                }
            }
            break;
        case 'K': result = RESULT_END; break;
        case 'L': TileWindows(HWND_DESKTOP, hwndMainWindow, CASCADE_TO_LEFT, sound, 0); break;
        case 'R': TileWindows(HWND_DESKTOP, hwndMainWindow, CASCADE_TO_RIGHT, sound, 0); break;
        case 'X': TileWindows(HWND_DESKTOP, hwndMainWindow, TILE_BY_ROWS, sound, 0); break;
        case 'Y': TileWindows(HWND_DESKTOP, hwndMainWindow, TILE_BY_COLUMNS, sound, 0); break;
        case 'N':
            // The DeroDize thread clears the semaphore once the screen is
            // blank; without the thread the wait runs out.
            DosSemSet((HSEM)&semHideModeBlanked);
            WinSendMsg(hwndCommand, WM_COMMAND, MPFROMSHORT(ID_HIDEMODE_NOW), 0);
            WinMsgSemWait((HSEM)&semHideModeBlanked, HIDEMODE_BLANK_WAIT_MS);
            break;
        case 'S': ShowHideAll(SWP_SHOW, hwndMainWindow); break;
        case 'T': ShowHideAll(SWP_HIDE, hwndMainWindow); break;
        case 'U': IconizeAll(0, hwndMainWindow); break;
        case 'W': IconizeAll(1, hwndMainWindow); break;
        case 'V': verbose = verbose == kVerboseOn ? kVerboseOff : kVerboseOn; break;
        default: break;
        }
    }
    // -1 stays -1 whatever H and I add.
    return result;
}
