// DeroDize.
#include "hidemode/hidemode.h"

// Built with its subsystem: until then the thread ends at once.
void HideModeThread(void) {}

// Built with its subsystem: until then there is no device to talk to (1).
USHORT LoadKeyboardPassword(PCSZ) {
    return 1;
}
