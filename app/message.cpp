#include "app/message.h"

#include <cstdio>
#include <cstring>

USHORT messageBoxOpen = 0;

namespace {

// "Parlan - Error #" and room for the number behind it.
constexpr size_t cchTitlePrefix = sizeof(MESSAGE_TITLE_PREFIX) - 1;
static_assert(cchTitlePrefix == 16);
CHAR messageTitle[cchTitlePrefix + 8] = MESSAGE_TITLE_PREFIX;

// A text loaded from the table: at most 299 characters.
CHAR messageText[300];

// The styles keep the values that the boxes have always had.
static_assert(STYLE_THREAD_ERROR == 0x0020 && STYLE_STARTUP_ERROR == 0x1020 &&
              STYLE_INVALID_PARAMETER == 0x4011 && STYLE_ERROR == 0x4020 &&
              STYLE_PROFILE_ERROR == 0x5020 && STYLE_RESET_PROMPT == 0x5021);

} // namespace

USHORT ShowMessage(HWND owner, PCSZ text, USHORT number, USHORT style) {
    if (owner == 0)
        owner = HWND_DESKTOP;
    snprintf(messageTitle + cchTitlePrefix, sizeof messageTitle - cchTitlePrefix, "%u",
             unsigned(number));
    if (messageBoxOpen) {
        WinAlarm(HWND_DESKTOP, WA_WARNING);
        return 0;
    }
    if (text == nullptr) {
        WinLoadMessage(0, 0, number, sizeof messageText, messageText);
        text = messageText;
    }
    messageBoxOpen = 1;
    USHORT result = WinMessageBox(HWND_DESKTOP, owner, text, messageTitle, 0xFFFF, style);
    messageBoxOpen = 0;
    return result;
}

void InsertPrefix(PSZ dest, PCSZ src, USHORT count) {
    if (dest == nullptr || src == nullptr)
        return;
    memmove(dest + count, dest, strlen(dest) + 1);
    for (USHORT i = 0; i < count && src[i] != '\0'; ++i)
        dest[i] = src[i];
}

SHORT ParseDecimal(PCSZ text, PUSHORT error) {
    USHORT failed = 0;
    LONG value = 0;
    BOOL negative = FALSE;
    if (text == nullptr) {
        failed = 1;
    } else {
        while (*text == ' ')
            ++text;
        if (*text == '-') {
            negative = TRUE;
            ++text;
        } else if (*text == '+') {
            ++text;
        }
        if (*text == '\0')
            failed = 1;
        for (; *text != '\0' && !failed; ++text) {
            if (*text < '0' || *text > '9')
                failed = 1;
            else if ((value = value * 10 + (*text - '0')) > 32767)
                failed = 1; // stop before a long digit string overflows
        }
    }
    if (error != nullptr)
        *error = failed;
    if (failed)
        return 0;
    return SHORT(negative ? -value : value);
}

ULONG ParseHex(PSZ text) {
    if (text == nullptr)
        return 0;
    ULONG value = 0;
    ULONG place = 1;
    for (size_t i = strlen(text); i-- > 0; place *= 16) {
        if (text[i] >= 'a' && text[i] <= 'z')
            text[i] = CHAR(text[i] - 'a' + 'A');
        UCHAR c = UCHAR(text[i]);
        ULONG digit = (c >= '0' && c <= '9') ? ULONG(c - '0') : ULONG(c) - 55;
        value += digit * place;
    }
    return value;
}

void MakeLastRestoredText(PSZ text) {
    if (text == nullptr)
        return;
    PSZ tilde = strchr(text, '~');
    if (tilde == nullptr)
        return;
    memmove(tilde, tilde + 1, strlen(tilde + 1) + 1);
    size_t length = strlen(text);
    if (length > 0)
        text[length - 1] = 'P';
    InsertPrefix(text, "~", 1);
}
