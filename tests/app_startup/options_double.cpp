// The options as the start-up needs them, for a test program that runs
// without the profile storage: the record stays all zeros, nothing is read
// or written.
#include "app/options.h"

#include <cstring>

OPTIONS Options;
OPTIONS appliedOptions;

USHORT CheckProfileFormat(PCSZ) {
    return 0;
}

USHORT LoadOptions(PCSZ, PCSZ, POPTIONS options, USHORT) {
    memset(options, 0, sizeof *options);
    return 1;
}

SHORT ApplyOptions(PCSZ, PCSZ, POPTIONS options, USHORT) {
    appliedOptions = *options;
    return 0;
}

void ReadGroupNames(PCSZ, PCSZ, PVOID) {}
