// Test helper: opens a file with DosOpen and holds it until its standard
// input ends. Usage: kf_holder PATH OPENMODE(hex). Prints "open RC".
#include "pm/pm.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    HFILE h = 0;
    USHORT action = 0;
    USHORT mode = static_cast<USHORT>(std::strtoul(argv[2], nullptr, 16));
    USHORT rc = DosOpen(argv[1], &h, &action, 0, 0, OPEN_ACTION_OPEN_IF_EXISTS, mode, 0);
    std::printf("open %u\n", rc);
    std::fflush(stdout);
    char c;
    while (read(0, &c, 1) > 0) {
    }
    if (rc == NO_ERROR)
        DosClose(h);
    return 0;
}
