// Startup parameters: the run that carries the checked letters out.
#include "app/params.h"

// Built with its subsystem: until then nothing is carried out.
SHORT ProcessParameters(PSZ, HWND, HWND) {
    return 0;
}
