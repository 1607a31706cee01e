// The two call sequences of the keyboard-protect device "\DEV\KBPROT$":
// engaging the protection before blanking, and loading (or clearing) the
// scan-code password.
#include "hidemode/hidemode.h"

#include <cstring>

#define KBPROT_NAME "\\DEV\\KBPROT$"
#define KBPROT_CATEGORY 0x91
#define KBPROT_QUERY 0x64
#define KBPROT_CLEAR 0x4A
#define KBPROT_LOAD 0x4B
#define KBPROT_ENGAGE 0x46
#define KBPROT_STATE_BUSY 1
#define KBPROT_OPEN_FLAGS 0x0001 // open if it exists, fail otherwise
#define KBPROT_OPEN_MODE 0x0012  // read-write, deny read and write
#define KBPROT_MAX_CODES 7

namespace {

// The parameter packet of load and engage: a length byte and the codes.
typedef struct _SCANPACKET {
    UCHAR length;
    UCHAR codes[KBPROT_MAX_CODES];
} SCANPACKET;

void FillPacket(SCANPACKET* packet, PCSZ scanPassword) {
    memset(packet, 0, sizeof *packet);
    size_t n = scanPassword ? strnlen(scanPassword, KBPROT_MAX_CODES) : 0;
    packet->length = (UCHAR)n;
    memcpy(packet->codes, scanPassword, n);
}

// Opens the device and asks its state: 0 ready, else the sequence's result.
USHORT OpenAndQuery(PHFILE handle, PUSHORT state) {
    USHORT action = 0;
    if (DosOpen((PSZ)KBPROT_NAME, handle, &action, 0, 0, KBPROT_OPEN_FLAGS, KBPROT_OPEN_MODE, 0) !=
        NO_ERROR)
        return 1;
    *state = 0;
    if (DosDevIOCtl(state, state, KBPROT_QUERY, KBPROT_CATEGORY, *handle) != NO_ERROR)
        return 2;
    if (*state == KBPROT_STATE_BUSY)
        return 3;
    return 0;
}

} // namespace

USHORT EngageKeyboardProtection(PCSZ scanPassword) {
    HFILE handle = 0;
    USHORT state = 0;
    USHORT result = OpenAndQuery(&handle, &state);
    if (result == 1)
        return 1;
    if (result == 0) {
        SCANPACKET packet;
        FillPacket(&packet, scanPassword);
        if (scanPassword && scanPassword[0] &&
            DosDevIOCtl(&state, &packet, KBPROT_LOAD, KBPROT_CATEGORY, handle) != NO_ERROR)
            result = 5;
        if (result == 0 &&
            DosDevIOCtl(&state, &packet, KBPROT_ENGAGE, KBPROT_CATEGORY, handle) != NO_ERROR)
            result = 6;
        memset(&packet, 0, sizeof packet);
    }
    DosClose(handle);
    return result;
}

USHORT LoadKeyboardPassword(PCSZ scanPassword) {
    HFILE handle = 0;
    USHORT state = 0;
    USHORT result = OpenAndQuery(&handle, &state);
    if (result == 1)
        return 1;
    if (result == 0) {
        if (scanPassword && scanPassword[0]) {
            SCANPACKET packet;
            FillPacket(&packet, scanPassword);
            if (DosDevIOCtl(&state, &packet, KBPROT_LOAD, KBPROT_CATEGORY, handle) != NO_ERROR)
                result = 5;
            memset(&packet, 0, sizeof packet);
        } else if (DosDevIOCtl(nullptr, nullptr, KBPROT_CLEAR, KBPROT_CATEGORY, handle) !=
                   NO_ERROR) {
            result = 4;
        }
    }
    DosClose(handle);
    return result;
}
