// The check of startup parameters, which reduces "/x /3" to "X3" or names
// the parameter that is wrong.
#include "app/params.h"

#include <cstring>

namespace {

// The second kind of error: a slash without its letter.
#define NULL_PARAMETER "/null"

enum Scan { kBeforeFirstSlash, kAfterSlash, kAfterLetter };

// Rewrites text to the parameter at start: up to the next slash or the
// end, without trailing blanks. FALSE when that is a lone slash.
BOOL NameOffender(PSZ text, size_t start) {
    size_t end = start;
    while (text[end] != '\0' && (end == start || text[end] != '/'))
        ++end;
    while (end > start + 1 && text[end - 1] == ' ')
        --end;
    memmove(text, text + start, end - start);
    text[end - start] = '\0';
    return !(text[0] == '/' && text[1] == '\0');
}

// The first pass: blanks that mean nothing go, and the form "/L /L ..." is
// checked. 0 when it holds; 1 with *at the position of the last slash for
// a parameter that is not a slash and one character; 2 for a text that
// ends in a slash.
USHORT FirstPass(PSZ text, size_t* at) {
    Scan state = kBeforeFirstSlash;
    size_t out = 0, lastSlash = 0;
    for (size_t in = 0; text[in] != '\0'; ++in) {
        const CHAR c = text[in];
        if (c == ' ') {
            if (state == kBeforeFirstSlash)
                continue;
            if (state == kAfterSlash) {
                // Keep the rest as typed: it is shown as the offender.
                memmove(text + out, text + in, strlen(text + in) + 1);
                *at = lastSlash;
                return 1;
            }
            // Blanks after a letter go when only blanks, a slash or the
            // end follow them.
            size_t next = in;
            while (text[next] == ' ')
                ++next;
            if (text[next] == '\0' || text[next] == '/') {
                in = next - 1;
                continue;
            }
            memmove(text + out, text + in, strlen(text + in) + 1);
            *at = lastSlash;
            return 1;
        }
        if (c == '/') {
            state = kAfterSlash;
            lastSlash = out;
        } else if (state == kAfterSlash) {
            state = kAfterLetter;
        } else {
            // Before the first slash, or a second character of a parameter.
            memmove(text + out, text + in, strlen(text + in) + 1);
            *at = lastSlash;
            return 1;
        }
        text[out++] = c;
    }
    text[out] = '\0';
    return out > 0 && text[out - 1] == '/' ? 2 : 0;
}

} // namespace

USHORT ValidateParameters(PSZ text, PCSZ letters) {
    if (text == nullptr)
        return 0;
    size_t at = 0;
    USHORT kind = FirstPass(text, &at);
    if (kind == 1 && !NameOffender(text, at))
        kind = 2;
    if (kind == 0) {
        // The second pass: the slashes go, the letters are upper-cased and
        // checked.
        size_t out = 0;
        BOOL afterSlash = FALSE;
        for (size_t in = 0; text[in] != '\0'; ++in) {
            const CHAR typed = text[in];
            if (typed == '/') {
                if (afterSlash) {
                    kind = 2;
                    break;
                }
                afterSlash = TRUE;
                continue;
            }
            afterSlash = FALSE;
            CHAR c = typed;
            if (c >= 'a' && c <= 'z')
                c = CHAR(c - 'a' + 'A');
            if (strchr(letters, c) == nullptr) {
                text[0] = '/';
                text[1] = typed;
                text[2] = '\0';
                return 0;
            }
            text[out++] = c;
        }
        if (kind == 0) {
            text[out] = '\0';
            return 1;
        }
    }
    if (kind == 2)
        strcpy(text, NULL_PARAMETER);
    return 0;
}
