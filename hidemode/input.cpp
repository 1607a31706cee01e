// The input reports of the hook library while DeroDize is off (they restart
// the idle wait) and while it is on (they may end it: any key or button
// without a password, only the password and Enter with one).
#include "app/globals.h"
#include "app/hookcalls.h"
#include "app/options.h"
#include "hidemode/hidemode.h"

#include <cstring>

CHAR typedKeys[16] = "";

#define CHAR_ENTER 0x0D

namespace {

CHAR UpperAscii(CHAR c) {
    return (c >= 'a' && c <= 'z') ? (CHAR)(c - 'a' + 'A') : c;
}

BOOL EqualIgnoringCase(PCSZ a, PCSZ b, size_t n) {
    for (size_t i = 0; i < n; i++)
        if (UpperAscii(a[i]) != UpperAscii(b[i]))
            return FALSE;
    return TRUE;
}

// The buffer keeps the last passwordLength characters typed. A NUL byte is
// stored as it comes, so the text looks shorter afterwards.
void AppendTypedKey(CHAR c) {
    size_t limit = passwordLength < sizeof typedKeys ? passwordLength : sizeof typedKeys - 1;
    size_t n = strnlen(typedKeys, sizeof typedKeys - 1);
    if (n < limit) {
        typedKeys[n] = c;
        typedKeys[n + 1] = '\0';
    } else if (n > 0) {
        memmove(typedKeys, typedKeys + 1, n - 1);
        typedKeys[n - 1] = c;
        typedKeys[n] = '\0';
    }
}

void JudgeEnter(void) {
    size_t n = strnlen(typedKeys, sizeof typedKeys - 1);
    if (n == passwordLength && EqualIgnoringCase(typedKeys, Options.hideModePassword, n)) {
        // What was typed is wiped, not just cut short.
        memset(typedKeys, 0, sizeof typedKeys);
        DosSemClear((HSEM)&semHideModeWake);
    } else {
        wrongPasswordSeen = 1;
    }
}

} // namespace

MRESULT HideModeInput(MPARAM mp1, MPARAM mp2) {
    AcknowledgeHookInput();

    if (!hideModeActive) {
        DosSemClear((HSEM)&semHideModeWake);
        return MRFROMSHORT(startSoundPlaying ? 0 : 1);
    }

    USHORT msg = SHORT1FROMMP(mp1);
    ULONG info = LONGFROMMP(mp2);
    BOOL isChar = msg == WM_CHAR && !(HIUSHORT(info) & KC_KEYUP);
    BOOL isButton = (msg == WM_BUTTON1DOWN || msg == WM_BUTTON2DOWN || msg == WM_BUTTON3DOWN) &&
                    passwordLength == 0;
    if (!isChar && !isButton)
        return MRFROMSHORT(0);

    if (passwordLength == 0) {
        DosSemClear((HSEM)&semHideModeWake);
        return MRFROMSHORT(0);
    }
    CHAR c = (CHAR)(info & 0xFF);
    if (c == CHAR_ENTER)
        JudgeEnter();
    else
        AppendTypedKey(c);
    return MRFROMSHORT(0);
}

BOOL HideModeLocksCommands(void) {
    // Once the password was taken (the semaphore is clear) the lock is over,
    // while the thread is still putting the desktop back.
    return hideModeActive && passwordLength != 0 &&
           DosSemWait((HSEM)&semHideModeWake, SEM_IMMEDIATE_RETURN) == ERROR_SEM_TIMEOUT;
}
