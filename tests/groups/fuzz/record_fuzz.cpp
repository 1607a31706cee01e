// Fuzz target of the window-group reader: any bytes as a stored record.
// The reader must refuse or read them without reading past the value, and
// what it accepts must be consistent with itself. Built with
// libFuzzer (cmake -DPM_FUZZ=ON); ./test replays the kept corpus.
#include "groups/wndgroup.h"

#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > WINDOW_GROUP_MAX_SIZE)
        return 0;
    // An exact copy, so that a read past the value is a heap overflow.
    std::vector<BYTE> record(data, data + size);
    const BYTE* r = record.empty() ? nullptr : record.data();
    USHORT entries = 0;
    if (CheckWindowGroup(r, ULONG(size), &entries) == 0) {
        ULONG offset = WINDOW_GROUP_HEADER_SIZE;
        for (USHORT i = 0; i < entries; ++i) {
            WindowGroupItem item;
            if (ReadWindowGroupEntry(r, ULONG(size), offset, &item) != 0)
                abort();
            if (strlen(item.text) > WINDOW_GROUP_TEXT_MAX ||
                strlen(item.className) > WINDOW_GROUP_CLASS_MAX ||
                item.size != WindowGroupEntrySize(item.text, item.className) ||
                memcmp(&item.entry, r + offset, WINDOW_GROUP_ENTRY_FIXED) != 0)
                abort();
            offset += item.size;
        }
        if (offset != size)
            abort();
    }
    // Entries read from any place, as a damaged record may ask.
    for (ULONG offset = 0; offset < size && offset < 512; offset += 7) {
        WindowGroupItem item;
        if (ReadWindowGroupEntry(r, ULONG(size), offset, &item) == 0 && offset + item.size > size)
            abort();
    }
    return 0;
}
