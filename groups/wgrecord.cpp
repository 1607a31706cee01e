// The stored form of a window group: the one reader of its entries, the
// check of a whole record and the writer of an entry. Records come from
// the profile file, which anybody may have changed: every read stays
// inside the value.
#include "groups/wndgroup.h"

#include <cstdio>
#include <cstring>

namespace {

// The length of a NUL-terminated string at from, of at most max characters
// and lying before end; -1 when there is no NUL in reach.
long StringIn(const BYTE* from, const BYTE* end, ULONG max) {
    ULONG room = ULONG(end - from);
    if (room > max + 1)
        room = max + 1;
    const void* nul = memchr(from, 0, room);
    return nul ? long(static_cast<const BYTE*>(nul) - from) : -1;
}

} // namespace

USHORT ReadWindowGroupEntry(const BYTE* record, ULONG length, ULONG offset, WindowGroupItem* item) {
    if (!record || offset >= length || length - offset < WINDOW_GROUP_ENTRY_FIXED + 2)
        return 1;
    const BYTE* end = record + length;
    const BYTE* p = record + offset;
    long textLength = StringIn(p + WINDOW_GROUP_ENTRY_FIXED, end, WINDOW_GROUP_TEXT_MAX);
    if (textLength < 0)
        return 1;
    const BYTE* classAt = p + WINDOW_GROUP_ENTRY_FIXED + textLength + 1;
    if (classAt >= end)
        return 1;
    long classLength = StringIn(classAt, end, WINDOW_GROUP_CLASS_MAX);
    if (classLength < 0)
        return 1;
    memcpy(&item->entry, p, sizeof item->entry);
    memcpy(item->text, p + WINDOW_GROUP_ENTRY_FIXED, size_t(textLength) + 1);
    memcpy(item->className, classAt, size_t(classLength) + 1);
    item->offset = offset;
    item->size = ULONG(WINDOW_GROUP_ENTRY_FIXED + 2 + textLength + classLength);
    return 0;
}

USHORT CheckWindowGroup(const BYTE* record, ULONG length, USHORT* entries) {
    if (!record || length < WINDOW_GROUP_HEADER_SIZE || length > WINDOW_GROUP_MAX_SIZE)
        return 1;
    USHORT count = 0;
    WindowGroupItem item;
    for (ULONG offset = WINDOW_GROUP_HEADER_SIZE; offset < length; offset += item.size) {
        if (ReadWindowGroupEntry(record, length, offset, &item) != 0)
            return 1;
        ++count;
    }
    if (entries)
        *entries = count;
    return 0;
}

ULONG WindowGroupEntrySize(PCSZ text, PCSZ className) {
    return ULONG(WINDOW_GROUP_ENTRY_FIXED + 2 + strnlen(text, WINDOW_GROUP_TEXT_MAX) +
                 strnlen(className, WINDOW_GROUP_CLASS_MAX));
}

void PutWindowGroupEntry(BYTE* record, ULONG* length, const WindowGroupEntry* entry, PCSZ text,
                         PCSZ className) {
    BYTE* p = record + *length;
    size_t t = strnlen(text, WINDOW_GROUP_TEXT_MAX);
    size_t c = strnlen(className, WINDOW_GROUP_CLASS_MAX);
    memcpy(p, entry, WINDOW_GROUP_ENTRY_FIXED);
    memcpy(p + WINDOW_GROUP_ENTRY_FIXED, text, t);
    p[WINDOW_GROUP_ENTRY_FIXED + t] = 0;
    memcpy(p + WINDOW_GROUP_ENTRY_FIXED + t + 1, className, c);
    p[WINDOW_GROUP_ENTRY_FIXED + t + 1 + c] = 0;
    *length += ULONG(WINDOW_GROUP_ENTRY_FIXED + 2 + t + c);
}

void WindowGroupKey(SHORT group, PSZ key) {
    snprintf(key, WINDOW_GROUP_KEY_SIZE, "%s%d", WINDOW_GROUP_KEY, int(group));
}

PCSZ OrdinalSuffix(USHORT n) {
    if (n % 100 >= 11 && n % 100 <= 13)
        return "th";
    switch (n % 10) {
    case 1: return "st";
    case 2: return "nd";
    case 3: return "rd";
    default: return "th";
    }
}
