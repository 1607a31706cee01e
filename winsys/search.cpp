// Finding the next window of a given class and/or text anywhere in the tree.
#include "winsys.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr SHORT kClassBuffer = 100; // class names of up to 99 characters
constexpr USHORT kTextLength = 100; // texts are compared on their first 100 characters
// Put in the text buffer before a query: a text that could not be read
// leaves it in place and so never equals a given text.
constexpr char kUnread = '\x01';

} // namespace

USHORT MatchClassAndText(HWND window, SHORT, PVOID context) {
    const WindowMatch* match = static_cast<const WindowMatch*>(context);
    BOOL classOk = match->className == nullptr;
    BOOL textOk = match->text == nullptr;
    if (!classOk) {
        char className[kClassBuffer];
        className[0] = '\0';
        WinQueryClassName(window, kClassBuffer, className);
        classOk = strcmp(className, match->className) == 0;
    }
    if (classOk && !textOk) {
        char text[kTextLength + 1];
        text[0] = kUnread;
        text[1] = '\0';
        USHORT n = QueryWindowTextAny(window, kTextLength, text);
        textOk = !(n == 0 && text[0] == kUnread) && strcmp(text, match->text) == 0;
    }
    return classOk && textOk ? 0 : 1;
}

HWND FindWindowByClassText(HWND start, PCSZ pszClass, PCSZ pszText, BOOL lock) {
    // A class number n in the low word compares as "#n".
    char number[8];
    WindowMatch match;
    uintptr_t designation = reinterpret_cast<uintptr_t>(pszClass);
    if (designation <= 0xFFFFFFFFu && (designation >> 16) == 0xFFFF) {
        snprintf(number, sizeof number, "#%u", unsigned(designation & 0xFFFF));
        match.className = number;
    } else {
        match.className = pszClass;
    }
    match.text = pszText;
    // Only windows of the class are asked for their text: pm reads the rest
    // of the tree no further than their classes.
    HWND found = match.className ? EnumWindowTreeIn(ENS_CLASS, match.className, HWND_DESKTOP, start,
                                                    MatchClassAndText, &match)
                                 : EnumWindowTree(HWND_DESKTOP, start, MatchClassAndText, &match);
    if (found && lock)
        WinLockWindow(found, TRUE);
    return found;
}
