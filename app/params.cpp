// Startup parameters.
#include "app/params.h"

// Built with its subsystem: until then every text counts as valid and is
// left as it is.
USHORT ValidateParameters(PSZ, PCSZ) {
    return 1;
}

// Built with its subsystem: until then nothing is carried out.
SHORT ProcessParameters(PSZ, HWND, HWND) {
    return 0;
}
