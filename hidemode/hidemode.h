// DeroDize: the blanking thread and the keyboard-protect device.
#pragma once

#include "pm/pm.h"

// The DeroDize thread, started at start-up once semHideModeWake is set
// (built with its subsystem).
void HideModeThread(void);

// Hands the scan-code password to the keyboard-protect device; an empty
// text clears it. 0 when the device took it (built with its subsystem).
USHORT LoadKeyboardPassword(PCSZ scanPassword);
